#!/usr/bin/env bash
# outside.sh -- the game ended from outside: SIGTERM at random moments of its start-up, its
# text boxes, its fades and play, SIGINT, SIGHUP and the window's close button each end it
# through its own shut-down with status 0
source "$(dirname "$0")/lib.bash"
startscreen
makerun
nosound

# A second data tree whose intro fades out and in for ever, the hero walking meanwhile.
FADES=$RUN/fades
mkdir "$FADES"
cp -r "$BUILD/data/." "$FADES/"
cat >>"$FADES/maps/map00.scr" <<'SCR'
script intro{
do 100000;
fadeout;
wait 3;
fadein;
loop;
SCR
# The first "intro" header wins: the default one is renamed out of the way.
sed -i '0,/^script intro{/s//script oldintro{/' "$FADES/maps/map00.scr"

# Waits up to 10 s for the game to end (a hang, not a time limit); ELAPSED is how long it took.
endtime() {
  local t0 t1
  t0=$(date +%s%N)
  waitgame
  t1=$(date +%s%N)
  ELAPSED=$(((t1 - t0) / 1000000))
}

longest=0
for k in $(seq 1 20); do
  tree=$RUN
  [ $((k % 2)) = 0 ] && tree=$FADES
  (cd "$tree" && exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
  GAMEPID=$!
  # From just after launch (start-up) to well into the intro's boxes or the fades.
  delay=$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.2 + 3 * rand() }')
  sleep "$delay"
  [ $((k % 4)) = 3 ] && xdotool keydown Right
  [ $((k % 4)) = 3 ] && sleep 0.3
  kill -TERM "$GAMEPID" 2>/dev/null
  endtime
  [ $((k % 4)) = 3 ] && xdotool keyup Right
  [ "$STATUS" = 0 ] || fail "SIGTERM $delay s after the start (run $k) ended the game with status $STATUS"
  grep -q "signal" "$RUN/err.txt" && fail "run $k: the game library's signal handler ran"
  [ "$ELAPSED" -gt "$longest" ] && longest=$ELAPSED
done
echo "20 runs ended by SIGTERM, each with status 0; the longest took $longest ms"

for sig in INT HUP; do
  startgame
  sleep 1
  kill -"$sig" "$GAMEPID"
  endtime
  [ "$STATUS" = 0 ] || fail "SIG$sig ended the game with status $STATUS"
done

startgame
sleep 1
"$BUILD/closewindow" "$(xdotool search --class allegro | head -n 1)"
endtime
[ "$STATUS" = 0 ] || fail "the window's close button did not end the game with status 0 (status $STATUS)"
echo "ok"

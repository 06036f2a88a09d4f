#!/usr/bin/env bash
# startup.sh -- the real game starts under a virtual screen, draws frames, plays its music to
# a file, quits on Esc with status 0; without a sound device or with a huge framerate it still
# runs; without a display, or with a missing sheet, it ends with a message and status 1
source "$(dirname "$0")/lib.bash"
startscreen

# Start, draw, music, Esc.
makerun
soundtofile
startgame
sleep 2
shot "$RUN/first.png"
[ "$(colours "$RUN/first.png")" -gt 8 ] || fail "the first screenshot shows no map"
# The hero (sprite base 24, facing up: cell 27) stands centred at (360, 240) on map00, once
# the intro's help boxes are out of the way.
centred=""
for _ in 1 2 3 4 5 6; do
  shot "$RUN/hero.png"
  if python3 "$HERE/imagecheck.py" cell "$RUN/hero.png" "$RUN/graphics/people.pcx" 40 80 27 360 240; then
    centred=yes
    break
  fi
  tap 105
  sleep 0.8
done
[ -n "$centred" ] || fail "the hero is not shown at (360, 240) on map00"
tap Escape
waitgame
[ "$STATUS" = 0 ] || fail "Esc ended the game with status $STATUS"
[ -s "$RUN/audio.raw" ] || fail "no sound reached the capture file"
python3 "$HERE/tunecheck.py" "$RUN/audio.raw" || fail "the captured sound is silent or off the tune's pitches"

# No sound device: it starts and quits cleanly all the same, and says so in one line.
freshrun
nosound
escquits "without sound"
[ "$(cat "$RUN/err.txt")" = "game: no sound device: the game runs silent" ] ||
  fail "without sound the game does not say it runs silent in one line"

# A display that drops the game's first connection, as a busy X server does: it tries again.
freshrun
nosound
GAMEPRELOAD=$BUILD/libflakydisplay.so escquits "with the first connection to the display dropped"

# A framerate beyond the timer's reach: it still draws and quits on Esc (it used to hang in vsync).
freshrun
sed -i 's/^framerate.*/framerate = 5000000/' "$RUN/config.ini"
grep -q 'framerate = 5000000' "$RUN/config.ini" || fail "the run's config.ini has no framerate line"
escquits "with framerate 5000000"

# Three logic steps a second: an Esc tap (down and up again at once) falls between two
# samplings, and still quits.
freshrun
sed -i 's/^framerate.*/framerate = 3/' "$RUN/config.ini"
startgame
sleep 1
xdotool key Escape
waitgame
[ "$STATUS" = 0 ] || fail "with framerate 3 an Esc tap did not end the game (status $STATUS)"

# No display: a message saying why, and status 1; a display that is not there is named.
freshrun
DISPLAY= expectend 1 "cannot start: there is no display" "without a display"
n=5900
while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
DISPLAY=:$n expectend 1 "display \":$n\" cannot be reached" "with a display that is not there"

# A missing sheet: a message naming it and status 1, before any frame.
freshrun
rm "$RUN/graphics/people.pcx"
expectend 1 "graphics/people.pcx" "a missing sheet"

# A malformed first map: a message naming the file and status 1, through the shut-down.
freshrun
printf '2\n1 1 guard\n' >"$RUN/maps/map00.map"
expectend 1 "maps/map00.map" "a malformed map"
echo "ok"

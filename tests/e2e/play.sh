#!/usr/bin/env bash
# play.sh -- the real game played on a small fixture map: the hero stands centred on the
# screen, talking opens a dialogue box beside the character and confirm closes it and the
# script goes on, holding Right walks with the camera following, Right Shift jumps, Left
# Control switches the rain overlay on and off, Esc quits with status 0
source "$(dirname "$0")/lib.bash"
CHECK="python3 $HERE/imagecheck.py"
startscreen
makerun
nosound

# A 16 x 12 map of tile 0 at height 0, with a column of tile 2 at x = 8 as a landmark, and a
# sage standing just above the hero's start tile (4, 5).
{
  echo "1"
  echo "4 4 sage"
  echo "16 12"
  echo "16 12"
  for y in $(seq 0 11); do
    row=""
    for x in $(seq 0 15); do
      if [ "$x" = 8 ]; then row="$row 2 -1 0 0"; else row="$row 0 -1 0 0"; fi
    done
    echo "$row"
  done
} >"$RUN/maps/map00.map"
cat >"$RUN/maps/map00.scr" <<'SCR'
script init{
npcinit 0 0 0 0 0;
npc sage{
text Sage;
Hello there, traveller.;
};
text Sage;
Safe travels.;
};
SCR

SHEETP="$RUN/graphics/people.pcx"
SHEETT="$RUN/graphics/tilemap.pcx"
startgame
sleep 1.5

# The hero, sprite base 24 facing up (cell 27), stands on the ground at screen (360, 240).
shot "$RUN/s1.png"
$CHECK cell "$RUN/s1.png" "$SHEETP" 40 80 27 360 240 || fail "the hero is not drawn at (360, 240)"
[ "$($CHECK box "$RUN/s1.png" 403 190)" != "12 24 12" ] || fail "a panel is shown before any talk"

# Talk: the sage's box opens beside it, at (400, 185): its grey fill shows at (403, 190).
tap 105
sleep 0.6
shot "$RUN/s2.png"
[ "$($CHECK box "$RUN/s2.png" 403 190)" = "12 24 12" ] || fail "no dialogue box beside the sage"
tap 105   # the first box closes, the script goes on to the second
sleep 0.6
shot "$RUN/s3.png"
[ "$($CHECK box "$RUN/s3.png" 403 190)" = "12 24 12" ] || fail "the script did not go on to its second box"
tap 105   # the last box closes and the script ends
sleep 0.6
shot "$RUN/s4.png"
[ "$($CHECK box "$RUN/s4.png" 403 190)" != "12 24 12" ] || fail "the last box did not close"

# Walking right: the hero stays centred, facing right (cell 33), and the landmark column moves left.
shot "$RUN/s5.png"
before=$($CHECK find "$RUN/s5.png" "$SHEETT" 40 40 2 400 0 760 | awk '{print $1}')
[ "$before" = 520 ] || fail "the landmark column is at x '$before', not 520"
hold Right 0.5
sleep 0.4
shot "$RUN/s6.png"
$CHECK cell "$RUN/s6.png" "$SHEETP" 40 80 33 360 240 || fail "the hero facing right is not at (360, 240)"
after=$($CHECK find "$RUN/s6.png" "$SHEETT" 40 40 2 400 0 760 | awk '{print $1}')
[ -n "$after" ] && [ "$after" -lt 520 ] && [ $(( (520 - after) % 10 )) = 0 ] ||
  fail "the camera did not follow the hero (landmark at '$after')"

# Jump: within the jump the hero, in its airborne frame (cell 35), is drawn higher than 240.
tap 62
raised=""
for k in 1 2 3 4 5 6; do
  shot "$RUN/j$k.png"
  raised="$raised $($CHECK findy "$RUN/j$k.png" "$SHEETP" 40 80 35 360 190 239)"
done
[ -n "$(echo $raised)" ] || fail "Right Shift did not raise the hero"
sleep 1
shot "$RUN/s7.png"
$CHECK cell "$RUN/s7.png" "$SHEETP" 40 80 33 360 240 || fail "the hero did not land again"

# Rain: the overlay tints the map, so the landmark no longer shows as drawn; off again, it does.
tap 37
sleep 0.4
shot "$RUN/s8.png"
$CHECK cell "$RUN/s8.png" "$SHEETT" 40 40 2 "$after" 400 && fail "Left Control did not start the rain overlay"
tap 37
sleep 0.4
shot "$RUN/s9.png"
$CHECK cell "$RUN/s9.png" "$SHEETT" 40 40 2 "$after" 400 || fail "Left Control did not stop the rain overlay"

tap Escape
waitgame
[ "$STATUS" = 0 ] || fail "Esc ended the game with status $STATUS"
echo "ok"

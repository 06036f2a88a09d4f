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
python3 - "$RUN/audio.raw" <<'PY' || fail "the captured sound is silent or off the tune's pitches"
# Unsigned 16-bit stereo at 44100 Hz. The tune opens with its lead alone for one bar
# (E G C' G A G E, eighths of 240 ms): the first notes heard must be at those pitches.
import sys, struct, math
data = open(sys.argv[1], "rb").read()
n = len(data) // 4
frames = struct.unpack("<%dH" % (n * 2), data[: n * 4])
left = [s - 32768 for s in frames[0::2]]
rms = math.sqrt(sum(s * s for s in left) / max(1, n))
print("capture rms", round(rms, 1), "over", n, "frames")
if rms < 200:
    sys.exit(1)
start = next(i for i, s in enumerate(left) if abs(s) > 500)
notes = {"E": 329.63, "G": 392.00, "A": 440.00, "C'": 523.25}
heard, windows = set(), 0
for k in range(18):  # 100-ms windows over the first bar
    seg = left[start + k * 4410 : start + (k + 1) * 4410]
    cross, state = 0, 0
    for s in seg:  # rising zero crossings, with hysteresis
        if state <= 0 and s > 300:
            cross, state = cross + 1, 1
        elif state >= 0 and s < -300:
            state = -1
    freq = cross * 10
    for name, f in notes.items():
        if abs(freq - f) <= 0.04 * f:
            heard.add(name)
            windows += 1
print("notes heard", sorted(heard), "in", windows, "of 18 windows")
sys.exit(0 if len(heard) >= 3 and windows >= 9 else 1)
PY

# No sound device: it starts and quits cleanly all the same.
rm -rf "${RUN:?}"/*
makerun
nosound
startgame
sleep 1
tap Escape
waitgame
[ "$STATUS" = 0 ] || fail "without sound, Esc ended the game with status $STATUS"

# A framerate beyond the timer's reach: it still draws and quits on Esc (it used to hang in vsync).
rm -rf "${RUN:?}"/*
makerun
sed -i 's/^framerate.*/framerate = 5000000/' "$RUN/config.ini"
grep -q 'framerate = 5000000' "$RUN/config.ini" || fail "the run's config.ini has no framerate line"
startgame
sleep 1
tap Escape
waitgame
[ "$STATUS" = 0 ] || fail "with framerate 5000000, Esc ended the game with status $STATUS"

# No display: a message saying why, and status 1.
rm -rf "${RUN:?}"/*
makerun
(cd "$RUN" && DISPLAY= exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
GAMEPID=$!
waitgame
[ "$STATUS" = 1 ] || fail "without a display the game gave status $STATUS"
grep -q "cannot start: ." "$RUN/err.txt" || fail "without a display the message gives no reason"

# A missing sheet: a message naming it and status 1, before any frame.
rm -rf "${RUN:?}"/*
makerun
rm "$RUN/graphics/people.pcx"
(cd "$RUN" && exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
GAMEPID=$!
waitgame
[ "$STATUS" = 1 ] || fail "a missing sheet gave status $STATUS"
grep -q "graphics/people.pcx" "$RUN/err.txt" || fail "the message does not name graphics/people.pcx"
# A malformed first map: a message naming the file and status 1, through the shut-down.
rm -rf "${RUN:?}"/*
makerun
printf '2\n1 1 guard\n' >"$RUN/maps/map00.map"
(cd "$RUN" && exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
GAMEPID=$!
waitgame
[ "$STATUS" = 1 ] || fail "a malformed map gave status $STATUS"
grep -q "maps/map00.map" "$RUN/err.txt" || fail "the message does not name maps/map00.map"
echo "ok"

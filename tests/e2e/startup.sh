#!/usr/bin/env bash
# startup.sh -- the real game starts under a virtual screen, draws frames, plays its music to
# a file, quits on Esc with status 0; without a sound device it still runs; a missing sheet
# ends it with a message naming the file and status 1
source "$(dirname "$0")/lib.bash"
startscreen

# Start, draw, music, Esc.
makerun
soundtofile
startgame
sleep 2
shot "$RUN/first.png"
[ "$(colours "$RUN/first.png")" -gt 8 ] || fail "the first screenshot shows no map"
tap Escape
waitgame
[ "$STATUS" = 0 ] || fail "Esc ended the game with status $STATUS"
[ -s "$RUN/audio.raw" ] || fail "no sound reached the capture file"
python3 - "$RUN/audio.raw" <<'PY' || fail "the captured sound is silent"
import sys, struct, math
data = open(sys.argv[1], "rb").read()
n = len(data) // 2
samples = struct.unpack("<%dH" % n, data[: n * 2])
mean = sum(samples) / n
rms = math.sqrt(sum((s - mean) ** 2 for s in samples) / n)
print("capture rms", round(rms, 1), "over", n // 2, "frames")
sys.exit(0 if rms > 200 else 1)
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

# A missing sheet: a message naming it and status 1, before any frame.
rm -rf "${RUN:?}"/*
makerun
rm "$RUN/graphics/people.pcx"
(cd "$RUN" && exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
GAMEPID=$!
waitgame
[ "$STATUS" = 1 ] || fail "a missing sheet gave status $STATUS"
grep -q "graphics/people.pcx" "$RUN/err.txt" || fail "the message does not name graphics/people.pcx"
echo "ok"

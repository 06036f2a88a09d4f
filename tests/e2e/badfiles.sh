#!/usr/bin/env bash
# badfiles.sh -- the real game started on damaged binary data files: each sheet, picture,
# sample or datafile case ends with one line naming the file and its problem and status 1;
# a music module that cannot be read gives its line and the game plays on, status 0
source "$(dirname "$0")/lib.bash"
startscreen

# damage FILE HOW: rewrites $RUN/FILE in one of the ways below.
damage() {
  python3 - "$RUN/$1" "$2" <<'PY'
import struct, sys
path, how = sys.argv[1], sys.argv[2]
d = bytearray(open(path, "rb").read())
def word(at, v): d[at:at + 2] = struct.pack("<H", v)
def long(at, v): d[at:at + 4] = struct.pack("<I", v)
def chunk(name):  # offset of a WAV chunk's header
    at = 12
    while d[at:at + 4] != name:
        at += 8 + struct.unpack("<I", d[at + 4:at + 8])[0]
    return at
if how == "huge-header":          # 40000 x 40000 in a 128-byte file
    d = d[:128]; word(4, 0); word(6, 0); word(8, 39999); word(10, 39999)
elif how == "widest":             # 65536 x 65536
    word(4, 0); word(6, 0); word(8, 65535); word(10, 65535)
elif how == "more-than-file":     # 4000 x 4000 in the file's bytes
    word(4, 0); word(6, 0); word(8, 3999); word(10, 3999); word(66, 4000)
elif how == "four-bits":
    d[3] = 4
elif how == "four-planes":
    d[65] = 4
elif how == "half":
    d = d[:len(d) // 2]
elif how == "no-channels":
    word(chunk(b"fmt ") + 10, 0)
elif how == "rate-0":
    long(chunk(b"fmt ") + 12, 0)
elif how == "rate-max":
    long(chunk(b"fmt ") + 12, 0xFFFFFFFF)
elif how == "data-past-end":
    long(chunk(b"data") + 4, len(d))
elif how.startswith("dat-"):       # a datafile written whole
    be = lambda fmt, *v: struct.pack(">" + fmt, *v)
    def obj(kind, content, props=b""):
        return props + kind + be("ii", len(content), len(content)) + content
    def root(objs):
        return b"slh.ALL." + be("i", len(objs)) + b"".join(objs)
    data = obj(b"DATA", b"hello")
    if how == "dat-huge-property":
        d = root([b"propNAME" + be("i", 0x7FFFFFF0) + b"x" + data])
    elif how == "dat-garbage-ranges":
        d = root([obj(b"FONT", be("hh", 0, 1) + b"\x01" + be("ii", 90, 65))])
    elif how == "dat-nested-2000":
        o = data
        for _ in range(2000):
            o = obj(b"FILE", be("i", 1) + o)
        d = root([o])
    elif how == "dat-30000-bitmap":
        d = root([obj(b"BMP ", be("hhh", 16, 30000, 30000) + bytes(100))])
    elif how == "dat-packed-cut":     # packed whole, every item a literal, cut inside its object
        plain = b"ALL." + be("i", 1) + data
        packed = b"".join(b"\xff" + plain[i:i + 8] for i in range(0, len(plain), 8))
        d = b"slh!" + packed[:-3]
elif how == "empty":
    d = bytearray()
elif how == "random":
    import random
    random.seed(14)
    d = bytearray(random.getrandbits(8) for _ in range(len(d)))
elif how == "counts-ffff":       # order, instrument, sample and pattern counts of the module
    for at in (0x20, 0x22, 0x24, 0x26): word(at, 0xFFFF)
else:
    sys.exit("unknown damage " + how)
open(path, "wb").write(d)
PY
}

# FILE HOW MESSAGE: the damaged file ends the start-up with MESSAGE and status 1.
refused() {
  freshrun
  damage "$1" "$2" || fail "cannot damage $1 ($2)"
  expectend 1 "^$1: $3" "$1 ($2)"
  [ "$(grep -c -F "$1" "$RUN/err.txt")" = 1 ] || fail "$1 ($2): more than one line names the file"
}

while IFS='|' read -r file how message; do
  [ -n "$file" ] && refused "$file" "$how" "$message"
done <<'TABLE'
graphics/tilemap.pcx|huge-header|40000 x 40000 pixels is larger than any picture of the game
graphics/people.pcx|widest|65536 x 65536 pixels is larger than any picture of the game
graphics/small.pcx|more-than-file|4000 x 4000 pixels cannot be held in its
graphics/cut0.pcx|huge-header|40000 x 40000 pixels is larger than any picture of the game
graphics/lights.pcx|four-bits|has 4 bits a pixel in 3 planes
graphics/cut3.pcx|four-planes|has 8 bits a pixel in 4 planes
graphics/tilemap.pcx|half|is cut short: its picture data ends in row
graphics/cut4.pcx|half|is cut short: its picture data ends in row
sound/rain.wav|no-channels|has 0 channels
sound/open.wav|rate-0|has a rate of 0 Hz
sound/rain.wav|rate-max|has a rate of 4294967295 Hz
sound/open.wav|data-past-end|its sound data of [0-9]* bytes runs past the end of the file
sound/rain.wav|half|its sound data of [0-9]* bytes runs past the end of the file
graphics/font.dat|dat-huge-property|has a property of 2147483632 bytes, past the end of its data
graphics/font.dat|dat-garbage-ranges|a font has a range from 90 to 65
graphics/font.dat|dat-nested-2000|nests datafiles more than 16 deep
graphics/font.dat|dat-30000-bitmap|a picture of 30000 x 30000 pixels
graphics/font.dat|dat-packed-cut|has an object "DATA" of 5 bytes, past the end of its data
TABLE

# A module that cannot be read: its line, and the game plays on without music until Esc.
for how in empty random half counts-ffff; do
  freshrun
  damage music/streets.it "$how" || fail "cannot damage the module ($how)"
  escquits "an unreadable module ($how)"
  grep -q "^music/streets.it: cannot be read as an Impulse Tracker module: the game plays on without music$" \
    "$RUN/err.txt" || fail "an unreadable module ($how): no line names it"
done
# A map file starting with a terminal's clear-screen sequence: its bytes are shown as escapes.
freshrun
printf '\033[2J\033[H1\n' >"$RUN/maps/map00.map"
expectend 1 'maps/map00.map: object count: "\\x1b\[2J\\x1b\[H1" is not a number' "a map file of control codes"
! grep -q $'\033' "$RUN/err.txt" || fail "a map file of control codes: its raw bytes reach stderr"
echo "ok"

#!/usr/bin/env bash
# bench.sh -- builds and runs every benchmark row of the game side by side in one run, headless:
# each row prints as "ratio NAME VALUE (target OP GOAL)", a ratio taken within one process
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target gamedata drawratios logicratios >/dev/null

# Drawing: the blend kit, the worst and the flat frame, a 20-line dialogue box, the CPU of
# the refreshtype 0 wait.
build/drawratios "$PWD/build/data"

# Logic: the logic step, loading, the interpreter and the header search.
build/logicratios

#!/usr/bin/env bash
# run.sh -- sets up what is missing, builds the game and its data tree, and starts it
set -euo pipefail
cd "$(dirname "$0")"
bash tools/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target game gamedata
cd build/data
exec ../game

#!/usr/bin/env bash
# screenshots.sh -- plays the game under a virtual screen and writes the README's pictures into
# docs/: the village, a help box, a dialogue, the rain, the shop and the pond. Run it again after a change
# to what the game shows: bash tools/screenshots.sh [BUILD]   (BUILD defaults to build)
set -u
cd "$(dirname "$0")/.."
OUT=$(pwd)/docs
BUILDDIR=${1:-build}
[ -x "$BUILDDIR/game" ] && [ -d "$BUILDDIR/data" ] || { echo "screenshots: build the game first (cmake --build $BUILDDIR)" >&2; exit 1; }
source tests/e2e/lib.bash "$BUILDDIR"
mkdir -p "$OUT"

# A shot of the whole screen, stripped of its time stamps so that the same picture makes the
# same file.
picture() { shot "$RUN/$1.png" && convert "$RUN/$1.png" -strip "$OUT/$1.png" && echo "wrote docs/$1.png"; }
# Keys held down together for a while, in seconds.
holdkeys() {
  local t=$1; shift
  for k in "$@"; do xdotool keydown "$k"; done
  sleep "$t"
  for k in "$@"; do xdotool keyup "$k"; done
}

# The game started again from the beginning, past the intro's two help boxes.
pastintro() {
  freshrun
  startgame
  sleep 1.2
  tap 105; sleep 0.6
  tap 105; sleep 0.8
}

startscreen
makerun
nosound

# The intro's second help box (its controls), the village once it is closed, then the elder's
# dialogue: three tiles right along the path and down until the elder stops the hero.
startgame
sleep 1.2
tap 105; sleep 0.8
picture helpbox
tap 105; sleep 0.8
picture village
holdkeys 0.34 Right; sleep 0.2
holdkeys 0.4 Down; sleep 0.2
tap 105; sleep 0.8
picture dialogue
tap 105; sleep 0.6
# Left Control: the rain
tap 37; sleep 0.8
picture rain
tap 37; sleep 0.3
tap Escape
waitgame

# Again from the start: right and up held together take the hero into the shop's door, the
# only place the way up is open.
pastintro
holdkeys 0.8 Right Up
sleep 1.6
picture shop
tap Escape
waitgame

# Once more: right along the path until the wall beyond the bridge stops the hero, down the
# river path to its end, which leads to the pond, and down to the water's edge there.
pastintro
holdkeys 2.2 Right; sleep 0.2
holdkeys 2.2 Down
sleep 1.6
holdkeys 0.8 Down
sleep 0.5
picture pond
tap Escape
waitgame

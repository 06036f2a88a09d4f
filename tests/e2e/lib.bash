# lib.bash -- what the end-to-end runs share: a virtual 16-bit screen, a run folder made from
# the built data tree, the game started in it, keys, screenshots and pixel checks
set -u
BUILD=$(cd "$1" && pwd)
GAME=$BUILD/game
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RUN=$(mktemp -d /tmp/e2e-run-XXXXXX)
XPID=""
GAMEPID=""

cleanup() {
  [ -n "$GAMEPID" ] && kill "$GAMEPID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$RUN"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$RUN/err.txt" ] && sed 's/^/  game stderr: /' "$RUN/err.txt" >&2; exit 1; }

# needs PROGRAM PACKAGE ...: every program of the run is there, or one line naming what to install.
needs() {
  while [ $# -ge 2 ]; do
    command -v "$1" >/dev/null 2>&1 || { echo "FAIL: this run needs '$1' (Debian package $2)" >&2; exit 1; }
    shift 2
  done
}
# What every run uses: the virtual screen, keys, screenshots and the pixel checks.
needs Xvfb xvfb xdpyinfo x11-utils xdotool xdotool import imagemagick convert imagemagick \
      identify imagemagick python3 python3

# A virtual screen of its own, 800 x 600 at 16 bits, on a display number the server picks itself
# (-displayfd), so that runs started at the same time never share one.
startscreen() {
  local fifo n=""
  fifo=$RUN/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 800x600x16 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XPID=$!
  read -r -t 20 n <"$fifo" || true
  [ -n "$n" ] || fail "no virtual screen could be started"
  export DISPLAY=:$n
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$XPID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no virtual screen could be started"
}

# The run folder: a copy of the built data tree; freshrun empties it first.
makerun() { cp -r "$BUILD/data/." "$RUN/"; }
freshrun() { rm -rf "${RUN:?}"/*; makerun; }

# Sound goes to $RUN/audio.raw through ALSA's file plugin (unsigned 16-bit stereo, 44100 Hz).
soundtofile() {
  cat >"$RUN/asound.conf" <<CONF
pcm.!default { type file slave.pcm { type null } file "$RUN/audio.raw" format "raw" }
CONF
  export ALSA_CONFIG_PATH=$RUN/asound.conf
}

# No sound device at all: the system's own sound settings, pointed at a card that is not there
# (as on a machine without a sound card, where the sound library complains at length).
nosound() {
  printf '</usr/share/alsa/alsa.conf>\ndefaults.pcm.card 99\ndefaults.ctl.card 99\n' >"$RUN/asound.conf"
  export ALSA_CONFIG_PATH=$RUN/asound.conf
}

# The sanitizer build's game: the leaks of the sound driver that tests/lsan.supp leaves out are
# known by a frame above the driver's own, which only the full unwind shows.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}fast_unwind_on_malloc=0

# The game runs with $GAMEPRELOAD preloaded (for the game alone, not the tools of the run; the
# sanitizer build's runtime then no longer comes first, which it is told to accept).
launch() {
  (cd "$RUN" && if [ -n "${GAMEPRELOAD:-}" ]; then
     export LD_PRELOAD=$GAMEPRELOAD ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0
   fi
   exec "$GAME" >"$RUN/out.txt" 2>"$RUN/err.txt") &
  GAMEPID=$!
}

startgame() {
  launch
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --class allegro 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    kill -0 "$GAMEPID" 2>/dev/null || fail "the game ended before it opened its window"
    sleep 0.1
  done
  [ -n "$id" ] || fail "the game's window did not appear"
  xdotool mousemove 400 300 >/dev/null 2>&1
  sleep 0.5
}

# Waits up to 10 s for the game to end; its exit status goes to STATUS ("running" if it did not end).
waitgame() {
  STATUS=running
  for _ in $(seq 1 100); do
    if ! kill -0 "$GAMEPID" 2>/dev/null; then
      wait "$GAMEPID"
      STATUS=$?
      GAMEPID=""
      return 0
    fi
    sleep 0.1
  done
}

# The game started and left alone until it ends by itself (a start-up failure): its status
# must be $1 and its stderr must hold the text $2; $3 says what was tried.
expectend() {
  launch
  waitgame
  [ "$STATUS" = "$1" ] || fail "$3: status $STATUS, not $1"
  grep -q -- "$2" "$RUN/err.txt" || fail "$3: stderr does not say '$2'"
}

# The game started, given a second, and quit with Esc: status 0. $1 says what was tried.
escquits() {
  startgame
  sleep 1
  tap Escape
  waitgame
  [ "$STATUS" = 0 ] || fail "$1: Esc ended the game with status $STATUS"
}

# Keys: names (Left, Right, Escape) or X keycodes (105 Right Control, 62 Right Shift, 37 Left Control).
tap() { xdotool key --delay 120 "$@"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

shot() { import -display "$DISPLAY" -window root "$1"; }

# pixel FILE X Y -> "r g b" in 5-6-5 space (r>>3, g>>2, b>>3)
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info: |
    awk '{ printf "%d %d %d\n", int($1/8), int($2/4), int($3/8) }'
}

# Number of distinct colours in a screenshot.
colours() { convert "$1" -format '%k' info:; }

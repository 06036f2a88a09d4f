#!/usr/bin/env bash
# packages.sh -- installs the Debian packages the game, its tests and its tools need, when missing
#
# What each one is for (every program a script or test runs is listed here):
#   build:        cmake, g++, make, pkg-config; liballegro4-dev, libaldmb1-dev, libdumb1-dev and
#                 libfreetype-dev (the game's libraries); libgtest-dev, libbenchmark-dev (tests, benchmarks)
#   data tree:    fonts-dejavu-core (the generator copies its fonts in as the game's two fonts)
#   end-to-end:   xvfb (Xvfb), x11-utils (xdpyinfo), xdotool, imagemagick (import, convert,
#                 identify: screenshots and their pixels), python3 (the pixel and sound checks)
set -euo pipefail
packages=(cmake g++ make pkg-config
          liballegro4-dev libaldmb1-dev libdumb1-dev libfreetype-dev libgtest-dev libbenchmark-dev
          fonts-dejavu-core
          xvfb x11-utils xdotool imagemagick python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"

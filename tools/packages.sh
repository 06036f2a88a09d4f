#!/usr/bin/env bash
# packages.sh -- installs the Debian packages the game, its tests and its tools need, when missing
set -euo pipefail
packages=(liballegro4-dev libaldmb1-dev libdumb1-dev libfreetype-dev pkg-config cmake g++ make
          fonts-dejavu-core libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
          python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"

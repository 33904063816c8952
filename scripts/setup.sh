#!/usr/bin/env bash
# Installs what building, running and testing need on a fresh Debian 12 machine.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libsdl2-mixer-dev libminizip-dev zlib1g-dev libexpat1-dev libsqlite3-dev uthash-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  espeak-ng sox libsox-fmt-mp3 lame fonts-noto-cjk fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (only what is missing).
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config clang
  libsdl2-dev libx11-dev libxext-dev libgl-dev libgl1-mesa-dri libopenal-dev libopenal1 libmpg123-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libjpeg-dev libpng-dev zlib1g-dev libssl-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libxtst6 imagemagick lame sox iproute2 nftables
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

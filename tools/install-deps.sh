#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing (fast when nothing is).
set -euo pipefail
packages=(
  cmake ninja-build ccache g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-dev
  qt6-base-dev
  libpolyclipping-dev libboost-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

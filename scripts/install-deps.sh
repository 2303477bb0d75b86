#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qtscript5-dev libqt5sql5-sqlite libsqlite3-dev libqt5sql5-mysql libqwt-qt5-dev qt5-image-formats-plugins
  libopenimageio-dev openimageio-tools liblcms2-dev libopencv-dev libboost-dev libjpeg-dev libtiff-dev zlib1g-dev
  fonts-open-sans libgtest-dev qttools5-dev-tools
  xvfb xauth x11-apps imagemagick
  mariadb-server openssl libmariadb-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

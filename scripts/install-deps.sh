#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Idempotent: when everything is present it does nothing and prints nothing.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config ccache git
  qtbase5-dev libqt5opengl5-dev qttools5-dev-tools libqt5svg5-dev
  libqwt-qt5-dev
  libboost-dev libboost-regex-dev
  libpolyclipping-dev lib3mf-dev libzip-dev zlib1g-dev
  libusb-1.0-0-dev
  iproute2 util-linux
  libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri mesa-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool fonts-dejavu-core
  qttranslations5-l10n fonts-noto-cjk
  avrdude socat
  xdg-utils python3
  clang libclang-rt-dev lld
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (Debian 12, as root).
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libopenal-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libimgui-dev libstb-dev
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev
  gcovr
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

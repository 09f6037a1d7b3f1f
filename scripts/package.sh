#!/usr/bin/env bash
# Makes the Debian package from a built tree: scripts/package.sh [BUILD_DIR]   (default build)
# Install it with: apt install ./BUILD_DIR/package/coachline_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/package/coachline_*.deb)
dpkg-deb --field "$deb" Package Version Depends
echo "$deb"

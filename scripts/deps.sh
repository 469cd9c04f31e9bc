#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Safe to
# run again and again; runs apt-get update once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev libbullet-dev libbox2d-dev libtweeny-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core libcli11-dev libgtest-dev libbenchmark-dev libsqlite3-dev
  xvfb xauth clang-format
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

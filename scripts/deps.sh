#!/usr/bin/env bash
# Installs the Debian packages the project needs that this machine lacks (with sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libglew-dev libglm-dev
  libimgui-dev libbullet-dev libopenal-dev libtinyobjloader-dev nlohmann-json3-dev libstb-dev
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev libassimp-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs everything needed to build Orvex and run its tests on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++
  nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libstb-dev fonts-dejavu-core xvfb
  pkg-config libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  python3
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${packages[@]}"

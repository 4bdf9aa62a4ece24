#!/usr/bin/env bash
# Installs the Debian packages Ivromel needs to build, test and play.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev clang-format clang-tidy
  libirrlicht-dev
  liblua5.2-dev libluabind-dev
  libboost-dev
  libunittest++-dev
  libutfcpp-dev
  libpng-dev libjpeg-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core
  libgl-dev libx11-dev
  libopenal-dev libvorbis-dev
  xvfb xauth xdotool libgl1-mesa-dri
  desktop-file-utils appstream lintian
  doxygen
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "install-deps: these packages are missing and I am not root (no sudo either):" >&2
    echo "  ${missing[*]}" >&2
    echo "install-deps: ask an administrator to run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get update -q; then
  echo "install-deps: 'apt-get update' failed; is the package mirror reachable?" >&2
  exit 1
fi
if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  echo "install-deps: check the package mirror, then run scripts/install-deps.sh again" >&2
  exit 1
fi

#!/usr/bin/env bash
# Installs the Debian packages Chowline needs to build, test and play. Checks each with dpkg-query
# and installs only what is missing; without root it prints the exact command to run instead.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config file
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libsdl2-dev libgles-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  fontconfig libfontconfig-dev fonts-dejavu-core libstb-dev
  emscripten chromium npm
  xvfb xauth xdotool
  python3-matplotlib python3-fonttools python3-brotli zopfli clang-format
)
if [ "${1:-}" = "--extra" ]; then shift; PACKAGES+=("$@"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  # A node.js from elsewhere (a newer release's own package) brings its npm with it and conflicts
  # with Debian's npm package: an npm already on PATH is enough.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi

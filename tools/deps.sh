#!/usr/bin/env bash
# Installs the Debian packages that are missing: with no argument what the game needs to
# build and run; `--tests` adds what the test suite needs, `--bench` what the benchmarks
# need. Runs apt-get update once, and only when something is missing.
set -euo pipefail

game=(
  build-essential cmake pkg-config
  libsdl2-dev libopenal-dev libsqlite3-dev libcurl4-openssl-dev libstb-dev libqrencode-dev
  fonts-dejavu-core gettext fonts-vlgothic
)
# xfonts-base: the X server's own fonts, which SDL's message box draws with under Xvfb.
tests=(
  libgtest-dev googletest nlohmann-json3-dev
  xvfb xauth xdotool xfonts-base desktop-file-utils appstream clang-format zbar-tools
  clang libclang-rt-14-dev
)
bench=(libbenchmark-dev jq)

packages=("${game[@]}")
for group in "$@"; do
  case "$group" in
    --tests) packages+=("${tests[@]}") ;;
    --bench) packages+=("${bench[@]}") ;;
    *) echo "tools/deps.sh: unknown group $group (--tests, --bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs and builds what the browser version needs, and prints the prefix of the
# prepared libraries: Emscripten from Debian, SDL2 and SQLite built from Debian's
# source packages for WebAssembly. The builds are cached outside the work tree,
# keyed by their versions, under ${ZV_CACHE:-~/.cache/zarvella}.
# With --browser it also installs Chromium and playwright-core for the browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "web: $*" >&2; }
cache=${ZV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvella}
mkdir -p "$cache"

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    say "missing Debian packages: ${missing[*]} (sudo apt-get install -y ${missing[*]})"
    exit 1
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q >/dev/null
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

apt_install emscripten dpkg-dev tcl python3 python3-fonttools cmake make gzip gettext fonts-vlgothic
if [ "${1:-}" = "--browser" ]; then
  apt_install chromium
  # Node may come from elsewhere than Debian (its npm then comes with it).
  command -v npm >/dev/null || apt_install nodejs npm
fi

emver=$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p')
# The Debian archive the machine's own APT sources name (deb822 .sources files or one-line
# lists), or nothing: the script never chooses an archive of its own.
machine_archive() {
  {
    grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | sed 's/^URIs:[[:space:]]*//' | tr ' ' '\n'
    grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      sed -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//; s/[[:space:]].*//'
  } | grep -m1 -E '^https?://[^ ]*/debian/?$' || true
}
# Debian's SDL2 and SQLite sources, fetched once through a deb-src entry for the machine's
# own Debian archive.
fetch_source() { # package directory-glob
  local src="$cache/src"
  mkdir -p "$src"
  if ! compgen -G "$src/$2" >/dev/null; then
    if ! apt-get source --print-uris "$1" >/dev/null 2>&1; then
      local list=/etc/apt/sources.list.d/zarvella-src.sources
      local uri
      uri=$(machine_archive)
      if [ -z "$uri" ]; then
        say "APT cannot fetch the source of $1, and the machine's APT sources name no Debian"
        say "archive to add its deb-src entry for: add a deb-src line for bookworm's main"
        say "component of your Debian mirror, run apt-get update, then run this again"
        exit 1
      fi
      if [ "$(id -u)" -ne 0 ]; then
        say "APT cannot fetch the source of $1: as root this adds a deb-src entry for $uri"
        say "(or add one yourself, run apt-get update, then run this again)"
        exit 1
      fi
      say "adding Debian source packages from $uri"
      printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" >"$list"
      apt-get -o DPkg::Lock::Timeout=900 update -q >/dev/null
    fi
    say "fetching the source of $1"
    (cd "$src" && apt-get source -q "$1" >/dev/null 2>&1)
  fi
  compgen -G "$src/$2" | grep -v '\.' | head -1 || compgen -G "$src/$2" | head -1
}

sdl_src=$(fetch_source libsdl2 'libsdl2-2*')
sdl_ver=${sdl_src##*-}
sdl_prefix="$cache/sdl2-$sdl_ver-emscripten-$emver"
if [ ! -f "$sdl_prefix/lib/libSDL2.a" ]; then
  say "building SDL $sdl_ver for WebAssembly (once; the configure step takes a few minutes)"
  rm -rf "$sdl_prefix.build"
  emcmake cmake -S "$sdl_src" -B "$sdl_prefix.build" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DCMAKE_INSTALL_PREFIX="$sdl_prefix.tmp" \
    >"$cache/sdl2-build.log" 2>&1
  cmake --build "$sdl_prefix.build" -j "${ZV_JOBS:-6}" >>"$cache/sdl2-build.log" 2>&1
  cmake --install "$sdl_prefix.build" >>"$cache/sdl2-build.log" 2>&1
  rm -rf "$sdl_prefix" && mv "$sdl_prefix.tmp" "$sdl_prefix" && rm -rf "$sdl_prefix.build"
fi

sqlite_src=$(fetch_source sqlite3 'sqlite3-3*')
sqlite_ver=${sqlite_src##*-}
sqlite_dir="$cache/sqlite-$sqlite_ver"
if [ ! -f "$sqlite_dir/sqlite3.c" ]; then
  say "making the SQLite $sqlite_ver amalgamation"
  rm -rf "$sqlite_dir.build" && mkdir -p "$sqlite_dir.build"
  (cd "$sqlite_dir.build" && "$sqlite_src/configure" >/dev/null && make sqlite3.c >/dev/null 2>&1)
  mkdir -p "$sqlite_dir.tmp"
  cp "$sqlite_dir.build/sqlite3.c" "$sqlite_dir.build/sqlite3.h" "$sqlite_dir.tmp/"
  rm -rf "$sqlite_dir" && mv "$sqlite_dir.tmp" "$sqlite_dir" && rm -rf "$sqlite_dir.build"
fi

# libqrencode: its C files are compiled with the game (see backends/web/deps.cmake). The
# archive's Debian changes are only packaging, and the library's own sources are enough:
# when APT gives the upstream archive alone, that is unpacked.
qr_dir=$(compgen -G "$cache/src/qrencode-4*" | grep -v '_' | head -1 || true)
if [ -z "$qr_dir" ]; then
  fetch_source qrencode 'qrencode-4*' >/dev/null 2>&1 || true
  qr_dir=$(compgen -G "$cache/src/qrencode-4*" | grep -v '_' | head -1 || true)
  if [ -z "$qr_dir" ]; then
    archive=$(compgen -G "$cache/src/qrencode_*.orig.tar.*" | head -1 || true)
    if [ -z "$archive" ]; then
      say "APT gave no source of qrencode"
      exit 1
    fi
    say "unpacking $(basename "$archive")"
    tar -xf "$archive" -C "$cache/src"
    qr_dir=$(compgen -G "$cache/src/qrencode-4*" | grep -v '_' | head -1)
  fi
fi

if [ "${1:-}" = "--browser" ]; then
  pw="$cache/playwright-core-1.66.1"
  if [ ! -f "$pw/node_modules/playwright-core/package.json" ]; then
    say "installing playwright-core from npm"
    mkdir -p "$pw.tmp" && (cd "$pw.tmp" && npm install --no-audit --no-fund --silent playwright-core@1.66.1 >/dev/null)
    rm -rf "$pw" && mv "$pw.tmp" "$pw"
  fi
  echo "PLAYWRIGHT=$pw/node_modules"
fi
echo "SDL2_PREFIX=$sdl_prefix"
echo "SQLITE_DIR=$sqlite_dir"
echo "QRENCODE_DIR=$qr_dir"

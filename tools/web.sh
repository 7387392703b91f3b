#!/usr/bin/env bash
# The game in a browser: builds the WebAssembly version (release, optimised for size) and serves it on
# 127.0.0.1, or writes the static site to a directory.
#   tools/web.sh [--port N] [--out DIR] [--build-only] [--browser]   (./run --web … calls this)
# --build-only builds and stops; --browser also installs what the browser tests need and
# writes their settings to build/web/browser-tools.env.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "web: $*" >&2; }
port="" out="" serve=1 browser=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --out) out=${2:?--out needs a directory}; shift 2 ;;
    --build-only) serve=0; shift ;;
    --browser) browser=--browser; shift ;;
    *) echo "web: unknown option $1 (use --port N, --out DIR)" >&2; exit 2 ;;
  esac
done
if [ -n "$port" ] && ! [[ "$port" =~ ^[0-9]+$ && "$port" -ge 1024 && "$port" -le 65535 ]]; then
  echo "web: --port wants a number from 1024 to 65535" >&2
  exit 2
fi

tools/deps.sh
prepared=$(tools/web_deps.sh $browser)
while IFS='=' read -r name value; do
  export "ZV_$name=$value"
done <<<"$prepared"

say "configuring the browser build (build/web)"
cmake --preset web >/dev/null
say "building (only what changed)"
# The steps that do something are shown; the whole output goes to build/web/build.log.
{
  cmake --build --preset web -j "${ZV_JOBS:-$(nproc)}" -- --no-print-directory
  echo $? >build/web/build.status
} 2>&1 | tee build/web/build.log | grep -E '(Building|Linking|Generating)|error' >&2 || true
if [ "$(cat build/web/build.status)" != 0 ]; then
  echo "web: the build failed (the whole output is in build/web/build.log)" >&2
  exit 1
fi
site=build/web/site
if [ -n "$browser" ]; then
  printf 'PLAYWRIGHT=%s\nCHROMIUM=%s\n' "$ZV_PLAYWRIGHT" "$(command -v chromium)" >build/web/browser-tools.env
fi

if [ -n "$out" ]; then
  mkdir -p "$out"
  cp "$site"/index.html "$site"/sw.js "$site"/manifest.webmanifest "$site"/*.png \
    "$site"/DejaVuSans-Bold.ttf "$site"/zarvella-web.js "$site"/zarvella-web.wasm "$out"/
  say "the site is in $out: put it on any web server (it needs .wasm served as application/wasm)"
  exit 0
fi
[ "$serve" -eq 1 ] || exit 0

if [ -z "$port" ]; then
  port=$(python3 -c 'import socket
for p in range(8080, 8200):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", p)); print(p); break
    except OSError: pass
    finally: s.close()')
fi
echo "Zarvella is served on port $port: open http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"

#!/usr/bin/env bash
# Runs one of the browser build's checks on a finished browser build.
#   tests/web/check.sh parity|browser|comfort|devices|language|leave|network|sound|store|transfer WEB_BUILD_DIR NATIVE_ZARVELLA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$1 build=$2 native=$3
if [ ! -f "$build/zarvella-node.js" ] || [ ! -f "$build/site/zarvella-web.wasm" ]; then
  echo "the browser build is missing in $build: make it with tools/web.sh --build-only --browser" >&2
  exit 1
fi
case "$check" in
  parity) exec "$here/parity.sh" "$native" "$build/zarvella-node.js" ;;
  browser | comfort | devices | language | leave | network | sound | store | transfer)
    [ -f "$build/browser-tools.env" ] || {
      echo "the browser tools are not installed: run tools/web.sh --build-only --browser" >&2
      exit 1
    }
    set -a
    # shellcheck disable=SC1091
    . "$build/browser-tools.env"
    set +a
    if [ "$check" = devices ]; then exec node "$here/device_test.mjs" "$build/site"; fi
    if [ "$check" = language ]; then exec node "$here/language_test.mjs" "$build/site" ${ZV_WEB_SHOTS:+"$ZV_WEB_SHOTS"}; fi
    if [ "$check" = leave ]; then exec node "$here/leave_test.mjs" "$build/site" ${ZV_WEB_SHOTS:+"$ZV_WEB_SHOTS"}; fi
    if [ "$check" = network ]; then exec node "$here/network_test.mjs" "$build/site"; fi
    if [ "$check" = sound ]; then exec node "$here/sound_test.mjs" "$build/site"; fi
    if [ "$check" = store ]; then exec node "$here/store_test.mjs" "$build/site"; fi
    if [ "$check" = comfort ]; then exec node "$here/comfort_test.mjs" "$build/site"; fi
    if [ "$check" = transfer ]; then
      exec node "$here/transfer_test.mjs" "$build/site" "$native" ${ZV_WEB_SHOTS:+"$ZV_WEB_SHOTS"}
    fi
    exec node "$here/browser_test.mjs" "$build/site" "$native" ${ZV_WEB_SHOTS:+"$ZV_WEB_SHOTS"}
    ;;
  *) echo "unknown check $check" >&2; exit 2 ;;
esac

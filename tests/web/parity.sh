#!/usr/bin/env bash
# The browser build's engine plays the same game: the runner built for node writes the
# same trace, byte for byte, as the native runner for the same seed and script.
#   tests/web/parity.sh NATIVE_ZARVELLA NODE_ZARVELLA_JS
set -uo pipefail
native=${1:?the native zarvella}
node_js=${2:?zarvella-node.js}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

same() { # name, then the runner's arguments
  local name=$1
  shift
  "$native" --headless "$@" --store "$work/$name-native.db" --trace "$work/$name-native.jsonl" 2>"$work/$name-native.err"
  local a=$?
  node --no-experimental-fetch "$node_js" --headless "$@" --store "$work/$name-node.db" \
    --trace "$work/$name-node.jsonl" 2>"$work/$name-node.err"
  local b=$?
  if [ $a -eq 0 ] && [ $b -eq 0 ] && [ -s "$work/$name-native.jsonl" ] &&
    cmp -s "$work/$name-native.jsonl" "$work/$name-node.jsonl"; then
    echo "ok: $name ($(wc -l <"$work/$name-node.jsonl") trace lines alike)"
    passed=$((passed + 1))
  else
    echo "FAILED: $name (exit codes $a and $b)"
    diff <(head -c 200000 "$work/$name-native.jsonl") <(head -c 200000 "$work/$name-node.jsonl") | head -10
    cat "$work/$name-node.err" | head -5
    failed=$((failed + 1))
  fi
}

for seed in 1 3 99; do
  same "autoplay-seed-$seed" --seconds 120 --seed "$seed" --autoplay
done
# The monkey's random taps, holds, keys, videos and network changes.
for seed in 11 42; do
  same "monkey-seed-$seed" --seconds 60 --seed "$seed" --monkey --net up --set totalCoins=400
done
same every-command --seconds 60 --seed 7 --script "$here/every_command.txt"
same every-command-net-up --seconds 60 --seed 5 --net up --ads none --clock 2026-03-04T05:06 \
  --set totalCoins=900 --gpu "OpenGL ES 2.0" --fps 30 --script "$here/every_command.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

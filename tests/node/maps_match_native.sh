#!/usr/bin/env bash
# The maps the web build makes on the device are the native build's, byte for byte, and so are
# their check files: runs the node build of cornered-maps (preset `web`) for each layout
# (cmake/layout_count.cmake) and compares what it writes with the native build's resource folder, printing each
# layout's build time. With its standard error not a terminal, the tool writes nothing there
# (no progress bar).
#
#   tests/node/maps_match_native.sh [WEB_BUILD_FOLDER] [NATIVE_RESOURCE_FOLDER]
#
# defaults: build/web-cmake and build/release/resources.
set -euo pipefail
cd "$(dirname "$0")/../.."

web=${1:-build/web-cmake}
native=${2:-build/release/resources}
maps="$web/app/cornered-maps.js"
if [[ ! -f $maps ]]; then
  echo "maps_match_native: no $maps (cmake --preset web && cmake --build --preset web --target cornered-maps)" >&2
  exit 2
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

layouts=$(cmake -P cmake/layout_count.cmake)
failures=0
for layout in $(seq "$layouts"); do
  for kind in best_move_map path_map; do
    for extension in txt check; do
      if [[ ! -f $native/${kind}_level$layout.$extension ]]; then
        echo "maps_match_native: no $native/${kind}_level$layout.$extension (build the native preset first)" >&2
        exit 2
      fi
    done
  done
  start=$(date +%s%N)
  if ! node --no-experimental-fetch "$maps" "resources/layouts/layout$layout.json" --layout "$layout" --out "$out" \
    >/dev/null 2>"$out/log"; then
    cat "$out/log" >&2
    echo "maps_match_native: cornered-maps failed on layout $layout" >&2
    exit 1
  fi
  elapsed=$((($(date +%s%N) - start) / 1000000))
  # Standard error is a file here, so the tool draws no progress bar: it has nothing to say.
  if [[ -s $out/log ]]; then
    echo "maps_match_native: cornered-maps wrote to a standard error that is no terminal (layout $layout):" >&2
    head -c 300 "$out/log" | tr '\r' '\n' >&2
    echo >&2
    failures=$((failures + 1))
  fi
  for kind in best_move_map path_map; do
    for extension in txt check; do
      file=${kind}_level$layout.$extension
      if cmp --silent "$out/$file" "$native/$file"; then
        echo "layout $layout: $file matches ($elapsed ms for the layout under node)"
      else
        echo "layout $layout: $file DIFFERS from $native/$file" >&2
        failures=$((failures + 1))
      fi
    done
  done
done

if ((failures > 0)); then
  echo "maps_match_native: $failures checks failed (above)" >&2
  exit 1
fi
echo "maps_match_native: the maps and check files of all $layouts layouts match byte for byte"

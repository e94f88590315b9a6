#!/usr/bin/env bash
# A seeded game plays the same natively and in WebAssembly under node: the same runs of the
# headless runner, each from an empty data folder, must save the same settings file and
# write the same match reports (the wall-clock fields "time" and "utc" and the event ids
# aside), print the same and end with the same status; the win-rate table must be the same
# too.
#   tests/node/same_game_native_and_node.sh NATIVE_CORNERED NODE_CORNERED_JS RESOURCE_DIR
# Both read the one resource folder, so a difference is one of the code alone.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 NATIVE_CORNERED NODE_CORNERED_JS RESOURCE_DIR" >&2
  exit 2
fi
native=$1
node_js=$2
resources=$3
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_native() { "$native" "$@"; }
run_node() { node --no-experimental-fetch "$node_js" "$@"; }

# RUN NAME ARGUMENTS...: the run with each build, into $work/BUILD/NAME.
run() {
  local name=$1
  shift
  for build in native node; do
    local out="$work/$build/$name"
    mkdir -p "$out/data"
    local status=0
    "run_$build" --headless --resources "$resources" --data-dir "$out/data" "$@" >"$out/printed" 2>&1 || status=$?
    echo "exit status $status" >>"$out/printed"
  done
}

# The wall clock is the one thing a seed does not fix, and each event's id is its own.
without_own_values() { sed -E 's/"time":[0-9]+/"time":_/; s/"id":"[^"]*"/"id":_/; s/"utc":"[^"]*"/"utc":_/' "$1"; }

scripts="$source_dir/tests/scripts"
run whole_game --seed 5 --connectivity-check never --script "$scripts/whole_game.txt"
run tutorial_won --seed 1 --level 1 --connectivity-check never --script "$scripts/tutorial_won.txt"
run menu_input --seed 5 --connectivity-check never --script "$scripts/menu_input.txt"
# A script naming a widget that is not there stops with its line, not with the program.
printf 'frames 1\nclick NoSuchButton\n' >"$work/mistake.txt"
run script_mistake --seed 1 --connectivity-check never --script "$work/mistake.txt"
for level_and_seed in 3:7 8:2 12:4 15:9; do
  level=${level_and_seed%:*}
  seed=${level_and_seed#*:}
  run "level$level" --seed "$seed" --level "$level" --connectivity-check never --autopilot --time-limit 60
done

for build in native node; do
  "run_$build" --headless --resources "$resources" --win-rates --seeds 2 --levels 1-15 |
    grep -v ' s of computing)$' >"$work/$build/win_rates"
done

differences=0
compared=0
for file in $(cd "$work/native" && find . -type f | sort); do
  compared=$((compared + 1))
  if [ ! -f "$work/node/$file" ]; then
    echo "only natively: ${file#./}"
    differences=$((differences + 1))
  elif ! diff -u --label "native ${file#./}" --label "node ${file#./}" \
    <(without_own_values "$work/native/$file") <(without_own_values "$work/node/$file"); then
    differences=$((differences + 1))
  fi
done
for file in $(cd "$work/node" && find . -type f | sort); do
  if [ ! -f "$work/native/$file" ]; then
    echo "only under node: ${file#./}"
    differences=$((differences + 1))
  fi
done
if [ "$compared" -eq 0 ] || [ ! -s "$work/native/whole_game/data/analytics.jsonl" ]; then
  echo "same_game_native_and_node: the native runs wrote no match report" >&2
  exit 1
fi
if [ "$differences" -ne 0 ]; then
  echo "same_game_native_and_node: $differences of $compared files differ" >&2
  exit 1
fi
echo "same_game_native_and_node: $compared files the same"

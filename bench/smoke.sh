#!/bin/sh
# Runs every measure once on a library of three artists.
set -eu
make_fixture=$1
bench=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_fixture" "$dir/one" 3
"$make_fixture" "$dir/two" 6
"$bench" "--fixture=$dir/one" "--double=$dir/two" --repetitions=1 >"$dir/out"
grep -q '^verdict: ' "$dir/out" || { cat "$dir/out"; exit 1; }
for measure in '^1 List' '^2 GenerateListing' '^2 pane part' '^3 Save' '^4 Print' \
               '^5 growth of 4' '^6 after GenerateListing'; do
  grep -q "$measure" "$dir/out" || { echo "missing: $measure"; cat "$dir/out"; exit 1; }
done

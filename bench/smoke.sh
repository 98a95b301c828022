#!/bin/sh
# Runs every measure once on a library of three artists and on a folder of
# fifty files.
set -eu
make_fixture=$1
bench=$2
list_program=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_fixture" "$dir/one" 3
"$make_fixture" "$dir/two" 6
"$make_fixture" --flat "$dir/flat" 50
"$make_fixture" --flat "$dir/flat10" 500
"$bench" "--fixture=$dir/one" "--double=$dir/two" "--flat=$dir/flat" \
  "--flat-large=$dir/flat10" "--list-program=$list_program" \
  --repetitions=1 >"$dir/out"
grep -q '^verdict: ' "$dir/out" || { cat "$dir/out"; exit 1; }
grep -q '^  pages: 1 from the window, 1 from tabulon-list' "$dir/out" ||
  { cat "$dir/out"; exit 1; }
for measure in '^commit .* load average' '^1 List' '^2 GenerateListing' '^2 pane part' '^2 one more' \
               '^3 Save' '^4 Print' '^5 growth of 4' '^6 after GenerateListing' \
               '^8 growth of listing' '^8 growth of printing' \
               '^8 growth of tabulon-list'; do
  grep -q "$measure" "$dir/out" || { echo "missing: $measure"; cat "$dir/out"; exit 1; }
done

#!/bin/sh
# Find figures as ratios in one run: tabulon-list catalog find of a rare, a
# medium and a common part of a name over CATALOGS generated catalogs of
# FILES files in all, against plocate -d over a plocate database of the
# same paths; and, given FIND_WINDOW_BENCH, the Find window's first row of
# the rare query against catalog find of it.
#
#   sh bench/find_bench.sh TABULON_LIST MAKE_CATALOGS [CATALOGS FILES REPETITIONS [FIND_WINDOW_BENCH]]
set -eu
list=$1 make=$2 catalogs=${3:-50} files=${4:-5000000} repetitions=${5:-5}
window_bench=${6:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-find-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

start=$(date +%s.%N)
"$make" "$work/catalogs.db" "$work/paths" "$catalogs" "$files"
made=$(date +%s.%N)
# The paths are not on this disk: no check of what the user may see.
plocate-build -l no -p "$work/paths" "$work/plocate.db"
built=$(date +%s.%N)
awk "BEGIN { printf \"catalogs of %d files written in %.1f s, plocate's database in %.1f s\n\", $files, $made - $start, $built - $made }"
echo "sizes: catalogs file $(stat -c %s "$work/catalogs.db") bytes, plocate's $(stat -c %s "$work/plocate.db") bytes"

# Seconds of one run, output thrown away.
seconds() {
  begin=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $begin }"
}

median() { sort -g "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

verdict=met
for query in Qzxvkj Moonlight Love; do
  found=$("$list" --catalogs "$work/catalogs.db" catalog find "$query" | wc -l)
  located=$(plocate -d "$work/plocate.db" "$query" | wc -l)
  : > "$work/ours"
  : > "$work/theirs"
  i=0
  # Taken in turns, so a slow moment slows both.
  while [ "$i" -lt "$repetitions" ]; do
    seconds "$list" --catalogs "$work/catalogs.db" catalog find "$query" >> "$work/ours"
    seconds plocate -d "$work/plocate.db" "$query" >> "$work/theirs"
    i=$((i + 1))
  done
  ours=$(median "$work/ours")
  theirs=$(median "$work/theirs")
  ratio=$(awk "BEGIN { printf \"%.2f\", $ours / $theirs }")
  awk "BEGIN { if ($ratio > 3) exit 1 }" || verdict="not met"
  echo "find $query: $found found in $ours s; plocate $located in $theirs s; ratio $ratio (target 3)"
done
echo "find: $verdict"
if [ -n "$window_bench" ]; then
  "$window_bench" "$work/catalogs.db" Qzxvkj "$repetitions" "$list" 2>/dev/null
fi

#!/bin/sh
# The comparison's figure as a ratio in one run: tabulon-list catalog diff
# of a catalog of LIBRARY against the unchanged library, against walking
# the library's folders (find -type d, the reference of List Sub-Folders)
# plus reading the whole catalog (a listing of every file from it).
#
#   sh bench/diff_bench.sh TABULON_LIST LIBRARY [REPETITIONS]
set -eu
list=$1 library=$2 repetitions=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-diff-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
db=$work/catalogs.db
"$list" --catalogs "$db" catalog add --name library "$library" > /dev/null

seconds() {
  begin=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $begin }"
}
median() { sort -g "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

: > "$work/diff"
: > "$work/walk"
: > "$work/read"
i=0
while [ "$i" -lt "$repetitions" ]; do
  seconds "$list" --catalogs "$db" catalog diff library "$library" >> "$work/diff"
  seconds find "$library" -type d >> "$work/walk"
  seconds "$list" --catalogs "$db" --catalog library --recursive --pattern '*' \
    -o /dev/null >> "$work/read"
  i=$((i + 1))
done
diff=$(median "$work/diff")
walk=$(median "$work/walk")
read=$(median "$work/read")
ratio=$(awk "BEGIN { printf \"%.2f\", $diff / ($walk + $read) }")
files=$("$list" --catalogs "$db" catalog list | awk -F '\t' 'NR == 2 { print $4 }')
echo "diff of $files files: $diff s; find -type d $walk s + the catalog read $read s; ratio $ratio (target 1.5)"
awk "BEGIN { exit !($ratio <= 1.5) }" && echo "diff: met" || echo "diff: not met"

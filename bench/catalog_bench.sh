#!/bin/sh
# Catalog figures as ratios in one run: scanning a library into a catalog
# against updatedb.plocate indexing the same tree, the growth on the library
# twice as large, listing from the catalog against the same listing from
# the disc, an update with one folder changed against List Sub-Folders of
# the library, and the bytes a file takes in each database.
#
#   sh bench/catalog_bench.sh TABULON_LIST LIBRARY LIBRARY_2X [REPETITIONS]
set -eu
list=$1 library=$2 double=$3 repetitions=${4:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-catalog-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The median of the seconds `command` takes, run `repetitions` times;
# `prepare` runs before each, outside the timing.
median() {
  prepare=$1
  shift
  i=0
  : > "$work/times"
  while [ "$i" -lt "$repetitions" ]; do
    sh -c "$prepare"
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }" >> "$work/times"
    i=$((i + 1))
  done
  sort -g "$work/times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

db=$work/catalogs.db
fresh="rm -f '$db' '$db-wal' '$db-shm' '$work/plocate.db'"
scan=$(median "$fresh" "$list" --catalogs "$db" catalog add "$library")
locate=$(median "$fresh" updatedb.plocate -U "$library" -o "$work/plocate.db" -l 0)
scan2=$(median "$fresh" "$list" --catalogs "$db" catalog add "$double")
locate2=$(median "$fresh" updatedb.plocate -U "$double" -o "$work/plocate.db" -l 0)

sh -c "$fresh"
"$list" --catalogs "$db" catalog add --name library "$library" > /dev/null
updatedb.plocate -U "$library" -o "$work/plocate.db" -l 0
sqlite3 "$db" 'PRAGMA wal_checkpoint(TRUNCATE)' > /dev/null
files=$(find "$library" ! -type d | wc -l)
catalog_bytes=$(stat -c %s "$db")
plocate_bytes=$(stat -c %s "$work/plocate.db")

live=$(median true "$list" --recursive -o /dev/null "$library")
kept=$(median true "$list" --catalogs "$db" --catalog library --recursive -o /dev/null)

# One album gains a file before each update, which then rewrites it alone.
album=$(find "$library" -mindepth 2 -maxdepth 2 -type d | head -n 1)
update=$(median "touch '$album/new \$(date +%s%N).mp3'" \
  "$list" --catalogs "$db" catalog update library)
walk=$(median true "$list" --recursive --no-item-names --no-folder-names \
  -o /dev/null "$library")

printf '%-40s %8s %8s %6s %s\n' measure ours reference ratio target
printf '%-40s %8.3f %8.3f %6s %s\n' "catalog add / updatedb.plocate" \
  "$scan" "$locate" "$(ratio "$scan" "$locate")" 1.5
printf '%-40s %8.3f %8.3f %6s %s\n' "catalog add, library twice as large" \
  "$scan2" "$scan" "$(ratio "$scan2" "$scan")" 2.3
printf '%-40s %8.3f %8.3f %6s %s\n' "updatedb.plocate, twice as large" \
  "$locate2" "$locate" "$(ratio "$locate2" "$locate")" info
printf '%-40s %8.3f %8.3f %6s %s\n' "--catalog listing / listing from disc" \
  "$kept" "$live" "$(ratio "$kept" "$live")" 1
printf '%-40s %8.3f %8.3f %6s %s\n' "catalog update, one folder / walk" \
  "$update" "$walk" "$(ratio "$update" "$walk")" 1.2
printf '%-40s %8s %8s %6s %s\n' "bytes a file: catalog, plocate" \
  "$((catalog_bytes / files))" "$((plocate_bytes / files))" "" 150

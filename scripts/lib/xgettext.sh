# Sourced by scripts/update-catalogs and scripts/test.d/translations.
# tabulon_xgettext OUT [OPTION]...: the marked texts of the files
# po/POTFILES names into OUT, located by file alone so that moving a line
# changes nothing; Tr and N_ mark a text, TrN the two forms of one with a
# count. The OPTIONs go to xgettext (--extract-all: every literal).
tabulon_xgettext() {
  local out=$1
  shift
  local files=()
  local pattern
  while read -r pattern; do
    [[ -z $pattern || $pattern == \#* ]] && continue
    # shellcheck disable=SC2206  # the globs are meant to expand
    files+=($pattern)
  done < po/POTFILES
  xgettext --language=C++ --from-code=UTF-8 --add-comments=Translators: \
    --keyword --keyword=Tr --keyword=N_ --keyword=TrN:1,2 \
    --package-name=Tabulon \
    --msgid-bugs-address=maintainers@users.noreply.c-seed-07e283bb.example \
    --add-location=file --sort-by-file --output="$out" "$@" "${files[@]}"
}

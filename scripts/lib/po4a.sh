# Sourced by scripts/update-catalogs and scripts/test.d/translations.
# tabulon_page_template H2M OUT: the translatable paragraphs of a manual
# page's help2man include file, as po4a reads roff.
tabulon_page_template() {
  rm -f "$2"
  po4a-updatepo --format man --master "$1" --po "$2" --master-charset UTF-8 \
    --package-name Tabulon \
    --msgid-bugs-address maintainers@users.noreply.c-seed-07e283bb.example \
    2>&1 | { grep -v 'is deprecated' >&2 || true; }
  [[ -s $2 ]]
}

#!/usr/bin/env python3
"""Prints the texts of the terminal programs that read as words to a user
but are not marked for translation: every string literal xgettext finds
(ALL, made with --extract-all) that is no message of MARKED and not listed
in KEPT (po/kept-english, one text a line, C escapes, '#' comments).
Exit status 1 when there is any."""
import re
import sys


def msgids(path):
    """The msgids of a .pot file, joined from their quoted pieces."""
    ids, current, inside = [], None, False
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("msgid ") or line.startswith("msgid_plural "):
            if inside and current:
                ids.append(current)
            current, inside = unquote(line.split(" ", 1)[1]), True
        elif line.startswith('"') and inside:
            current += unquote(line)
        else:
            if inside and current:
                ids.append(current)
            inside = False
    if inside and current:
        ids.append(current)
    return ids


def unquote(text):
    # The escapes are ASCII; the bytes between them UTF-8.
    return text.strip()[1:-1].encode("utf-8").decode(
        "unicode_escape").encode("latin-1").decode("utf-8")


# Two words in a row: a message, not a name, a key or a format.
PROSE = re.compile(r"[A-Za-z]{2,}[,;:]? +[a-z]{2,}")
# SQL, and lists of column names, read as words but are none.
SQL = re.compile(r"\b(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|PRAGMA|WHERE|"
                 r"FROM|ORDER BY|VALUES|JOIN|BEGIN|COMMIT|ROLLBACK)\b")
COLUMNS = re.compile(r"^\s*[\w.]+(, [\w.]+)+\s*$")


def main():
    everything, marked, kept_path = sys.argv[1:4]
    marked_ids = set(msgids(marked))
    kept = set()
    for line in open(kept_path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line and not line.startswith("#"):
            kept.add(unquote('"' + line.replace('"', '\\"') + '"'))
    left = [text for text in msgids(everything)
            if PROSE.search(text) and not SQL.search(text)
            and not COLUMNS.match(text) and text not in marked_ids
            and text not in kept]
    for text in left:
        print("not marked for translation: " + repr(text))
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Reads the tables of a page as an HTML parser sees them: Markdown made
into HTML by pandoc (its CommonMark with GitHub's tables, "gfm" or
"commonmark_x") or a web page as it is. Prints, each text as hex of its
UTF-8 bytes:
  H <text>                  a heading (h1 to h6) or a table's caption
  T                         a table begins
  h <align> <text>          a heading cell of the table
  r <part>                  a row begins, in thead, tbody or tfoot
  c <align> <strong> <markup> <text>
                            a cell: its alignment ("right" or "-"), 1 when
                            all its text is strong, the other elements in
                            it joined by commas or "-"."""

import html.parser
import subprocess
import sys


def hx(text):
    return text.encode("utf-8").hex() or "-"


class Tables(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.part = "tbody"
        self.cell = None
        self.heading = None
        self.stack = []

    def align_of(self, attrs):
        attrs = dict(attrs)
        style = (attrs.get("style") or "").replace(" ", "")
        classes = (attrs.get("class") or "").split()
        if ("text-align:right" in style or attrs.get("align") == "right"
                or "num" in classes):
            return "right"
        return "-"

    def handle_starttag(self, tag, attrs):
        if tag in ("h1", "h2", "h3", "h4", "h5", "h6", "caption"):
            self.heading = ""
        elif tag == "table":
            print("T")
        elif tag in ("thead", "tbody", "tfoot"):
            self.part = tag
        elif tag == "tr":
            print("r " + self.part)
        elif tag in ("td", "th"):
            self.cell = {"tag": tag, "align": self.align_of(attrs),
                         "text": "", "strong": "", "markup": []}
        elif self.cell is not None:
            if tag in ("strong", "b"):
                self.stack.append(tag)
            else:
                self.cell["markup"].append(tag)

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3", "h4", "h5", "h6", "caption"):
            if self.heading is not None:
                print("H " + hx(self.heading.strip()))
            self.heading = None
        elif tag in ("thead", "tfoot"):
            self.part = "tbody"
        elif tag in ("td", "th") and self.cell is not None:
            c = self.cell
            text = c["text"].strip()
            strong = "1" if text and c["strong"].strip() == text else "0"
            markup = ",".join(c["markup"]) or "-"
            if c["tag"] == "th" and self.part == "thead":
                print("h %s %s" % (c["align"], hx(text)))
            else:
                print("c %s %s %s %s" % (c["align"], strong, markup, hx(text)))
            self.cell = None
        elif tag in ("strong", "b") and self.stack:
            self.stack.pop()

    def handle_data(self, data):
        if self.heading is not None:
            self.heading += data
        if self.cell is not None:
            self.cell["text"] += data
            if self.stack:
                self.cell["strong"] += data


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "html":
        with open(path, encoding="utf-8") as f:
            page = f.read()
    else:
        page = subprocess.run(["pandoc", "-f", mode, "-t", "html", path],
                              check=True, capture_output=True,
                              encoding="utf-8").stdout
    parser = Tables()
    parser.feed(page)
    parser.close()


main()

#!/usr/bin/python3
"""Reads a file that Tabulon wrote with readers independent of Tabulon's
writers (html5lib, zipfile and ElementTree, csv, json) and prints what it
found in lines that are easy to parse: every text as hex of its UTF-8 bytes
(undecodable bytes kept as they were)."""

import csv
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET


def hx(text):
    if isinstance(text, bytes):
        return text.hex() or "-"
    return text.encode("utf-8", "surrogateescape").hex() or "-"


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def run_line(text, fmt):
    flags = "".join(k for k in "bius" if fmt.get(k)) or "-"
    return "R %s %s %s %s %s" % (hx(text), hx(fmt.get("face", "")),
                                 fmt.get("size", "-"), fmt.get("color", "-"),
                                 flags)


def print_paragraphs(paragraphs):
    for runs in paragraphs:
        print("P")
        for text, fmt in runs:
            print(run_line(text, fmt))


def css_format(declarations):
    fmt = {}
    pattern = r'([\w-]+)\s*:\s*((?:"(?:[^"\\]|\\.)*"|[^;"])*)'
    for name, value in re.findall(pattern, declarations):
        value = value.strip()
        if name == "font-family":
            first = re.match(r'\s*"((?:[^"\\]|\\.)*)"|\s*([^,]+)', value)
            face = first.group(1) if first.group(1) is not None else first.group(2)
            face = re.sub(r"\\([0-9a-fA-F]{1,6}) ?",
                          lambda m: chr(int(m.group(1), 16)), face)
            fmt["face"] = re.sub(r"\\(.)", r"\1", face.strip())
        elif name == "font-size":
            fmt["size"] = value
        elif name == "color":
            fmt["color"] = value
        elif name == "font-weight":
            fmt["b"] = value == "bold"
        elif name == "font-style":
            fmt["i"] = value == "italic"
        elif name == "text-decoration":
            fmt["u"] = "underline" in value
            fmt["s"] = "line-through" in value
    return fmt


def read_html(path):
    import html5lib
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        document = parser.parse(data, transport_encoding="utf-8")
    except Exception as error:  # html5lib.html5parser.ParseError
        fail("not well formed: %s" % error)
    if data.count(b"<!DOCTYPE html>") != 1:
        fail("no HTML5 doctype")
    for element in document.iter():
        if element.tag in ("script", "link", "img", "iframe", "object",
                           "embed", "base"):
            fail("outside or active content: <%s>" % element.tag)
        for name in ("src", "href"):
            if name in element.attrib:
                fail("a reference to elsewhere: %s" % name)
    classes = {}
    for style in document.iter("style"):
        css = style.text or ""
        if "@import" in css or "url(" in css:
            fail("the style sheet loads from elsewhere")
        css = re.sub(r"@media[^{]*\{(?:[^{}]*\{[^}]*\})*[^}]*\}", "", css)
        for selector, body in re.findall(r"([^{}]+)\{([^}]*)\}", css):
            selector = selector.strip()
            if selector.startswith("."):
                classes[selector[1:]] = css_format(body)
    blocks = list(document.iter("pre"))
    if len(blocks) != 1:
        fail("%d preformatted blocks" % len(blocks))
    runs = []

    def walk(element, fmt):
        fmt = dict(fmt)
        for name in element.get("class", "").split():
            fmt.update(classes.get(name, {}))
        if element.text:
            runs.append((element.text, fmt))
        for child in element:
            walk(child, fmt)
            if child.tail:
                runs.append((child.tail, fmt))

    walk(blocks[0], {})
    paragraphs = [[]]
    for text, fmt in runs:
        pieces = text.split("\n")
        for i, piece in enumerate(pieces):
            if i > 0:
                paragraphs.append([])
            if piece:
                paragraphs[-1].append((piece, fmt))
    # Every line ends in a line end, the last one included.
    if paragraphs[-1]:
        fail("the last line has no line end")
    print_paragraphs(paragraphs[:-1])


ODF = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (ODF[prefix], local)


def read_odt(path):
    with zipfile.ZipFile(path) as archive:
        bad = archive.testzip()
        if bad is not None:
            fail("damaged entry " + bad)
        first = archive.infolist()[0]
        if first.filename != "mimetype" or first.compress_type != 0:
            fail("the first entry is not a stored mimetype")
        if archive.read("mimetype") != b"application/vnd.oasis.opendocument.text":
            fail("not a text document")
        manifest = ET.fromstring(archive.read("META-INF/manifest.xml"))
        content = ET.fromstring(archive.read("content.xml"))
        ET.fromstring(archive.read("styles.xml"))
    del manifest
    faces = {}
    for face in content.iter(q("style:font-face")):
        faces[face.get(q("style:name"))] = face.get(q("svg:font-family"))
    styles = {}
    for style in content.iter(q("style:style")):
        fmt = {}
        props = style.find(q("style:text-properties"))
        if props is not None:
            fmt["face"] = faces.get(props.get(q("style:font-name")), "")
            fmt["size"] = props.get(q("fo:font-size"), "-")
            fmt["color"] = props.get(q("fo:color"), "-")
            fmt["b"] = props.get(q("fo:font-weight")) == "bold"
            fmt["i"] = props.get(q("fo:font-style")) == "italic"
            fmt["u"] = props.get(q("style:text-underline-style"), "none") != "none"
            fmt["s"] = props.get(q("style:text-line-through-style"), "none") != "none"
        styles[style.get(q("style:name"))] = fmt
    body = content.find(q("office:body")).find(q("office:text"))
    paragraphs = []

    def walk(element, fmt, runs):
        name = element.get(q("text:style-name"))
        if name is not None:
            fmt = dict(fmt)
            fmt.update(styles.get(name, {}))
        if element.text:
            runs.append((element.text, fmt))
        for child in element:
            if child.tag == q("text:s"):
                runs.append((" " * int(child.get(q("text:c"), "1")), fmt))
            elif child.tag == q("text:tab"):
                runs.append(("\t", fmt))
            elif child.tag == q("text:span"):
                walk(child, fmt, runs)
            else:
                fail("unexpected element " + child.tag)
            if child.tail:
                runs.append((child.tail, fmt))

    for paragraph in body:
        if paragraph.tag != q("text:p"):
            fail("unexpected element " + paragraph.tag)
        runs = []
        walk(paragraph, {}, runs)
        # Joined where the format is the same, as the other readers give it.
        merged = []
        for text, fmt in runs:
            if merged and merged[-1][1] == fmt:
                merged[-1] = (merged[-1][0] + text, fmt)
            else:
                merged.append((text, fmt))
        paragraphs.append(merged)
    print_paragraphs(paragraphs)


def read_markdown_html(path):
    import html5lib
    with open(path, "rb") as f:
        data = f.read()
    fragment = html5lib.parseFragment(data, transport_encoding="utf-8",
                                      namespaceHTMLElements=False)
    for element in fragment.iter():
        tag = element.tag
        if tag in ("h1", "h2", "h3", "h4", "h5", "h6", "li", "p"):
            inner = sorted({e.tag for e in element.iter() if e is not element})
            print("B %s %s %s" % (tag, hx("".join(element.itertext())),
                                  ",".join(inner) or "-"))
    blocks = {"h1", "h2", "h3", "h4", "h5", "h6", "li", "p", "ul", "ol"}
    for element in fragment:
        if element.tag not in blocks:
            print("X %s" % element.tag)


def read_csv(path):
    with open(path, newline="", encoding="utf-8", errors="surrogateescape") as f:
        data = f.read()
    if "\r\n" not in data:
        fail("no CRLF line ends")
    for row in csv.reader(data.splitlines(keepends=True), strict=True):
        print("ROW " + " ".join(hx(field) for field in row))


def read_json(path):
    with open(path, "rb") as f:
        document = json.loads(f.read().decode("utf-8"))

    def raw(record, key):
        if key + "_bytes" in record:
            return bytes(record[key + "_bytes"])
        return record[key].encode("utf-8")

    print("PAT " + hx(raw(document, "pattern")))
    for folder in document["folders"]:
        print("F " + hx(raw(folder, "path")))
        for file in folder["files"]:
            # The details as Python reads them: numbers as numbers, else
            # strings, null as "None".
            details = []
            for key in ("size", "modified", "duration", "bitrate", "title",
                        "artist", "album", "track"):
                value = file[key]
                if key in ("size", "duration", "bitrate", "track") and \
                        value is not None and not isinstance(value, (int, float)):
                    fail("%s is not a number" % key)
                details.append(hx(repr(value) if value is None or
                                  not isinstance(value, str) else value))
            print("N %s %s %s" % (hx(raw(file, "name")),
                                  hx(raw(file, "extension")),
                                  " ".join(details)))


if __name__ == "__main__":
    {"html": read_html, "odt": read_odt, "markdown-html": read_markdown_html,
     "csv": read_csv, "json": read_json}[sys.argv[1]](sys.argv[2])

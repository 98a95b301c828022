#!/usr/bin/env python3
"""Checks that what README.md and docs/ show works as written.

Usage: check_docs.py SOURCE_DIR TABULON_LIST TABULON

- every relative link and picture points at a file, and every #anchor at a heading;
- every script, preset and source path the pages name exists (scripts executable);
- every option shown for tabulon-list or tabulon is in that program's --help, every
  --format value in its list of formats, and both --help and --version run without a display;
- every step of scripts/test is described on the testing page;
- the README's tabulon-list examples run as written on a small music folder, and those whose
  output the README shows print exactly that.
"""

import glob
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SOURCE, TABULON_LIST, TABULON = (os.path.abspath(a) for a in sys.argv[1:4])
PAGES = ["README.md", "bench/README.md"] + sorted(
    os.path.relpath(p, SOURCE) for p in glob.glob(os.path.join(SOURCE, "docs", "*.md")))
# Folders of the tree a page may name by path; build/ is made by the build.
TREE_ROOTS = ("scripts/", "src/", "tests/", "docs/", "cmake/", "bench/", "fuzz/", "resources/",
              "packaging/")
# Options of other programs that the pages show beside ours.
OTHER_OPTIONS = {
    "cmake": {"--preset", "--build", "--install", "--prefix", "-S", "-B", "-G", "-j"},
    "scripts/bench": {"--repetitions", "--benchmark_filter"},
}

failures = []


def fail(page, message):
    failures.append(f"{page}: {message}")


def read(page):
    with open(os.path.join(SOURCE, page), encoding="utf-8") as f:
        return f.read()


def slug(heading):
    # GitHub's anchors: lower case, punctuation dropped, spaces to hyphens.
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def code_blocks(text):
    """(language, lines) of each fenced block."""
    return [(m.group(1), m.group(2).splitlines())
            for m in re.finditer(r"^```(\w*)\n(.*?)^```", text, re.S | re.M)]


def prose(text):
    return re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)


def run(argv, **kwargs):
    kwargs.setdefault("timeout", 60)
    return subprocess.run(argv, capture_output=True, **kwargs)


def help_of(program):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    out = {}
    for flag in ("--help", "--version"):
        result = run([program, flag], env=env)
        if result.returncode != 0:
            fail(program, f"{flag} exited {result.returncode} without a display")
        out[flag] = result.stdout.decode()
    return out["--help"]


HELP = {"tabulon-list": help_of(TABULON_LIST), "tabulon": help_of(TABULON)}
OPTIONS = {name: set(re.findall(r"(?<![\w-])(--?[A-Za-z0-9][\w-]*)", text))
           for name, text in HELP.items()}
FORMATS = set(re.findall(r"^  (\w+)  ", HELP["tabulon-list"].split("Formats (--format):")[1],
                         re.M))
with open(os.path.join(SOURCE, "CMakePresets.json"), encoding="utf-8") as f:
    presets = json.load(f)
PRESETS = {kind: {p["name"] for p in presets.get(kind, [])}
           for kind in ("configurePresets", "buildPresets", "testPresets")}


def check_links(page, text):
    base = os.path.dirname(page)
    for target in re.findall(r"\]\(([^)\s]+)\)", prose(text)):
        if re.match(r"\w+:", target):
            continue
        path, _, anchor = target.partition("#")
        file = os.path.normpath(os.path.join(base, path)) if path else page
        if not os.path.exists(os.path.join(SOURCE, file)):
            fail(page, f"link to a missing file: {target}")
        elif anchor and file.endswith(".md"):
            headings = re.findall(r"^#+ (.*)$", prose(read(file)), re.M)
            if anchor not in {slug(h) for h in headings}:
                fail(page, f"link to a missing heading: {target}")


def check_path(page, token):
    token = token.rstrip(".,;:)")
    # A placeholder (<folder>, NAME) stands for any path.
    if not token.startswith(TREE_ROOTS) or "<" in token or re.search(r"/[A-Z]+$", token):
        return
    brace = re.match(r"(.*)\{(.*)\}(.*)", token)
    names = ([brace.group(1) + part + brace.group(3) for part in brace.group(2).split(",")]
             if brace else [token])
    matches = [m for name in names for m in glob.glob(os.path.join(SOURCE, name))]
    if not matches:
        fail(page, f"names a missing path: {token}")
    elif re.fullmatch(r"scripts/(test\.d/)?[^/]+", token):
        for match in matches:
            if os.path.isfile(match) and not os.access(match, os.X_OK):
                fail(page, f"names a script that is not executable: {token}")


def check_command(page, words):
    """Options and presets of one shown command line."""
    if not words:
        return
    program = os.path.basename(words[0]) if words[0].startswith("build/") else words[0]
    for i, word in enumerate(words):
        # tabulon-list's --preset names a preset of its own, not CMake's.
        if word == "--preset" and i + 1 < len(words) and "tabulon-list" not in words:
            kind = ("buildPresets" if "--build" in words else
                    "testPresets" if program == "ctest" else "configurePresets")
            if words[i + 1] not in PRESETS[kind]:
                fail(page, f"no {kind} entry {words[i + 1]!r}: {' '.join(words)}")
    if program in OPTIONS:
        for i, word in enumerate(words[1:], 1):
            if word in ("|", ";", "&&"):
                break
            option = word.split("=")[0]
            if option.startswith("-") and option != "-" and option not in OPTIONS[program]:
                fail(page, f"{program} has no option {option}: {' '.join(words)}")
            if word == "--format" and i + 1 < len(words) and words[i + 1] not in FORMATS:
                fail(page, f"tabulon-list has no format {words[i + 1]!r}")
    elif program in OTHER_OPTIONS:
        for word in words[1:]:
            option = word.split("=")[0]
            if option.startswith("--") and option not in OTHER_OPTIONS[program]:
                fail(page, f"{program}: option {option} is not one the pages may show")


def shown_commands(text):
    """Each command line of the shell blocks, split into words, with the block's language."""
    for language, lines in code_blocks(text):
        if language not in ("sh", "console", ""):
            continue
        for line in lines:
            if language == "console":
                if not line.startswith("$ "):
                    continue
                line = line[2:]
            line = line.split(" #")[0].strip()
            if not line:
                continue
            for part in re.split(r"\s+(?:&&|\|)\s+", line):
                try:
                    yield shlex.split(part)
                except ValueError as error:
                    yield []
                    fail("?", f"cannot split {part!r}: {error}")


def check_page(page):
    text = read(page)
    check_links(page, text)
    for words in shown_commands(text):
        check_command(page, words)
        for word in words:
            check_path(page, word)
    for span in re.findall(r"`([^`\n]+)`", prose(text)):
        words = span.split()
        for word in words:
            check_path(page, word)
        if words and words[0] in OPTIONS:
            check_command(page, words)
        for option in re.findall(r"^(--[a-z][\w-]*)", span):
            # An option alone in prose belongs to one of our programs or a shown tool.
            known = set().union(*OPTIONS.values(), *OTHER_OPTIONS.values())
            if option not in known and not option.startswith("--inside"):
                fail(page, f"names an option no program has: {option}")


def make_music(home):
    for path in ("Music/Rock/Paranoid.mp3", "Music/Rock/Live/Encore.mp3",
                 "Music/Jazz/So What.flac", "Music/Rock/cover.jpg"):
        os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
        open(os.path.join(home, path), "wb").close()


def check_readme_examples():
    """Runs the README's tabulon-list block as a user would, in a home of its own."""
    blocks = [lines for language, lines in code_blocks(read("README.md"))
              if language == "console" and any("tabulon-list" in l for l in lines)]
    if len(blocks) != 1:
        fail("README.md", f"{len(blocks)} blocks of tabulon-list examples, not one")
        return
    with tempfile.TemporaryDirectory() as home:
        make_music(home)
        tools = os.path.join(home, "bin")
        os.makedirs(tools)
        os.symlink(TABULON_LIST, os.path.join(tools, "tabulon-list"))
        env = dict(os.environ, HOME=home, PATH=tools + os.pathsep + os.environ["PATH"],
                   LC_ALL="C.UTF-8")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        lines = blocks[0]
        starts = [i for i, line in enumerate(lines) if line.startswith("$ ")]
        for n, start in enumerate(starts):
            command = lines[start][2:].split(" #")[0].strip()
            # The printer is not ours to test; the listing up to it is.
            command = re.sub(r"\s*\|\s*lpr$", "", command)
            shown = lines[start + 1:starts[n + 1] if n + 1 < len(starts) else len(lines)]
            result = run(["bash", "-c", "set -o pipefail; " + command], env=env, cwd=home)
            if result.returncode != 0:
                fail("README.md", f"exit {result.returncode}: {command}\n"
                     f"{result.stderr.decode(errors='replace')}")
                continue
            if not shown:
                continue
            # The pages show Ann's home.
            out = result.stdout.decode().replace(home, "/home/ann").splitlines()
            # A data example shows a record of a tagged library; its header is exact.
            expected = shown[:1] if "--format csv" in command else shown
            if out[:len(expected)] != expected or (expected is shown and len(out) != len(shown)):
                fail("README.md", f"{command}: printed {out!r}, the README shows {shown!r}")
        for name in ("rock.rtf", "rock.pdf", "rock.html"):
            path = os.path.join(home, name)
            if not os.path.exists(path) or not os.path.getsize(path):
                fail("README.md", f"the examples left {name} empty")


def check_steps():
    """Every step of scripts/test is named where the testing page lists them."""
    text = read("docs/testing.md")
    folder = os.path.join(SOURCE, "scripts", "test.d")
    for step in sorted(os.listdir(folder)):
        if os.access(os.path.join(folder, step), os.X_OK) and f"`{step}`" not in text:
            fail("docs/testing.md", f"the step scripts/test.d/{step} is not described")


for page in PAGES:
    check_page(page)
check_steps()
check_readme_examples()
for failure in failures:
    print(failure, file=sys.stderr)
print(f"{len(PAGES)} pages checked, {len(failures)} faults", file=sys.stderr)
sys.exit(1 if failures else 0)

"""Checks for scripts/test.d/translations.

catalogs FILE.ts...: every message finished, none vanished or obsolete, the
  numerus forms all filled, the same placeholders (%1, %n) as the English
  and one mnemonic '&' where the English has one.
desktop FILE...: every Name, GenericName, Comment and Tooltip of the
  desktop entries and file-manager actions also in German and French.
marks FILE...: no string literal handed straight to a Qt text setter or
  text-taking constructor; such texts go through tr() or translate().
Prints one line per fault; exits 1 when there is any.
"""
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:\d+|n)")


def mnemonics(text):
    return len(re.findall(r"&(?!&)[^\s&]", text.replace("&&", "")))


def check_catalogs(paths):
    faults = []
    for path in paths:
        for context in ET.parse(path).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                source = message.findtext("source") or ""
                translation = message.find("translation")
                where = f"{path}: {name}: {source!r}"
                kind = translation.get("type") if translation is not None else "missing"
                if kind in ("vanished", "obsolete"):
                    faults.append(f"{where}: no longer in the sources")
                    continue
                if kind == "unfinished":
                    faults.append(f"{where}: not translated")
                    continue
                forms = ([f.text or "" for f in translation.iter("numerusform")]
                         if message.get("numerus") == "yes"
                         else [translation.text or ""])
                for form in forms:
                    if not form.strip():
                        faults.append(f"{where}: an empty translation")
                    elif sorted(set(PLACEHOLDER.findall(form))) != sorted(
                            set(PLACEHOLDER.findall(source))):
                        faults.append(f"{where}: placeholders differ in {form!r}")
                    elif mnemonics(source) != mnemonics(form):
                        faults.append(f"{where}: mnemonics differ in {form!r}")
    return faults


# Qt calls whose text argument a user reads.
SETTERS = (r"setText|setWindowTitle|setToolTip|setStatusTip|setWhatsThis|"
           r"setPlaceholderText|setAccessibleName|setInformativeText|"
           r"setDetailedText|setLabelText|setTitle|addAction|addMenu|addItem|"
           r"addItems|addRow|addTab|setHorizontalHeaderLabels|showMessage|"
           r"getSaveFileName|getOpenFileName|information|warning|critical|"
           r"question")
WIDGETS = (r"QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|QAction|"
           r"QMenu|QMessageBox|QFileDialog|QToolButton")
BARE = r'\s*(?:\{\s*)?(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?"([^"\\]*(?:\\.[^"\\]*)*)"'
CALL = re.compile(r"(?:\b(?:" + SETTERS + r")\s*\(|\bnew\s+(?:" + WIDGETS +
                  r")\s*\(|\b(?:" + WIDGETS + r")\s+\w+\s*\()" +
                  r"(?:(?:[^;()\"]|\([^;()]*\))*?,)?" + BARE)
# Literals that are not words for a user: file patterns and the like.
NOT_TEXTS = {"CSV (*.csv);;JSON (*.json)", "<b>Tabulon</b>"}


def check_marks(paths):
    faults = []
    for path in paths:
        with open(path, encoding="utf-8") as source:
            text = source.read()
        # Comments say what texts are; they are not texts.
        code = re.sub(r"//[^\n]*", "", text)
        for match in CALL.finditer(code):
            literal = match.group(1)
            if not re.search(r"[A-Za-z]", literal) or literal in NOT_TEXTS:
                continue
            line = code.count("\n", 0, match.start()) + 1
            faults.append(f"{path}:{line}: {literal!r} is not marked for translation")
    return faults


LANGUAGES = ("de", "fr")
DESKTOP_KEYS = ("Name", "GenericName", "Comment", "Tooltip")


def check_desktop(paths):
    faults = []
    for path in paths:
        group = None
        keys = {}
        with open(path, encoding="utf-8") as entry:
            for line in entry:
                line = line.strip()
                if line.startswith("["):
                    group = line
                elif "=" in line:
                    keys[(group, line.split("=", 1)[0])] = True
        for (group, key) in list(keys):
            if key in DESKTOP_KEYS:
                for language in LANGUAGES:
                    if (group, f"{key}[{language}]") not in keys:
                        faults.append(f"{path}: {group} {key} has no {key}[{language}]")
    return faults


def main():
    kind, paths = sys.argv[1], sys.argv[2:]
    checks = {"catalogs": check_catalogs, "marks": check_marks,
              "desktop": check_desktop}
    faults = checks[kind](paths)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes bash, zsh and fish completions for a program from its --help.

The help text follows one layout, which keeps the completions in step with
the options as they are added:

- an option is a line "  -x, --name VALUE   text" or "      --name VALUE   text";
  VALUE, in capitals, is there when the option takes a value;
- the values an option takes are a section headed "Title (--name):", one
  "  value   text" line each, up to the next blank line; a heading
  "Title (--name, separated by commas):" makes the value a list of them;
- FILE completes file names, FOLDER and DIR folder names, PRESET the names
  of the presets saved in $XDG_CONFIG_HOME/Velmont/presets and file names;
  any other value without such a section completes nothing.

Folders are completed for the arguments that are not options. A section
headed "Title (PROGRAM WORD COMMAND):" names commands that follow WORD as
the first argument, one "  command ..." line each: WORD is offered as the
first argument beside the folders, and the commands after it.
"""

import argparse
import os
import re
import subprocess
import sys

OPTION = re.compile(
    r"^  (?:(-[A-Za-z0-9]), |    )(--[a-z0-9][a-z0-9-]*)(?:[ =]([A-Z][A-Z_]*))?(?:\s{2,}(.*))?$")
VALUES_HEADING = re.compile(r"^\S.*\((--[a-z0-9][a-z0-9-]*)(, [^)]*)?\):$")
VALUE = re.compile(r"^  ([A-Za-z0-9][A-Za-z0-9_.+-]*)(?:\s{2,}(.*))?$")
CONTINUED = re.compile(r"^\s{8,}(\S.*)$")
COMMANDS_HEADING = re.compile(r"^\S.*\(\S+ ([a-z][a-z-]*) COMMAND\):$")
COMMAND = re.compile(r"^  ([a-z][a-z-]*)(?:\s|$)")


class Option:
    def __init__(self, short, long, value, text):
        self.short = short
        self.long = long
        self.value = value  # None for a flag
        self.text = text or ""
        self.choices = []
        self.separator = None  # "," when the value is a list of choices

    def summary(self):
        """The text up to its first "; ", short enough for a menu."""
        return self.text.split("; ")[0]

    def names(self):
        return [name for name in (self.short, self.long) if name]

    def kind(self):
        if self.value is None:
            return "flag"
        if self.choices:
            return "list" if self.separator else "choice"
        if self.value == "FILE":
            return "file"
        if self.value in ("FOLDER", "DIR"):
            return "folder"
        if self.value == "PRESET":
            return "preset"
        return "text"


def parse_help(text):
    options = []
    by_long = {}
    section = None
    described = None  # the option whose text may go on
    for line in text.splitlines():
        if not line.strip():
            section = described = None
            continue
        match = OPTION.match(line)
        if match:
            option = Option(*match.groups())
            options.append(option)
            by_long[option.long] = option
            section = None
            described = option
            continue
        match = CONTINUED.match(line)
        if match:
            if described is not None:
                described.text = (described.text + " " + match.group(1)).strip()
            elif section is not None and section.choices:
                value, text = section.choices[-1]
                section.choices[-1] = (value, (text + " " + match.group(1)).strip())
            continue
        described = None
        match = VALUES_HEADING.match(line)
        if match:
            section = by_long.get(match.group(1))
            if section is not None and "comma" in (match.group(2) or ""):
                section.separator = ","
            continue
        if section is not None:
            match = VALUE.match(line)
            if match:
                section.choices.append((match.group(1), match.group(2) or ""))
    return options


def parse_commands(text):
    """The word that starts commands and the commands, or (None, [])."""
    word, commands, inside = None, [], False
    for line in text.splitlines():
        match = COMMANDS_HEADING.match(line)
        if match:
            word, inside = match.group(1), True
            continue
        if not line.strip():
            inside = False
        elif inside:
            match = COMMAND.match(line)
            if match:
                commands.append(match.group(1))
    return word, commands


# Where the window keeps its presets, one NAME.ini each.
PRESETS_SH = '"${XDG_CONFIG_HOME:-$HOME/.config}/Velmont/presets"'


def function_name(program):
    return "_" + re.sub(r"[^A-Za-z0-9]", "_", program)


def bash(program, options, word=None, commands=()):
    lines = [
        f"# bash completion for {program}, made from its --help.",
        f"{function_name(program)}()",
        "{",
        "    local cur prev words cword split",
        "    _init_completion -s || return",
        "",
        '    case "$prev" in',
    ]
    for kind in ("choice", "list", "file", "folder", "preset", "text"):
        for option in options:
            if option.kind() != kind:
                continue
            pattern = "|".join(option.names())
            words = " ".join(value for value, _ in option.choices)
            if kind == "choice":
                action = f"COMPREPLY=($(compgen -W '{words}' -- \"$cur\"))"
            elif kind == "list":
                # The word after the last comma, with what comes before it;
                # a choice made already is not offered again.
                action = ("local before= left=' " + words + " ' chosen; "
                          "[[ $cur == *,* ]] && before=${cur%,*},; "
                          "for chosen in ${before//,/ }; do left=${left/ $chosen / }; done; "
                          "COMPREPLY=($(compgen -P \"$before\" -W \"$left\" -- \"${cur##*,}\")); "
                          "compopt -o nospace")
            elif kind == "file":
                action = "_filedir"
            elif kind == "folder":
                action = "_filedir -d"
            elif kind == "preset":
                # The saved presets' names, then files; names may hold spaces.
                action = ("local IFS=$'\\n'; "
                          f"COMPREPLY=($(cd {PRESETS_SH} 2>/dev/null && "
                          "compgen -G \"$cur*.ini\" | sed 's/\\.ini$//')); "
                          "_filedir")
            else:
                action = ":"
            lines.append(f"        {pattern}) {action}; return ;;")
    words = " ".join(name for option in options for name in option.names())
    lines += [
        "    esac",
        "    $split && return",
        "",
        '    if [[ $cur == -* ]]; then',
        f"        COMPREPLY=($(compgen -W '{words}' -- \"$cur\"))",
        "        return",
        "    fi",
    ]
    if word:
        lines += [
            "    local i",
            "    for ((i = 1; i < cword; i++)); do",
            f'        if [[ ${{words[i]}} == {word} ]]; then',
            f"            ((i == cword - 1)) && COMPREPLY=($(compgen -W '{' '.join(commands)}' -- \"$cur\")) && return",
            "            break",
            "        fi",
            "    done",
            f"    ((cword == 1)) && COMPREPLY=($(compgen -W '{word}' -- \"$cur\"))",
        ]
    lines += [
        "    _filedir -d",
        "} &&",
        f"    complete -F {function_name(program)} {program}",
        "",
    ]
    return "\n".join(lines)


def zsh_text(text):
    # Inside '[...]' of a single-quoted _arguments argument.
    text = text.replace("\\", "\\\\").replace("[", "\\[").replace("]", "\\]")
    return text.replace("'", "'\\''")


def zsh(program, options, word=None, commands=()):
    lines = [f"#compdef {program}", f"# zsh completion for {program}, made from its --help.", ""]
    if any(option.kind() == "preset" for option in options):
        # The saved presets' names, then files.
        lines += [f"{function_name(program)}_presets() {{",
                  "  compadd -- ${XDG_CONFIG_HOME:-$HOME/.config}/Velmont/presets/*.ini(N:t:r)",
                  "  _files",
                  "}", ""]
    lines += ["_arguments -s -S \\"]
    for option in options:
        text = zsh_text(option.summary())
        kind = option.kind()
        if kind == "flag":
            action = ""
            suffixes = ("", "")
        else:
            if kind == "choice":
                action = ":" + option.value.lower() + ":(" + " ".join(v for v, _ in option.choices) + ")"
            elif kind == "list":
                action = (f":{option.value.lower()}:_values -s {option.separator} {option.value.lower()} "
                          + " ".join(v for v, _ in option.choices))
            elif kind == "file":
                action = ":file:_files"
            elif kind == "folder":
                action = ":folder:_files -/"
            elif kind == "preset":
                action = ":preset:" + function_name(program) + "_presets"
            else:
                action = ":" + option.value.lower() + ": "
            suffixes = ("+", "=")
        # A value option may be given again; a flag is offered once.
        repeat = "*" if kind != "flag" else ""
        names = option.names()
        if len(names) == 2:
            exclusion = "" if repeat else f"({' '.join(names)})"
            entry = (f"'{exclusion}{repeat}'{{{names[0]}{suffixes[0]},{names[1]}{suffixes[1]}}}"
                    f"'[{text}]{action}'")
        else:
            entry = f"'{repeat}{names[0]}{suffixes[1]}[{text}]{action}'"
        lines.append(f"  {entry} \\")
    if word:
        lines.append(f"  '1:folder or command:{{_alternative \"commands:command:({word})\" "
                     f"\"folders:folder:_files -/\"}}' \\")
    lines += ["  '*:folder:_files -/'", ""]
    return "\n".join(lines)


def fish_text(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def fish(program, options, word=None, commands=()):
    lines = [
        f"# fish completion for {program}, made from its --help.",
        f"complete -c {program} -f -a '(__fish_complete_directories)'",
    ]
    # The choices of a list not made already in the word being completed.
    left = function_name(program) + "_left"
    if any(option.kind() == "list" for option in options):
        lines += [
            f"function {left}",
            "    set -l chosen (string split , -- (commandline -ct | string replace -r -- '^-[^=]*=' ''))",
            "    for item in $argv",
            "        contains -- $item $chosen; or echo $item",
            "    end",
            "end",
        ]
    if word:
        listed = " ".join(commands)
        lines += [
            f"complete -c {program} -n __fish_use_subcommand -a {word} -d {fish_text(word + ' commands')}",
            f"complete -c {program} -n '__fish_seen_subcommand_from {word}; and not "
            f"__fish_seen_subcommand_from {listed}' -a {fish_text(listed)}",
        ]
    for option in options:
        parts = ["complete", "-c", program]
        if option.short:
            parts += ["-s", option.short[1:]]
        parts += ["-l", option.long[2:]]
        kind = option.kind()
        if kind == "choice":
            # One line per value, each with its own text.
            for value, text in option.choices:
                lines.append(" ".join(parts + ["-x", "-a", fish_text(value), "-d", fish_text(text)]))
            parts += ["-x"]
        elif kind == "list":
            items = " ".join(v for v, _ in option.choices)
            parts += ["-x", "-a", fish_text(f"(__fish_complete_list {option.separator} \"{left} {items}\")")]
        elif kind == "file":
            parts += ["-r", "-F"]
        elif kind == "folder":
            parts += ["-x", "-a", "'(__fish_complete_directories)'"]
        elif kind == "preset":
            presets = "(set -q XDG_CONFIG_HOME; and echo $XDG_CONFIG_HOME; or echo $HOME/.config)/Velmont/presets"
            parts += ["-r", "-F", "-a",
                      fish_text(f"(string replace -ar '^.*/|\\.ini$' '' -- {presets}/*.ini)")]
        elif kind == "text":
            parts += ["-x"]
        if option.text:
            parts += ["-d", fish_text(option.summary())]
        lines.append(" ".join(parts))
    lines.append("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built program to ask for --help")
    parser.add_argument("--name", required=True, help="the command's name")
    parser.add_argument("--out", required=True, help="folder for bash/, zsh/ and fish/")
    args = parser.parse_args()

    help_text = subprocess.run([args.program, "--help"], check=True, capture_output=True,
                               text=True).stdout
    options = parse_help(help_text)
    if not options:
        sys.exit(f"{args.program} --help shows no options")
    word, commands = parse_commands(help_text)
    outputs = {
        os.path.join("bash", args.name): bash(args.name, options, word, commands),
        os.path.join("zsh", "_" + args.name): zsh(args.name, options, word, commands),
        os.path.join("fish", args.name + ".fish"): fish(args.name, options, word, commands),
    }
    for relative, content in outputs.items():
        path = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(content)


if __name__ == "__main__":
    main()

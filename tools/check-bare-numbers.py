#!/usr/bin/env python3
"""Fails when a catalogue module or a file type is passed to its call as a bare number.

    tools/check-bare-numbers.py [--src DIR]

A catalogue text is named by its module and its number within the module; the module names
whose texts a file shows, so it is given by a named constant (`constexpr int kMsgDxfImport =
373;`), never as `Msg_GetText(373, 3)`. The same holds for the file type of the common file
dialog (`chooseFile(w, kFileTypeDxf, 0)`, not `chooseFile(w, 1034, 0)`).

Checked: the module of Msg_GetText, Msg_Lookup and Msg_Prepare (first argument) and of
Msg_ReportMessage (second), and the file type of Ui_FileDialog, Ui_FileDialogDisabling and the
services `.chooseFile(...)` and `.fileDialog(...)`, which each take it just before the mode.
Prints "file:line: call: the bare number N" for each and exits with 1 when there is any.

The scan is lexical, with comments and strings dropped as tools/list-globals.py drops them.
"""
import argparse
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("list_globals", os.path.join(HERE, "list-globals.py"))
_globals = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_globals)
strip = _globals.strip

# A call's name, and which of its arguments must not be a bare number: an index from the start,
# or from the end when negative.
CHECKED = {
    "Msg_GetText": 0,
    "Msg_Lookup": 0,
    "Msg_Prepare": 0,
    "Msg_ReportMessage": 1,
    "Ui_FileDialog": -2,
    "Ui_FileDialogDisabling": -2,
    ".chooseFile": -2,
    ".fileDialog": -2,
}
CALL = re.compile(r"(\.\s*)?\b(Msg_GetText|Msg_Lookup|Msg_Prepare|Msg_ReportMessage|Ui_FileDialog"
                  r"|Ui_FileDialogDisabling|chooseFile|fileDialog)\s*\(")
BARE = re.compile(r"[-+]?\s*(0[xX][0-9a-fA-F']+|[0-9][0-9']*)[uUlL]*")


def arguments(code, start):
    """The argument texts of the call whose '(' ends just before start, or None when unclosed."""
    depth, begin, out = 0, start, []
    for i in range(start, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                out.append(code[begin:i].strip())
                return out
            depth -= 1
        elif c == "," and depth == 0:
            out.append(code[begin:i].strip())
            begin = i + 1
    return None


def findings(text):
    """(line, call, literal) for each checked argument of the text that is a bare number."""
    code = strip(text)
    found = []
    for m in CALL.finditer(code):
        name = ("." if m.group(1) else "") + m.group(2)
        if name not in CHECKED:
            continue  # a file-local chooseFile or fileDialog of its own
        args = arguments(code, m.end())
        index = CHECKED[name]
        if not args or len(args) <= (index if index >= 0 else -index - 1):
            continue  # a declaration or a call with fewer arguments: not one of these
        arg = args[index]
        if BARE.fullmatch(arg):
            found.append((code.count("\n", 0, m.start()) + 1, name.lstrip("."), arg))
    return found


def self_check():
    """The rule itself, on a few lines: a checker that has stopped matching would pass anything."""
    bad = ('Msg_GetText(373, 3); Msg_ReportMessage(kSevError, 145, n); Trx_Services().chooseFile(w, 1034, 0);'
           'ErrPanel_Services().fileDialog(w, d, 1004, mode); Msg_Lookup( 2 , n, &h);')
    good = ('Msg_GetText(kMsgDxfImport, 3); Msg_ReportMessage(kSevError, kMsgBarco, 7);'
            'chooseFile(w, 0, &path); // Msg_GetText(373, 3)\n"Msg_GetText(373, 3)";'
            'const char* Msg_GetText(int module, int number); Msg_GetText(k + 1, 2);')
    return len(findings(bad)) == 5 and not findings(good)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--src", default=os.path.join(HERE, "..", "src"))
    options = parser.parse_args()
    if not self_check():
        print("check-bare-numbers: the checker no longer tells a bare number from a name")
        return 1
    count = 0
    for folder, _, names in sorted(os.walk(options.src)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line, call, literal in findings(text):
                rel = os.path.relpath(path, os.path.join(options.src, ".."))
                print(f"{rel}:{line}: {call}: the bare number {literal}; give it a named constant")
                count += 1
    if count:
        print(f"{count} bare catalogue module or file-type numbers")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())

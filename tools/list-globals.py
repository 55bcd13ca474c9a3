#!/usr/bin/env python3
"""Lists the process-wide mutable state of src/: variables at namespace scope and static
variables inside functions that are not const, with the reason their `Process-wide:` comment
gives (or "NO REASON"). The services tables and the window system's own core
(src/platform/ui/ and its desktop backend src/desktop/) are listed apart and not counted.

    tools/list-globals.py [--all] [--src DIR] [--markdown] [--check ARCHITECTURE.md]

Prints one line per variable, "file:line  name  reason", then the count and the count per
1,000 lines of src. --all lists the uncounted ones as well; --markdown prints the list for
ARCHITECTURE.md instead, one line per file. --check fails (exit code 1) when a counted variable
has no reason, when the given file does not list it (its file and its name on one line) or when
the count reaches 0.3 per 1,000 lines.

The scan is lexical (comments and strings dropped, braces tracked), so it sees what a reader
sees: a variable defined in a macro, or made through a function-call initialiser of a type
named like a function, may be missed.
"""
import argparse
import os
import re
import sys

WINDOW_CORE = ("platform/ui/", "desktop/")
SKIP_WORDS = ("using", "typedef", "struct", "class", "enum", "union", "template", "return",
              "friend", "namespace", "extern", "static_assert", "goto", "case", "default",
              "public", "private", "protected", "delete", "throw", "co_return", "break",
              "continue", "operator")


def strip(text):
    """The text with comments, string and character literals blanked (line numbers kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i)
            j = n if j < 0 else j + len(end)
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    # Preprocessor lines (with their continuations) are no statements.
    lines = "".join(out).split("\n")
    cont = False
    for k, ln in enumerate(lines):
        if cont or ln.lstrip().startswith("#"):
            cont = ln.rstrip().endswith("\\")
            lines[k] = ""
    return "\n".join(lines)


def braceKind(head, outer):
    """What a '{' after the text `head` opens: 'ns', 'type', 'code' (a body) or 'init'."""
    if outer == "init":
        return "init"
    if re.match(r"^(inline\s+)?namespace\b", head) or head.startswith('extern "'):
        return "ns"
    if re.search(r"\b(struct|class|enum|union)\b[^=()]*$", head) and not re.search(r"=\s*$", head):
        return "type"
    if re.search(r"(\)|\bconst|\bnoexcept|\boverride|\bfinal|\belse|\btry|\bdo|:|->\s*[\w:<>*&\s]+)\s*$", head) or not head:
        return "code"
    if re.search(r"(=|\w|\]|>)\s*$", head):
        return "init"
    return "code"


def statements(code):
    """(line, depth kinds, text) of every statement ending in ';' outside parentheses."""
    scopes = []  # 'ns' for namespace, 'type' for class/struct/enum bodies, 'code' otherwise
    buf, start = [], None
    line = 1
    paren = 0
    for ch in code:
        if ch == "\n":
            line += 1
        if start is None and not ch.isspace():
            start = line
        if ch == "(":
            paren += 1
        elif ch == ")":
            paren = max(0, paren - 1)
        if paren == 0 and ch == "{":
            head = " ".join("".join(buf).split())
            kind = braceKind(head, scopes[-1] if scopes else "ns")
            scopes.append(kind)
            if kind == "init":
                buf.append("{")
            else:
                buf, start = [], None
            continue
        if paren == 0 and ch == "}":
            kind = scopes.pop() if scopes else "ns"
            if kind == "init":
                buf.append("}")
                continue
            buf, start = [], None
            continue
        if scopes[-1:] == ["init"]:
            buf.append(ch)
            continue
        if paren == 0 and ch == ";":
            text = " ".join("".join(buf).split())
            yield start or line, list(scopes), text
            buf, start = [], None
            continue
        buf.append(ch)


DECL = re.compile(r"^(?P<type>[A-Za-z_][\w:<>,\s*&\[\]]*?[\s*&>])(?P<name>[A-Za-z_]\w*)\s*(\[[^\]]*\])*\s*(=.*|\{.*\}|\(.*\))?$")


def variable(text, scopes):
    """The variable's name when the statement defines a mutable process-wide variable."""
    if not text or text.startswith("#") or text.split()[0] in SKIP_WORDS:
        return None
    in_code = "code" in scopes
    if "type" in scopes and not in_code:
        return None  # members: the record's own
    body = re.sub(r"^([A-Z][A-Z0-9_]*_API\s+)+", "", text)  # export macros
    if body.split()[0] in SKIP_WORDS:
        return None
    static = False
    while True:
        m = re.match(r"^(static|thread_local|inline)\s+", body)
        if not m:
            break
        static = static or m.group(1) == "static"
        body = body[m.end():]
    if in_code and not static:
        return None  # a local variable
    lhs = re.split(r"=|\{", body, maxsplit=1)[0].strip()
    if "(" in lhs or "operator" in lhs:
        return None  # a function (a variable made by T name(args) is not seen)
    if re.match(r"^(const|constexpr|constinit const)\b", lhs) or re.search(r"\bconstexpr\b", lhs):
        return None
    if re.search(r"\*\s*const\s+\w+(\s*\[[^\]]*\])*$", lhs) or re.search(r"\bconst\s+\w+(\s*\[[^\]]*\])*$", lhs):
        return None
    m = DECL.match(lhs)
    if not m:
        return None
    kind = m.group("type").strip()
    if kind in ("return", "else", "goto", "delete", "new", "co_return") or not re.search(r"[A-Za-z_]", kind):
        return None
    return m.group("name")


def reason_near(lines, index):
    """The `Process-wide:` comment of the definition at line `index` (0-based): on its line, just
    above it, or above the accessor function a function-local static stands in; None without."""
    m = re.search(r"Process-wide:\s*(.*)", lines[index])
    if m:
        return m.group(1).strip()
    for j in range(index - 1, max(-1, index - 7), -1):
        s = lines[j].strip()
        m = re.search(r"Process-wide:\s*(.*)", s)
        if m:
            text = m.group(1).strip()
            for k in range(j + 1, index):
                more = lines[k].strip()
                if not more.startswith("//"):
                    break
                text += " " + more.lstrip("/").strip()
            return text
        if j < index - 1 and (s.endswith(";") or s == "}" or s == ""):
            return None
    return None


def scan(root):
    found = []
    for folder, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, f)
            rel = os.path.relpath(path, root)
            text = open(path, encoding="utf-8", errors="replace").read()
            lines = text.split("\n")
            for line, scopes, stmt in statements(strip(text)):
                name = variable(stmt, scopes)
                if not name:
                    continue
                reason = reason_near(lines, line - 1) or "NO REASON"
                found.append((rel, line, name, reason))
    return found


def uncounted(rel, reason):
    if rel.startswith(WINDOW_CORE):
        return "window system core"
    base = os.path.basename(rel)
    if base.endswith("_services.cpp") or "services table" in reason:
        return "services table"
    return None


LIMIT_PER_K = 0.3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--src", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--check")
    args = parser.parse_args()
    root = os.path.normpath(args.src)
    found = scan(root)
    total_lines = 0
    for folder, _, files in os.walk(root):
        for f in files:
            if f.endswith((".cpp", ".h")):
                with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as fh:
                    total_lines += sum(1 for _ in fh)
    counted = [(rel, line, name, reason) for rel, line, name, reason in sorted(found) if uncounted(rel, reason) is None]
    per_k = len(counted) * 1000.0 / total_lines if total_lines else 0.0
    summary = f"{len(counted)} process-wide mutable variables in {total_lines} lines of src: {per_k:.2f} per 1,000 lines"
    if args.markdown:
        by_reason = {}
        for rel, _, name, reason in counted:
            names = by_reason.setdefault((rel, reason), [])
            if name not in names:
                names.append(name)
        for (rel, reason), names in by_reason.items():
            print(f"- `{rel}` " + ", ".join(f"`{n}`" for n in names) + ": " + reason)
        return 0
    if args.check:
        listed = open(args.check, encoding="utf-8").read().split("\n")
        faults = []
        for rel, line, name, reason in counted:
            if reason == "NO REASON":
                faults.append(f"src/{rel}:{line}: {name} has no Process-wide: reason")
            if not any(f"`{rel}`" in l and f"`{name}`" in l for l in listed):
                faults.append(f"src/{rel}:{line}: {name} is not listed in {args.check}")
        if per_k >= LIMIT_PER_K:
            faults.append(f"{summary}: the limit is {LIMIT_PER_K}")
        for fault in faults:
            print(fault)
        print(summary)
        return 1 if faults else 0
    for rel, line, name, reason in sorted(found):
        why_not = uncounted(rel, reason)
        if why_not is None:
            print(f"src/{rel}:{line}  {name}  {reason}")
        elif args.all:
            print(f"src/{rel}:{line}  {name}  ({why_not}) {reason}")
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())

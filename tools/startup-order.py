#!/usr/bin/env python3
"""Writes the list of the workstation's functions that a headless start runs, in the order a
release build links them first (cmake/startup-order.txt): each run below is counted under
callgrind, the program's own functions it executed are looked up in the program's symbol table
and written by their mangled names, clone suffixes (.constprop.0, .lto_priv.1 ...) taken off.

    tools/startup-order.py BUILD [--out FILE] [-- MACRO ...]

BUILD is a release build folder (its bin/trazel32). Without macros it runs two headless imports
of files of the Gerber conformance suite (tools/install-deps.sh installs it): the smallest
layer, a pad with a hole (a custom aperture, united by the polygon engine) and a copper layer
with pours. A name the program no longer has only matches nothing
at the link; a function missing from the list is linked where it always was: the list ages
without harm, and is made again when start-up has changed. A body that several identical
functions share is listed under each of their names.
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

SUITE = os.path.join(os.environ.get("HOME", ""), ".cache/trazel/tracespace-fixtures-4.2.7")
DEFAULT_FILES = ["gerbers/pads/circle.gbr", "gerbers/pads/obround-with-hole.gbr", "boards/clockblock/clockblock-F_Cu.gbr"]


def executed(program, macro, settings):
    """Demangled names of the program's functions that a headless run of the macro executed."""
    with tempfile.NamedTemporaryFile(suffix=".cg", delete=False) as out:
        profile = out.name
    env = dict(os.environ, TRAZEL=settings)
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile, program, "-headless",
                    "-M", macro], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    text = subprocess.run(["callgrind_annotate", "--threshold=100", "--inclusive=yes", profile],
                          capture_output=True, text=True, check=True).stdout
    os.unlink(profile)
    names = []
    # Functions of a section of their own are shown without their object ("[???]"); the
    # program's symbol table tells which are the program's.
    suffixes = (" [" + program + "]", " [???]")
    for line in text.splitlines():
        suffix = next((s for s in suffixes if line.endswith(s)), None)
        if not suffix:
            continue
        # "???:" without line tables, else the source file's name.
        m = re.match(r"\s*[\d,]+ \(\s*[\d.]+%\)\s+(?:\?\?\?:|[^\s:]+\.(?:cpp|h|hpp|tcc|cc|c):)?(.*)$",
                     line[: -len(suffix)])
        if m:
            names.append(re.sub(r"'\d+$", "", m.group(1)))  # a recursion's second count
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "cmake", "startup-order.txt"))
    ap.add_argument("macros", nargs="*")
    a = ap.parse_args()
    program = os.path.abspath(os.path.join(a.build, "bin", "trazel32"))
    mangled = subprocess.run(["nm", program], capture_output=True, text=True, check=True).stdout.splitlines()
    plain = subprocess.run(["nm", "-C", program], capture_output=True, text=True, check=True).stdout.splitlines()
    byName = collections.defaultdict(list)
    # Functions the link-time optimiser found identical share one body under several names, and
    # the body's section is named after one of them, which need not be the name the profile shows:
    # every name at the address goes into the list.
    byAddress = collections.defaultdict(list)
    for m, p in zip(mangled, plain):
        mf, pf = m.split(" ", 2), p.split(" ", 2)
        if len(mf) == 3 and mf[1] in "tTwW":
            byName[pf[2]].append(mf[2])
            byAddress[mf[0]].append(mf[2])
    addressOf = {}
    for address, names in byAddress.items():
        for name in names:
            addressOf[name] = address
    with tempfile.TemporaryDirectory() as work:
        macros = a.macros
        if not macros:
            for k, f in enumerate(DEFAULT_FILES):
                path = os.path.join(SUITE, f)
                if not os.path.exists(path):
                    sys.exit("startup-order: %s is missing (tools/install-deps.sh installs the suite)" % path)
                macro = os.path.join(work, "run%d.mac" % k)
                with open(macro, "w") as out:
                    out.write('setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,"%s"\n' % path)
                macros.append(macro)
        os.makedirs(os.path.join(work, "settings"))
        order = []
        for macro in macros:
            for name in executed(program, macro, os.path.join(work, "settings")):
                for symbol in byName.get(name, []):
                    for alias in byAddress[addressOf[symbol]]:
                        order.append(alias.split(".", 1)[0])  # the clone suffix off
    order = list(dict.fromkeys(s for s in order if s and s != "_start"))
    with open(a.out, "w") as out:
        out.write("\n".join(order) + "\n")
    print("startup-order: %d functions written to %s" % (len(order), a.out))


if __name__ == "__main__":
    main()

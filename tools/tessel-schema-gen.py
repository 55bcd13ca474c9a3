#!/usr/bin/env python3
"""Writes the constant tables of the Vorlax design-database schema as C++.

Input: the schema listing (identifier keywords, value types, domains, choices and form types, each a
line or block of plain text in the order the codes follow from). Output: src/tessel/sem_schema_tables.cpp.
Every row keeps its position in the listing, since the codes are positions. The script stops with a
message when a count or an offset disagrees with the listing's own statement of it.

    tools/tessel-schema-gen.py LISTING > src/tessel/sem_schema_tables.cpp
"""
import re
import sys

KINDS = {"identifier": -21, "string": -22, "integer": -23, "real": -24, "any form": -25, "point": -26,
         "form": -31, "choice": -40}
VALUE_CLASS_36 = set("""AREAHEIGHTS BOX E GLOBALLAYERS HLINE INSERTBOX INSERTPOINTS JOINS LAYERRANGE
LAYERSTACK MTXLINE OPENSHAPE PADANNULR PADBULLET PADCONNECT PADDIAMND PADFINGER PADISOLATE PADISOSUP
PADNORMAL PADOBLONG PADOCTGON PADOVERLAP PATH POLYGON RECTANGLE RECTPASTE SHAPE SNOWMAN TIMESTAMP
TOPHATPASTE ZONE""".split())
ACCESS = ["Required", "Optional", "Once", "ZeroOrMore"]
NO_FIRST = [-32, -35, -34, -33]


def fail(text):
    sys.exit("tessel-schema-gen: " + text)


def after(lines, prefix):
    for i, line in enumerate(lines):
        if line.startswith(prefix):
            return i
    fail("no line starting " + repr(prefix))


def parse_idents(lines):
    line = lines[after(lines, "Identifier keywords") + 2]
    names = []
    for i, item in enumerate(line.rstrip(".").split(", ")):
        n, name = item.split(" ")
        if int(n) != i:
            fail("identifier %s out of order" % item)
        names.append(name)
    return names


def parse_value_types(lines):
    line = lines[after(lines, "Value types") + 2]
    rows = []
    for i, item in enumerate(line.rstrip(".").split("; ")):
        m = re.fullmatch(r"(\d+) (\w+) \(([a-z ]+?)(?:, domain (\d+))?\)", item)
        if not m or int(m.group(1)) != i:
            fail("value type %r" % item)
        rows.append((m.group(2), KINDS[m.group(3)], int(m.group(4)) if m.group(4) else -52))
    return rows


def parse_domains(lines, idents, vtypes, bounds):
    vt_row = {name: i for i, (name, _, _) in enumerate(vtypes)}
    words = []
    i = after(lines, "Domains") + 2
    while lines[i].startswith("- "):
        m = re.fullmatch(r"- (\w+) \(offset (\d+)\): (.*)\.", lines[i])
        if not m or int(m.group(2)) != len(words):
            fail("domain %r at offset %d" % (lines[i], len(words)))
        words += [0x2000000 + vt_row[m.group(1)]]
        rule = m.group(3)
        if rule.startswith("one of "):
            members = rule[7:].split(", ")
            words += [-1, len(members)] + [0x4000000 + idents.index(x) for x in members]
        elif rule.startswith("at least "):
            words += [-14, 0x10000000 + bounds.index(float(rule[9:]))]
        else:
            r = re.fullmatch(r"from (\S+) to (\S+) inclusive", rule)
            if not r:
                fail("domain rule %r" % rule)
            words += [-19, 0x10000000 + bounds.index(float(r.group(1))), 0x10000000 + bounds.index(float(r.group(2)))]
        i += 1
    return words


def parse_choices(lines):
    choices = []
    i = after(lines, "Choices") + 2
    while lines[i].startswith("- "):
        m = re.fullmatch(r"- (\w+) \(rows (\d+)-(\d+)\): (.*)\.", lines[i])
        if not m:
            fail("choice %r" % lines[i])
        alts = m.group(4).split(", ")
        if int(m.group(3)) - int(m.group(2)) + 1 != len(alts):
            fail("choice %r: rows and alternatives differ" % lines[i])
        choices.append((m.group(1), int(m.group(2)), alts))
        i += 1
    return choices


def parse_form_types(lines):
    forms = []
    i = after(lines, "Form types") + 2
    while lines[i].startswith("- "):
        m = re.fullmatch(r"- (\d+) (\w+)( \(named\))?: (.*)\.", lines[i])
        if not m or int(m.group(1)) != len(forms):
            fail("form type %r" % lines[i])
        groups = {}
        if m.group(4) != "no attributes":
            for part in m.group(4).split("; "):
                kind, *names = part.split(" ")
                if kind not in ACCESS or kind in groups:
                    fail("form type %r: access kind %r" % (lines[i], kind))
                groups[kind] = names
        forms.append((m.group(2), bool(m.group(3)), [groups.get(k, []) for k in ACCESS]))
        i += 1
    return forms


class Resolver:
    def __init__(self, forms, vtypes, choices):
        self.form_row = {name: i for i, (name, _, _) in enumerate(forms)}
        self.vt_row = {name: i for i, (name, _, _) in enumerate(vtypes)}
        self.choice = {name: (first, len(alts)) for name, first, alts in choices}
        self.vtypes = vtypes

    def attribute(self, name):
        if name in self.form_row:
            return (-31, 0x1000000 + self.form_row[name], -53, -54, 0)
        if name in self.choice:
            first, count = self.choice[name]
            return (-40, first, -53, 0x2000000 + self.vt_row[name], count)
        if name in self.vt_row:
            row = self.vt_row[name]
            _, kind, domain = self.vtypes[row]
            return (kind, domain, -53, 0x2000000 + row, 0)
        fail("attribute %r names nothing" % name)

    def alternative(self, text):
        m = re.fullmatch(r"(\w+) \(integer\)", text)
        if m:
            # The one alternative that is no form type: an integer of the choice's own value type,
            # held to the character range.
            return (-23, 39, -53, 0x2000000 + self.vt_row[m.group(1)], 0)
        return self.attribute(text)


def check(what, got, want):
    if got != want:
        fail("%s: %r, expected %r" % (what, got, want))


def c_rows(rows):
    return ",\n".join("    {%s}" % ", ".join(str(x) for x in r) for r in rows)


def emit(idents, bounds, domains, choices_rows, vtypes, vt_first, tables, ftypes):
    out = ["// Generated by tools/tessel-schema-gen.py from the schema listing: do not edit by hand.",
           "// Rows keep their listing positions, since a schema code is its row.",
           '#include "tessel/sem_schema.h"', "", "namespace {", ""]
    out.append("const char* const kIdentifiers[] = {\n%s\n};\n" % ",\n".join('    "%s"' % x for x in idents))
    out.append("const double kBounds[] = {%s};\n" % ", ".join(repr(float(b)) for b in bounds))
    out.append("const int32_t kDomains[] = {\n%s\n};\n" %
               "\n".join("    " + ", ".join(str(x) for x in domains[i:i + 12]) + "," for i in range(0, len(domains), 12)))
    out.append("const SemAttrDesc kChoiceRows[] = {\n%s\n};\n" % c_rows(choices_rows))
    vt = [('"%s"' % n, k, d, -53, vt_first.get(n, -41)) for (n, k, d) in vtypes]
    out.append("const SemValueTypeDesc kValueTypes[] = {\n%s\n};\n" % c_rows(vt))
    for k, rows in enumerate(tables):
        out.append("const SemAttrDesc k%sRows[] = {\n%s\n};\n" % (ACCESS[k], c_rows(rows)))
    ft = [('"%s"' % r[0],) + tuple(r[1:3]) + ("{%s}" % ", ".join(map(str, r[3])), "{%s}" % ", ".join(map(str, r[4])))
          for r in ftypes]
    out.append("const SemFormTypeDesc kFormTypes[] = {\n%s\n};\n" % c_rows(ft))
    out.append("} // namespace\n")
    out.append("""const SemSchemaTables& Sem_SchemaTables() {
    static const SemSchemaTables tables{
        kIdentifiers, %d, kBounds, %d, kDomains, %d, %d, kChoiceRows, %d, %d, kValueTypes, %d,
        {kRequiredRows, kOptionalRows, kOnceRows, kZeroOrMoreRows}, {%s}, {%s}, kFormTypes, %d,
    };
    return tables;
}""" % (len(idents), len(bounds), len(domains), DOMAIN_COUNT[0], len(choices_rows), CHOICE_COUNT[0], len(vtypes),
        ", ".join(str(sum(1 for f in ftypes if f[4][k])) for k in range(4)),
        ", ".join(str(len(t)) for t in tables), len(ftypes)))
    return "\n".join(out) + "\n"


DOMAIN_COUNT = [0]
CHOICE_COUNT = [0]


def main():
    if len(sys.argv) != 2:
        fail("usage: tessel-schema-gen.py LISTING")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    bounds = [0, 1, 12, 23, 31, 59, 255, 359, 1970, 2099]
    idents = parse_idents(lines)
    vtypes = parse_value_types(lines)
    domains = parse_domains(lines, idents, vtypes, bounds)
    choices = parse_choices(lines)
    forms = parse_form_types(lines)
    DOMAIN_COUNT[0] = sum(1 for line in lines if re.match(r"- \w+ \(offset \d+\)", line))
    CHOICE_COUNT[0] = len(choices)
    res = Resolver(forms, vtypes, choices)
    choice_rows = []
    vt_first = {}
    for name, first, alts in choices:
        check("first row of choice " + name, first, len(choice_rows))
        vt_first[name] = first
        choice_rows += [res.alternative(a) for a in alts]
    for name, kind, domain in vtypes:
        if domain != -52 and domains[domain] != 0x2000000 + res.vt_row[name]:
            fail("domain offset of %s names another value type" % name)
    tables = [[], [], [], []]
    ftypes = []
    for name, named, groups in forms:
        firsts, counts = [], []
        for k in range(4):
            firsts.append(len(tables[k]) if groups[k] else NO_FIRST[k])
            counts.append(len(groups[k]))
            tables[k] += [res.attribute(a) for a in groups[k]]
        ftypes.append((name, -38 if named else -39, -36 if name in VALUE_CLASS_36 else -37, firsts, counts))
    check("identifiers", len(idents), 219)
    check("value types", len(vtypes), 317)
    check("domains", DOMAIN_COUNT[0], 74)
    check("domain words", len(domains), 453)
    check("choices", len(choices), 18)
    check("choice rows", len(choice_rows), 81)
    check("form types", len(forms), 648)
    check("named form types", sum(1 for f in ftypes if f[1] == -38), 58)
    check("value class -36", sum(1 for f in ftypes if f[2] == -36), 32)
    check("descriptor rows", [len(t) for t in tables], [1034, 16, 384, 212])
    check("form types per kind", [sum(1 for f in ftypes if f[4][k]) for k in range(4)], [530, 16, 91, 108])
    sys.stdout.write(emit(idents, bounds, domains, choice_rows, vtypes, vt_first, tables, ftypes))


if __name__ == "__main__":
    main()

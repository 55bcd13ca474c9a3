// The components file: its records, its text, and its components in the design.
#include "odb/odb_components.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "odb/odb_files.h"
#include "odb/odb_job.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr char kTypographicQuote = '\x92';

std::vector<std::string> words(const std::string& line, size_t from)
{
    std::vector<std::string> out;
    std::istringstream in(line.substr(from));
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string unquoted(const std::string& word)
{
    return word == "\"\"" ? std::string() : word;
}

bool number(const std::string& text, double* out)
{
    return Odb_ParseDouble(text, out) && std::isfinite(*out);
}

// A package, pin or net number read as a real: its whole part, clamped to 32 bits as the readers of
// whole numbers clamp (a cast of a real past the range is undefined).
int32_t whole32(double v)
{
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// "CAP,0805,X7R" stays whole; with one word after the comma that word is the part name unless
// it is "-" or begins with ";" (a part name written so would read back as the attribute list).
std::string partName(const std::string& text)
{
    const size_t first = text.find(',');
    if (first == std::string::npos || text.find(',', first + 1) != std::string::npos)
        return text;
    std::string after = text.substr(first + 1);
    return after.empty() || after == "-" || after[0] == ';' ? text.substr(0, first) : after;
}

bool parseCmp(const std::vector<std::string>& f, OdbCmpRecord* c)
{
    double pkg = 0;
    if (f.size() < 7 || !number(f[1], &pkg) || !number(f[2], &c->x) || !number(f[3], &c->y) ||
        !number(f[4], &c->rotation) || (f[5] != "M" && f[5] != "N"))
        return false;
    c->package = whole32(pkg);
    c->mirror = f[5] == "M";
    c->name = unquoted(f[6]);
    if (f.size() > 7 && f[7][0] != ';')
        c->part = partName(unquoted(f[7]));
    for (size_t i = 7; i < f.size(); ++i) {
        if (f[i][0] == ';')
            c->attrs = f[i].substr(1);
    }
    return true;
}

// A property value between apostrophes, typographic quotes or double quotes.
bool parsePrp(const std::string& line, OdbProperty* p)
{
    std::vector<std::string> f = words(line, 3);
    if (f.empty())
        return false;
    p->name = f[0];
    size_t at = line.find(f[0], 3) + f[0].size();
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at >= line.size())
        return true;
    const char quote = line[at];
    if (quote != '\'' && quote != kTypographicQuote && quote != '"')
        return false;
    size_t end = line.find(quote, at + 1);
    if (end == std::string::npos)
        return false;
    p->value = line.substr(at + 1, end - at - 1);
    for (const std::string& n : words(line, end + 1)) {
        double v = 0;
        if (number(n, &v))
            p->numbers.push_back(v);
    }
    return true;
}

bool parseTop(const std::vector<std::string>& f, OdbToeprint* t)
{
    double pin = 0, net = 0, subnet = 0;
    if (f.size() < 8 || !number(f[1], &pin) || !number(f[2], &t->x) || !number(f[3], &t->y) ||
        !number(f[4], &t->rotation) || (f[5] != "M" && f[5] != "N") || !number(f[6], &net) || !number(f[7], &subnet))
        return false;
    t->pin = whole32(pin), t->mirror = f[5] == "M";
    t->net = whole32(net), t->subnet = whole32(subnet);
    if (f.size() > 8)
        t->name = unquoted(f[8]);
    return true;
}

bool parseLine(OdbComponentsFile& file, const std::string& line)
{
    std::vector<std::string> f = words(line, 0);
    if (f.empty())
        return true; // white space alone (a carriage return the line end left): a blank line
    const std::string& key = f[0];
    if (key.rfind("UNITS=", 0) == 0) {
        file.units = Odb_EqualsNoCase(key.substr(6), "MM") ? OdbUnits::Mm : OdbUnits::Inch;
        return true;
    }
    if (key[0] == '@' || key[0] == '&') {
        double serial = 0;
        if (key[0] == '@' && (f.size() < 2 || !number(key.substr(1), &serial) || std::fabs(serial) > 2147483647.0))
            return false;
        if (key[0] == '@')
            file.attributeNames.emplace_back(static_cast<int32_t>(serial), f[1]);
        return true;
    }
    if (key == "CMP") {
        OdbCmpRecord c;
        if (!parseCmp(f, &c))
            return false;
        file.components.push_back(std::move(c));
        return true;
    }
    if (file.components.empty())
        return false;
    if (key == "PRP") {
        OdbProperty p;
        return parsePrp(line, &p) && (file.components.back().properties.push_back(std::move(p)), true);
    }
    if (key == "TOP") {
        OdbToeprint t;
        return parseTop(f, &t) && (file.components.back().toeprints.push_back(std::move(t)), true);
    }
    return false;
}

double toInch(double value, OdbUnits units)
{
    return units == OdbUnits::Mm ? value / 25.4 : value;
}

// A name is one word: blanks become underscores.
std::string wordOrEmpty(std::string s)
{
    for (char& c : s) {
        if (c == ' ' || c == '\t')
            c = '_';
    }
    return s.empty() ? " \"\"" : " " + s;
}

// Apostrophes, unless the value holds one: then double quotes, or the typographic quote.
std::string quotedValue(const std::string& v)
{
    if (v.empty())
        return " \"\"";
    const char quote = v.find('\'') == std::string::npos ? '\'' : v.find('"') == std::string::npos ? '"' : kTypographicQuote;
    return std::string(" ") + quote + v + quote;
}

PartDef* partNamed(Workspace* w, const std::string& name)
{
    DesignData* d = Dsn_Of(w);
    PartLib* lib = d ? d->partLibs[0] : nullptr;
    if (!lib)
        return nullptr;
    const std::string shown = name.empty() ? "ODB_PART" : name;
    PartDef* part = Part_Find(lib, shown.c_str());
    return part ? part : Part_Add(lib, shown.c_str());
}

} // namespace

const std::string* OdbComponentsFile::AttributeName(int32_t serial) const
{
    for (const auto& [number, name] : attributeNames) {
        if (number == serial)
            return &name;
    }
    return nullptr;
}

OdbComponentsFile Odb_ParseComponents(const std::string& text, OdbErrorLog* log, const std::string& shown)
{
    OdbComponentsFile file;
    if (log)
        log->BeginFile(shown);
    Odb_ForEachRecordLine(text, [&](long number, const std::string& line) {
        if (!parseLine(file, line) && log)
            log->AddError(number, Msg_GetText(kOdbMsgFont, 14));
    });
    return file;
}

std::string Odb_ComponentsText(const OdbComponentsFile& file, bool bottom)
{
    std::string out;
    if (!file.attributeNames.empty()) {
        out += "#\n#Component attribute names\n#\n";
        for (const auto& [serial, name] : file.attributeNames)
            out += "@" + std::to_string(serial) + wordOrEmpty(name) + "\n";
    }
    out += "\n";
    const double k = file.units == OdbUnits::Mm ? 1 / 25.4 : 1;
    for (size_t i = 0; i < file.components.size(); ++i) {
        const OdbCmpRecord& c = file.components[i];
        out += "# CMP " + std::to_string(i) + "\n";
        out += "CMP " + std::to_string(c.package) + Odb_FieldFixed4(c.x * k) + Odb_FieldFixed4(c.y * k) +
               Odb_FieldFixed4(c.rotation) + (bottom || c.mirror ? " M" : " N") + wordOrEmpty(c.name) +
               wordOrEmpty(c.part) + (c.attrs.empty() ? "" : " ;" + c.attrs) + "\n";
        for (const OdbProperty& p : c.properties) {
            out += "PRP" + wordOrEmpty(p.name) + quotedValue(p.value);
            for (double n : p.numbers)
                out += Odb_FieldFixed4(n);
            out += "\n";
        }
        for (const OdbToeprint& t : c.toeprints) {
            out += "TOP " + std::to_string(t.pin) + Odb_FieldFixed4(t.x * k) + Odb_FieldFixed4(t.y * k) +
                   Odb_FieldFixed4(t.rotation) + (t.mirror ? " M " : " N ") + std::to_string(t.net) + " " +
                   std::to_string(t.subnet) + wordOrEmpty(t.name) + "\n";
        }
        out += "#\n";
    }
    return out;
}

namespace {

OdbCmpRecord recordOf(Workspace* w, const PlacedComp* c)
{
    OdbCmpRecord r;
    const int32_t m = c->mirror;
    double rotation = Comp_IsUnmirroredCode(m) ? -c->rotation : c->rotation;
    if (m == 1 || m == 3)
        rotation += 180;
    rotation = std::fmod(rotation, 360.0);
    r.rotation = rotation < 0 ? rotation + 360 : rotation;
    r.x = Odb_UnitsToInch(c->x), r.y = Odb_UnitsToInch(c->y);
    r.mirror = m == 1 || m == 2;
    const char* ref = Comp_GetRefdes(w, c);
    const char* dev = Comp_GetDevname(w, c);
    r.name = ref ? ref : "";
    r.part = dev ? dev : "";
    if (!r.part.empty() && !Odb_IsLegalName(r.part))
        Odb_MakeLegalName(r.part);
    return r;
}

} // namespace

OdbComponentsFile Odb_DesignComponents(Workspace* w, bool bottom)
{
    OdbComponentsFile file;
    CompList* list = Comp_DesignList(w);
    for (const PlacedComp* c = list ? list->head : nullptr; c; c = c->next) {
        const bool onBottom = c->mirror == 1 || c->mirror == 2;
        if (onBottom == bottom)
            file.components.push_back(recordOf(w, c));
    }
    return file;
}

namespace {

PartDef* partOfRecord(OdbComponentImport& in, const OdbCmpRecord& c)
{
    const auto package = static_cast<size_t>(c.package);
    PartDef* part = in.packages && c.package >= 0 && package < in.packages->size() ? (*in.packages)[package] : nullptr;
    return part ? part : partNamed(in.w, c.part);
}

// The record placed once per placement of its step; what was made goes to `made`.
int placeRecord(OdbComponentImport& in, const OdbCmpRecord& c, OdbUnits units, bool bottom, PartDef* part,
                std::vector<PlacedComp*>* made)
{
    const double offset = bottom ? c.rotation : (std::fabs(c.rotation) > 0.000001 ? 360 - c.rotation : 0);
    const int32_t mirror = bottom ? 2 : c.mirror ? 1 : 0;
    const OdbPointUnits at{Odb_InchToUnits(toInch(c.x, units)), Odb_InchToUnits(toInch(c.y, units))};
    int count = 0;
    for (const OdbPlacement& p : *in.placements) {
        const OdbPointUnits q = p.Map(at);
        double rotation = std::fmod(p.angle + offset, 360.0);
        if (rotation < 0)
            rotation += 360;
        PlacedComp* pc = Comp_Create(in.w, Comp_DesignList(in.w), part, q.x, q.y, rotation, mirror, Part_Pins(part), nullptr);
        if (!pc)
            continue;
        Comp_SetRefdes(pc, c.name.c_str());
        Comp_SetDevname(pc, c.part.c_str());
        if (made)
            made->push_back(pc);
        ++count;
    }
    return count;
}

} // namespace

int Odb_ImportComponents(OdbComponentImport& in, const OdbLayerDir& layer)
{
    const OdbKeptFile* kept = nullptr;
    for (const OdbKeptFile& k : layer.kept) {
        if (k.name == "components")
            kept = &k;
    }
    if (!kept || !in.placements)
        return 0;
    const bool bottom = Odb_EqualsNoCase(layer.name, "comp_+_bot");
    const std::string shown = (in.step ? in.step->name : std::string()) + "/layers/" + layer.name + "/components";
    OdbComponentsFile file = Odb_ParseComponents(kept->text, in.log, shown);
    int made = 0;
    if (in.made)
        in.made->assign(file.components.size(), {});
    for (size_t i = 0; i < file.components.size(); ++i) {
        const OdbCmpRecord& c = file.components[i];
        if (PartDef* part = partOfRecord(in, c))
            made += placeRecord(in, c, file.units, bottom, part, in.made ? &(*in.made)[i] : nullptr);
    }
    return made;
}

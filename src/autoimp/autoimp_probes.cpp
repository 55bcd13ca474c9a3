// The probes of AutoImport's recognition: NC data through the NC reader's own recognition and
// header, and small probes of their own for the formats whose importers offer none (DXF and
// IPC-D-350/356), which look at the beginning of the file only.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "autoimp/internal/autoimp_internal.h"
#include "ncdata/nc_tool_table.h"
#include "nc/files/exc_read.h"

namespace {

constexpr int kProbeLines = 400;

std::string trimmed(const char* line)
{
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        i++;
    return s.substr(i);
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

namespace {

// The number format the NC reader reads an Excellon file in: the header's units, zeros and
// digits (a KiCad ";FORMAT={3:3/" comment among them), and what the body's coordinates show
// where the header leaves them open. Decimal coordinates are read as they stand whatever it is.
void excellonFormat(const char* path, AutoImpNcProbe* p)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return;
    NcTextSource source(f);
    ExcHeader h;
    h.format = NcFile_MakeFormat(p->metric, p->trailing, p->metric ? 3 : 2, p->metric ? 3 : 4);
    Exc_ReadHeader(nullptr, nullptr, p->mill ? kNcTypeMill : kNcTypeDrill, &h, source);
    ExcDetection detected;
    if (Exc_DetectFormat(source, h, h.format, &detected))
        h.format = detected.chosen;
    std::fclose(f);
    p->metric = h.format.unit == kNcFileMm ? 1 : 0;
    p->zeros = h.format.zeros;
    p->trailing = h.format.zeros == 1 ? 1 : 0;
    p->incremental = h.coordMode == 2 ? 1 : 0;
    p->intDigits = h.format.intDigits;
    p->decDigits = h.format.decDigits;
}

} // namespace

int AutoImp_ProbeNc(const char* path, int32_t defaultMetric, AutoImpNcProbe* out)
{
    int kind = 0, units = defaultMetric ? 1 : 0, zeros = 1, milling = 0;
    if (!path || !NcFile_Recognise(path, &kind, &units, &zeros, &milling))
        return 0;
    AutoImpNcProbe p;
    p.kind = kind == 6 ? 0 : kind == 7 ? 1 : 2;
    p.metric = units == 1 ? 1 : 0;
    p.zeros = zeros;
    p.trailing = zeros == 1 ? 1 : 0;
    p.mill = milling ? 1 : 0;
    if (kind == 5)
        excellonFormat(path, &p);
    if (out)
        *out = p;
    return 1;
}

int AutoImp_ProbeDxf(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    char buf[256];
    std::string lines[4];
    int n = 0;
    while (n < 4 && std::fgets(buf, sizeof buf, f)) {
        std::string s = upper(trimmed(buf));
        if (n == 0 && s.empty())
            continue;
        lines[n++] = s;
    }
    std::fclose(f);
    if (n < 4 || lines[0] != "0" || lines[1] != "SECTION" || lines[2] != "2")
        return 0;
    for (const char* name : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
        if (lines[3] == name)
            return 1;
    return 0;
}

int AutoImp_ProbeIpc(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    char buf[512];
    int header = 0, records356 = 0, records350 = 0, lines = 0;
    for (int n = 0; n < kProbeLines && std::fgets(buf, sizeof buf, f); n++) {
        const std::string s = upper(std::string(buf));
        if (s.size() < 3)
            continue;
        lines++;
        if (s.rfind("P  ", 0) == 0 || s.rfind("C  ", 0) == 0)
            header++;
        else if (s.rfind("317", 0) == 0 || s.rfind("327", 0) == 0 || s.rfind("367", 0) == 0 || s.rfind("999", 0) == 0)
            records356++;
        else if (std::isdigit(static_cast<unsigned char>(s[0])) && std::isdigit(static_cast<unsigned char>(s[1])) &&
                 std::isdigit(static_cast<unsigned char>(s[2])))
            records350++;
    }
    std::fclose(f);
    if (header == 0 || lines == 0)
        return 0;
    if (records356 * 2 >= lines - header && records356 > 0)
        return 2;
    if (records350 * 2 >= lines - header && records350 > 0)
        return 1;
    return 0;
}

namespace {

// The layer type of an X2 file function (its fields after "FileFunction,"); -1 for a function
// that names no layer of the board's stack (a drawing, an assembly of components, "Other").
int32_t typeOfFunction(const std::string& f)
{
    std::vector<std::string> fields;
    for (size_t at = 0; at <= f.size();) {
        const size_t comma = std::min(f.find(',', at), f.size());
        fields.push_back(upper(f.substr(at, comma - at)));
        at = comma + 1;
    }
    auto field = [&](size_t n) { return n < fields.size() ? fields[n] : std::string(); };
    const std::string kind = field(0), side = field(1), where = field(2);
    const bool top = side == "TOP", bottom = side == "BOT";
    if (kind == "COPPER") {
        if (where == "TOP" || where == "BOT")
            return where == "TOP" ? 0 : 3;
        const std::string plane = field(3);
        return plane == "PLANE" ? 2 : plane == "MIXED" ? 18 : 1;
    }
    struct Sided {
        const char* kind;
        int32_t top, bottom;
    };
    static const Sided kSided[] = {{"SOLDERMASK", 11, 12}, {"LEGEND", 7, 8},           {"PASTE", 16, 17},
                                   {"ASSEMBLYDRAWING", 19, 20}, {"COVERLAY", 9, 9}};
    for (const Sided& s : kSided)
        if (kind == s.kind && (top || bottom))
            return top ? s.top : s.bottom;
    if (kind == "PROFILE")
        return 6;
    if (kind == "PLATED" || kind == "NONPLATED")
        return 5;
    if (kind == "DRILLMAP")
        return 13;
    return -1;
}

} // namespace

int32_t AutoImp_X2LayerType(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return -1;
    // The attribute stands in the header, as a statement (X2) or in a comment (X1's "G04 #@! TF.").
    static const char kTag[] = "TF.FileFunction,";
    char line[512];
    int32_t type = -1;
    for (int n = 0; n < kProbeLines && std::fgets(line, sizeof line, f); ++n) {
        const char* at = std::strstr(line, kTag);
        if (!at)
            continue;
        std::string function = trimmed(at + sizeof kTag - 1);
        function = function.substr(0, function.find_first_of("*%"));
        type = typeOfFunction(function);
        break;
    }
    std::fclose(f);
    return type;
}

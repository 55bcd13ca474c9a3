// The probes of AutoImport's recognition: NC data through the NC reader's own recognition and
// header, and small probes of their own for the formats whose importers offer none (DXF and
// IPC-D-350/356), which look at the beginning of the file only.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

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

// Small probes for the formats whose importers offer none: Excellon, DXF and IPC-D-350/356. Each
// looks at the beginning of the file only.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "autoimp/internal/autoimp_internal.h"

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

// "T12", "T12C0.8": a tool word.
bool toolWord(const std::string& s)
{
    if (s.size() < 2 || s[0] != 'T' || !std::isdigit(static_cast<unsigned char>(s[1])))
        return false;
    size_t i = 1;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        i++;
    return i == s.size() || s[i] == 'C' || s[i] == 'F' || s[i] == 'S';
}

bool coordinateLine(const std::string& s)
{
    if (s.empty() || (s[0] != 'X' && s[0] != 'Y'))
        return false;
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == 'X' || c == 'Y' || c == '-' || c == '+' || c == '.'))
            return false;
    return true;
}

} // namespace

int AutoImp_ProbeExcellon(const char* path, int32_t defaultMetric, AutoImpNcProbe* out)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    AutoImpNcProbe p;
    p.metric = defaultMetric;
    bool header = false, tool = false, coordinates = false, other = false;
    char buf[512];
    for (int n = 0; n < kProbeLines && std::fgets(buf, sizeof buf, f); n++) {
        const std::string s = upper(trimmed(buf));
        if (s.empty() || s[0] == ';')
            continue;
        if (s == "M48")
            header = true;
        else if (s.rfind("METRIC", 0) == 0 || s.rfind("M71", 0) == 0)
            p.metric = 1;
        else if (s.rfind("INCH", 0) == 0 || s.rfind("M72", 0) == 0)
            p.metric = 0;
        else if (toolWord(s))
            tool = true;
        else if (coordinateLine(s))
            coordinates = true;
        else if (s.rfind("G00", 0) == 0 || s == "M15")
            p.mill = 1;
        else if (s[0] == '%' || s[0] == 'M' || s[0] == 'G' || s == "R" || s.rfind("FMAT", 0) == 0 ||
                 s.rfind("ICI", 0) == 0 || s.rfind("VER", 0) == 0)
            ;
        else
            other = true;
        // LZ: leading zeros written, so the trailing ones were left out; TZ the other way round.
        if (s.find(",LZ") != std::string::npos)
            p.trailing = 1;
        else if (s.find(",TZ") != std::string::npos)
            p.trailing = 0;
    }
    std::fclose(f);
    if (!((header || tool) && coordinates) || (other && !header))
        return 0;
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

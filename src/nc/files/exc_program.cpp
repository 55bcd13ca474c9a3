// Whether a text is a drill program at all, and the tool sizes some CAD tools give only in
// comment lines.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nc/files/exc_read.h"
#include "ncdata/nc_tool_map.h"
#include "platform/os/os_path.h"

namespace {

constexpr size_t kRawLineKept = 510;

// One line as it stands (blanks kept), upper case, at most the kept places; false at the end.
bool readRawLine(NcTextSource& source, std::string* line)
{
    line->clear();
    int c = source.Get();
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = source.Get())
        if (c != '\r' && line->size() < kRawLineKept)
            line->push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Columns of numbers: a number, then blanks or a separator, then another number. A drill
// program never parts the digits of its words so.
bool holdsNumberColumns(const std::string& line)
{
    for (size_t k = 0; k < line.size(); ++k) {
        if (!isDigitChar(line[k]))
            continue;
        size_t next = k + 1;
        bool parted = false;
        while (next < line.size() && (isBlank(line[next]) || line[next] == ',' || line[next] == ';')) {
            parted = true;
            ++next;
        }
        const char c = next < line.size() ? line[next] : '\0';
        if (parted && (isDigitChar(c) || c == '-' || c == '+' || c == '.'))
            return true;
    }
    return false;
}

// The words of a drill program: a letter of its vocabulary and a number (X and Y may stand
// alone); a text follows a comma only after the codes that carry one.
bool drillWords(const std::string& stripped)
{
    static const char* const kLetters = "ABCDFGHIJMNPRSTXYZ";
    size_t k = 0;
    while (k < stripped.size()) {
        const char letter = stripped[k++];
        if (letter == ',')
            return stripped.find("M47") != std::string::npos || stripped.find("M97") != std::string::npos ||
                   stripped.find("M98") != std::string::npos;
        if (!isLetter(letter) || !std::strchr(kLetters, letter))
            return false;
        const size_t start = k;
        if (k < stripped.size() && (stripped[k] == '+' || stripped[k] == '-'))
            ++k;
        while (k < stripped.size() && (isDigitChar(stripped[k]) || stripped[k] == '.'))
            ++k;
        if (k == start && letter != 'X' && letter != 'Y')
            return false;
    }
    return true;
}

// Header statements that may stand before the body of a file without M48.
bool headerStatement(const std::string& s)
{
    for (const char* word : {"INCH", "METRIC", "ICI", "FMAT", "VER,", "CCW", "DETECT", "ATC"})
        if (s.rfind(word, 0) == 0)
            return true;
    return false;
}

std::string stripped(const std::string& line)
{
    std::string out;
    for (char c : line)
        if (!isBlank(c))
            out.push_back(c);
    return out;
}

// A tool line: T, its number and nothing but the words of a tool.
bool toolLine(const std::string& s)
{
    return s.size() > 1 && s[0] == 'T' && isDigitChar(s[1]) && drillWords(s) &&
           s.find_first_not_of("T0123456789.+-CFSBHZ") == std::string::npos;
}

} // namespace

bool Exc_CheckProgram(NcTextSource& source, ExcProgramCheck* out)
{
    std::string line;
    int32_t number = 0;
    bool header = false, tool = false;
    out->line = 0;
    out->text.clear();
    while (readRawLine(source, &line)) {
        ++number;
        const std::string s = stripped(line);
        if (s.rfind("M48", 0) == 0)
            header = true;
        else if (toolLine(s))
            tool = true;
        const bool fits = s.empty() || s[0] == ';' || s[0] == '%' || s[0] == '/' || headerStatement(s) ||
                          (drillWords(s) && !holdsNumberColumns(line));
        if (!fits && out->line == 0) {
            out->line = number;
            size_t begin = line.find_first_not_of(" \t");
            out->text = begin == std::string::npos ? std::string() : line.substr(begin);
        }
        if (header || tool)
            break;
    }
    source.Rewind();
    // Without a header and a tool, a line no drill program holds tells a text of another kind (a
    // placement list, a report); a bare list of coordinates is still read.
    return header || tool || out->line == 0;
}

bool Exc_CheckProgramFile(const char* path, ExcProgramCheck* out)
{
    FILE* file = Os_OpenRegularFile(path);
    if (!file)
        return true; // the reader says that it cannot be opened
    NcTextSource source(file);
    const bool program = Exc_CheckProgram(source, out);
    std::fclose(file);
    return program;
}

bool Exc_HoleSizeComment(const char* line, int32_t fileUnit, int32_t* number, int32_t* size)
{
    static const char kKey[] = ";HOLESIZE";
    if (std::strncmp(line, kKey, sizeof kKey - 1) != 0)
        return false;
    const char* p = line + sizeof kKey - 1;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p || n < 0 || n > kNcMaxFileToolId)
        return false;
    p = end;
    if (*p == '.')
        ++p;
    if (*p++ != '=')
        return false;
    const double value = std::strtod(p, &end);
    if (end == p || !(value > 0))
        return false;
    // The unit word follows the tolerance and the plating; without one the file's unit holds.
    const std::string rest(end);
    double perUnit = fileUnit == kNcFileMm ? 500000.0 : 12700000.0;
    if (rest.find("INCH") != std::string::npos)
        perUnit = 12700000.0;
    else if (rest.find("MM") != std::string::npos || rest.find("METRIC") != std::string::npos ||
             rest.find("MILLIM") != std::string::npos)
        perUnit = 500000.0;
    else if (rest.find("MIL") != std::string::npos)
        perUnit = 12700.0;
    const double units = std::round(value * perUnit);
    if (units > 0x7fffffff)
        return false;
    *number = static_cast<int32_t>(n);
    *size = static_cast<int32_t>(units);
    return true;
}

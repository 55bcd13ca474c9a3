// The station's description file camtek.ini.
#include "aoi/aoi_machine.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"

namespace {

constexpr int kMsgModule = 668;
constexpr size_t kLineMax = 299;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool alnum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }

// Nothing but white space before a '[' that a ']' follows.
bool isSectionLine(const std::string& line)
{
    const size_t open = line.find('[');
    if (open == std::string::npos || line.find(']', open) == std::string::npos)
        return false;
    for (size_t i = 0; i < open; i++)
        if (!blank(line[i]))
            return false;
    return true;
}

// The line after the first header naming the section (exactly, with case); npos when none.
size_t seekSection(const AoiMachine& m, const char* section)
{
    for (size_t i = 0; i < m.lines.size(); i++) {
        const std::string& line = m.lines[i];
        const size_t open = line.find('[');
        const size_t close = open == std::string::npos ? open : line.find(']', open + 1);
        if (close != std::string::npos && close > open + 1 && line.compare(open + 1, close - open - 1, section) == 0)
            return i + 1;
    }
    return std::string::npos;
}

// A key line's key and value; false for any other line.
bool splitLine(const std::string& line, std::string* key, std::string* value)
{
    size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || !isalpha(static_cast<unsigned char>(line[at])))
        return false;
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq < at)
        return false;
    size_t keyEnd = eq;
    while (keyEnd > at && blank(line[keyEnd - 1]))
        keyEnd--;
    size_t v = eq + 1;
    while (v < line.size() && blank(line[v]))
        v++;
    if (v >= line.size() || !alnum(line[v]))
        return false;
    size_t end = line.find(';');
    end = end == std::string::npos || end < v ? line.size() : end;
    while (end > v && blank(line[end - 1]))
        end--;
    *key = line.substr(at, keyEnd - at);
    *value = line.substr(v, end - v);
    return true;
}

// The value and the line (0-based) of the key, sought from the section on to the file's end.
bool findKey(const AoiMachine& m, const char* section, const char* key, std::string* value, size_t* lineAt)
{
    const size_t from = seekSection(m, section);
    for (size_t i = from; i < m.lines.size(); i++) {
        std::string k, v;
        if (isSectionLine(m.lines[i]) || !splitLine(m.lines[i], &k, &v) || strcasecmp(k.c_str(), key) != 0)
            continue;
        *value = v.substr(0, kAoiTextSize - 1);
        if (lineAt)
            *lineAt = i;
        return true;
    }
    return false;
}

struct NumberKey {
    const char* section;
    const char* key;
    int32_t AoiMachine::*field;
    int32_t low, high;
};

const NumberKey kNumbers[] = {
    {"Frame Parameters", "OVERLAP_X_MINIMUM", &AoiMachine::overlapXMin, 0, kAoiMaxLengthMils},
    {"Frame Parameters", "OVERLAP_Y_MINIMUM", &AoiMachine::overlapYMin, 0, kAoiMaxLengthMils},
    {"Frame Parameters", "FRAME_WIDTH", &AoiMachine::frameWidth, 1, kAoiMaxFramePixels},
    {"Frame Parameters", "FRAME_HEIGHT", &AoiMachine::frameHeight, 1, kAoiMaxFramePixels},
    {"Table Parameters", "INSPECTION_HEIGHT_MAXIMUM", &AoiMachine::tableHeightMax, 1, kAoiMaxLengthMils},
    {"Table Parameters", "INSPECTION_WIDTH_MAXIMUM", &AoiMachine::tableWidthMax, 1, kAoiMaxLengthMils},
};

// The original line number of each read line (long lines are read as several).
bool checkNumbers(AoiMachine* m, const std::vector<int>& lineNo, const std::string& name)
{
    for (const NumberKey& n : kNumbers) {
        std::string value;
        size_t at = 0;
        if (!findKey(*m, n.section, n.key, &value, &at))
            continue;
        const int32_t v = AoiText_ToInt(value.c_str());
        if (v < n.low || v > n.high) {
            Msg_ReportMessage(kSevError, kMsgModule, 101, name.c_str(), lineNo[at], n.key, n.low, n.high);
            return false;
        }
        m->*n.field = v;
    }
    const size_t from = seekSection(*m, "Resolutions-Magnifications");
    for (size_t i = from; i < m->lines.size() && !isSectionLine(m->lines[i]); i++) {
        std::string k, v;
        if (!splitLine(m->lines[i], &k, &v))
            continue;
        const int32_t dpi = AoiText_ToInt(v.c_str());
        if (dpi < 1 || dpi > kAoiMaxDpi) {
            Msg_ReportMessage(kSevError, kMsgModule, 102, name.c_str(), lineNo[i], k.c_str(), kAoiMaxDpi);
            return false;
        }
    }
    return true;
}

} // namespace

std::string AoiIni_DefaultPath()
{
    const char* dir = Pref_ProgramDir();
    return std::string(dir ? dir : "") + "camtek.ini";
}

bool AoiIni_LoadText(const std::string& text, const std::string& name, AoiMachine* out)
{
    AoiMachine m;
    m.path = name;
    m.present = true;
    std::vector<int> lineNo;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (size_t at = 0; at == 0 || at < line.size(); at += kLineMax) {
            m.lines.push_back(line.substr(at, kLineMax));
            lineNo.push_back(number);
        }
    }
    if (!checkNumbers(&m, lineNo, name))
        return false;
    *out = std::move(m);
    return true;
}

bool AoiIni_Load(const std::string& path, AoiMachine* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *out = AoiMachine{};
        return true;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return AoiIni_LoadText(text.str(), path, out);
}

bool AoiIni_GetValue(const AoiMachine& m, const char* section, const char* key, std::string* value)
{
    return findKey(m, section, key, value, nullptr);
}

std::string AoiIni_Station(const AoiMachine& m)
{
    std::string value;
    return AoiIni_GetValue(m, "Station Parameters", "STATION", &value) ? value : "2v50";
}

bool AoiIni_Version(const AoiMachine& m, std::string* out)
{
    return AoiIni_GetValue(m, "Station Parameters", "VERSION", out);
}

bool AoiIni_FileConvention(const AoiMachine& m, std::string* out)
{
    return AoiIni_GetValue(m, "Station Parameters", "FILE_CONVENTION", out);
}

bool AoiIni_ServerPort(const AoiMachine& m, std::string* out)
{
    return AoiIni_GetValue(m, "Network Parameters", "AOI_Server_SocketNum", out);
}

bool AoiIni_ServerAddresses(const AoiMachine& m, AoiList<AoiText>* list)
{
    const size_t from = seekSection(m, "Network Parameters");
    for (size_t i = from; i < m.lines.size(); i++) {
        std::string k, v;
        if (!isSectionLine(m.lines[i]) && splitLine(m.lines[i], &k, &v) && strcasecmp(k.c_str(), "AOI_Server_IP") == 0) {
            AoiIni_SplitList(v.substr(0, kLineMax).c_str(), list);
            return true;
        }
    }
    return false;
}

int32_t AoiIni_SplitList(const char* text, AoiList<AoiText>* list)
{
    if (!text || !*text || !list)
        return 0;
    int32_t taken = 0;
    const char* p = text;
    while (*p && !alnum(*p))
        p++;
    while (*p) {
        const char* comma = strchr(p, ',');
        const char* end = comma ? comma : p + strlen(p);
        if (comma)
            while (end > p && !alnum(end[-1]))
                end--;
        const std::string item(p, static_cast<size_t>(end - p));
        if (!item.empty() && AoiList_Push(list, AoiText_New(item.c_str())))
            taken++;
        if (!comma)
            break;
        p = comma + 1;
        while (*p && !alnum(*p))
            p++;
    }
    return taken ? list->count : 0;
}

bool AoiIni_ReadTable(const AoiMachine& m, const char* section, AoiList<AoiIniEntry>* list)
{
    const size_t from = seekSection(m, section);
    for (size_t i = from; i < m.lines.size() && !isSectionLine(m.lines[i]); i++) {
        std::string k, v;
        if (!splitLine(m.lines[i], &k, &v))
            continue;
        AoiIniEntry* e = new (std::nothrow) AoiIniEntry;
        if (!e)
            return false;
        AoiStr_Copy(e->key, k.c_str());
        AoiStr_Copy(e->value, v.c_str());
        if (!AoiList_Push(list, e)) {
            delete e;
            return false;
        }
    }
    return true;
}

namespace {

bool readDigitKeys(const AoiMachine& m, const char* section, AoiList<AoiIniEntry>* list)
{
    if (!AoiIni_ReadTable(m, section, list))
        return false;
    for (AoiNode<AoiIniEntry>* n = list->head; n; n = n->next) {
        char* key = n->data->key;
        size_t w = 0;
        for (size_t r = 0; key[r]; r++)
            if (isdigit(static_cast<unsigned char>(key[r])))
                key[w++] = key[r];
        key[w] = '\0';
    }
    return true;
}

} // namespace

bool AoiIni_ReadMagnifications(const AoiMachine& m, AoiList<AoiIniEntry>* list)
{
    return readDigitKeys(m, "Resolutions-Magnifications", list);
}

bool AoiIni_ReadResolutionLut(const AoiMachine& m, int32_t machineType, AoiList<AoiIniEntry>* list)
{
    if (machineType == 0)
        return readDigitKeys(m, "Resolution LUT Artwork", list);
    if (machineType == 1)
        return readDigitKeys(m, "Resolution LUT Panel", list);
    return true;
}

bool AoiIni_ReadCalibrations(const AoiMachine& m, AoiList<AoiIniEntry>* list)
{
    return AoiIni_ReadTable(m, "Material-Calibrations", list);
}

bool AoiIni_ReadRuntimeParams(const AoiMachine& m, AoiList<AoiLearnParam>* list, int keepChoices)
{
    const size_t from = seekSection(m, "Runtime Parameters");
    for (size_t i = from; i < m.lines.size(); i++) {
        const std::string& line = m.lines[i];
        if (isSectionLine(line) || line.find('=') == std::string::npos)
            continue;
        AoiLearnParam* p = new (std::nothrow) AoiLearnParam;
        if (!p)
            return false;
        AoiLearnParam_Parse(p, line.c_str(), keepChoices);
        if (!AoiList_Push(list, p)) {
            delete p;
            return false;
        }
    }
    return true;
}

bool AoiIni_Lookup(const AoiList<AoiIniEntry>& table, const char* key, std::string* out)
{
    for (const AoiNode<AoiIniEntry>* n = table.head; n; n = n->next)
        if (strcmp(n->data->key, key) == 0) {
            *out = n->data->value;
            return true;
        }
    return false;
}

bool AoiIni_ReverseLookup(const AoiList<AoiIniEntry>& table, const char* value, std::string* out)
{
    for (const AoiNode<AoiIniEntry>* n = table.head; n; n = n->next)
        if (value && strcmp(n->data->value, value) == 0) {
            *out = n->data->key;
            return true;
        }
    return false;
}

// NCF-described netlists: the companion file of separators, aliases and character maps, and the
// rewrite of the netlist into the native refdes/pin text.
#include <cctype>
#include <cstring>

#include "core/str_text.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/internal/nl_report.h"

namespace {

constexpr size_t kNcfValueLimit = 4;

const char* const kKeys[kNcfKeyCount] = {
    "IC_Type_Separator",    "Reference_Designator_Separator", "Component_Line_End", "Signal_Name_Separator",
    "Connection_Separator", "Pin_Number_Separator",           "Signal_Line_End",    "Section_Separator",
};

// The native separators the export writes, in key order (the section separator is not written).
const char* const kNative[kNcfKeyCount - 1] = {" ", ",", "", " ", ",", "-", ""};

enum Section { kNone, kAlias, kChars, kNetlist, kOther };

std::string trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string unquote(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

bool splitAssignment(const std::string& line, std::string* left, std::string* right)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    *left = unquote(trim(line.substr(0, equals)));
    *right = unquote(trim(line.substr(equals + 1)));
    return !left->empty();
}

Section sectionOf(const std::string& line)
{
    if (Str_CompareNNoCase(line.c_str(), ".ALIAS", 6) == 0)
        return kAlias;
    if (Str_CompareNNoCase(line.c_str(), ".CHARA", 6) == 0)
        return kChars;
    if (Str_CompareNNoCase(line.c_str(), ".NETLI", 6) == 0)
        return kNetlist;
    return kOther;
}

bool readEntry(Section section, const std::string& line, NlNcfTables* out)
{
    std::string left, right;
    if (!splitAssignment(line, &left, &right))
        return false;
    if (section == kAlias) {
        for (char& c : right)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out->aliases[left] = right;
        return true;
    }
    if (section == kChars) {
        if (left.size() != 1 || right.size() != 1)
            return false;
        out->characters[left[0]] = right[0];
        return true;
    }
    if (right.size() > kNcfValueLimit)
        return false;
    for (int k = 0; k < kNcfKeyCount; ++k) {
        if (left == kKeys[k]) {
            out->separators[k] = right;
            return true;
        }
    }
    return false;
}

int messageOf(Section section) { return section == kAlias ? 29 : section == kChars ? 30 : 31; }

// Every occurrence of the separator becomes blanks, with `first` in its first place when given.
void blankOut(std::string* text, size_t from, const std::string& separator, char first)
{
    if (separator.empty())
        return;
    for (size_t at = text->find(separator, from); at != std::string::npos; at = text->find(separator, at + 1)) {
        text->replace(at, separator.size(), std::string(separator.size(), ' '));
        if (first)
            (*text)[at] = first;
    }
}

void collapse(std::string* text, size_t from, const std::string& separator)
{
    if (separator.empty())
        return;
    for (size_t at = text->find(separator, from); at != std::string::npos; at = text->find(separator, at + 1))
        text->replace(at, separator.size(), "-");
}

std::string rewriteComponent(const std::string& line, const NlNcfTables& t)
{
    std::string text = line;
    const std::string& ic = t.separators[kNcfIcType];
    size_t begin = text.find_first_not_of(" \t");
    size_t rest = 0;
    if (!ic.empty() && begin != std::string::npos) {
        size_t end = text.find(ic, begin);
        if (end == std::string::npos)
            end = text.size();
        auto alias = t.aliases.find(text.substr(begin, end - begin));
        if (alias != t.aliases.end()) {
            text.replace(begin, end - begin, alias->second);
            end = begin + alias->second.size();
        }
        if (end < text.size())
            text.replace(end, ic.size(), std::string(ic.size(), ' '));
        rest = end;
    }
    blankOut(&text, rest, t.separators[kNcfRefdes], ',');
    blankOut(&text, rest, t.separators[kNcfComponentEnd], 0);
    return text;
}

std::string rewriteSignal(const std::string& line, const NlNcfTables& t)
{
    std::string text = line;
    const std::string& name = t.separators[kNcfSignalName];
    size_t begin = text.find_first_not_of(" \t");
    size_t rest = 0;
    if (!name.empty() && begin != std::string::npos) {
        size_t end = text.find(name, begin);
        if (end == std::string::npos)
            end = text.size();
        for (size_t i = begin; i < end; ++i) {
            auto mapped = t.characters.find(text[i]);
            if (mapped != t.characters.end())
                text[i] = mapped->second;
        }
        if (end < text.size())
            text.replace(end, name.size(), std::string(name.size(), ' '));
        rest = end;
    }
    blankOut(&text, rest, t.separators[kNcfConnection], ',');
    blankOut(&text, rest, t.separators[kNcfSignalEnd], 0);
    collapse(&text, rest, t.separators[kNcfPinNumber]);
    return text;
}

} // namespace

bool NlNcf_Read(const std::string& text, NlNcfTables* out, NlReport* report)
{
    Section section = kNone;
    for (const NlLine& line : NlLex_Lines(text.data(), text.size())) {
        const std::string& t = line.text;
        if (t.empty() || t[0] == ' ' || t[0] == '\t' || t[0] == '%')
            continue;
        if (t[0] == '.') {
            section = sectionOf(t);
            continue;
        }
        if (section == kNone) {
            NlReport_Message(report, kNlMsgImport, 28, line.number);
            return false;
        }
        if (section != kOther && !readEntry(section, t, out)) {
            NlReport_Message(report, kNlMsgImport, messageOf(section), line.number);
            return false;
        }
    }
    return true;
}

std::string NlNcf_Rewrite(const std::string& netlist, const NlNcfTables& tables)
{
    enum { kHead, kComponents, kSignals } state = kHead;
    std::string out;
    for (const NlLine& line : NlLex_Lines(netlist.data(), netlist.size())) {
        const std::string& t = line.text;
        if (state == kHead || (!t.empty() && t[0] == '%')) {
            if (t.find("% COMPONENTS") != std::string::npos)
                state = kComponents;
            else if (t.find("% SIGNALS") != std::string::npos)
                state = kSignals;
            out += t + "\n";
            continue;
        }
        out += (state == kComponents ? rewriteComponent(t, tables) : rewriteSignal(t, tables)) + "\n";
    }
    return out;
}

std::string NlNcf_NativeCompanion()
{
    std::string out = ".netlist\n";
    for (int k = 0; k < kNcfKeyCount - 1; ++k)
        out += std::string(kKeys[k]) + " = \"" + kNative[k] + "\"\n";
    return out;
}

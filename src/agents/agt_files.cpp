// The settings file and the job files: reading and writing them whole.
#include "agents/agt_files.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "agents/agt_keys.h"
#include "agents/agt_layout.h"
#include "platform/os/os_path.h"

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kFirstComment = "'The following line must be the first non-comment, non-blank line in this file.";
constexpr const char* kSecondComment = "'All blank and comment lines are ignored.";
constexpr const char* kUnitWords[] = {"MIL", "INCH", "MM"};

// The lines as views into the text: a file's read made a string of every line first.
std::vector<std::string_view> splitLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    const std::string_view all(text);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(all.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(all.substr(start));
    return lines;
}

bool isSkipped(std::string_view line) { return line.empty() || line[0] == '\''; }

// A written value stays on its line: a line break in it would start a line of its own, so a
// line's breaks become spaces. Appends in place: a file is some two hundred lines, and a string
// made for each line and each key was most of a write.
struct Writer {
    std::string text;
    void end(size_t from)
    {
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n')
                text[i] = ' ';
        }
        text += kCrLf;
    }
    void line(std::string_view l)
    {
        const size_t from = text.size();
        text += l;
        end(from);
    }
    void key(const char* k, const std::string& value)
    {
        const size_t from = text.size();
        text += k;
        text += '=';
        text += value;
        end(from);
    }
};

std::string optionText(const AgtSession& s, const AgtKeyRow& row)
{
    auto it = s.main.options.find(row.control);
    int index = it == s.main.options.end() ? -1 : it->second;
    if (row.kind == AgtKeyKind::Units)
        return index >= 0 && index < 3 ? kUnitWords[index] : "";
    if (row.kind == AgtKeyKind::Precision) {
        const AgtOptionGroup* group = Agt_OptionGroup(row.control);
        return group && index >= 0 && index < group->count ? group->captions[index] : "";
    }
    return std::to_string(index >= 0 ? index + row.firstOption : 0);
}

// The value under the name, or an empty one; by reference: a combo's copy was its whole list.
template <typename Map>
auto valueOf(const Map& map, const char* name) -> const typename Map::mapped_type&
{
    static const typename Map::mapped_type none {};
    auto it = map.find(std::string_view(name));
    return it == map.end() ? none : it->second;
}

std::string held(const AgtSession& s, const char* key, bool number)
{
    std::string value = valueOf(s.jobValues, key);
    // An empty check or choice would be read back as nothing; 0 keeps the line readable.
    return number && value.empty() ? "0" : value;
}

void writeList(Writer& w, const char* key, const AgtCombo& combo, bool job)
{
    if (job) {
        w.key(key, combo.text);
        return;
    }
    for (const std::string& entry : combo.entries)
        w.key(key, entry);
}

void writeRow(Writer& w, const AgtSession& s, const AgtKeyRow& row, bool job)
{
    using K = AgtKeyKind;
    switch (row.kind) {
    case K::MainText: w.key(row.key, valueOf(s.main.texts, row.control)); break;
    case K::MainCheck: w.key(row.key, std::to_string(valueOf(s.main.checks, row.control))); break;
    case K::MainChoice:
    case K::Units:
    case K::Precision: w.key(row.key, optionText(s, row)); break;
    case K::PanelText:
        w.key(row.key, job ? valueOf(s.main.texts, row.control) : valueOf(s.main.combos, row.other).text);
        break;
    case K::MainList: writeList(w, row.key, valueOf(s.main.combos, row.control), job); break;
    case K::MainListDefault:
        if (!job)
            w.key(row.key, valueOf(s.main.combos, row.control).text);
        break;
    case K::HeldText:
    case K::BoardThickness: w.key(row.key, held(s, row.key, false)); break;
    case K::HeldCheck:
    case K::HeldChoice: w.key(row.key, held(s, row.key, true)); break;
    case K::HeldList:
        if (job)
            w.key(row.key, held(s, row.key, false));
        else
            writeList(w, row.key, valueOf(s.checks.combos, row.control), false);
        break;
    case K::HeldListDefault:
        if (!job)
            w.key(row.key, valueOf(s.checks.combos, row.control).text);
        break;
    default: break;
    }
}

std::string writeFile(const AgtSession& s, bool job)
{
    Writer w;
    w.text.reserve(4096);
    w.line(kFirstComment);
    w.line(job ? s.profile->jobHeader : s.profile->iniHeader);
    w.line(kSecondComment);
    if (job) {
        w.line("");
        w.line("[Agent]");
        w.key("Agent", s.agentFilePath);
    }
    const char* section = nullptr;
    for (const AgtKeyRow& row : Agt_KeyRows()) {
        if (!row.section || (row.checksOnly && !s.profile->hasChecks))
            continue;
        if (!section || std::strcmp(section, row.section) != 0) {
            section = row.section;
            w.line("");
            w.line(std::string("[") + section + "]");
        }
        writeRow(w, s, row, job);
    }
    return w.text;
}

// The file's text; false after a report when it cannot be read (a missing file included).
bool readWhole(const std::string& path, std::string* text, std::string* why)
{
    errno = 0;
    if (!Os_ReadRegularFile(path.c_str(), *text)) {
        *why = errno ? std::strerror(errno) : "cannot be read";
        return false;
    }
    if (text->size() > kAgtFileMax) {
        *why = "larger than " + std::to_string(kAgtFileMax) + " bytes";
        return false;
    }
    return true;
}

bool writeWhole(AgtSession& s, const std::string& path, const std::string& text)
{
    errno = 0;
    if (Os_WriteFileAtomic(path.c_str(), text.data(), text.size()))
        return true;
    Agt_Fail(s, "Cannot write " + path + ": " + (errno ? std::strerror(errno) : "write failed"));
    return false;
}

} // namespace

bool Agt_ApplyText(AgtSession& s, const std::string& text, const char* header)
{
    const std::vector<std::string_view> lines = splitLines(text);
    size_t at = 0;
    while (at < lines.size() && isSkipped(lines[at]))
        ++at;
    if (at >= lines.size() || lines[at] != header)
        return false;
    size_t next = at + 1;
    while (next < lines.size() && isSkipped(lines[next]))
        ++next;
    if (next >= lines.size())
        return false;
    for (size_t i = next; i < lines.size(); ++i) {
        if (!isSkipped(lines[i]) && lines[i][0] != '[')
            ApplySettingLine(s, lines[i]);
    }
    return true;
}

std::string Agt_SettingsText(const AgtSession& s) { return writeFile(s, false); }
std::string Agt_JobText(const AgtSession& s) { return writeFile(s, true); }

void Agt_ReadSettings(AgtSession& s)
{
    const std::string path = Agt_SettingsPath(s);
    std::string text, why;
    if (!readWhole(path, &text, &why)) {
        Agt_Fail(s, "Cannot read the settings file " + path + ": " + why);
        return;
    }
    if (!Agt_ApplyText(s, text, s.profile->iniHeader)) {
        Agt_Ask(s, path + s.profile->iniRefusal, AgtButtons::Ok);
        return;
    }
    s.frontTab = 0;
    s.jobModified = false;
}

void Agt_WriteSettings(AgtSession& s)
{
    if (writeWhole(s, Agt_SettingsPath(s), Agt_SettingsText(s)))
        s.jobModified = false;
}

void Agt_OpenJobFile(AgtSession& s)
{
    std::string path;
    if (!s.ui.chooseFile || !s.ui.chooseFile(s.ui.context, false, kAgtJobFilter, &path))
        return;
    std::string text, why;
    if (!readWhole(path, &text, &why))
        return; // a file that cannot be opened ends the operation without a message
    // The header is tested before any line is applied: a refused file leaves the job as it was.
    if (!Agt_ApplyText(s, text, s.profile->jobHeader)) {
        Agt_Ask(s, path + s.profile->jobRefusal, AgtButtons::Ok);
        return;
    }
    s.agentFilePath = path;
    s.jobFileOwned = true;
    s.main.texts["AgentName"] = path;
    s.frontTab = 0;
    s.jobModified = false;
}

void Agt_AskJobFileName(AgtSession& s)
{
    std::string path;
    if (!s.ui.chooseFile || !s.ui.chooseFile(s.ui.context, true, kAgtJobFilter, &path))
        return;
    if (path != s.agentFilePath)
        s.jobFileOwned = false;
    s.agentFilePath = path;
    s.main.texts["AgentName"] = path;
}

void Agt_SaveJobFile(AgtSession& s)
{
    if (s.main.texts["AgentName"] == "Agent Name")
        Agt_AskJobFileName(s);
    if (s.agentFilePath.empty())
        return;
    // A file this session neither opened nor wrote holds someone's job: ask before replacing it.
    if (!s.jobFileOwned && Path_Exists(s.agentFilePath.c_str()) &&
        Agt_Ask(s, "The Agent file " + s.agentFilePath + " already exists. Replace it?", AgtButtons::YesNo) !=
            AgtAnswer::Yes)
        return;
    if (!writeWhole(s, s.agentFilePath, Agt_JobText(s)))
        return;
    s.jobFileOwned = true;
    s.jobModified = false;
}

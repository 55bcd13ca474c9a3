// Mill tab files: the definitions as a table of words in the workspace's unit.
//
// A line is number, style word, side word, tab size, tool size, perforation count, perforation
// size, spacing, border offset, angle length, angle and name (the rest of the line, so a name may
// hold blanks). The style and side words are catalogue texts of one word each.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg_catalog.h"
#include "model/list.h"
#include "model/units.h"
#include "ncdata/nc_mill_tab.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsgMillTabFiles = 734;

constexpr int kLineValues = 11; // the words before the name
constexpr size_t kLineLimit = 511;

int styleFromName(std::string_view word)
{
    for (int style = 1; style <= 4; ++style)
        if (word == Msg_GetText(kMsgMillTabFiles, 9 + style))
            return style;
    return 0;
}

int sideFromName(std::string_view word) { return word == Msg_GetText(kMsgMillTabFiles, 15) ? 1 : 0; }

// The words of a line and the rest after the eleventh as the name; false when it is short.
bool splitLine(std::string_view line, std::vector<std::string>* words, std::string* name)
{
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
    };
    for (int i = 0; i < kLineValues; ++i) {
        skipBlanks();
        size_t from = at;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        if (from == at)
            return false;
        words->emplace_back(line.substr(from, at - from));
    }
    skipBlanks();
    size_t end = line.size();
    while (end > at && std::isspace(static_cast<unsigned char>(line[end - 1])))
        --end;
    *name = std::string(line.substr(at, end - at));
    return !name->empty();
}

bool wholeInt(const std::string& text, int32_t* value)
{
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || end == text.c_str() || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// A line's values; false for a heading or a line short of a value, of an unknown style, or with a
// negative length or count.
bool parseLine(Workspace* w, std::string_view line, MillTab* tab)
{
    std::vector<std::string> words;
    std::string name;
    if (!splitLine(line, &words, &name))
        return false;
    tab->style = styleFromName(words[1]);
    tab->side = sideFromName(words[2]);
    int32_t* lengths[] = {&tab->tabSize, &tab->toolSize, nullptr, &tab->perfSize, &tab->spacing, &tab->borderOffset,
                          &tab->angleLength};
    for (int i = 0; i < 7; ++i)
        if (lengths[i])
            *lengths[i] = Units_ParseValueCurrent(w, words[3 + i].c_str());
    if (tab->style == 0 || !wholeInt(words[0], &tab->number) || !wholeInt(words[5], &tab->perfCount) ||
        !wholeInt(words[10], &tab->angle))
        return false;
    if (tab->tabSize < 0 || tab->toolSize < 0 || tab->perfCount < 0 || tab->perfSize < 0)
        return false;
    MillTab_SetName(tab, name.c_str());
    return true;
}

} // namespace

int MillTabFile_ReadText(Workspace* w, SList* list, const char* data, size_t size)
{
    if (!list || !data)
        return 0;
    int taken = 0;
    std::string_view text(data, size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, std::min(end, text.size()));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() > kLineLimit)
            line = line.substr(0, kLineLimit);
        if (line.find('\0') != std::string_view::npos)
            line = line.substr(0, line.find('\0'));
        MillTab read {};
        if (!parseLine(w, line, &read))
            continue;
        MillTab* tab = MillTab_FindByName(list, read.name);
        if (!tab)
            tab = MillTab_AddNumbered(w, list);
        if (!tab)
            continue; // the list is full
        MillTab_CopyValues(tab, &read);
        ++taken;
    }
    return taken;
}

int MillTabFile_Read(Workspace* w, SList* list, const char* path)
{
    std::string data;
    if (!path || !Os_ReadFile(path, data))
        return -1;
    return MillTabFile_ReadText(w, list, data.data(), data.size());
}

std::string MillTabFile_Text(Workspace* w, const SList* list)
{
    std::string text = std::string(Msg_GetText(kMsgMillTabFiles, 7)) + Msg_GetText(kMsgMillTabFiles, 8);
    for (auto* t = list ? static_cast<const MillTab*>(list->head) : nullptr; t; t = t->next) {
        int style = t->style >= 1 && t->style <= 4 ? 9 + t->style : 9;
        char line[kLineLimit + 64];
        std::snprintf(line, sizeof line, "%3d  %16s  %6s  %10s  %10s  %10d  %10s  %10s  %10s  %10s  %10d  %s\n",
                      t->number, Msg_GetText(kMsgMillTabFiles, style), Msg_GetText(kMsgMillTabFiles, t->side == 1 ? 15 : 14),
                      Units_FormatCurrent(w, t->tabSize).text, Units_FormatCurrent(w, t->toolSize).text, t->perfCount,
                      Units_FormatCurrent(w, t->perfSize).text, Units_FormatCurrent(w, t->spacing).text,
                      Units_FormatCurrent(w, t->borderOffset).text, Units_FormatCurrent(w, t->angleLength).text,
                      t->angle, t->name);
        text += line;
    }
    return text;
}

int MillTabFile_Write(Workspace* w, const SList* list, const char* path)
{
    if (!path)
        return 0;
    std::string text = MillTabFile_Text(w, list);
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

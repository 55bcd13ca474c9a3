// Settings files in the INI form. Each file call works on the file as it is on disk: the file is
// split into lines (each keeping its own line end), the lines of interest are found, and a write
// that changed the text puts it back in one atomic rename.
#include "platform/os/os_ini.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/os_path.h"

namespace {

using Line = IniLine;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, const char* b)
{
    std::string_view wanted = trim(b);
    return a.size() == wanted.size() && ::strncasecmp(a.data(), wanted.data(), wanted.size()) == 0;
}

std::vector<Line> splitLines(const std::string& content)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t newline = content.find('\n', start);
        Line line;
        if (newline == std::string::npos) {
            line.text = content.substr(start);
            start = content.size();
        } else {
            size_t textEnd = newline;
            if (textEnd > start && content[textEnd - 1] == '\r')
                --textEnd;
            line.text = content.substr(start, textEnd - start);
            line.end = content.substr(textEnd, newline + 1 - textEnd);
            start = newline + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool isComment(std::string_view t) { return !t.empty() && (t.front() == ';' || t.front() == '#'); }

// The section name of a "[name]" line, or false when the line opens no section.
bool sectionName(const std::string& text, std::string_view& name)
{
    std::string_view t = trim(text);
    if (t.empty() || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false for comments and other lines.
bool keyValue(const std::string& text, std::string_view& key, std::string_view& value)
{
    std::string_view t = trim(text);
    if (t.empty() || isComment(t) || t.front() == '[')
        return false;
    size_t equals = t.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = trim(t.substr(0, equals));
    value = trim(t.substr(equals + 1));
    return !key.empty();
}

// Where a section lies: its header line and the line after its last line.
struct SectionSpan {
    size_t header = std::string::npos;
    size_t end = 0;
};

std::vector<size_t> sectionLines(const std::vector<Line>& lines)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (std::string_view name; sectionName(lines[i].text, name))
            found.push_back(i);
    return found;
}

// A start reads the settings some hundred times: the lines that open sections are kept, so a
// read looks at those alone instead of every line of the file.
SectionSpan findSection(const IniDoc& doc, const char* section)
{
    SectionSpan span;
    span.end = doc.lines.size();
    for (size_t k = 0; k < doc.sections.size(); ++k) {
        std::string_view name;
        if (sectionName(doc.lines[doc.sections[k]].text, name) && sameName(name, section)) {
            span.header = doc.sections[k];
            if (k + 1 < doc.sections.size())
                span.end = doc.sections[k + 1];
            return span;
        }
    }
    return span;
}

// The line of the key within the section, and the line of the section's last key.
size_t findKey(const std::vector<Line>& lines, const SectionSpan& span, const char* key, size_t& lastKey)
{
    size_t found = std::string::npos;
    lastKey = span.header;
    for (size_t i = span.header + 1; i < span.end; ++i) {
        std::string_view k, v;
        if (!keyValue(lines[i].text, k, v))
            continue;
        lastKey = i;
        if (found == std::string::npos && sameName(k, key))
            found = i;
    }
    return found;
}

bool hasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// A key that would not read back as a key: empty, or taken for a comment or a section.
bool unusableKey(const char* key)
{
    if (!key)
        return false;
    std::string_view k = trim(key);
    return k.empty() || k.front() == ';' || k.front() == '#' || k.front() == '[' || k.find('=') != k.npos ||
           hasLineBreak(key);
}

std::string joinLines(const std::vector<Line>& lines)
{
    std::string content;
    for (const Line& line : lines)
        content += line.text + line.end;
    return content;
}

} // namespace

void Ini_Parse(const std::string& content, IniDoc* doc)
{
    doc->lines = splitLines(content);
    doc->sections = sectionLines(doc->lines);
    const bool crlf = content.find("\r\n") != std::string::npos;
    doc->eol = std::string(crlf ? "\r\n" : "\n");
}

std::string Ini_Join(const IniDoc& doc) { return joinLines(doc.lines); }

int Ini_ReadDoc(const IniDoc& doc, const char* section, const char* key, const char* defaultValue, char* buffer,
                int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::string_view result = defaultValue ? defaultValue : "";
    if (section && key) {
        const std::vector<Line>& lines = doc.lines;
        SectionSpan span = findSection(doc, section);
        if (span.header != std::string::npos) {
            size_t lastKey = 0;
            size_t at = findKey(lines, span, key, lastKey);
            std::string_view k, v;
            if (at != std::string::npos && keyValue(lines[at].text, k, v))
                result = v;
        }
    }
    size_t length = result.size() < static_cast<size_t>(size) ? result.size() : static_cast<size_t>(size) - 1;
    std::memcpy(buffer, result.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

namespace {

int changeLines(IniDoc* doc, const char* section, const char* key, const char* value)
{
    std::vector<Line>& lines = doc->lines;
    const std::string& eol = doc->eol;
    SectionSpan span = findSection(*doc, section);
    if (!key || !value) {
        if (span.header == std::string::npos)
            return 0; // nothing to remove
        if (!key) {
            lines.erase(lines.begin() + static_cast<long>(span.header), lines.begin() + static_cast<long>(span.end));
            return 1;
        }
        size_t lastKey = 0;
        size_t at = findKey(lines, span, key, lastKey);
        if (at == std::string::npos)
            return 0;
        lines.erase(lines.begin() + static_cast<long>(at));
        return 1;
    }
    std::string entry = std::string(key) + "=" + value;
    if (span.header == std::string::npos) {
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = eol;
        lines.push_back({"[" + std::string(section) + "]", eol});
        lines.push_back({entry, eol});
        return 1;
    }
    size_t lastKey = 0;
    size_t at = findKey(lines, span, key, lastKey);
    if (at != std::string::npos) {
        // The key already holding this very value is left as it is written (its case, its blanks).
        std::string_view k, v;
        if (keyValue(lines[at].text, k, v) && v == value)
            return 0;
        lines[at].text = entry;
        return 1;
    }
    if (lines[lastKey].end.empty())
        lines[lastKey].end = eol;
    lines.insert(lines.begin() + static_cast<long>(lastKey) + 1, Line{entry, eol});
    return 1;
}

} // namespace

int Ini_ChangeDoc(IniDoc* doc, const char* section, const char* key, const char* value)
{
    // A line break in a name or value would forge other keys and sections, and a key that reads
    // as a comment would be lost: both refused.
    if (!doc || !section || hasLineBreak(section) || std::strchr(section, ']') || unusableKey(key) ||
        hasLineBreak(value))
        return -1;
    const int changed = changeLines(doc, section, key, value);
    if (changed > 0)
        doc->sections = sectionLines(doc->lines);
    return changed;
}

int Ini_ReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                   char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    IniDoc doc;
    std::string content;
    if (section && key && Os_ReadFile(path, content))
        Ini_Parse(content, &doc);
    return Ini_ReadDoc(doc, section, key, defaultValue, buffer, size);
}

int Ini_WriteString(const char* path, const char* section, const char* key, const char* value)
{
    if (!path || !*path)
        return 0;
    std::string content;
    Os_ReadFile(path, content); // a missing file reads as empty; the write creates it
    IniDoc doc;
    Ini_Parse(content, &doc);
    int changed = Ini_ChangeDoc(&doc, section, key, value);
    if (changed <= 0)
        return changed == 0 ? 1 : 0;
    std::string updated = Ini_Join(doc);
    return Os_WriteFileAtomic(path, updated.data(), updated.size()) ? 1 : 0;
}

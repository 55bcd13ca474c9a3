// Quick looks into design files and the check of what a save would drop.
#include "designfile/dsn_probe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/app_workspace.h"
#include "designfile/dsn_hooks.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_symbols.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "platform/os/os_path.h"

namespace {

// Empty for a blank line. Carriage returns count as blanks, so a keyword at the end of a CRLF line
// still compares equal.
std::string_view firstWord(std::string_view line)
{
    size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    size_t end = line.find_first_of(" \t\r", begin);
    return line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// Four decimal numbers after the keyword; false when any is missing or out of range.
bool readFour(std::string_view line, int32_t out[4])
{
    // strtoll needs a terminated string, which a view into the file does not give.
    std::string text(line);
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    while (*p && *p != ' ' && *p != '\t')
        ++p; // the keyword
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(p, &end, 10);
        // No digits, a value beyond long long and one beyond int32 all fail. "10.5 20" fails at
        // its second number, because the first conversion stops at the point.
        if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return false;
        // Stored one at a time, so a failing line can leave its first numbers behind; the extents
        // count only when hasExtents is set.
        out[i] = static_cast<int32_t>(value);
        p = end;
    }
    return true;
}

bool hasWriter(int slot) { return Dsn_WriteHookOf(slot) != nullptr; }

// Appends to the text already in the buffer, which must be terminated. The separator depends on
// the count, so the caller raises it after this call. A name that does not fit is cut off, still
// terminated.
void name(char* out, size_t size, int* count, const char* what)
{
    if (!out || size == 0)
        return;
    size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, "%s%s", *count > 0 ? ", " : "", what);
}

bool anyUnplacedSymbol(Workspace* w, const DesignData* d)
{
    // Only library 0 is checked against the panel's placements; a symbol in any other library
    // counts as unplaced at once.
    for (int i = 0; i < kDsnLibraries; ++i)
        for (const SymbolDef* s = d->symbolLibs[i] ? d->symbolLibs[i]->first : nullptr; s; s = s->next)
            if (i != 0 || !Dsn_SymbolIsPlaced(w, s->name))
                return true;
    return false;
}

} // namespace

int Dsn_ProbeBuffer(const char* data, size_t size, DsnProbe* probe)
{
    DsnProbe local;
    // Without a caller's probe the scan fills a local one, so the code below needs no null checks.
    DsnProbe& p = probe ? *probe : local;
    p = DsnProbe {};
    if (!data)
        return 0;
    std::string_view text(data, size);
    bool inStatus = false;
    bool isDesign = false;
    bool first = true;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // A last line without a newline moves the position to the end of the text, which ends the
        // loop after that line.
        at = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view word = firstWord(line);
        if (word.empty())
            continue;
        if (first) {
            first = false;
            // The first line that is not blank decides the answer. The scan goes on after a "no",
            // so the panel flag is still filled.
            isDesign = inStatus = Dsn_Is(word, kSecStatusb);
            continue;
        }
        // Looked for over the whole text, while DB_EXT counts only inside the opening status
        // block. There the first line with four good numbers wins, and a bad one leaves the next
        // its chance.
        if (Dsn_Is(word, kSecStepRepeat) || Dsn_Is(word, kSecBeginPanel))
            p.hasPanelData = 1;
        else if (inStatus && Dsn_Is(word, kSecEndStatus))
            inStatus = false;
        else if (inStatus && !p.hasExtents && Dsn_Is(word, kKwDbExt) && readFour(line, p.extents))
            p.hasExtents = 1;
    }
    return isDesign ? 1 : 0;
}

int Dsn_ProbeFile(const char* path, DsnProbe* probe)
{
    // Cleared here as well, because a file that cannot be read never reaches Dsn_ProbeBuffer.
    if (probe)
        *probe = DsnProbe {};
    std::string data;
    if (!path || !Os_ReadRegularFile(path, data))
        return 0;
    return Dsn_ProbeBuffer(data.data(), data.size(), probe);
}

int Dsn_HasPanelData(const char* path)
{
    // The result of the probe is not asked for: the flag alone answers, whether or not the file
    // starts with a status block.
    DsnProbe probe;
    Dsn_ProbeFile(path, &probe);
    return probe.hasPanelData;
}

int Dsn_ReadExtents(const char* path, Box* box)
{
    DsnProbe probe;
    Dsn_ProbeFile(path, &probe);
    // On 0 the caller's box is left untouched.
    if (!probe.hasExtents || !box)
        return 0;
    box->xmin = probe.extents[0];
    box->ymin = probe.extents[1];
    box->xmax = probe.extents[2];
    box->ymax = probe.extents[3];
    return 1;
}

int Dsn_UnsavableContents(Workspace* w, char* out, size_t size)
{
    if (out && size)
        out[0] = '\0';
    DesignData* d = Dsn_Of(w);
    if (!d)
        return 0;
    int count = 0;
    auto check = [&](bool held, int slot, const char* what) {
        // A negative slot stands for contents without a section writer, reported whenever held;
        // otherwise only a missing write hook reports them.
        if (held && (slot < 0 || !hasWriter(slot))) {
            name(out, size, &count, what);
            ++count;
        }
    };
    // Components, nets, part library 0, text variables, the NC elements of the layers, markers
    // and the panel's symbol instances have their writers.
    // A design save writes the symbols the panel places; any other would be lost.
    check(anyUnplacedSymbol(w, d), -1, "symbols not placed on the panel");
    // Counts the contents even when `out` is null or too small to name them.
    return count;
}

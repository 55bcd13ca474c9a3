// The macro name list of one RS-274-X file and the making of valid, unique macro names.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "gerber/gbr_write_macro.h"
#include "gerber/internal/gbr_write_names.h"

namespace {

constexpr int kNameSize = 33; // 32 characters and the terminator
constexpr int kNamesModule = 579;
constexpr int kNoFreeName = 243;
constexpr int kOverflowLimit = 9999;

// Both texts are stored inside the entry, so freeing the entry releases all it holds. Entries are
// only added, and they stay until the whole list is freed.
struct AmNameEntry {
    AmNameEntry* next;
    int generated; // 1: made from a standard shape's short name
    int written;
    char source[kNameSize];
    char macro[kNameSize];
};

} // namespace

struct GbrMacroNames {
    AmNameEntry* first;
    bool sizeWarningOff;
};

namespace {

// The comparison is exact, case included, so PAD and pad are two macro names. A null list finds
// nothing.
AmNameEntry* findMacro(const GbrMacroNames* names, const char* macro)
{
    for (AmNameEntry* e = names ? names->first : nullptr; e; e = e->next)
        if (std::strcmp(e->macro, macro) == 0)
            return e;
    return nullptr;
}

// Generated entries are passed over because their source is stored empty; without that test a
// custom aperture with an empty name would be given a standard shape's macro.
AmNameEntry* findSource(const GbrMacroNames* names, const char* source)
{
    for (AmNameEntry* e = names ? names->first : nullptr; e; e = e->next)
        if (!e->generated && std::strcmp(e->source, source) == 0)
            return e;
    return nullptr;
}

// The characters a Gerber name may hold after its first.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// Every other character becomes '_'; a name starting with a digit, or one of the letters of the
// standard templates alone, gets "A" in front (cut to 32 characters); an empty name becomes "A".
void makeValid(char* name)
{
    for (char* p = name; *p; ++p)
        if (!nameChar(*p))
            *p = '_';
    bool digit = std::isdigit(static_cast<unsigned char>(name[0])) != 0;
    bool letter = name[0] && !name[1] && std::strchr("CcRrOoPp", name[0]);
    if (digit || letter || !name[0]) {
        // The prefixed text is built in a copy because name is both the input and the destination:
        // 5mil becomes A5mil, and C alone becomes AC.
        char copy[kNameSize];
        Str_Format(copy, sizeof copy, "A%s", name);
        Str_Copy(name, copy);
    }
}

// A free variant of a taken name: a digit 0-9 appended (or in the last place of a full name),
// then "OVF", "OVF0" ... "OVF9999"; false when all are taken.
bool bumpName(const GbrMacroNames* names, char* name)
{
    size_t n = std::strlen(name);
    // A name of 32 characters gives up its last one to the digit, while a shorter one grows: PAD
    // is tried as PAD0, PAD1 and so on. makeValid has run before, so n is at least 1 and n - 1
    // cannot wrap.
    size_t at = n < kNameSize - 1 ? n : n - 1;
    for (char d = '0'; d <= '9'; ++d) {
        name[at] = d;
        name[at + 1] = '\0';
        if (!findMacro(names, name))
            return true;
    }
    Str_Copy(name, "OVF");
    // Here k = -1 tests OVF without a number, before OVF0.
    for (int k = -1; k <= kOverflowLimit; ++k) {
        if (k >= 0)
            Str_Format(name, kNameSize, "OVF%d", k);
        if (!findMacro(names, name))
            return true;
    }
    return false;
}

// Puts the new entry at the head, which GbrNames_BeginMacro relies on when it takes names->first.
// Without a list nothing is stored and the answer is still 0.
int addEntry(GbrMacroNames* names, const char* source, const char* macro, int generated)
{
    if (!names)
        return 0;
    auto* e = static_cast<AmNameEntry*>(Mem_TryAlloc(static_cast<int>(sizeof(AmNameEntry))));
    if (!e)
        return 2;
    std::memset(e, 0, sizeof *e);
    e->generated = generated;
    Str_CopyN(e->source, source ? source : "", kNameSize);
    Str_CopyN(e->macro, macro, kNameSize);
    e->next = names->first;
    names->first = e;
    return 0;
}

} // namespace

GbrMacroNames* Gbr_NewMacroNames()
{
    auto* names = static_cast<GbrMacroNames*>(Mem_TryAlloc(static_cast<int>(sizeof(GbrMacroNames))));
    if (names) {
        names->first = nullptr;
        names->sizeWarningOff = false;
    }
    return names;
}

void Gbr_FreeMacroNames(GbrMacroNames* names)
{
    if (!names)
        return;
    while (AmNameEntry* e = names->first) {
        // The head moves on before its entry is freed, as next cannot be read afterwards.
        names->first = e->next;
        Mem_Free(e, static_cast<int>(sizeof(AmNameEntry)));
    }
    Mem_Free(names, static_cast<int>(sizeof(GbrMacroNames)));
}

int Gbr_MacroNameCount(const GbrMacroNames* names)
{
    int n = 0;
    for (const AmNameEntry* e = names ? names->first : nullptr; e; e = e->next)
        ++n;
    return n;
}

bool Gbr_HasMacroName(const GbrMacroNames* names, const char* macroName)
{
    return macroName && findMacro(names, macroName);
}

// The name is cut and made valid before the search, so the test is made on the text that will be
// stored. Noting PAD twice enters PAD and then PAD0. A null name, a short buffer or no free name
// answers 1.
int Gbr_NoteMacroName(GbrMacroNames* names, char* name, int size)
{
    if (!name || size < kNameSize)
        return 1;
    name[kNameSize - 1] = '\0';
    makeValid(name);
    if (findMacro(names, name) && !bumpName(names, name))
        return 1;
    return addEntry(names, nullptr, name, 1);
}

int Gbr_UniqueMacroName(const char* proposed, char* out, int size, GbrMacroNames* names)
{
    if (!out || size < kNameSize)
        return 1;
    const char* source = proposed ? proposed : "";
    // A source name seen before must get its earlier macro name back, so this search comes before
    // any new name is made.
    if (const AmNameEntry* known = findSource(names, source)) {
        Str_CopyN(out, known->macro, size);
        return 0;
    }
    Str_CopyN(out, source, kNameSize);
    makeValid(out);
    if (findMacro(names, out) && !bumpName(names, out)) {
        Msg_ReportMessage(kSevError, kNamesModule, kNoFreeName, source);
        out[0] = '\0';
        return 1;
    }
    return addEntry(names, source, out, 0);
}

// Decides whether the caller writes the macro's text: *write is true only on the first call for a
// name. The entry is marked written before any text goes out, so a later call skips the macro even
// if that output failed. Without a list every call with a name answers true.
int GbrNames_BeginMacro(GbrMacroNames* names, const char* proposed, const char* macroName, bool* write)
{
    *write = false;
    if (!macroName || !*macroName)
        return 1;
    AmNameEntry* e = findMacro(names, macroName);
    if (e && e->written)
        return 0;
    if (!e && names) {
        int r = addEntry(names, proposed, macroName, proposed ? 0 : 1);
        if (r)
            return r;
        e = names->first;
    }
    if (e)
        e->written = 1;
    *write = true;
    return 0;
}

bool GbrNames_SizeWarningOn(const GbrMacroNames* names) { return names && !names->sizeWarningOff; }

void GbrNames_SwitchSizeWarningOff(GbrMacroNames* names)
{
    if (names)
        names->sizeWarningOff = true;
}

// The macro store (bodies kept in memory, first definition of a name wins) and the modifiers of
// an AD statement.
#include <cstring>
#include <new>
#include <string>

#include "gerber/gbr_file.h"
#include "gerber/gbr_macro.h"
#include "gerber/internal/gbr_macro_run.h"

// Keeps macro bodies in a singly linked list in order of definition and turns modifier text into
// numbers. Reading a statement collects the name and body from the file and hands both to the
// storing function, which looks the name up before it adds a node. The store owns its nodes, so
// pointers got by lookup or by walking the list end with it.
struct GbrMacroStore {
    GbrMacro* first = nullptr;
    GbrMacro* last = nullptr;
    int count = 0;
};

namespace {

// The name cut to 31 characters.
std::string cutName(const char* name)
{
    // Storing and lookup both cut the name here, so names that differ only beyond the limit are
    // one macro. Null gives an empty name, which is never stored.
    size_t n = 0;
    while (name && name[n] && n < static_cast<size_t>(kGbrMacroNameMax))
        ++n;
    return std::string(name ? name : "", n);
}

} // namespace

GbrMacroStore* Gbr_NewMacroStore() { return new GbrMacroStore; }

int Gbr_StoreMacro(GbrMacroStore* store, const char* name, const char* body, size_t length)
{
    std::string key = cutName(name);
    if (!store || key.empty() || Gbr_FindMacro(store, key.c_str()))
        return 0;
    auto* macro = new GbrMacro;
    macro->name = key;
    if (body) {
        // The body ends at its first '%' even when the length reaches further; a null body still
        // stores a macro, with empty text.
        const void* mark = std::memchr(body, '%', length);
        macro->body.assign(body, mark ? static_cast<const char*>(mark) - body : length);
    }
    if (store->last)
        store->last->next = macro;
    else
        store->first = macro;
    store->last = macro;
    ++store->count;
    return 1;
}

int Gbr_ReadMacroStatement(GbrMacroStore* store, const char* firstBlock, char endOfBlock, GbrFile* file)
{
    std::string name;
    for (const char* p = firstBlock; p && *p && *p != '*' && *p != '%' && *p != endOfBlock; ++p)
        if (name.size() < static_cast<size_t>(kGbrMacroNameMax))
            name += *p;
    std::string body;
    // The body is read through its closing '%' before the name is judged, so a repeated or empty
    // name still leaves the file past the statement.
    for (int ch = file ? GbrFile_Get(file) : kGbrEof; ch != kGbrEof && ch != '%'; ch = GbrFile_Get(file))
        body += static_cast<char>(ch);
    return Gbr_StoreMacro(store, name.c_str(), body.data(), body.size());
}

const GbrMacro* Gbr_FindMacro(const GbrMacroStore* store, const char* name)
{
    if (!store)
        return nullptr;
    std::string key = cutName(name);
    for (const GbrMacro* m = store->first; m; m = m->next)
        if (m->name == key)
            return m;
    return nullptr;
}

const char* Gbr_MacroName(const GbrMacro* macro) { return macro ? macro->name.c_str() : ""; }

int Gbr_MacroCount(const GbrMacroStore* store) { return store ? store->count : 0; }

const GbrMacro* Gbr_FirstMacro(const GbrMacroStore* store) { return store ? store->first : nullptr; }

const GbrMacro* Gbr_NextMacro(const GbrMacro* macro) { return macro ? macro->next : nullptr; }

void Gbr_FreeMacroStore(GbrMacroStore* store)
{
    if (!store)
        return;
    for (GbrMacro* m = store->first; m;) {
        // The link must be taken before the node that holds it is deleted.
        GbrMacro* next = m->next;
        delete m;
        m = next;
    }
    delete store;
}

int Gbr_ReadModifiers(const char* text, char endOfBlock, GbrModifiers* mods)
{
    if (!mods)
        return 0;
    std::memset(mods, 0, sizeof *mods);
    auto atEnd = [endOfBlock](char c) { return !c || c == '*' || c == '%' || (endOfBlock && c == endOfBlock); };
    const char* p = text ? text : "";
    // Once the slots are full the remaining text is left unread. "0.5X-0.25" fills two slots, 0.5
    // and -0.25.
    while (!atEnd(*p) && mods->count < kGbrModifierSlots) {
        GbrModifier& m = mods->slot[mods->count++];
        m.kind = kGbrModValue;
        if (*p == '$') {
            m.kind = kGbrModDollar;
            ++p;
        }
        bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        double value = 0.0;
        p = Gbr_MacroReadNumber(p, p + std::strlen(p), &value);
        // After '$' the number is stepped over but not kept: the slot holds only its kind and 0.0.
        m.value = m.kind == kGbrModDollar ? 0.0 : (negative ? -value : value);
        // One separator (X, x or anything else read there) ends each modifier, so the reading
        // always advances.
        if (!atEnd(*p))
            ++p;
    }
    return mods->count;
}

// Interned text styles, the text extents service and the design's text variables.
#include "model/text_style.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/part_def.h"

namespace {

// Doubles of a style compare equal below this difference.
constexpr double kStyleTolerance = 1e-14;

// The difference must be strictly smaller, and a NaN on either side compares as different.
bool near(double a, double b) { return std::fabs(a - b) < kStyleTolerance; }

// The ring's anchor is a TextStyle inside the design data itself. It marks the start and end of
// the ring, is not a style in use and must not be released.
TextStyle* ringOf(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? &d->styles : nullptr;
}

void unlinkStyle(TextStyle* style)
{
    if (style->prev)
        style->prev->next = style->next;
    if (style->next)
        style->next->prev = style->prev;
    style->prev = style->next = nullptr;
}

// The size includes the terminating zero, because Mem_Free wants the allocated size back: "ABC"
// gives 4. When memory is short the answer is null and `size` is left as it was.
char* copyText(const char* text, int32_t* size)
{
    int length = Str_Length(text);
    auto* copy = static_cast<char*>(Mem_TryAlloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, static_cast<size_t>(length));
        copy[length] = '\0';
        *size = length + 1;
    }
    return copy;
}

} // namespace

TextStyle TextStyle_Default()
{
    TextStyle s = {};
    s.tabWidth = kTextDefaultTabWidth;
    s.xScale = 1.0;
    return s;
}

// The tab width is left out of the comparison. TextStyle_Intern stores the default width in
// whatever it makes, so styles that differ only there share one entry.
int TextStyle_Same(const TextStyle* a, const TextStyle* b)
{
    if (!a || !b)
        return 0;
    return a->font == b->font && a->height == b->height && a->charSpacing == b->charSpacing &&
           a->lineSpacing == b->lineSpacing && a->justification == b->justification && a->flags == b->flags &&
           near(a->rotation, b->rotation) && near(a->slant, b->slant) && near(a->xScale, b->xScale);
}

// Each successful call counts one use, to be given back with TextStyle_Release. The returned style
// is shared, so changing it in place would change it for its other users and could make it equal
// to another entry. Null means no design, no style, no memory or a full count.
TextStyle* TextStyle_Intern(Workspace* w, const TextStyle* style)
{
    TextStyle* ring = ringOf(w);
    if (!ring || !style)
        return nullptr;
    for (TextStyle* s = ring->next; s && s != ring; s = s->next) {
        if (TextStyle_Same(s, style)) {
            // A count that would wrap would free the style under its users: refuse the use.
            if (s->useCount == INT32_MAX)
                return nullptr;
            ++s->useCount;
            return s;
        }
    }
    auto* made = static_cast<TextStyle*>(Mem_TryAlloc(sizeof(TextStyle)));
    if (!made)
        return nullptr;
    *made = TextStyle_Default();
    // TextStyle_Copy leaves the links and the use count alone, so both are set here; the tab width
    // it does copy is put back to the default.
    TextStyle_Copy(style, made);
    made->tabWidth = kTextDefaultTabWidth;
    made->useCount = 1;
    made->prev = ring;
    made->next = ring->next;
    ring->next->prev = made;
    ring->next = made;
    return made;
}

// Two uses drop to one and the style stays; releasing the last use unlinks and frees it, after
// which the pointer is dead.
void TextStyle_Release(Workspace*, TextStyle* style)
{
    if (!style)
        return;
    if (style->useCount > 1) {
        --style->useCount;
        return;
    }
    unlinkStyle(style);
    Mem_Free(style, sizeof(TextStyle));
}

void TextStyle_Copy(const TextStyle* source, TextStyle* destination)
{
    if (!source || !destination)
        return;
    destination->font = source->font;
    destination->height = source->height;
    destination->charSpacing = source->charSpacing;
    destination->lineSpacing = source->lineSpacing;
    destination->tabWidth = source->tabWidth;
    destination->rotation = source->rotation;
    destination->slant = source->slant;
    destination->xScale = source->xScale;
    destination->justification = source->justification;
    destination->flags = source->flags;
}

// In an empty ring the anchor's next is the anchor itself, which is answered as null. A caller
// stepping on through next comes back to the anchor, not to null.
TextStyle* TextStyle_First(Workspace* w)
{
    TextStyle* ring = ringOf(w);
    return ring && ring->next != ring ? ring->next : nullptr;
}

// Use counts are ignored, so pointers handed out by TextStyle_Intern are dead afterwards.
// Unlinking moves the anchor's next on to the following style, which is what ends the loop.
void TextStyle_FreeAll(Workspace* w)
{
    TextStyle* ring = ringOf(w);
    if (!ring)
        return;
    while (ring->next && ring->next != ring) {
        TextStyle* s = ring->next;
        unlinkStyle(s);
        Mem_Free(s, sizeof(TextStyle));
    }
    // Linked to itself, the anchor is an empty ring again and TextStyle_Intern can insert after
    // it.
    ring->prev = ring->next = ring;
}

Box Text_Extents(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char* text)
{
    return Model_Services().textExtents(sx, sy, ex, ey, style, text);
}

// Null for an empty name or when memory is short. The new variable has no value and belongs to the
// caller until it is appended to a list.
TextVar* TextVar_New(const char* name)
{
    if (Str_Length(name) == 0)
        return nullptr;
    auto* v = static_cast<TextVar*>(Mem_TryAlloc(sizeof(TextVar)));
    if (!v)
        return nullptr;
    *v = TextVar{};
    v->name = copyText(name, &v->nameSize);
    if (!v->name) {
        Mem_Free(v, sizeof(TextVar));
        return nullptr;
    }
    return v;
}

TextVar* TextVar_Find(const TextVarList* list, const char* name)
{
    for (TextVar* v = list ? list->head : nullptr; v; v = v->next)
        if (Str_CompareNoCase(v->name, name) == 0)
            return v;
    return nullptr;
}

// The list takes the entry over without looking for a duplicate name; TextVar_AddUnique makes that
// check. The entry must not be in another list, since its next link is cleared.
void TextVar_Append(TextVarList* list, TextVar* entry)
{
    if (!list || !entry)
        return;
    entry->next = nullptr;
    if (list->tail)
        list->tail->next = entry;
    else
        list->head = entry;
    list->tail = entry;
}

void TextVar_AppendToDesign(Workspace* w, TextVar* entry)
{
    if (DesignData* d = Dsn_Of(w))
        TextVar_Append(&d->textVars, entry);
}

// False only when memory is short for the copy, and by then the old value is gone. `text` must not
// point into the entry's own value, which is freed before the copy is made.
bool TextVar_SetValue(TextVar* entry, const char* text)
{
    if (!entry)
        return true;
    if (entry->value)
        Mem_Free(entry->value, entry->valueSize);
    entry->value = nullptr;
    entry->valueSize = 0;
    // An empty text is stored as a null value, so TextVar_GetValue answers null both for an
    // unknown variable and for one without a value.
    if (Str_Length(text) > 0)
        entry->value = copyText(text, &entry->valueSize);
    return entry->value || Str_Length(text) == 0;
}

const char* TextVar_GetValue(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    TextVar* v = d ? TextVar_Find(&d->textVars, name) : nullptr;
    return v ? v->value : nullptr;
}

void TextVar_Free(TextVar* entry)
{
    if (!entry)
        return;
    if (entry->name)
        Mem_Free(entry->name, entry->nameSize);
    if (entry->value)
        Mem_Free(entry->value, entry->valueSize);
    Mem_Free(entry, sizeof(TextVar));
}

TextVar* TextVar_First(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->textVars.head : nullptr;
}

const char* TextVar_Name(const TextVar* entry) { return entry && entry->name ? entry->name : ""; }

// The entry is found by its address, not its name, and is freed; one that is not in this list is
// left alone.
void TextVar_Remove(TextVarList* list, TextVar* entry)
{
    if (!list || !entry)
        return;
    TextVar* before = nullptr;
    for (TextVar* v = list->head; v; before = v, v = v->next) {
        if (v != entry)
            continue;
        (before ? before->next : list->head) = v->next;
        // Removing the last entry moves the tail back to its predecessor, or to null when the list
        // is now empty; otherwise the next append would write to a freed entry.
        if (list->tail == v)
            list->tail = before;
        TextVar_Free(v);
        return;
    }
}

TextVar* TextVar_AddUnique(TextVarList* list, const char* name)
{
    if (!list || TextVar_Find(list, name))
        return nullptr;
    // Appending ignores a null entry, so a failed creation leaves the list as it was and null is
    // answered, the same as for a name already there.
    TextVar* entry = TextVar_New(name);
    TextVar_Append(list, entry);
    return entry;
}

// The copies share no memory with the design's variables; the caller owns them and frees them with
// TextVar_ClearList.
TextVarList TextVar_CopyDesignList(Workspace* w)
{
    TextVarList copy{};
    for (const TextVar* v = TextVar_First(w); v; v = v->next) {
        TextVar* entry = TextVar_New(v->name);
        if (!entry)
            continue;
        TextVar_SetValue(entry, v->value);
        TextVar_Append(&copy, entry);
    }
    return copy;
}

void TextVar_ClearList(TextVarList* list)
{
    if (!list)
        return;
    for (TextVar* v = list->head; v;) {
        TextVar* next = v->next;
        TextVar_Free(v);
        v = next;
    }
    *list = TextVarList{};
}

namespace {

// Every name that a variable text of a placed symbol's definition gives, once per text.
std::vector<std::string> namesOnPanel(Workspace* w)
{
    std::vector<std::string> names;
    // The lambda captures nothing, so the vector reaches it through the context pointer. The names
    // are copied into strings and do not depend on the symbols afterwards.
    Model_Services().panelSymbolDefs(
        w,
        [](const SymbolDef* symbol, void* context) {
            auto* out = static_cast<std::vector<std::string>*>(context);
            for (const Item* i = symbol ? Item_First(symbol->graphics) : nullptr; i; i = i->next)
                if (Item_GetKind(i) == kItemText && i->text.attrRef && i->text.string)
                    out->emplace_back(i->text.string);
        },
        &names);
    return names;
}

bool named(const std::vector<std::string>& names, const char* name)
{
    for (const std::string& n : names)
        if (Str_CompareNoCase(n.c_str(), name) == 0)
            return true;
    return false;
}

} // namespace

int TextVar_IsUsed(Workspace* w, const char* name) { return name && named(namesOnPanel(w), name) ? 1 : 0; }

TextVar* TextVar_FirstUnused(Workspace* w, TextVarList* list)
{
    const std::vector<std::string> names = namesOnPanel(w);
    for (TextVar* v = list ? list->head : nullptr; v; v = v->next)
        if (!named(names, v->name))
            return v;
    return nullptr;
}

int TextVar_RemoveUnused(Workspace* w, TextVarList* list)
{
    // Gathered once for the whole pass, where calling TextVar_IsUsed for each variable would go
    // through the panel's symbols every time.
    const std::vector<std::string> names = namesOnPanel(w);
    int removed = 0;
    for (TextVar* v = list ? list->head : nullptr; v;) {
        // Read before the removal, which frees v.
        TextVar* next = v->next;
        if (!named(names, v->name)) {
            TextVar_Remove(list, v);
            removed = 1;
        }
        v = next;
    }
    return removed;
}

void TextVar_AddUsed(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    // The names may repeat. TextVar_AddUnique ignores case and refuses the second, so "REV" and
    // "rev" add one variable, and the design is marked modified only when something was added.
    for (const std::string& name : namesOnPanel(w))
        if (TextVar_AddUnique(&d->textVars, name.c_str()))
            App_SetModified(w);
}

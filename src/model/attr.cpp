// Attribute lists and the key text that names an attribute in macro statements.
#include "model/attr.h"

#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"

namespace {

char* copyText(const char* text, bool* failed)
{
    *failed = false;
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(Mem_TryAlloc(static_cast<int>(length + 1)));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(copy, text, length + 1);
    return copy;
}

void freeText(char* text)
{
    if (text)
        Mem_Free(text, static_cast<int>(std::strlen(text) + 1));
}

int setText(char** field, const char* text)
{
    freeText(*field);
    bool failed = false;
    *field = copyText(text, &failed);
    return failed ? 1 : 0;
}

bool sameKeys(const AttrEntry* e, const char* category, const char* key)
{
    return Str_CompareNoCase(e->category, category) == 0 && Str_CompareNoCase(e->key, key) == 0;
}

// Copies one part of a key text into out (at most 79 characters); a doubled backquote gives one.
// Returns the position after the part: at the single backquote that ends it, or at the end.
const char* splitPart(const char* text, char* out)
{
    int n = 0;
    while (*text) {
        if (*text == kAttrSeparator) {
            if (text[1] != kAttrSeparator)
                break;
            ++text;
        }
        if (n < kAttrPartSize - 1)
            out[n++] = *text;
        ++text;
    }
    return text;
}

} // namespace

int Attr_SetText(char** field, const char* text) { return setText(field, text); }

void Attr_FreeText(char* text) { freeText(text); }

AttrList* Attr_NewList()
{
    auto* list = static_cast<AttrList*>(Mem_Alloc(sizeof(AttrList)));
    *list = AttrList{};
    return list;
}

AttrEntry* Attr_Add(AttrList* list, const char* category, const char* key, const char* value)
{
    if (!list)
        return nullptr;
    auto* entry = static_cast<AttrEntry*>(Mem_TryAlloc(sizeof(AttrEntry)));
    if (!entry)
        return nullptr;
    *entry = AttrEntry{};
    if (Attr_SetCategory(entry, category) || Attr_SetKey(entry, key) || Attr_SetValue(entry, value)) {
        Attr_FreeEntry(entry);
        return nullptr;
    }
    if (list->last)
        list->last->next = entry;
    else
        list->first = entry;
    list->last = entry;
    return entry;
}

int Attr_SetCategory(AttrEntry* entry, const char* text) { return entry ? setText(&entry->category, text) : 0; }
int Attr_SetKey(AttrEntry* entry, const char* text) { return entry ? setText(&entry->key, text) : 0; }
int Attr_SetValue(AttrEntry* entry, const char* text) { return entry ? setText(&entry->value, text) : 0; }

AttrEntry* Attr_FindFrom(AttrEntry* entry, const char* category, const char* key)
{
    for (; entry; entry = entry->next)
        if (sameKeys(entry, category, key))
            return entry;
    return nullptr;
}

AttrEntry* Attr_FindByKeys(const AttrList* list, const char* category, const char* key)
{
    return list ? Attr_FindFrom(list->first, category, key) : nullptr;
}

AttrEntry* Attr_GetNext(const AttrEntry* entry) { return entry ? entry->next : nullptr; }

AttrEntry* Attr_Remove(AttrList* list, AttrEntry* entry)
{
    if (!list || !entry)
        return nullptr;
    AttrEntry* before = nullptr;
    AttrEntry* e = list->first;
    for (; e && e != entry; e = e->next)
        before = e;
    if (!e)
        return nullptr;
    AttrEntry* after = entry->next;
    if (before)
        before->next = after;
    else
        list->first = after;
    if (list->last == entry)
        list->last = before;
    Attr_FreeEntry(entry);
    return after;
}

void Attr_FreeEntry(AttrEntry* entry)
{
    if (!entry)
        return;
    if (entry->selectedBy)
        *entry->selectedBy = nullptr;
    freeText(entry->category);
    freeText(entry->key);
    freeText(entry->value);
    Mem_Free(entry, sizeof(AttrEntry));
}

void Attr_CopyList(AttrList* target, const AttrList* source)
{
    for (const AttrEntry* e = source ? source->first : nullptr; e && target; e = e->next)
        Attr_Add(target, e->category, e->key, e->value);
}

void Attr_MoveAll(AttrList* target, AttrList* source)
{
    if (!target || !source || !source->first)
        return;
    if (target->last)
        target->last->next = source->first;
    else
        target->first = source->first;
    target->last = source->last;
    *source = AttrList{};
}

void Attr_ClearList(AttrList* list)
{
    if (!list)
        return;
    for (AttrEntry* e = list->first; e;) {
        AttrEntry* next = e->next;
        Attr_FreeEntry(e);
        e = next;
    }
    *list = AttrList{};
}

void Attr_FreeList(AttrList* list)
{
    if (!list)
        return;
    Attr_ClearList(list);
    Mem_Free(list, sizeof(AttrList));
}

int Attr_Count(const AttrList* list)
{
    int n = 0;
    for (const AttrEntry* e = list ? list->first : nullptr; e; e = e->next)
        ++n;
    return n;
}

char* Attr_EscapeText(const char* text, char* output)
{
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == kAttrSeparator)
            *output++ = kAttrSeparator;
        *output++ = *c;
    }
    *output = '\0';
    return output;
}

char* Attr_JoinKey(char* output, const char* category, const char* key)
{
    char* end = Attr_EscapeText(category, output);
    *end++ = kAttrSeparator;
    return Attr_EscapeText(key, end);
}

void Attr_SplitKey(const char* text, char* category, char* key)
{
    std::memset(category, 0, kAttrPartSize);
    std::memset(key, 0, kAttrPartSize);
    if (!text)
        return;
    const char* rest = splitPart(text, category);
    if (*rest == kAttrSeparator)
        splitPart(rest + 1, key);
}

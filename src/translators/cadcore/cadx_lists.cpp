// The translators' small lists and temporary files.
#include "translators/cadcore/cadx_lists.h"

#include <cstring>
#include <string>
#include <new>
#include <strings.h>
#include <unistd.h>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "platform/os/os_temp.h"

namespace {

// Links e behind the tail, or as the head of an empty list. It does not set e->next, so the caller
// must hand over an entry whose next is null, or a walk would run past the tail.
template <class Entry, class List>
void append(List* list, Entry* e)
{
    if (list->tail)
        list->tail->next = e;
    else
        list->head = e;
    list->tail = e;
}

// Reads the link before the entry holding it is deleted, and clears the tail so that a later
// append does not write into a freed entry. What the entries point to is left alone.
template <class List>
void freeAll(List* list)
{
    while (auto* e = list->head) {
        list->head = e->next;
        delete e;
    }
    list->tail = nullptr;
}

} // namespace

// Forgets the entries without deleting them, so a list in use has to be freed first.
void Cadx_NameListInit(CadxNameList* list)
{
    if (list)
        *list = CadxNameList {};
}

void Cadx_PadstackNameAdd(const char* name, void* data, int32_t value, void* object, int32_t kind, CadxNameList* list)
{
    if (!list || !name)
        return;
    const size_t length = std::strlen(name);
    // Both allocations are made before anything is linked: a failure leaves the list as it was,
    // and a linked entry has a name that strcasecmp can take.
    auto* e = new (std::nothrow) CadxNamedEntry {nullptr, data, value, kind, object, nullptr};
    char* copy = e ? new (std::nothrow) char[length + 1] : nullptr;
    if (!copy) {
        delete e;
        return;
    }
    std::memcpy(copy, name, length + 1);
    e->name = copy;
    append(list, e);
}

CadxNamedEntry* Cadx_FindByName(const char* name, const CadxNameList* list)
{
    for (CadxNamedEntry* e = list && name ? list->head : nullptr; e; e = e->next)
        if (strcasecmp(e->name, name) == 0)
            return e;
    return nullptr;
}

// Compares addresses, not contents; a null data finds the first entry that was added with null
// data.
CadxNamedEntry* Cadx_PadstackNameOfData(const void* data, const CadxNameList* list)
{
    for (CadxNamedEntry* e = list ? list->head : nullptr; e; e = e->next)
        if (e->data == data)
            return e;
    return nullptr;
}

void Cadx_PadstackNameFree(CadxNameList* list)
{
    if (!list)
        return;
    // The names go first, because freeAll deletes the entries and with them the only pointers to
    // these copies.
    for (CadxNamedEntry* e = list->head; e; e = e->next)
        delete[] e->name;
    freeAll(list);
}

// Returns 2 for a null list as well. Equal keys are accepted, and Cadx_KeyListFind then gives the
// one added first.
int Cadx_KeyListAdd(int32_t key, int32_t value, void* data, const char* text, CadxKeyList* list)
{
    auto* e = list ? new (std::nothrow) CadxKeyEntry {key, value, data, text, nullptr} : nullptr;
    if (!e)
        return 2;
    append(list, e);
    return 0;
}

CadxKeyEntry* Cadx_KeyListFind(const CadxKeyList* list, int32_t key)
{
    for (CadxKeyEntry* e = list ? list->head : nullptr; e; e = e->next)
        if (e->key == key)
            return e;
    return nullptr;
}

// Null means either that the key is missing or that its entry holds null data; Cadx_KeyListFind
// tells the two apart.
void* Cadx_KeyListData(const CadxKeyList* list, int32_t key)
{
    CadxKeyEntry* e = Cadx_KeyListFind(list, key);
    return e ? e->data : nullptr;
}

// Takes value before key, the other way round from Cadx_KeyListAdd, and swapped arguments still
// compile. With key 5 stored under values 1 and 2, asking for value 2 and key 5 gives the second
// entry, where Cadx_KeyListFind stops at the first.
CadxKeyEntry* Cadx_KeyListFind2(const CadxKeyList* list, int32_t value, int32_t key)
{
    for (CadxKeyEntry* e = list ? list->head : nullptr; e; e = e->next)
        if (e->key == key && e->value == value)
            return e;
    return nullptr;
}

void* Cadx_KeyListData2(const CadxKeyList* list, int32_t value, int32_t key)
{
    CadxKeyEntry* e = Cadx_KeyListFind2(list, value, key);
    return e ? e->data : nullptr;
}

// To go on to the next match, pass the next of the entry found; passing the entry itself returns
// it again.
CadxKeyEntry* Cadx_KeyListFindValue(CadxKeyEntry* entry, int32_t value)
{
    for (CadxKeyEntry* e = entry; e; e = e->next)
        if (e->value == value)
            return e;
    return nullptr;
}

void Cadx_KeyListFree(CadxKeyList* list)
{
    if (list)
        freeAll(list);
}

void Cadx_GeomMapAdd(const char* outside, const char* trazel, PartDef* part, CadxGeomMap* list)
{
    auto* e = list && outside && trazel ? new (std::nothrow) CadxGeomEntry {} : nullptr;
    if (!e)
        return;
    e->outside = outside;
    Str_CopyN(e->trazel, trazel, kCadxGeomNameSize);
    e->part = part;
    append(list, e);
}

CadxGeomEntry* Cadx_GeomMapFind(const char* outside, const CadxGeomMap* list)
{
    for (CadxGeomEntry* e = list && outside ? list->head : nullptr; e; e = e->next)
        if (strcasecmp(e->outside.c_str(), outside) == 0)
            return e;
    return nullptr;
}

// Compares with the stored, cut name: a name of 70 characters is found by its first 63, not by all
// 70.
CadxGeomEntry* Cadx_GeomMapFindMapped(const char* trazel, const CadxGeomMap* list)
{
    for (CadxGeomEntry* e = list && trazel ? list->head : nullptr; e; e = e->next)
        if (strcasecmp(e->trazel, trazel) == 0)
            return e;
    return nullptr;
}

void Cadx_GeomMapFree(CadxGeomMap* list)
{
    if (list)
        freeAll(list);
}

// Adds without looking for an equal string. The node keeps the caller's pointer, so the text must
// live as long as the set is searched.
CadxStrNode* Cadx_StrSetAdd(const char* string, CadxStrNode** set)
{
    auto* node = set ? new (std::nothrow) CadxStrNode {string, *set} : nullptr;
    if (node)
        *set = node;
    return node;
}

CadxStrNode* Cadx_StrSetFind(const char* string, CadxStrNode* set)
{
    // Nodes may hold a null string, which strcmp cannot take, so they are passed over.
    for (CadxStrNode* n = string ? set : nullptr; n; n = n->next)
        if (n->string && std::strcmp(n->string, string) == 0)
            return n;
    return nullptr;
}

CadxStrNode* Cadx_StrSetFindOrAdd(const char* string, CadxStrNode** set)
{
    if (!set)
        return nullptr;
    CadxStrNode* found = Cadx_StrSetFind(string, *set);
    return found ? found : Cadx_StrSetAdd(string, set);
}

void Cadx_FreeNodeChain(CadxStrNode** set)
{
    while (set && *set) {
        CadxStrNode* n = *set;
        *set = n->next;
        delete n;
    }
}

CadxKeyedObject* Cadx_FindKeyedObject(int32_t key, const void* object, CadxKeyedObject* list)
{
    for (CadxKeyedObject* e = list; e; e = e->next)
        if (e->key == key && e->object == object)
            return e;
    return nullptr;
}

CadxKeyedObject* Cadx_FindOrAddKeyedObject(int32_t key, const void* object, CadxKeyedObject** list)
{
    if (!list || !object || key == -1)
        return nullptr;
    if (CadxKeyedObject* found = Cadx_FindKeyedObject(key, object, *list))
        return found;
    // The value starts at 0. Adding at the front moves no existing object, so pointers returned
    // earlier stay good until the list is freed.
    auto* e = new (std::nothrow) CadxKeyedObject {key, object, 0, *list};
    if (e)
        *list = e;
    return e;
}

void Cadx_FreeKeyedObjects(CadxKeyedObject** list)
{
    while (list && *list) {
        CadxKeyedObject* e = *list;
        *list = e->next;
        delete e;
    }
}

void Cadx_ClearString(char* text)
{
    if (text)
        text[0] = '\0';
}

int Cadx_OpenTempFile(char* path, FILE** file)
{
    if (file)
        *file = nullptr;
    if (!path || !file)
        return 2;
    // Emptied here and again on the failures below, so that a path left by a failed call makes
    // Cadx_RemoveTempFile do nothing.
    path[0] = '\0';
    char folder[kCadxTempPathSize];
    if (!Os_MakeTempDir(nullptr, "trazel-cadx-", folder, sizeof folder))
        return 2;
    const int fd = Os_MakeTempFile(folder, "CX", path, kCadxTempPathSize);
    if (fd < 0) {
        rmdir(folder);
        path[0] = '\0';
        return 2;
    }
    *file = fdopen(fd, "w+");
    if (*file)
        return 0;
    // The stream takes over the descriptor only when fdopen succeeds; after a failure it must be
    // closed here.
    close(fd);
    Cadx_RemoveTempFile(path);
    path[0] = '\0';
    return 1;
}

void Cadx_RemoveTempFile(const char* path)
{
    if (!path || !*path)
        return;
    // The file goes before its folder, because rmdir removes only an empty one. For "/tmp/a/CX1"
    // the folder is "/tmp/a"; a path with no slash, or with its only slash in front, has no folder
    // to remove.
    std::remove(path);
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0)
        rmdir(folder.substr(0, slash).c_str());
}

int Cadx_CopyTextFile(FILE* source, FILE* destination)
{
    if (!source || !destination)
        return 1;
    char line[1024];
    // A read error ends this loop just as the end of the file does and still gives 0, which is why
    // Cadx_CopyBack asks ferror about the source.
    while (std::fgets(line, sizeof line, source))
        if (std::fputs(line, destination) < 0)
            return 1;
    return 0;
}

CadxTempFile::~CadxTempFile()
{
    if (f)
        std::fclose(f);
    Cadx_RemoveTempFile(path);
}

bool Cadx_CopyBack(FILE* from, FILE* to, bool* failed, int module, int number)
{
    if (*failed)
        return false;
    // A stream that was written must be flushed or repositioned before it is read. A null scratch
    // file counts as a failure and is reported like one.
    if (from && std::fflush(from) == 0) {
        std::rewind(from);
        if (Cadx_CopyTextFile(from, to) == 0 && !std::ferror(from))
            return true;
    }
    *failed = true;
    Msg_ReportMessage(kSevError, module, number);
    return false;
}

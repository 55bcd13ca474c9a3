#pragma once
// Small lists the CAD translators keep of what they built during one import or export: named
// entries (padstack names), keyed entries, outside-to-Trazel name pairs of geometries, a set of
// strings, keyed objects; and the temporary files of a writer that must write a section before
// the records it names.
//
// Every list belongs to its import or export, starts empty ({} or Cadx_NameListInit) and is freed
// by its free operation. Adding on memory exhaustion adds nothing.
#include <cstdint>
#include <cstdio>
#include <string>

struct PartDef;

// Named entries, appended at the tail. The name is an owned copy.
struct CadxNamedEntry {
    char* name;
    void* data;
    int32_t value;
    int32_t kind;
    void* object;
    CadxNamedEntry* next;
};
struct CadxNameList {
    CadxNamedEntry* head = nullptr;
    CadxNamedEntry* tail = nullptr;
};
void Cadx_NameListInit(CadxNameList* list);
void Cadx_PadstackNameAdd(const char* name, void* data, int32_t value, void* object, int32_t kind, CadxNameList* list);
// The first entry whose name equals the given one ignoring case; null if none.
CadxNamedEntry* Cadx_FindByName(const char* name, const CadxNameList* list);
CadxNamedEntry* Cadx_PadstackNameOfData(const void* data, const CadxNameList* list);
void Cadx_PadstackNameFree(CadxNameList* list);

// Keyed entries, appended at the tail; the text is the caller's.
struct CadxKeyEntry {
    int32_t key;
    int32_t value;
    void* data;
    const char* text;
    CadxKeyEntry* next;
};
struct CadxKeyList {
    CadxKeyEntry* head = nullptr;
    CadxKeyEntry* tail = nullptr;
};
// 0, or 2 when memory is exhausted.
int Cadx_KeyListAdd(int32_t key, int32_t value, void* data, const char* text, CadxKeyList* list);
CadxKeyEntry* Cadx_KeyListFind(const CadxKeyList* list, int32_t key);
void* Cadx_KeyListData(const CadxKeyList* list, int32_t key);
CadxKeyEntry* Cadx_KeyListFind2(const CadxKeyList* list, int32_t value, int32_t key);
void* Cadx_KeyListData2(const CadxKeyList* list, int32_t value, int32_t key);
// From the entry on (itself included), the first with the value.
CadxKeyEntry* Cadx_KeyListFindValue(CadxKeyEntry* entry, int32_t value);
void Cadx_KeyListFree(CadxKeyList* list);

// Name pairs of geometries; names are cut to 63 characters.
constexpr int kCadxGeomNameSize = 64;
struct CadxGeomEntry {
    // Whole: library names of today's CAD tools run past 63 characters and differ only at the end
    // ("..._Horizontal" and "..._Horizontal_0"), so a cut name would lose or mix up their shapes.
    std::string outside;
    char trazel[kCadxGeomNameSize];
    PartDef* part;
    CadxGeomEntry* next;
};
struct CadxGeomMap {
    CadxGeomEntry* head = nullptr;
    CadxGeomEntry* tail = nullptr;
};
void Cadx_GeomMapAdd(const char* outside, const char* trazel, PartDef* part, CadxGeomMap* list);
// By outside or by Trazel name, ignoring case.
CadxGeomEntry* Cadx_GeomMapFind(const char* outside, const CadxGeomMap* list);
CadxGeomEntry* Cadx_GeomMapFindMapped(const char* trazel, const CadxGeomMap* list);
void Cadx_GeomMapFree(CadxGeomMap* list);

// A set of strings (not owned), newest first; found by exact comparison.
struct CadxStrNode {
    const char* string;
    CadxStrNode* next;
};
CadxStrNode* Cadx_StrSetAdd(const char* string, CadxStrNode** set);
CadxStrNode* Cadx_StrSetFind(const char* string, CadxStrNode* set);
CadxStrNode* Cadx_StrSetFindOrAdd(const char* string, CadxStrNode** set);
void Cadx_FreeNodeChain(CadxStrNode** set);

// Keyed objects {key, object, value}, newest first: found or added; null for a null object or
// the key -1 (and on memory exhaustion).
struct CadxKeyedObject {
    int32_t key;
    const void* object;
    int32_t value;
    CadxKeyedObject* next;
};
CadxKeyedObject* Cadx_FindOrAddKeyedObject(int32_t key, const void* object, CadxKeyedObject** list);
CadxKeyedObject* Cadx_FindKeyedObject(int32_t key, const void* object, CadxKeyedObject* list);
void Cadx_FreeKeyedObjects(CadxKeyedObject** list);

void Cadx_ClearString(char* text);

// A new temporary file "CX..." in a private folder of its own (mode 0700) under the temporary
// folder, opened for reading and writing; its path (at least 4096 bytes) goes to `path`. 0 done,
// 1 the file cannot be opened, 2 no name can be made. Cadx_RemoveTempFile closes nothing: it
// deletes the file and its folder.
constexpr int kCadxTempPathSize = 4096;
int Cadx_OpenTempFile(char* path, FILE** file);
void Cadx_RemoveTempFile(const char* path);
// Copies the lines of the source from where it stands (1,023 characters a read) to the
// destination: 1 when a write failed, else 0.
int Cadx_CopyTextFile(FILE* source, FILE* destination);

// An export's scratch file: opened on demand, closed and deleted when it goes.
struct CadxTempFile {
    char path[kCadxTempPathSize] = "";
    FILE* f = nullptr;
    CadxTempFile() = default;
    CadxTempFile(const CadxTempFile&) = delete;
    CadxTempFile& operator=(const CadxTempFile&) = delete;
    ~CadxTempFile();
    // As Cadx_OpenTempFile.
    int Open() { return Cadx_OpenTempFile(path, &f); }
};
// Copies what was written to the scratch file, from its start, to the destination. When either
// stream fails, reports message (module, number) as an ERROR and sets *failed; does nothing once
// *failed is set. True when copied.
bool Cadx_CopyBack(FILE* from, FILE* to, bool* failed, int module, int number);

#pragma once
// The form store: a design held as a tree of keyword forms in a pool. Every object is addressed by
// a 32-bit value handle, never by pointer, so the tables behind the handles may grow at any time.
// Operations that can fail return 0 on success and a negative error code (or 1) on failure, after
// reporting it once through FDSerror.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

using FdsValue = uint32_t;

constexpr uint16_t FDS_NOKEY = 0xFFF;
constexpr uint16_t FDS_LAST = 0xFFFF;  // position: the last entity, or after it for insertions

// Kinds of a handle as FdsKindOf computes them.
constexpr uint32_t FDS_NONE = 0x00000000;
constexpr uint32_t FDS_BIGINT = 0x08000000;
constexpr uint32_t FDS_NEGINT = 0x10000000;
constexpr uint32_t FDS_POSINT = 0x18000000;
constexpr uint32_t FDS_STRING = 0x20000000;
constexpr uint32_t FDS_IDENT = 0x28000000;
constexpr uint32_t FDS_REAL = 0x30000000;
constexpr uint32_t FDS_POINT = 0x40000000;
constexpr uint32_t FDS_FORM = 0x80000000;

constexpr int32_t FDS_MAX_ENTITIES = 65534;
constexpr uint32_t FDS_MAX_FORMS = 0x7FFFF;
constexpr int FDS_MAX_KEYS = 4095;

// Error codes (passed negative).
enum FdsError : int {
    FDS_ENOMEM = -2, FDS_ENOPOOL = -3, FDS_EBADSTRING = -7, FDS_EBADFORM = -9, FDS_EMANYFORMS = -13,
    FDS_EBADPOS = -14, FDS_EMANYENT = -15, FDS_EBADLEN = -16, FDS_EMANYKEYS = -17, FDS_EBADKEY = -18,
    FDS_EMANYINTS = -19, FDS_EMANYREALS = -20, FDS_EBADINT = -21, FDS_EBADREAL = -22,
    FDS_EMANYPOINTS = -23, FDS_EMANYSTRINGS = -24,
};

struct FdsForm {
    FdsValue owner = 0;
    FdsValue plist = 0;
    uint32_t flags = 0;     // bit 0 free, bit 1 holds forms, bits 16-31 entity count
    uint32_t entities = 0;  // one entity itself, else a block index in the key's entity store
};

struct FdsKeyEntry {
    std::vector<FdsForm> forms;          // size() is the high-water count
    int32_t freeFormHead = -1;
    int32_t reuse = 0;
    std::vector<uint32_t> store;         // size() is the high-water mark of the entity store
    int32_t freeBlockHead = -1;
};

struct FdsCoordDict {
    std::vector<int32_t> values;
    std::vector<int16_t> links;
    std::vector<int16_t> buckets;        // 1,024 heads once used
};

struct FdsPointEntry {
    int32_t x, y, next;
};

struct FdsPool {
    std::string name;
    uint32_t serial = 0;                 // unique per pool made, so a new pool at an old address is known
    std::vector<double> reals;
    std::vector<int32_t> bigints;
    // Indexes over the two tables, so that interning stays fast however many values a file has.
    std::multimap<double, uint32_t> realIndex;
    std::unordered_map<int32_t, uint32_t> bigintIndex;
    FdsCoordDict xs, ys;
    std::vector<FdsPointEntry> points;
    std::vector<int32_t> pointBuckets;   // 1,019 heads once used
    std::vector<char> heap;              // string heap: {link, text NUL, padding} entries
    std::vector<int32_t> stringBuckets;  // 1,024 heads once used, doubled beyond two strings a head
    uint32_t strings = 0;                // strings in the heap
    std::vector<char> keyText;
    std::vector<uint32_t> keyOffsets;
    std::vector<uint16_t> keyLinks;
    std::vector<uint16_t> keyBuckets;    // 1,024 heads once used: one per hash of the keyword
    std::vector<FdsKeyEntry> keys;
    uint32_t listEdits = 0;              // changes of entity lists other than values added at an end
    uint32_t listsFilled = 0;            // values given to empty lists (what names a form unseen)
};

// --- the store's process-wide state and pools -----------------------------------------------
using FdsErrorHandler = void (*)(const char* function, int code);
FdsPool* FDSnew(const char* name);
int FDSkill(FdsPool* pool, const char* name);
int FDSset(FdsPool* pool, const char* name);
FdsPool* Fds_FindPool(const char* name);
FdsPool* Fds_NextPool(FdsPool* pool);
FdsPool* Fds_CurrentPool();
int FDSsetCheck(int flag);
FdsErrorHandler FDSsetErrorHandler(FdsErrorHandler handler);
int FDSerror(const char* function, int code);
const char* FDSerrorText(int code);
int Fds_LastError();

// --- handles ---------------------------------------------------------------------------------
inline uint32_t FdsKindOf(FdsValue v) {
    if (v & 0x80000000u) return FDS_FORM;
    if (v & 0x40000000u) return FDS_POINT;
    return v & 0xF8000000u;
}
inline bool FdsIsValue(FdsValue v) { return (v & 0xF8000000u) != 0; }
inline uint16_t FdsFormKey(FdsValue f) { return (f >> 19) & 0xFFF; }
inline uint32_t FdsFormIndex(FdsValue f) { return f & 0x7FFFF; }

// --- keys ------------------------------------------------------------------------------------
int FDSkeyCreate(const char* keyword, uint16_t* key);
// Room in the current pool for this many keys more, made before they are (no effect on the keys).
void Fds_ReserveKeys(int32_t count);
uint16_t FDSkeyFind(const char* keyword);
void FDSkeyGetValue(uint16_t key, char* buffer, int size);
const char* FDSkeyGetPtrValue(uint16_t key);
int FDSkeyReuse(uint16_t key, int flag);

// --- values ----------------------------------------------------------------------------------
int FDSintCreate(int32_t value, FdsValue* out);
int32_t FDSintGetValue(FdsValue v);
int FDSrealCreate(double value, FdsValue* out);
double FDSrealGetValue(FdsValue v);
int FDSstringCreate(const char* text, FdsValue* out);
int FDSidentCreate(const char* text, FdsValue* out);
FdsValue FDSstringFind(const char* text);
FdsValue FDSidentFind(const char* text);
void FDSstringGetValue(FdsValue v, char* buffer, int size);
const char* FDSstringGetPtrValue(FdsValue v);
int32_t FDSstringLength(FdsValue v);
int FDSpointCreate(int32_t x, int32_t y, FdsValue* out);
FdsValue FDSpointFind(int32_t x, int32_t y);
int FDSpointGetValue(FdsValue v, int32_t* x, int32_t* y);

int FDSintAdd(FdsValue form, uint16_t position, int32_t value, FdsValue* out);
int FDSrealAdd(FdsValue form, uint16_t position, double value, FdsValue* out);
int FDSstringAdd(FdsValue form, uint16_t position, const char* text, FdsValue* out);
int FDSidentAdd(FdsValue form, uint16_t position, const char* text, FdsValue* out);
int FDSpointAdd(FdsValue form, uint16_t position, int32_t x, int32_t y, FdsValue* out);
void FDSstringGetChunk(FdsValue v, int32_t length, int32_t offset, char* buffer, int size);
int FDSstringChunkCreate(FdsValue v, int32_t length, int32_t offset, const char* replacement, FdsValue* out);
int FDSstringChunkUpdate(FdsValue v, int32_t* length, int32_t* offset, int unit, int32_t count, int32_t n);

// --- forms -----------------------------------------------------------------------------------
int FDSformCreate(FdsValue owner, uint16_t key, const char* keyword, FdsValue* out);
int FDSformCreateChild(FdsValue owner, uint16_t position, uint16_t key, const char* keyword, FdsValue* out);
int FDSformAddEntities(FdsValue form, uint16_t position, int32_t n, const FdsValue* values);
int FDSformDeleteEntities(FdsValue form, uint16_t position, int32_t n);
int FDSformClear(FdsValue form);
int FDSformKill(FdsValue form, int withSubForms, int detach);
int FDSformSetEntity(FdsValue form, uint16_t position, FdsValue value);
int FDSformSetOwner(FdsValue form, FdsValue owner);
FdsValue FDSformGetOwner(FdsValue form);
int32_t FDSformGetCount(FdsValue form);
FdsValue FDSformGetEntity(FdsValue form, uint16_t position);
int32_t FDSformGetEntities(FdsValue form, uint16_t position, int32_t n, FdsValue* out);
uint16_t FDSformFindEntity(FdsValue form, FdsValue value);
const FdsValue* FDSformEntityPtr(FdsValue form, int32_t* count);
// The current pool's count of entity-list changes other than values added at a list's end (0 without one).
uint32_t FDSlistEdits();
// The current pool's count of values given to empty entity lists.
uint32_t FDSlistsFilled();
int FDSformIsFree(FdsValue form);
const char* FDSformGetKeywordPtr(FdsValue form);
int FDSformCopy(FdsValue source, FdsValue owner, uint16_t key, const char* keyword, FdsValue* out);
int FDSformChangeKey(FdsValue form, uint16_t key, const char* keyword, int redirect, FdsValue* out);
FdsValue FDSformGetPlist(FdsValue form);
int FDSformSetPlist(FdsValue form, FdsValue plist);
int32_t FDSplistGet(FdsValue form, int32_t key);
int FDSplistSet(FdsValue form, int32_t key, int32_t value);
int FDSplistDelete(FdsValue form, int32_t key);
int FDSplistClear(FdsValue form);
int FDSformCopyEntities(FdsValue source, uint16_t position, int32_t n, FdsValue destination, uint16_t at);
// Live forms of a key in index order; 0 when none.
FdsValue Fds_KeyLiveForms(uint16_t key, uint32_t from);

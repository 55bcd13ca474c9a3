// Pools, the error report and the keyword table of the form store.
#include <cstdio>
#include <cstring>
#include <list>

#include "tessel/fds_store.h"
#include "tessel/fds_internal.h"

namespace {

// The store's state: every operation works on the current pool, and its callers (the reader and
// the converter) run on one thread and switch pools rather than pass them.
struct FdsStoreState {
    // A list, because current and the pointers handed to callers must stay valid while other pools
    // are added or erased.
    std::list<FdsPool> pools;
    // Points into pools, or is null when there is none; FDSkill moves it when it erases the
    // current pool.
    FdsPool* current = nullptr;
    int check = 1;
    int lastError = 0;
    FdsErrorHandler handler = nullptr;
    uint32_t serials = 0;
};
// Process-wide: the form store's pools and its current pool, switched rather than passed.
FdsStoreState g_store;

// Indexed by the magnitude of an error code, so the order of the texts is fixed by the codes. The
// last index, 24, is repeated as the bound in FDSerrorText.
const char* const kErrorTexts[] = {
    "No error", "Unknown error", "Can't allocate work space", "Unknown data structure identifier",
    "No data in file", "Unexpected data before first form", "Bad point", "Bad string",
    "Unexpected data after last form", "Bad form", "Can't open file", "Unexpected end-of-file",
    "Incompatible binary file", "Too many forms", "Bad form position", "Too many entities in form",
    "Bad length", "Too many keywords", "Bad key", "Too many large integers", "Too many real values",
    "Bad integer", "Bad real", "Too many points", "Too many strings",
};

// A keyword's bucket: a hash of all its bytes, so that keywords sharing their first letters (a
// schema's form types do, dozens to a letter) do not share a chain that every lookup walks.
constexpr uint32_t kKeyBuckets = 1024;
// Bytes are hashed as unsigned, so the bucket does not depend on whether char is signed. The upper
// half is folded in before the mask, and the mask works because the number of buckets is a power
// of two.
uint32_t keyBucket(const char* keyword) {
    uint32_t hash = 2166136261u;
    for (const char* c = keyword; *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    return (hash ^ (hash >> 16)) & (kKeyBuckets - 1);
}

// Either a matching address or a matching name is enough, and the first pool in list order wins.
// The pointer is compared but not followed. With both arguments null nothing matches.
std::list<FdsPool>::iterator findMatch(FdsPool* pool, const char* name) {
    for (auto it = g_store.pools.begin(); it != g_store.pools.end(); ++it) {
        if ((pool && &*it == pool) || (name && it->name == name)) return it;
    }
    return g_store.pools.end();
}

} // namespace

FdsPool* Fds_CurrentPool() { return g_store.current; }
int Fds_Checking() { return g_store.check; }

// A name already in use gives null without an error report. Otherwise the new pool goes to the end
// of the list and becomes the current one.
FdsPool* FDSnew(const char* name) {
    for (const FdsPool& p : g_store.pools)
        if (p.name == name) return nullptr;
    FdsPool& pool = g_store.pools.emplace_back();
    pool.name.assign(name, strnlen(name, 31));
    pool.serial = ++g_store.serials;
    g_store.current = &pool;
    return &pool;
}

int FDSkill(FdsPool* pool, const char* name) {
    auto it = findMatch(pool, name);
    if (it == g_store.pools.end()) {
        FDSerror("FDSkill", FDS_ENOPOOL);
        return 1;
    }
    // Compared before the erase, since the iterator is invalid afterwards. If the current pool
    // goes, the first one left takes its place.
    bool wasCurrent = &*it == g_store.current;
    g_store.pools.erase(it);
    if (wasCurrent) g_store.current = g_store.pools.empty() ? nullptr : &g_store.pools.front();
    return 0;
}

int FDSset(FdsPool* pool, const char* name) {
    auto it = findMatch(pool, name);
    if (it == g_store.pools.end()) {
        FDSerror("FDSset", FDS_ENOPOOL);
        return 1;
    }
    g_store.current = &*it;
    return 0;
}

// Unlike FDSset this neither switches pools nor reports a name it can't find.
FdsPool* Fds_FindPool(const char* name) {
    if (!name) return g_store.current;
    auto it = findMatch(nullptr, name);
    return it == g_store.pools.end() ? nullptr : &*it;
}

// A walk over the pools that starts with null and makes each pool it returns current. At the end
// it returns null and leaves the current pool as it was, so a caller that needs its former pool
// must set it again.
FdsPool* Fds_NextPool(FdsPool* pool) {
    if (!pool) {
        g_store.current = g_store.pools.empty() ? nullptr : &g_store.pools.front();
        return g_store.current;
    }
    auto it = findMatch(pool, nullptr);
    if (it == g_store.pools.end() || std::next(it) == g_store.pools.end()) return nullptr;
    g_store.current = &*std::next(it);
    return g_store.current;
}

int FDSsetCheck(int flag) {
    g_store.check = flag;
    return flag;
}

FdsErrorHandler FDSsetErrorHandler(FdsErrorHandler handler) {
    FdsErrorHandler old = g_store.handler;
    g_store.handler = handler;
    return old;
}

int Fds_LastError() { return g_store.lastError; }

// The sign is ignored: 9 and -9 both give "Bad form". A magnitude above 24 gives "Unknown error".
const char* FDSerrorText(int code) {
    int magnitude = code < 0 ? -code : code;
    if (code == INT32_MIN || magnitude > 24) return kErrorTexts[1];
    return kErrorTexts[magnitude];
}

// The code is stored before the handler runs, so a handler that asks Fds_LastError sees it. It is
// also returned, which lets callers report and fail in one statement.
int FDSerror(const char* function, int code) {
    g_store.lastError = code;
    if (g_store.handler)
        g_store.handler(function, code);
    else
        fprintf(stderr, "%s : %s\n", function, FDSerrorText(code));
    return code;
}

// --- keys ------------------------------------------------------------------------------------

int FDSkeyCreate(const char* keyword, uint16_t* key) {
    // A key is an index shared by keys, keyOffsets and keyLinks, so the three must grow together.
    // An existing keyword gives back its old key, even when the table is full.
    FdsPool* pool = g_store.current;
    if (!pool) return FDSerror("FDSkeyCreate", FDS_ENOPOOL);
    // The buckets are made on the first key; FDS_NOKEY marks an empty bucket and also ends a
    // chain.
    if (pool->keyBuckets.empty()) pool->keyBuckets.assign(kKeyBuckets, FDS_NOKEY);
    const uint32_t bucket = keyBucket(keyword);
    uint16_t last = FDS_NOKEY;
    for (uint16_t k = pool->keyBuckets[bucket]; k != FDS_NOKEY; k = pool->keyLinks[k]) {
        if (strcmp(&pool->keyText[pool->keyOffsets[k]], keyword) == 0) {
            *key = k;
            return 0;
        }
        // Remembers the chain's tail, where a new key is linked, so a chain stays in order of
        // creation.
        last = k;
    }
    // Tested before anything is appended, so a full table is left unchanged.
    if (pool->keys.size() >= FDS_MAX_KEYS) return FDSerror("FDSkeyCreate", FDS_EMANYKEYS);
    uint16_t k = static_cast<uint16_t>(pool->keys.size());
    // The offset is taken before the text is added. It is an offset and not a pointer because
    // keyText may move as it grows. The terminator is stored too: after "AB" at 0 the next keyword
    // starts at 3.
    pool->keyOffsets.push_back(static_cast<uint32_t>(pool->keyText.size()));
    pool->keyText.insert(pool->keyText.end(), keyword, keyword + strlen(keyword) + 1);
    pool->keyLinks.push_back(FDS_NOKEY);
    pool->keys.emplace_back();
    if (last == FDS_NOKEY)
        pool->keyBuckets[bucket] = k;
    else
        pool->keyLinks[last] = k;
    *key = k;
    return 0;
}

// Makes room without creating keys; FDSkeyCreate still enforces the limit.
void Fds_ReserveKeys(int32_t count) {
    FdsPool* pool = g_store.current;
    if (!pool || count <= 0) return;
    const size_t room = pool->keys.size() + static_cast<size_t>(count);
    pool->keys.reserve(room);
    pool->keyOffsets.reserve(room);
    pool->keyLinks.reserve(room);
}

// Looks a keyword up without creating it or reporting an error. It must use the same hash as
// FDSkeyCreate.
uint16_t FDSkeyFind(const char* keyword) {
    FdsPool* pool = g_store.current;
    if (!pool || pool->keyBuckets.empty()) return FDS_NOKEY;
    for (uint16_t k = pool->keyBuckets[keyBucket(keyword)]; k != FDS_NOKEY; k = pool->keyLinks[k])
        if (strcmp(&pool->keyText[pool->keyOffsets[k]], keyword) == 0) return k;
    return FDS_NOKEY;
}

// FDS_NOKEY gives null silently, while a key out of range is reported. The pointer leads into
// keyText, so creating another key may invalidate it.
const char* FDSkeyGetPtrValue(uint16_t key) {
    FdsPool* pool = g_store.current;
    if (key == FDS_NOKEY) return nullptr;
    if (!pool || key >= pool->keys.size()) {
        FDSerror("FDSkeyGetPtrValue", FDS_EBADKEY);
        return nullptr;
    }
    return &pool->keyText[pool->keyOffsets[key]];
}

// A missing or bad key leaves an empty string, and a long keyword is cut to size - 1 bytes.
void FDSkeyGetValue(uint16_t key, char* buffer, int size) {
    if (size <= 0) return;
    buffer[0] = 0;
    const char* text = key == FDS_NOKEY ? "" : FDSkeyGetPtrValue(key);
    if (text) snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

int FDSkeyReuse(uint16_t key, int flag) {
    FdsPool* pool = g_store.current;
    if (key == FDS_NOKEY) return 0;
    if (!pool || key >= pool->keys.size()) return FDSerror("FDSkeyReuse", FDS_EBADKEY);
    pool->keys[key].reuse = flag ? 1 : 0;
    return 0;
}

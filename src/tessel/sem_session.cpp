// The reader session: its run-time indexes over the schema's words in the current pool, and the
// lookups of schema codes by handle, key, name and code.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tessel/dml_message.h"
#include "tessel/sem_schema.h"

namespace {

// Process-wide: the one session; the reader runs on one thread and its callers fetch the session
// rather than pass it down from the program.
ReaderSession g_session;

// The flag makes this a single installation per session; Addr_RebindSession sets the handler again
// whatever the flag says.
void installHook(ReaderSession& s) {
    if (s.storeHookInstalled) return;
    FDSsetErrorHandler(Addr_StoreErrorHook);
    s.storeHookInstalled = true;
}

// Only the handle decides the order, so the row 0 in findPair's probe has no effect on the search.
bool byHandle(const SemPair& a, const SemPair& b) { return a.handle < b.handle; }

// Bisection, so the pairs must be sorted by handle, as Addr_BuildSessionTables leaves them. The
// code is base plus row: row 5 with SEM_FORM_TYPE gives 0x1000005.
int findPair(const std::vector<SemPair>& pairs, uint32_t handle, int32_t base, int32_t* code) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), SemPair{handle, 0}, byHandle);
    if (it == pairs.end() || it->handle != handle) {
        *code = -1;
        return 1;
    }
    *code = base + it->row;
    return 0;
}

// The row of a code of a table, or -1 when the code names another table or a row beyond it.
int32_t rowOf(int32_t code, int32_t table, int32_t count) {
    // For 0x1000005 the table bits are 0x1000000 and the row is 5. The unknown code -1 has all the
    // table bits set, matches no table and so gives -1 again.
    if ((static_cast<uint32_t>(code) & SEM_TABLE_MASK) != static_cast<uint32_t>(table)) return -1;
    const int32_t row = static_cast<int32_t>(static_cast<uint32_t>(code) & SEM_ROW_MASK);
    // The row mask also keeps the top three bits, so a stray one fails here: 0x21000005 gives row
    // 0x20000005, beyond the table, and 0x81000005 gives a negative row.
    return row >= 0 && row < count ? row : -1;
}

// The session's index of the schema's names, made anew when the session's tables are others.
const SemNameIndex& nameIndex(const ReaderSession& s) {
    // The index is a mutable member, so look-ups that take a const session can still fill it.
    SemNameIndex& ix = s.names;
    const SemSchemaTables& t = *s.tables;
    // The generation tells one set of tables from another even at the same address; the sizes
    // catch tables that changed length without a new generation.
    if (ix.tables == s.tablesGeneration && ix.formTypeCount == t.formTypeCount && ix.valueTypeCount == t.valueTypeCount &&
        ix.identifierCount == t.identifierCount)
        return ix;
    // Starting from an empty index also empties the caches of rows by address, whose rows belong
    // to the earlier tables.
    ix = SemNameIndex{};
    ix.tables = s.tablesGeneration;
    ix.formTypeCount = t.formTypeCount;
    ix.valueTypeCount = t.valueTypeCount;
    ix.identifierCount = t.identifierCount;
    // The first row of a name answers, as a search from the first row would.
    for (int32_t row = 0; row < t.formTypeCount; ++row) ix.formTypes.emplace(t.formTypes[row].name, row);
    // The map keys are views of the tables' own text, not copies, so the names must stay in place
    // as long as the index is used.
    for (int32_t row = 0; row < t.valueTypeCount; ++row) ix.valueTypes.emplace(t.valueTypes[row].name, row);
    for (int32_t row = 0; row < t.identifierCount; ++row) ix.identifiers.emplace(t.identifiers[row], row);
    return ix;
}

int findName(const std::unordered_map<std::string_view, int32_t>& rows, const char* text, int32_t base, int32_t* code) {
    // Null is tested first because a string_view cannot be made from a null pointer; it counts as
    // an unknown name.
    const auto it = text ? rows.find(text) : rows.end();
    if (it == rows.end()) {
        *code = -1;
        return 1;
    }
    *code = base + it->second;
    return 0;
}

// findName through the cache of rows by the text's address; rowName(row) is the tables' name of a row.
template <class RowName>
int findCached(const std::unordered_map<std::string_view, int32_t>& rows, SemNameCache& cache, RowName rowName,
               const char* text, int32_t base, int32_t* code) {
    if (!text) return findName(rows, text, base, code);
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    // Higher address bits are folded into the low eight to pick one of 256 places. Address 0x12345
    // gives 0x12345 ^ 0x123 ^ 0x1 = 0x12267, so place 0x67, which is 103. Two addresses that share
    // a place replace each other's entry.
    const size_t place = (address ^ (address >> 8) ^ (address >> 16)) & (SemNameCache::kPlaces - 1);
    // The address alone is not enough, as a caller's buffer may hold another name by now, so the
    // text is compared too. An empty place holds null and cannot match, since text is not null
    // here.
    if (cache.text[place] == text && strcmp(rowName(cache.row[place]), text) == 0) {
        *code = base + cache.row[place];
        return 0;
    }
    const int rc = findName(rows, text, base, code);
    // Only names that were found are cached; an unknown one goes to the map each time. Subtracting
    // base turns the code back into the row.
    if (!rc) {
        cache.text[place] = text;
        cache.row[place] = *code - base;
    }
    return rc;
}

} // namespace

// The schema tables are set and the session initialised on the first call; later calls only
// compare pool serials. Callers should fetch the session after changing pools, since the
// comparison here is what triggers the switch.
ReaderSession& Sem_GetSession() {
    ReaderSession& s = g_session;
    if (!s.tables) {
        Sem_SetTables(s, &Sem_SchemaTables());
        Addr_InitSession(s);
    }
    // Keys and handles belong to a pool: a design's pool made current since needs them anew.
    FdsPool* pool = Fds_CurrentPool();
    // With no current pool the session is returned as it stands, with whatever indexes it last
    // had.
    if (pool && pool->serial != s.poolSerial) Addr_RebindSession(s);
    return s;
}

// The count goes up even when the same pointer is given again, so the name index is rebuilt at its
// next use and kept pool indexes of an earlier generation no longer match.
void Sem_SetTables(ReaderSession& s, const SemSchemaTables* tables) {
    s.tables = tables;
    ++s.tablesGeneration;
}

int Addr_InitSession(ReaderSession& s) {
    if (!s.tables) Sem_SetTables(s, &Sem_SchemaTables());
    // Only Addr_RebindSession sets bound, so a session that has been through a successful rebind
    // has nothing to do here.
    if (s.bound) return 0;
    // A pool is created only when none is current and none of that name exists.
    if (!Fds_CurrentPool() && !Fds_FindPool("DMLpool")) FDSnew("DMLpool");
    // The hook goes in before the build, so that store errors raised while keys and identifiers
    // are created reach the reader's messages.
    installHook(s);
    return Addr_BuildSessionTables(s);
}

namespace {

// The current pool's indexes set aside, the oldest kept ones dropped beyond the limit.
void keepPoolTables(ReaderSession& s) {
    // Must run while poolSerial still names the pool being left, because the entry is filed under
    // it.
    if (!s.built) return;
    // An earlier entry for the same pool goes first, so a pool has at most one.
    std::erase_if(s.keptPools, [&](const SemPoolTables& t) { return t.serial == s.poolSerial; });
    // New entries go to the back, so the front is the oldest: with pools 1 to 4 kept, leaving pool
    // 5 drops 1 and keeps 2 to 5.
    if (s.keptPools.size() >= SEM_KEPT_POOLS) s.keptPools.erase(s.keptPools.begin());
    // The vectors are moved, not copied, which leaves the session's own in no defined state;
    // Addr_RebindSession clears them straight after.
    s.keptPools.push_back({s.poolSerial, s.tablesGeneration, std::move(s.keys), std::move(s.identHandles),
                           std::move(s.keyPairs), std::move(s.identPairs)});
}

// The kept indexes of the current pool taken back; false when there are none.
bool takeKeptTables(ReaderSession& s) {
    const FdsPool* pool = Fds_CurrentPool();
    if (!pool) return false;
    // Both serial and generation must match: handles of another pool, or rows of other tables,
    // would give wrong codes.
    auto it = std::find_if(s.keptPools.begin(), s.keptPools.end(),
                           [&](const SemPoolTables& t) { return t.serial == pool->serial && t.tables == s.tablesGeneration; });
    if (it == s.keptPools.end()) return false;
    s.keys = std::move(it->keys);
    s.identHandles = std::move(it->identHandles);
    s.keyPairs = std::move(it->keyPairs);
    s.identPairs = std::move(it->identPairs);
    // The entry is now an empty shell and is removed; it is made again when this pool is left.
    s.keptPools.erase(it);
    s.built = true;
    s.poolSerial = pool->serial;
    // The remembered key and row must agree. The keys are in row order, so the first one belongs
    // to row 0.
    s.lastKey = s.keys.empty() ? 0 : s.keys[0];
    s.lastKeyRow = 0;
    return true;
}

// Drops what depends on the pool and keeps the schema tables, the name index and the kept pools.
// With built false, the next build does its work instead of returning early.
void clearPoolTables(ReaderSession& s) {
    s.keys.clear();
    s.keyPairs.clear();
    s.identHandles.clear();
    s.identPairs.clear();
    s.stringPairs.clear();
    s.built = false;
    s.poolSerial = 0;
    s.lastKey = 0;
    s.lastKeyRow = 0;
}

} // namespace

// Moves the session to the current pool. Going from pool A to B and back to A, the first switch
// keeps A's indexes and builds B's; the second keeps B's and takes A's back without creating a
// key.
int Addr_RebindSession(ReaderSession& s) {
    if (!s.tables) Sem_SetTables(s, &Sem_SchemaTables());
    // A design's pool is opened: the store's reports go through the reader's messages again.
    FDSsetErrorHandler(Addr_StoreErrorHook);
    s.storeHookInstalled = true;
    // The order matters: keeping needs the old serial and vectors, clearing wipes both, and taking
    // or building fills them for the new pool.
    keepPoolTables(s);
    clearPoolTables(s);
    // A failed build returns its code with the pool indexes left empty.
    int rc = takeKeptTables(s) ? 0 : Addr_BuildSessionTables(s);
    if (!rc) s.bound = true;
    return rc;
}

// Kept pools go as well as the current indexes, so the next use of any pool builds from the
// tables.
int Addr_FreeSessionTables(ReaderSession& s) {
    clearPoolTables(s);
    s.keptPools.clear();
    return 0;
}

int Addr_BuildSessionTables(ReaderSession& s) {
    // This does not look at which pool the indexes are for; on a change of pool, clearPoolTables
    // has to come first.
    if (s.built) return 0;
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return 1;
    const SemSchemaTables& t = *s.tables;
    int rc = 0;
    Fds_ReserveKeys(t.formTypeCount);
    s.keys.reserve(static_cast<size_t>(t.formTypeCount));
    s.keyPairs.reserve(static_cast<size_t>(t.formTypeCount));
    s.identHandles.reserve(static_cast<size_t>(t.identifierCount));
    s.identPairs.reserve(static_cast<size_t>(t.identifierCount));
    // The loops stop at the first failure. The failing row has already been added by then, which
    // is why the error path below clears everything.
    for (int32_t row = 0; row < t.formTypeCount && !rc; ++row) {
        uint16_t key = FDS_NOKEY;
        rc = FDSkeyCreate(t.formTypes[row].name, &key);
        // keys stays in row order, so that a row can be used as its index; keyPairs holds the same
        // keys for the search by handle.
        s.keys.push_back(key);
        s.keyPairs.push_back({key, row});
    }
    for (int32_t row = 0; row < t.identifierCount && !rc; ++row) {
        FdsValue v = 0;
        rc = FDSidentCreate(t.identifiers[row], &v);
        // As with the keys, the position is the row, and Util_SchemaHandle relies on that.
        s.identHandles.push_back(v);
        s.identPairs.push_back({v, row});
    }
    // In a fresh pool both come out in order already (keys and handles follow the rows).
    if (!std::is_sorted(s.keyPairs.begin(), s.keyPairs.end(), byHandle)) std::sort(s.keyPairs.begin(), s.keyPairs.end(), byHandle);
    // In a pool already in use, words may have older handles in another order. Handles 40, 12 and
    // 25 for rows 0, 1 and 2 are sorted to (12, 1), (25, 2), (40, 0), as findPair needs.
    if (!std::is_sorted(s.identPairs.begin(), s.identPairs.end(), byHandle))
        std::sort(s.identPairs.begin(), s.identPairs.end(), byHandle);
    if (rc) {
        clearPoolTables(s);
        return 1;
    }
    s.built = true;
    // This serial is what Sem_GetSession compares to tell whether the indexes still fit the
    // current pool.
    s.poolSerial = pool->serial;
    // Row 0's keyword is interned first, so key 0 of a fresh pool is its key.
    s.lastKey = s.keys.empty() ? 0 : s.keys[0];
    s.lastKeyRow = 0;
    return 0;
}

// A null function name is shown as "?", since a std::string cannot be built from null.
void Addr_StoreErrorHook(const char* function, int code) {
    const std::string text = std::string(function ? function : "?") + ": " + FDSerrorText(code);
    DMLmessage(nullptr, 0xFFFF, 9770070, 3, "", text.c_str());
}

void Sem_CheckValuesOn(ReaderSession& s) { s.checkValues = true; }
void Sem_CheckValuesOff(ReaderSession& s) { s.checkValues = false; }
void Sem_CheckAttributesOn(ReaderSession& s) { s.checkAttributes = true; }
void Sem_CheckAttributesOff(ReaderSession& s) { s.checkAttributes = false; }

int DMLkeyFormType(const ReaderSession& s, uint16_t key, int32_t* code) { return findPair(s.keyPairs, key, SEM_FORM_TYPE, code); }

// Same result as DMLkeyFormType, with a message when the key is unknown. The code is then -1, set
// by findPair.
int DMLkeyFormTypeChecked(const ReaderSession& s, uint16_t key, int32_t* code) {
    if (!DMLkeyFormType(s, key, code)) return 0;
    // The store is asked for a keyword only for keys below FDS_NOKEY; without a keyword the
    // message shows "?".
    const char* keyword = key < FDS_NOKEY ? FDSkeyGetPtrValue(key) : nullptr;
    DMLmessage(nullptr, 0xFFFF, 9770006, 3, keyword ? keyword : "?", s.schemaName);
    return 1;
}

int DMLidentHandleCode(const ReaderSession& s, FdsValue handle, int32_t* code) { return findPair(s.identPairs, handle, SEM_IDENT, code); }
int DMLstringHandleCode(const ReaderSession& s, FdsValue handle, int32_t* code) { return findPair(s.stringPairs, handle, SEM_STRING, code); }

int DMLidentName(const ReaderSession& s, int32_t code, const char** text) {
    const int32_t row = rowOf(code, SEM_IDENT, s.tables->identifierCount);
    *text = row < 0 ? nullptr : s.tables->identifiers[row];
    return row < 0 ? 1 : 0;
}

int DMLidentCode(const ReaderSession& s, const char* text, int32_t* code) {
    // This comes before the cache is used, because it may replace the whole index, caches
    // included. The same order holds in the look-ups of value types and form types.
    const SemNameIndex& ix = nameIndex(s);
    const char* const* names = s.tables->identifiers;
    return findCached(ix.identifiers, s.names.identifierRows, [names](int32_t row) { return names[row]; }, text,
                      SEM_IDENT, code);
}

// The schema has no strings of its own: every string lookup fails.
int DMLstringName(const ReaderSession&, int32_t, const char** text) {
    *text = nullptr;
    return 1;
}

int DMLstringCode(const ReaderSession&, const char*, int32_t* code) {
    *code = -1;
    return 1;
}

int DMLrangeBounds(const ReaderSession& s, int32_t code, double* bound) {
    const int32_t row = rowOf(code, SEM_BOUND, s.tables->boundCount);
    // An unknown code leaves *bound untouched, so the caller must test the result before reading
    // it.
    if (row < 0) return 1;
    *bound = s.tables->bounds[row];
    return 0;
}

int DMLrangeCode(const ReaderSession& s, double bound, int32_t* code) {
    for (int32_t row = 0; row < s.tables->boundCount; ++row) {
        if (std::trunc(s.tables->bounds[row] - bound) == 0) {
            *code = SEM_BOUND + row;
            return 0;
        }
    }
    *code = -1;
    return 1;
}

int DMLvalueTypeDesc(const ReaderSession& s, int32_t code, int32_t* row) {
    *row = rowOf(code, SEM_VALUE_TYPE, s.tables->valueTypeCount);
    return *row < 0 ? 1 : 0;
}

int DMLvalueTypeCode(const ReaderSession& s, const char* name, int32_t* code) {
    const SemNameIndex& ix = nameIndex(s);
    const SemValueTypeDesc* types = s.tables->valueTypes;
    return findCached(ix.valueTypes, s.names.valueTypeRows, [types](int32_t row) { return types[row].name; }, name,
                      SEM_VALUE_TYPE, code);
}

int DMLformTypeDesc(const ReaderSession& s, int32_t code, int32_t* row) {
    *row = rowOf(code, SEM_FORM_TYPE, s.tables->formTypeCount);
    return *row < 0 ? 1 : 0;
}

int DMLformTypeCode(const ReaderSession& s, const char* name, int32_t* code) {
    const SemNameIndex& ix = nameIndex(s);
    const SemFormTypeDesc* types = s.tables->formTypes;
    return findCached(ix.formTypes, s.names.formTypeRows, [types](int32_t row) { return types[row].name; }, name,
                      SEM_FORM_TYPE, code);
}

std::vector<int32_t> DMLnamedFormTypes(const ReaderSession& s) {
    std::vector<int32_t> codes;
    for (int32_t row = 0; row < s.tables->formTypeCount; ++row)
        if (s.tables->formTypes[row].nameClass == SEM_NAMED) codes.push_back(SEM_FORM_TYPE + row);
    return codes;
}

const char* Util_SchemaName(const ReaderSession& s, int32_t code) {
    int32_t row;
    // The table bits of a code match one table at most, so the order of these attempts does not
    // change the answer. Codes of strings and bounds give null.
    if (!DMLformTypeDesc(s, code, &row)) return s.tables->formTypes[row].name;
    if (!DMLvalueTypeDesc(s, code, &row)) return s.tables->valueTypes[row].name;
    const char* text = nullptr;
    if (!DMLidentName(s, code, &text)) return text;
    return nullptr;
}

uint32_t Util_SchemaHandle(const ReaderSession& s, int32_t code) {
    int32_t row;
    // The size test covers a session whose indexes are not built: keys is empty then, though the
    // schema knows the row.
    if (!DMLformTypeDesc(s, code, &row) && static_cast<size_t>(row) < s.keys.size()) return s.keys[row];
    // The count is that of the handles held, not of the schema's identifiers, so an unbuilt
    // session gives 0 here too.
    row = rowOf(code, SEM_IDENT, static_cast<int32_t>(s.identHandles.size()));
    return row < 0 ? 0 : s.identHandles[row];
}

const SemFormTypeDesc* Sem_FormType(const ReaderSession& s, int32_t code) {
    int32_t row;
    return DMLformTypeDesc(s, code, &row) ? nullptr : &s.tables->formTypes[row];
}

uint16_t Sem_FormTypeKey(const ReaderSession& s, int32_t code) {
    int32_t row;
    if (DMLformTypeDesc(s, code, &row) || static_cast<size_t>(row) >= s.keys.size()) return FDS_NOKEY;
    return s.keys[row];
}

const SemAttrDesc* Sem_Descriptor(const ReaderSession& s, int kind, int32_t id) {
    // The kind is tested first because it indexes attributeCount: kinds 1 to 4 are held at 0 to 3.
    if (kind < 1 || kind > 4 || id < 0 || id >= s.tables->attributeCount[kind - 1]) return nullptr;
    return &s.tables->attributes[kind - 1][id];
}

const char* Sem_AccessName(int kind) {
    static const char* const names[] = {"Required", "Optional", "Once", "ZeroOrMore"};
    return kind >= 1 && kind <= 4 ? names[kind - 1] : "";
}

// The records must be in ascending order under compare, which gets the key first. Among equal
// records any one may be returned. With five records the first probe is index 2; a smaller key
// then tries 0, and after that 1 if it is larger than record 0. A count of 0 gives -1 at once.
int32_t Fds_Bsearch(const void* array, int32_t count, size_t size, const void* key,
                    int (*compare)(const void*, const void*)) {
    int32_t low = 0, high = count - 1;
    const char* base = static_cast<const char*>(array);
    while (low <= high) {
        // Written this way the sum cannot overflow, as low + high could for large counts.
        const int32_t mid = low + (high - low) / 2;
        const int c = compare(key, base + static_cast<size_t>(mid) * size);
        if (c == 0) return mid;
        if (c < 0) high = mid - 1;
        else low = mid + 1;
    }
    return -1;
}

// The same search over an array of pointers: compare gets the strings themselves, not the
// addresses of the array's elements.
int32_t Fds_BsearchStrings(const char* const* array, int32_t count, const char* key,
                           int (*compare)(const char*, const char*)) {
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int c = compare(key, array[mid]);
        if (c == 0) return mid;
        if (c < 0) high = mid - 1;
        else low = mid + 1;
    }
    return -1;
}

#pragma once
// Object references into a loaded design and what the query interface walks them with: the
// reference checks, iterator nodes over the sets of the schema, the reference slots and loose
// references, the name caches and the pin-to-net table, and the address functions that find one
// object from another. All of it lives in one query record per open design (AddrQuery), owned by
// whoever opened the design; nothing here is process-wide.
//
// Glossary. Reference: {qualifier, container, object, index}, the object found, the form whose
// entity list holds it and its position there; object 0 means none. Set code: the query
// interface's number of a set (the ZeroOrMore members of one attribute of a parent form type).
// Memo: one {last input, last result} of a function, answering a repeated question unread.
#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tessel/fds_store.h"
#include "tessel/sem_schema.h"

constexpr uint16_t ADDR_NO_INDEX = 0xFFFF;

struct ObjectRef {
    uint32_t qualifier = 0;  // the object it was derived from, where the query interface sets it
    FdsValue container = 0;
    FdsValue object = 0;
    uint16_t index = ADDR_NO_INDEX;
};
inline bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.qualifier == b.qualifier && a.container == b.container && a.object == b.object && a.index == b.index;
}

// Accepts a member (nonzero) or steps past it (0).
using AddrFilter = int (*)(const ObjectRef& ref);

struct IterNode {
    IterNode* next = nullptr;
    IterNode* previous = nullptr;  // on the free list: the node itself
    ObjectRef* reference = nullptr;
    int32_t setCode = 0;
    uint16_t started = 0;
    AddrFilter filter = nullptr;
};

// The anchors of the open design, filled by the design opener.
struct AddrDesignState {
    FdsValue root = 0;  // the VORLAX form; 0 when no design is loaded
    FdsValue design = 0, signalList = 0, technology = 0, textInfo = 0;
    FdsValue layerStack = 0, padCodeLib = 0, materialLib = 0;
    uint16_t pinSignals = 0;
    uint16_t fmtIs30 = 0, fmtAtLeast4 = 0, fmtAtLeast5 = 0, fmtIs6 = 0;
    uint16_t pcbTechnology = 0;     // FILEINFO's application is PCB
    uint16_t subcircuitDesign = 0;  // DESIGNINFO's design type is SUBCIRCUIT
};

// The nine cached kinds, in the order the caches are built.
enum AddrCacheKind : int {
    ADDR_CACHE_COMPONENT, ADDR_CACHE_PART, ADDR_CACHE_PACKALT, ADDR_CACHE_PACKAGE, ADDR_CACHE_ELEM,
    ADDR_CACHE_SIGNAL, ADDR_CACHE_AREA, ADDR_CACHE_FONTSYMBOL, ADDR_CACHE_FONT, ADDR_CACHES
};

struct AddrNameEntry {
    FdsValue object;  // 0: the name names nothing
    uint16_t index;
};

// Names already searched, by their identifier handle; never more than the capacity.
struct AddrNameCache {
    std::unordered_map<FdsValue, AddrNameEntry> entries;
    int32_t capacity = 0;  // the container's members when the design was opened
    FdsValue memoName = 0, memoObject = 0;
    uint16_t memoIndex = ADDR_NO_INDEX;
};

struct AddrPinNet {
    FdsValue pin;
    FdsValue net;
    uint16_t netIndex;  // the net's position in the design, so that no answer searches for it
};

// The memos of the address functions: one per function that keeps one.
struct AddrMemo {
    FdsValue input = 0;
    ObjectRef result;
};
constexpr int ADDR_MEMOS = 64;

// The reference slots and the loose references, recycled through their free lists.
constexpr int32_t ITER_REF_SLOTS = 320;  // room beyond the first 249 for the later accessors
struct IterLooseRef {
    IterLooseRef* next = nullptr;
    ObjectRef* reference = nullptr;
};

// An attribute of a form type that the query layer reads, found from the schema on first use.
struct AddrAttrId {
    int kind = 0;  // 0: the form type has no such attribute
    int32_t id = -1;
};
constexpr int ADDR_TYPES = 128;
// The attributes a query has read, by form type code and the member's text as its callers pass it
// (their own constants, so the address is the key): open addressing in one list, a power of two
// long, grown by doubling. A tree of them made a node for each attribute of every query.
struct AddrAttrTable {
    struct Entry {
        const char* member = nullptr;  // null: the place is free
        int32_t code = 0;
        AddrAttrId id;
    };
    std::vector<Entry> entries;
    size_t used = 0;
};

struct AddrQuery {
    explicit AddrQuery(ReaderSession& s) : session(s) {}
    ~AddrQuery();
    AddrQuery(const AddrQuery&) = delete;
    AddrQuery& operator=(const AddrQuery&) = delete;

    ReaderSession& session;
    AddrDesignState state;
    std::array<AddrNameCache, ADDR_CACHES> caches;
    FdsValue padDefnMemoName = 0, padDefnMemoObject = 0;
    uint16_t padDefnMemoIndex = ADDR_NO_INDEX;
    std::vector<AddrPinNet> pinNets;
    uint32_t pinNetCount = 0;  // room made; never more entries than this
    bool pinNetBuilt = false, pinNetUsable = false;
    std::array<AddrMemo, ADDR_MEMOS> memos;
    // Iterator nodes: the active list newest first, the free list last released first.
    IterNode* active = nullptr;
    IterNode* freeNodes = nullptr;
    std::vector<std::unique_ptr<IterNode>> nodeStore;
    std::vector<std::unique_ptr<ObjectRef>> refStore;
    std::vector<ObjectRef> slots;  // empty until first use
    std::vector<int32_t> setTypes;  // the sets' parent form types, resolved on first use
    IterLooseRef* activeRefs = nullptr;
    IterLooseRef* freeRefs = nullptr;
    std::vector<std::unique_ptr<IterLooseRef>> looseStore;
    // The semantic check's counts and the text Sem_ErrorCode returns.
    int32_t errors = 0, warnings = 0;
    char errorCode[5] = {};
    // Resolved schema codes and attribute ids, and the number of name searches the caches made.
    std::array<int32_t, ADDR_TYPES> types{};
    bool typesResolved = false;
    AddrAttrTable attrs;
    int32_t cacheSearches = 0;
    // The sub-forms of a kind of one container by name (the first position of each), for the
    // searches by name of containers of many forms: built at the container's first search; forms
    // added at the end since are indexed at the next search, and forms indexed before they had a
    // name are looked at again. Any other change of the store's lists (counted by the store) has it
    // built again.
    struct NameIndex {
        int32_t count = -1;   // the list's length when last indexed
        uint32_t edits = 0;   // the store's count of list changes then
        uint32_t filled = 0;  // and of values given to empty lists (unnamed forms looked at again)
        bool ended = false;   // an empty entity met: nothing after it is indexed
        std::unordered_map<FdsValue, uint16_t> first;
        std::vector<uint16_t> unnamed;  // positions of forms of the kind without a name, in order
    };
    std::unordered_map<uint64_t, NameIndex> nameIndex;
    // The positions of the sub-forms of a container of many forms (the first of each), for the
    // owners' references of its forms' members (a pin's component in a design of thousands):
    // built at the container's first such lookup; forms added at the end since are indexed at the
    // next lookup, and it is built again when a position found no longer holds the form.
    struct PositionIndex {
        int32_t count = -1;  // the list's length when last indexed (its forms below it are in at)
        std::unordered_map<FdsValue, uint16_t> at;
    };
    std::unordered_map<FdsValue, PositionIndex> positionIndex;
};

// --- the design anchors (addr_refs.cpp) ----------------------------------------------------------
// Fills the anchors from a loaded VORLAX form (0 clears them); 0, or 1 when a fixed member is absent.
int Addr_FillDesignState(AddrQuery& q, FdsValue root);
// Whether a form's entities hold the identifier keyword of the schema.
bool Addr_ListHoldsIdent(AddrQuery& q, FdsValue form, const char* keyword);

// --- reference checks and iterator nodes (addr_refs.cpp) --------------------------------------
// Each sets the status (0, 9 wrong type, 10 no object, 15 no design) and returns 1 on failure.
constexpr int32_t ADDR_STATUS_WRONG_TYPE = 9;
constexpr int32_t ADDR_STATUS_NO_OBJECT = 10;
constexpr int32_t ADDR_STATUS_NO_DESIGN = 15;
uint16_t Addr_CheckDesignLoaded(const AddrQuery& q, int32_t* status);
uint16_t Addr_CheckReference(const AddrQuery& q, const ObjectRef* ref, int32_t* status);
uint16_t Addr_CheckObjectType(const AddrQuery& q, const ObjectRef* ref, int32_t formType, int32_t* status);
IterNode* Addr_NewIterator(AddrQuery& q, int32_t setCode, FdsValue container, uint32_t qualifier);
IterNode* Addr_NewIterator2(AddrQuery& q, int32_t setCode, FdsValue container, uint32_t qualifier);
// A null node is reported on standard error; a node already released is left as it is.
void Addr_FreeIterator(AddrQuery& q, IterNode* node);
int Addr_IsIteratorFree(const IterNode* node);
int Addr_IsIteratorOfSet(const IterNode* node, int32_t setCode);
ObjectRef* Addr_IteratorNext(AddrQuery& q, IterNode* node);

// --- sets, slots and loose references (iter_sets.cpp, iter_refs.cpp) ---------------------------
// The member of a set at or after the position, and its position; member 0 when none.
void Iter_SetMember(AddrQuery& q, int32_t setCode, FdsValue parent, FdsValue* member, uint16_t* position);
ObjectRef* Iter_Previous(AddrQuery& q, IterNode* node);
ObjectRef* Iter_SeekTo(AddrQuery& q, IterNode* node, const ObjectRef* target, int32_t* status);
ObjectRef* Iter_SeekTo2(AddrQuery& q, IterNode* node, const ObjectRef* target, int32_t* status);
int Iter_CheckParent(AddrQuery& q, int32_t setCode, FdsValue object);
void Iter_Restart(IterNode* node);
IterNode* Iter_SetFilter(IterNode* node, AddrFilter filter);
// The slot cleared; an index outside 0-248 is reported (19070012) and slot 0 is used.
ObjectRef* Iter_ResetRefSlot(AddrQuery& q, int32_t index);
ObjectRef* Iter_NewRef(AddrQuery& q, uint32_t qualifier, FdsValue container, FdsValue object, uint16_t index);
int Iter_FreeRef(AddrQuery& q, ObjectRef* ref);
void Iter_ReleaseRefs(AddrQuery& q);
void Iter_ReleaseAll(AddrQuery& q);
// The form type and attribute id of a set for a parent: 0, or 1 when there is none.
int Iter_SetAttribute(AddrQuery& q, int32_t setCode, FdsValue parent, int32_t* formType, int32_t* id);
// Whether a walk of the set over this parent can meet members: not when the set's members are those
// of the parent kinds it lists and the parent is of none of them.
bool Iter_SetReachesParent(AddrQuery& q, int32_t setCode, FdsValue parent);
// The parent type names and attribute ids a set lists (at most max): their number, 0 for a set of
// every member, -1 for a code that names no set.
int Iter_SetParents(int32_t setCode, const char** types, int32_t* ids, int max);

// --- name caches and the pin-to-net table (addr_names.cpp) ------------------------------------
void Addr_BuildNameCaches(AddrQuery& q);
void Addr_FreeNameCaches(AddrQuery& q);
void Addr_FreeNameCaches2(AddrQuery& q);
// name -> object (0 when none) and its index in the container.
void Addr_CachedLookup(AddrQuery& q, AddrCacheKind kind, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedComponent(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedPart(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedPackAlt(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedPackage(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedPackage2(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedElem(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedSignal(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedArea(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedFontSymbol(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedFont(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_CachedPadDefn(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index);
void Addr_BuildPinNetTable(AddrQuery& q);
void Addr_BuildPinNetTable2(AddrQuery& q);
FdsValue Addr_FindPinNet(const AddrQuery& q, FdsValue pin);
FdsValue Addr_SearchPinNet(AddrQuery& q, FdsValue pin);
FdsValue Addr_NetOfSignalName(AddrQuery& q, FdsValue name);
FdsValue Addr_NetOfCompPinName(AddrQuery& q, FdsValue component, FdsValue pin);
ObjectRef Addr_NetOfPin(AddrQuery& q, ObjectRef ref);

// Every memo, cache fill, the pin-to-net table and the counts back to their start.
void Sem_ResetQueryState(AddrQuery& q);

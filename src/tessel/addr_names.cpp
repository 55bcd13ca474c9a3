// Name caches of the nine most used kinds, filled as names are looked up, and the sorted table of
// which net each component pin is on, built on the first question.
#include <algorithm>
#include <new>

#include "tessel/addr_ids.h"
#include "tessel/addr_query.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgNoPinRefs = 19070006;

// The container is a pointer to a member of AddrDesignState, so the table can be constant while
// each lookup reads the form from the query's current anchors.
struct CacheRow {
    AddrType type;
    AddrType containerType;
    FdsValue AddrDesignState::*container;
};

// Indexed by AddrCacheKind, so the rows must keep the order of that enum. ADDR_CACHE_SIGNAL is 5,
// for example, and the sixth row sends its searches to the signal list instead of the design.
const CacheRow kCaches[ADDR_CACHES] = {
    {ADDR_T_COMPONENT, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_PART, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_PACKALT, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_PACKAGE, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_ELEM, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_SIGNAL, ADDR_T_SIGNALLIST, &AddrDesignState::signalList},
    {ADDR_T_AREA, ADDR_T_DESIGN, &AddrDesignState::design},
    {ADDR_T_FONTSYMBOL, ADDR_T_TEXTINFO, &AddrDesignState::textInfo},
    {ADDR_T_FONT, ADDR_T_TEXTINFO, &AddrDesignState::textInfo},
};

// The COMPPIN that a COMPPINREF names, or 0.
FdsValue pinOfRef(AddrQuery& q, FdsValue ref) {
    const FdsValue compName = Addr_Member(q, ADDR_T_COMPREF, Addr_Member(q, ADDR_T_COMPPINREF, ref, "COMPREF"), "CMNMRF");
    FdsValue component = 0, pin = 0;
    uint16_t at = 0;
    // The cache answers what a search of the design from its start would: the first of that name.
    Addr_CachedComponent(q, compName, &component, &at);
    if (!component) return 0;
    const FdsValue pinName = Addr_Member(q, ADDR_T_COMPPINREF, ref, "CPNMRF");
    if (Addr_FindByName(q, ADDR_T_COMPONENT, ADDR_T_COMPPIN, component, pinName, &pin, &at)) return 0;
    return pin;
}

// Calls visit(net, its position, compPinRef) for every COMPPINREF of every NET of the design, in
// list order, until it returns true; answers whether it did.
template <typename Visit>
bool eachPinRef(AddrQuery& q, Visit visit) {
    // Addr_Member starts at n and writes back the position it found, so ++n resumes just after
    // that net. With nets at positions 4 and 9, n goes 0 to 4, then 5 to 9, and the read from 10
    // finds none and ends the walk.
    for (uint16_t n = 0;; ++n) {
        const FdsValue net = Addr_Member(q, ADDR_T_DESIGN, q.state.design, "NET", &n);
        if (!net) return false;
        const FdsValue joins = Addr_Member(q, ADDR_T_NET, net, "NETJOINS");
        // A net without NETJOINS skips this loop, and running out of references leaves only this
        // loop, so the walk goes on to the next net.
        for (uint16_t j = 0; joins; ++j) {
            const FdsValue ref = Addr_Member(q, ADDR_T_NETJOINS, joins, "COMPPINREF", &j);
            if (!ref) break;
            if (visit(net, n, ref)) return true;
        }
    }
}

// Counts references whether or not their pin can be found, which makes the number an upper bound
// for the table's entries.
uint32_t countPinRefs(AddrQuery& q) {
    uint32_t count = 0;
    eachPinRef(q, [&](FdsValue, uint16_t, FdsValue) {
        ++count;
        return false;
    });
    return count;
}

} // namespace

// Needs the anchors in q.state filled first, as the containers are read from there. The member
// count becomes the limit on stored names; a failed count is taken as 0, so nothing is stored but
// lookups still search.
void Addr_BuildNameCaches(AddrQuery& q) {
    for (int k = 0; k < ADDR_CACHES; ++k) {
        AddrNameCache& c = q.caches[static_cast<size_t>(k)];
        uint16_t count = 0;
        const int rc = Util_CountMembers(q.session, q.state.*kCaches[k].container, Addr_TypeCode(q, kCaches[k].type), &count);
        if (Sem_CheckStatus(q.session, rc, "names", __LINE__)) count = 0;
        c.entries = {};
        c.capacity = count;
        try {
            c.entries.reserve(count);
        } catch (const std::bad_alloc&) {
            c.capacity = 0;  // every name is then searched each time
        }
    }
}

void Addr_FreeNameCaches(AddrQuery& q) {
    for (AddrNameCache& c : q.caches) {
        c.entries = {};
        c.capacity = 0;
    }
    q.pinNets.clear();
    // clear() keeps the vector's storage; this asks for it to be given back.
    q.pinNets.shrink_to_fit();
    q.nameIndex.clear();
    q.positionIndex.clear();
    q.pinNetCount = 0;
    q.pinNetBuilt = q.pinNetUsable = false;
}

void Addr_FreeNameCaches2(AddrQuery& q) { Addr_FreeNameCaches(q); }

// Asks the last answer first, then the stored names, and only then searches the container. The
// object tells whether the name was found, not the index: a failed search gives index 0, while
// name 0 on a fresh cache matches the initial memo and gives ADDR_NO_INDEX.
void Addr_CachedLookup(AddrQuery& q, AddrCacheKind kind, FdsValue name, FdsValue* object, uint16_t* index) {
    AddrNameCache& c = q.caches[static_cast<size_t>(kind)];
    if (name == c.memoName) {
        *object = c.memoObject;
        *index = c.memoIndex;
        return;
    }
    auto hit = c.entries.find(name);
    if (hit != c.entries.end()) {
        *object = hit->second.object;
        *index = hit->second.index;
    } else {
        const CacheRow& row = kCaches[kind];
        ++q.cacheSearches;
        if (Addr_FindByName(q, row.containerType, row.type, q.state.*row.container, name, object, index)) *object = 0;
        if (!*object) *index = 0;
        // Names that were not found are stored too, with object 0, so asking again costs no
        // search. Once the cache is full, a new name is answered without a search only while it is
        // the last one asked.
        if (static_cast<int32_t>(c.entries.size()) < c.capacity) c.entries.emplace(name, AddrNameEntry{*object, *index});
    }
    c.memoName = name;
    c.memoObject = *object;
    c.memoIndex = *index;
}

void Addr_CachedComponent(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_COMPONENT, n, o, i); }
void Addr_CachedPart(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_PART, n, o, i); }
void Addr_CachedPackAlt(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_PACKALT, n, o, i); }
void Addr_CachedPackage(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_PACKAGE, n, o, i); }
void Addr_CachedPackage2(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedPackage(q, n, o, i); }
void Addr_CachedElem(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_ELEM, n, o, i); }
void Addr_CachedSignal(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_SIGNAL, n, o, i); }
void Addr_CachedArea(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_AREA, n, o, i); }
void Addr_CachedFontSymbol(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) {
    Addr_CachedLookup(q, ADDR_CACHE_FONTSYMBOL, n, o, i);
}
void Addr_CachedFont(AddrQuery& q, FdsValue n, FdsValue* o, uint16_t* i) { Addr_CachedLookup(q, ADDR_CACHE_FONT, n, o, i); }

// Keeps just the last name, with no map behind it, so asking for A, B and A again searches three
// times.
void Addr_CachedPadDefn(AddrQuery& q, FdsValue name, FdsValue* object, uint16_t* index) {
    if (name != q.padDefnMemoName) {
        if (Addr_FindByName(q, ADDR_T_DESIGN, ADDR_T_PADDEFN, q.state.design, name, &q.padDefnMemoObject, &q.padDefnMemoIndex))
            q.padDefnMemoObject = 0;
        if (!q.padDefnMemoObject) q.padDefnMemoIndex = 0;
        q.padDefnMemoName = name;
    }
    *object = q.padDefnMemoObject;
    *index = q.padDefnMemoIndex;
}

void Addr_BuildPinNetTable(AddrQuery& q) {
    q.pinNets.clear();
    // Counted in 32 bits: the joins of all nets together may pass 65,535.
    const uint32_t count = countPinRefs(q);
    q.pinNetCount = count;
    bool room = count >= 1;
    if (room) {
        try {
            q.pinNets.reserve(count);
        } catch (const std::bad_alloc&) {
            room = false;
        }
    }
    // Set before the room is tested, so that a table that could not be made is not tried again at
    // every Addr_NetOfPin.
    q.pinNetBuilt = true;
    // Both a design without pin references and a failed reservation end here, with the same
    // message. Addr_NetOfPin then searches the nets for each question.
    if (!room) {
        q.pinNetUsable = false;
        Sem_ReportMessage(kMsgNoPinRefs, 3);
        return;
    }
    eachPinRef(q, [&](FdsValue net, uint16_t at, FdsValue ref) {
        const FdsValue pin = pinOfRef(q, ref);
        if (pin) q.pinNets.push_back({pin, net, at});
        // The second walk can never find more than the first counted; never fill past the room.
        return q.pinNets.size() >= count;
    });
    // findEntry does a binary search by pin handle, so the table must be sorted before it is
    // marked usable.
    std::sort(q.pinNets.begin(), q.pinNets.end(), [](const AddrPinNet& a, const AddrPinNet& b) { return a.pin < b.pin; });
    q.pinNetUsable = true;
}

void Addr_BuildPinNetTable2(AddrQuery& q) { Addr_BuildPinNetTable(q); }

namespace {

const AddrPinNet* findEntry(const AddrQuery& q, FdsValue pin) {
    // lower_bound gives the first entry not below the pin, which need not be the pin itself: among
    // pins 10, 20 and 30, asking for 25 lands on 30, and the equality test turns that into null.
    auto it = std::lower_bound(q.pinNets.begin(), q.pinNets.end(), pin, [](const AddrPinNet& e, FdsValue p) { return e.pin < p; });
    return it != q.pinNets.end() && it->pin == pin ? &*it : nullptr;
}

} // namespace

// Reads the table as it stands and does not build it; before Addr_BuildPinNetTable has run, the
// answer is 0.
FdsValue Addr_FindPinNet(const AddrQuery& q, FdsValue pin) {
    const AddrPinNet* e = findEntry(q, pin);
    return e ? e->net : 0;
}

FdsValue Addr_NetOfSignalName(AddrQuery& q, FdsValue name) {
    for (uint16_t n = 0;; ++n) {
        const FdsValue net = Addr_Member(q, ADDR_T_DESIGN, q.state.design, "NET", &n);
        if (!net) return 0;
        const FdsValue signal = Addr_Member(q, ADDR_T_SIGNALREF, Addr_Member(q, ADDR_T_NET, net, "SIGNALREF"), "SGNMRF");
        // The test for a nonzero signal keeps a name of 0 from matching a net that has no signal
        // name.
        if (signal && signal == name) return net;
    }
}

// Both arguments are name handles, not forms. The pin name is compared first, so a reference to
// another pin name is passed over without reading its component.
FdsValue Addr_NetOfCompPinName(AddrQuery& q, FdsValue component, FdsValue pin) {
    FdsValue found = 0;
    eachPinRef(q, [&](FdsValue net, uint16_t, FdsValue ref) {
        if (Addr_Member(q, ADDR_T_COMPPINREF, ref, "CPNMRF") != pin) return false;
        const FdsValue compRef = Addr_Member(q, ADDR_T_COMPPINREF, ref, "COMPREF");
        if (Addr_Member(q, ADDR_T_COMPREF, compRef, "CMNMRF") != component) return false;
        found = net;
        return true;
    });
    return found;
}

// With pinSignals set, the pin's own SIGNALREF names the signal and the net is found by that name.
// Otherwise the pin's name and its owner component's name are matched against the references in
// the nets.
FdsValue Addr_SearchPinNet(AddrQuery& q, FdsValue pin) {
    if (q.state.pinSignals) {
        const FdsValue signalRef = Addr_Member(q, ADDR_T_COMPPIN, pin, "SIGNALREF");
        if (!signalRef) return 0;
        return Addr_NetOfSignalName(q, Addr_Member(q, ADDR_T_SIGNALREF, signalRef, "SGNMRF"));
    }
    const FdsValue pinName = Addr_Member(q, ADDR_T_COMPPIN, pin, "CPNMDF");
    FdsValue component = 0;
    Util_FormOwner(pin, &component);
    return Addr_NetOfCompPinName(q, Addr_Member(q, ADDR_T_COMPONENT, component, "CMNMDF"), pinName);
}

// The first call builds the table. A usable table gives the net's position as well, while the
// fallback has to look it up in the design. When there is no net, the result still has the design
// as container, with object 0 and ADDR_NO_INDEX.
ObjectRef Addr_NetOfPin(AddrQuery& q, ObjectRef ref) {
    if (!q.pinNetBuilt) Addr_BuildPinNetTable(q);
    if (q.pinNetUsable) {
        const AddrPinNet* e = findEntry(q, ref.object);
        return e ? ObjectRef{0, q.state.design, e->net, e->netIndex} : ObjectRef{0, q.state.design, 0, ADDR_NO_INDEX};
    }
    const FdsValue net = Addr_SearchPinNet(q, ref.object);
    if (!net) return {0, q.state.design, 0, ADDR_NO_INDEX};
    uint16_t at = ADDR_NO_INDEX;
    Util_EntityPosition(q.state.design, net, &at);
    return {0, q.state.design, net, at};
}

void Sem_ResetQueryState(AddrQuery& q) {
    for (AddrMemo& m : q.memos) m = AddrMemo{};
    // This sets the capacities to 0 too, so the caches store no names until Addr_BuildNameCaches
    // runs again. The design anchors and iterators are left alone.
    for (AddrNameCache& c : q.caches) c = AddrNameCache{};
    q.padDefnMemoName = q.padDefnMemoObject = 0;
    q.padDefnMemoIndex = ADDR_NO_INDEX;
    q.pinNets.clear();
    q.nameIndex.clear();
    q.positionIndex.clear();
    q.pinNetCount = 0;
    q.pinNetBuilt = q.pinNetUsable = false;
    q.errors = q.warnings = 0;
    q.errorCode[0] = '\0';
    q.cacheSearches = 0;
}

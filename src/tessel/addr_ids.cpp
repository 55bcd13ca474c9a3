// The form types the query layer names and the attributes it reads by name.
#include "tessel/addr_ids.h"

#include <cstring>

#include "tessel/dml_check.h"
#include "tessel/fds_search.h"
#include "tessel/sem_attr.h"

namespace {

const char* const kTypeNames[] = {
    "DESIGN", "SIGNALLIST", "TEXTINFO", "TECHNOLOGY", "LAYERSTACK", "PADCODELIB", "MATERIALLIB", "VORLAX",
    "FORMAT", "DATASET", "COMPONENT", "PART", "PACKALT", "PACKAGE", "ELEM", "SIGNAL",
    "AREA", "FONTSYMBOL", "FONT", "PADDEFN", "NET", "NETJOINS", "COMPPINREF", "COMPREF",
    "COMPPIN", "COMPDEFN", "PARTREF", "PACKALTREF", "PACKREF", "PARTDESC", "PACKALTDESC", "PACKDESC",
    "SUBELEM", "ELEMREF", "TEXTSTYLE", "FONTREF", "SIGNALREF", "JUNCPTREF", "VIAREF", "BONDPADREF",
    "TESTPTREF", "ROUTEOUTREF", "JUNCPT", "VIA", "BONDPAD", "TESTPT", "ROUTEOUT", "LAYER",
    "LAYERDESC", "MATERIALREF", "MATERIAL", "PLANE", "PLANETYPE", "LAYERREF", "PROBE", "ATTRIBUTE",
    "GLOBALLAYERS", "GLBLAYER", "TECHDESC", "COLORLIST", "ERRORLIST", "ERROR", "PARTTERM", "PACKALTTERM",
    "PACKTERM", "PADCODE", "SYMBOL", "TERMNETWORK", "CONDPASTE", "TEARDROP", "PADSHAPE", "PADSYMBOL",
    "CATEGORY", "COLOR", "UNIT", "GROUP", "SUBCIRCUITGROUP", "PARTIALPP", "ANNOFIG", "ANNOSYMBOL",
    "CONSTRPOINT", "COPPER", "COPHATCH", "COVERGLAZE", "KEEPOUT", "MANDIEL", "SPPOUTLINE", "TEMPLATE",
    "XOVERDIEL", "MATRIX", "ASSOCERROR", "PADLIST", "ANNOFIGREF", "ANNOSYMREF", "AREAREF", "CONSTRPOINTREF",
    "COPPERREF", "COVERGLAZEREF", "KEEPOUTREF", "MANDIELREF", "PLANEREF", "SPPOUTLINEREF", "TEMPLATEREF", "XOVERDIELREF",
    "AVOIDLAYERS", "LAYERLIST", "PLANELIST", "PATH", "FILEINFO",
    "PADLISTREF", "OPENSHAPE", "POLYGON", "SHAPE", "ARC", "RECTANGLE", "CIRCLE", "LOCATION",
    "POSITION", "ORIENTATION", "SCALE", "SIDE",
};
static_assert(sizeof kTypeNames / sizeof kTypeNames[0] == ADDR_T_COUNT);

// The name a descriptor's member goes by: its form type, else its value type.
const char* memberName(const ReaderSession& s, const SemAttrDesc& d) {
    if (d.kind == SEM_K_FORM) return Util_SchemaName(s, d.reference);
    return d.valueType == SEM_NO_VALUE_TYPE ? nullptr : Util_SchemaName(s, d.valueType);
}

AddrAttrId resolve(const ReaderSession& s, int32_t code, const char* member) {
    const SemFormTypeDesc* t = Sem_FormType(s, code);
    if (!t) return {};
    for (int kind = SEM_REQUIRED; kind <= SEM_ZERO_OR_MORE; ++kind) {
        for (int32_t j = 0; j < t->count[kind - 1]; ++j) {
            const int32_t id = t->first[kind - 1] + j;
            const char* name = memberName(s, s.tables->attributes[kind - 1][id]);
            if (name && strcmp(name, member) == 0) return {kind, id};
        }
    }
    return {};
}

} // namespace

namespace {

// Once a query: kept out of line, so that the lookup of a resolved code stays small enough to be
// inlined into the member reads that make it for every member of every form they read.
[[gnu::noinline]] void resolveTypes(AddrQuery& q) {
    for (int i = 0; i < ADDR_T_COUNT; ++i)
        if (DMLformTypeCode(q.session, kTypeNames[i], &q.types[static_cast<size_t>(i)])) q.types[static_cast<size_t>(i)] = -1;
    q.typesResolved = true;
}

} // namespace

int32_t Addr_TypeCode(AddrQuery& q, AddrType t) {
    if (!q.typesResolved) resolveTypes(q);
    return q.types[static_cast<size_t>(t)];
}

bool Addr_Is(AddrQuery& q, AddrType t, FdsValue value) { return Util_IsFormType(q.session, Addr_TypeCode(q, t), value) == 1; }

namespace {

// The session's index of the members found, made anew for other tables (or tables resized).
SemMemberIndex& memberIndex(ReaderSession& s) {
    SemMemberIndex& ix = s.members;
    const SemSchemaTables& t = *s.tables;
    bool same = ix.tables == s.tablesGeneration && ix.formTypeCount == t.formTypeCount && ix.valueTypeCount == t.valueTypeCount;
    for (int k = 0; k < 4; ++k) same = same && ix.attributeCount[k] == t.attributeCount[k];
    if (same) return ix;
    ix = SemMemberIndex{};
    ix.tables = s.tablesGeneration;
    ix.formTypeCount = t.formTypeCount;
    ix.valueTypeCount = t.valueTypeCount;
    for (int k = 0; k < 4; ++k) ix.attributeCount[k] = t.attributeCount[k];
    return ix;
}

// A member of a form type as the session found it before, else resolved from the schema. Only
// members found are kept: their key is the schema's text, which lasts as long as the tables.
AddrAttrId sessionMember(ReaderSession& s, int32_t code, const char* member) {
    if (!member) return {};
    auto& members = memberIndex(s).byType[code];
    const auto hit = members.find(std::string_view(member));
    if (hit != members.end()) return {hit->second.first, hit->second.second};
    const AddrAttrId found = resolve(s, code, member);
    if (found.kind) members.emplace(memberName(s, s.tables->attributes[found.kind - 1][found.id]), std::make_pair(found.kind, found.id));
    return found;
}

size_t attrPlace(const AddrAttrTable& t, int32_t code, const char* member) {
    const uint64_t h = (reinterpret_cast<uintptr_t>(member) ^ (static_cast<uint64_t>(static_cast<uint32_t>(code)) << 40)) *
                       0x9E3779B97F4A7C15ull;
    const size_t mask = t.entries.size() - 1;
    size_t at = static_cast<size_t>(h >> 20) & mask;
    while (t.entries[at].member && (t.entries[at].member != member || t.entries[at].code != code)) at = (at + 1) & mask;
    return at;
}

void attrGrow(AddrAttrTable& t) {
    std::vector<AddrAttrTable::Entry> old;
    old.swap(t.entries);
    t.entries.resize(old.empty() ? 64 : old.size() * 2);
    for (const AddrAttrTable::Entry& e : old)
        if (e.member) t.entries[attrPlace(t, e.code, e.member)] = e;
}

AddrAttrId attributeOfCode(AddrQuery& q, int32_t code, const char* member) {
    if (!member) return {};
    AddrAttrTable& t = q.attrs;
    if (!t.entries.empty()) {
        const AddrAttrTable::Entry& e = t.entries[attrPlace(t, code, member)];
        if (e.member) return e.id;
    }
    const AddrAttrId found = sessionMember(q.session, code, member);
    // Kept at most half full, so that a search meets a free place soon.
    if ((t.used + 1) * 2 > t.entries.size()) attrGrow(t);
    t.entries[attrPlace(t, code, member)] = {member, code, found};
    ++t.used;
    return found;
}

} // namespace

AddrAttrId Addr_AttributeOf(AddrQuery& q, AddrType t, const char* member) {
    return attributeOfCode(q, Addr_TypeCode(q, t), member);
}

AddrAttrId Addr_AttributeOfNamed(AddrQuery& q, const char* type, const char* member) {
    int32_t code = -1;
    if (DMLformTypeCode(q.session, type, &code)) return {};
    return attributeOfCode(q, code, member);
}

FdsValue Addr_NamedMember(AddrQuery& q, const char* type, FdsValue form, const char* member, const char* unit,
                          int line, uint16_t* position) {
    // The type's code is looked up once for the member and the read.
    int32_t code = -1;
    if (!form || DMLformTypeCode(q.session, type, &code)) return 0;
    const AddrAttrId a = attributeOfCode(q, code, member);
    if (!a.kind) return 0;
    FdsValue value = 0;
    uint16_t at = position ? *position : 0;
    const int rc = Sem_GetAttribute(q.session, code, form, a.kind, a.id, &value, nullptr, &at);
    if (Sem_CheckStatus(q.session, rc, unit, line)) return 0;
    if (position) *position = at;
    return value;
}

FdsValue Addr_KeywordHandle(AddrQuery& q, const char* keyword) {
    int32_t code = -1;
    if (DMLidentCode(q.session, keyword, &code)) return 0;
    return Util_SchemaHandle(q.session, code);
}

FdsValue Addr_Member(AddrQuery& q, AddrType t, FdsValue form, const char* member, uint16_t* position) {
    const AddrAttrId a = Addr_AttributeOf(q, t, member);
    FdsValue value = 0;
    if (!a.kind || !form) return 0;
    uint16_t at = position ? *position : 0;
    const int rc = Sem_GetAttribute(q.session, Addr_TypeCode(q, t), form, a.kind, a.id, &value, nullptr, &at);
    if (Sem_CheckStatus(q.session, rc, "addr", __LINE__)) return 0;
    if (position) *position = at;
    return value;
}

namespace {

// Containers of fewer forms are searched as they are.
constexpr int32_t kIndexedFrom = 64;

// Indexes the container's forms of the key from a position to the end of its list, each name at its
// first position (those before the position are in the index already).
void indexNames(AddrQuery::NameIndex& ix, FdsValue container, uint16_t key, int32_t from, int32_t count) {
    int32_t n = 0;
    const FdsValue* list = FDSformEntityPtr(container, &n);
    for (int32_t i = from; list && !ix.ended && i < count && i < n; ++i) {
        const FdsValue v = list[i];
        ix.ended = !v;  // a list is indexed up to its first empty entity, as a search reads it
        if (FdsKindOf(v) != FDS_FORM || FdsFormKey(v) != key) continue;
        const FdsValue name = Fds_NameValue(v);
        if (name) ix.first.emplace(name, static_cast<uint16_t>(i));
        else ix.unnamed.push_back(static_cast<uint16_t>(i));
    }
    ix.count = count;
}

// Brings the index up to the list: made again after a change other than forms added at the end,
// else the forms added indexed and those without a name looked at again.
[[gnu::noinline]] void refreshNames(AddrQuery::NameIndex& ix, FdsValue container, uint16_t key, int32_t count, uint32_t edits,
                                    uint32_t filled) {
    int32_t from = ix.count;
    if (ix.count < 0 || ix.edits != edits || count < ix.count) {
        ix.first.clear();
        ix.unnamed.clear();
        ix.ended = false;
        from = 0;
    } else {
        // A form named since it was indexed: only values added to an empty list do that unseen.
        size_t kept = 0;
        for (const uint16_t at : ix.unnamed) {
            const FdsValue named = Fds_NameValue(FDSformGetEntity(container, at));
            if (!named) {
                ix.unnamed[kept++] = at;
                continue;
            }
            const auto [it, added] = ix.first.emplace(named, at);
            if (!added && at < it->second) it->second = at;
        }
        ix.unnamed.resize(kept);
    }
    if (from < count) indexNames(ix, container, key, from, count);
    ix.edits = edits;
    ix.filled = filled;
}

// Where a search by name of an indexed container of this many entities should start: at the first
// form of the kind and name, or past the end when it holds none. Kept out of line, so that the
// searches of small containers (most of them: a component's pins) stay short.
[[gnu::noinline]] int32_t indexedStartOf(AddrQuery& q, AddrType type, FdsValue container, FdsValue name, int32_t count) {
    const uint16_t key = Sem_FormTypeKey(q.session, Addr_TypeCode(q, type));
    AddrQuery::NameIndex& ix = q.nameIndex[(static_cast<uint64_t>(container) << 16) | key];
    // Unchanged since the last search: the usual case, kept short.
    // Forms without a name are looked at again only once some empty list was given values.
    const uint32_t edits = FDSlistEdits(), filled = FDSlistsFilled();
    if (ix.count != count || ix.edits != edits || (!ix.unnamed.empty() && ix.filled != filled))
        refreshNames(ix, container, key, count, edits, filled);
    // No name is the name of the forms without one, as a search compares it.
    if (!name) return ix.unnamed.empty() ? count : ix.unnamed.front();
    const auto hit = ix.first.find(name);
    return hit == ix.first.end() ? count : hit->second;
}

// The start of a search by name of the container through its index; -1 when it is not indexed.
inline int32_t indexedStart(AddrQuery& q, AddrType type, FdsValue container, FdsValue name) {
    const int32_t count = FDSformGetCount(container);
    if (count < kIndexedFrom || FdsKindOf(container) != FDS_FORM) return -1;
    return indexedStartOf(q, type, container, name, count);
}

// Indexes the list's forms from a position up to its end, each at its first position; those of
// the index are kept, since a search of the list finds them there first.
void indexPositions(AddrQuery::PositionIndex& ix, FdsValue owner, int32_t from) {
    int32_t n = 0;
    const FdsValue* list = FDSformEntityPtr(owner, &n);
    for (int32_t i = from; list && i < n; ++i)
        if (FdsKindOf(list[i]) == FDS_FORM) ix.at.emplace(list[i], static_cast<uint16_t>(i));
    ix.count = n;
}

void reindexPositions(AddrQuery::PositionIndex& ix, FdsValue owner) {
    ix.at.clear();
    indexPositions(ix, owner, 0);
}

} // namespace

uint16_t Addr_PositionInOwner(AddrQuery& q, FdsValue owner, FdsValue form) {
    const int32_t count = FdsKindOf(owner) == FDS_FORM ? FDSformGetCount(owner) : 0;
    if (count < kIndexedFrom || FdsKindOf(form) != FDS_FORM) {
        uint16_t at = ADDR_NO_INDEX;
        Util_EntityPosition(owner, form, &at);
        return at;
    }
    AddrQuery::PositionIndex& ix = q.positionIndex[owner];
    // Forms added at the end since the last lookup are indexed alone, so that adding between
    // lookups stays linear. Any other change leaves positions that the check below finds wrong;
    // forms gone from the list leave entries, which a new index drops once they outnumber the list.
    if (ix.count < 0 || ix.at.size() > 2 * static_cast<size_t>(count) + kIndexedFrom) reindexPositions(ix, owner);
    else if (count > ix.count) indexPositions(ix, owner, ix.count);
    else ix.count = count;
    auto hit = ix.at.find(form);
    // A form found where the index puts it is the answer (a form is in its owner's list once);
    // otherwise the list has changed other than at its end: indexed again, then searched.
    if (hit != ix.at.end() && FDSformGetEntity(owner, hit->second) == form) return hit->second;
    reindexPositions(ix, owner);
    hit = ix.at.find(form);
    if (hit != ix.at.end() && FDSformGetEntity(owner, hit->second) == form) return hit->second;
    return FDSformFindEntity(owner, form);
}

// The search of a small container (a pin by name in its component) is among the query's commonest
// calls: its look-ups and the store's accessors are inlined here whatever budget the link-time
// inliner has left (a change elsewhere in the library had left each a call of its own, 5% of the
// net of every pin). The index of a large container stays out of line.
[[gnu::flatten]] int Addr_FindByName(AddrQuery& q, AddrType containerType, AddrType type, FdsValue container,
                                     FdsValue name, FdsValue* object, uint16_t* position) {
    // The search starts where the index puts the form, so it finds it at once, or finds nothing.
    const int32_t start = indexedStart(q, type, container, name);
    *position = start > 0 && start <= UINT16_MAX ? static_cast<uint16_t>(start) : 0;
    const int rc = Sem_FindSubForm(q.session, Addr_TypeCode(q, containerType), Addr_TypeCode(q, type), container,
                                   object, position, name);
    return Sem_CheckStatus(q.session, rc, "addr", __LINE__);
}

AddrType Addr_TypeOf(AddrQuery& q, FdsValue form) {
    int32_t code = -1;
    if (FdsKindOf(form) != FDS_FORM || DMLkeyFormType(q.session, FdsFormKey(form), &code)) return ADDR_T_COUNT;
    for (int i = 0; i < ADDR_T_COUNT; ++i)
        if (Addr_TypeCode(q, static_cast<AddrType>(i)) == code) return static_cast<AddrType>(i);
    return ADDR_T_COUNT;
}

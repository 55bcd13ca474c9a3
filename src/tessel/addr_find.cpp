// Address functions that search by name: the named members of one kind in their container, the
// FULL plane of a layer and the attribute of a given name.
#include "tessel/addr_find.h"

#include <cstring>
#include <string>
#include <vector>

#include "tessel/addr_ids.h"
#include "tessel/sem_attr.h"

namespace {

// Finds an object of the loaded design by name, mostly through one table that gives each kind of
// find its form type, its container and its kind of caching. The per-kind entries pass their kind
// to Addr_FindNamed, which answers from the query's memo or calls searchNamed; that picks the
// container with containerOf and searches it. The plane and attribute searches at the end bypass
// the table and the memos: they turn a text into a value with madeValue and look for the member
// that holds it. Names are compared as FdsValue handles, not as text.
enum Where : int { IN_DESIGN, IN_TEXTINFO, IN_PADCODELIB, IN_LAYERSTACK, IN_GLOBALLAYERS, IN_TECHDESC, IN_COLORLIST, IN_ERRORLIST };

// How one kind of find is done. The cache and the memo are independent: a COMPONENT uses both, a
// TEXTSTYLE only the memo, a LAYER neither.
struct NamedRow {
    AddrType type;
    Where where;
    // A value of 0 or more sends the search to Addr_CachedLookup; -1 sends it to Addr_FindByName.
    int cache;  // an AddrCacheKind, or -1
    // Whether Addr_FindNamed keeps the last name asked and its answer in q.memos.
    bool memo;
};

// Indexed directly by AddrFind, so the rows must stand in the order of that enum. A kind added
// there needs its row at the same place here: the compiler rejects too many rows, but fills
// missing ones with zeros without an error.
const NamedRow kNamed[ADDR_FINDS] = {
    {ADDR_T_COMPONENT, IN_DESIGN, ADDR_CACHE_COMPONENT, true},    {ADDR_T_AREA, IN_DESIGN, ADDR_CACHE_AREA, true},
    {ADDR_T_FONTSYMBOL, IN_TEXTINFO, ADDR_CACHE_FONTSYMBOL, true}, {ADDR_T_FONT, IN_TEXTINFO, ADDR_CACHE_FONT, true},
    {ADDR_T_PADCODE, IN_PADCODELIB, -1, false},                   {ADDR_T_SYMBOL, IN_DESIGN, -1, false},
    {ADDR_T_LAYER, IN_LAYERSTACK, -1, false},                     {ADDR_T_GLBLAYER, IN_GLOBALLAYERS, -1, false},
    {ADDR_T_TEXTSTYLE, IN_TEXTINFO, -1, true},                    {ADDR_T_MATRIX, IN_DESIGN, -1, true},
    {ADDR_T_TERMNETWORK, IN_TECHDESC, -1, true},                  {ADDR_T_CONDPASTE, IN_TECHDESC, -1, true},
    {ADDR_T_TEARDROP, IN_PADCODELIB, -1, true},                   {ADDR_T_PADSHAPE, IN_PADCODELIB, -1, true},
    {ADDR_T_PADSYMBOL, IN_PADCODELIB, -1, true},                  {ADDR_T_CATEGORY, IN_DESIGN, -1, true},
    {ADDR_T_COLOR, IN_COLORLIST, -1, true},                       {ADDR_T_UNIT, IN_DESIGN, -1, true},
    {ADDR_T_GROUP, IN_DESIGN, -1, true},                          {ADDR_T_SUBCIRCUITGROUP, IN_DESIGN, -1, true},
    {ADDR_T_PARTIALPP, IN_DESIGN, -1, true},                      {ADDR_T_ANNOFIG, IN_DESIGN, -1, true},
    {ADDR_T_ANNOSYMBOL, IN_DESIGN, -1, true},                     {ADDR_T_CONSTRPOINT, IN_DESIGN, -1, true},
    {ADDR_T_COPPER, IN_DESIGN, -1, true},                         {ADDR_T_COVERGLAZE, IN_DESIGN, -1, true},
    {ADDR_T_KEEPOUT, IN_DESIGN, -1, true},                        {ADDR_T_MANDIEL, IN_DESIGN, -1, true},
    {ADDR_T_SPPOUTLINE, IN_DESIGN, -1, true},                     {ADDR_T_TEMPLATE, IN_DESIGN, -1, true},
    {ADDR_T_XOVERDIEL, IN_DESIGN, -1, true},                      {ADDR_T_PLANE, IN_DESIGN, -1, true},
    {ADDR_T_PADLIST, IN_DESIGN, -1, true},                        {ADDR_T_ASSOCERROR, IN_ERRORLIST, -1, true},
};

// The container searched and its form type; 0 when the design has none.
FdsValue containerOf(AddrQuery& q, Where where, AddrType* type) {
    // Four containers are held in the design state; the others are read from TECHNOLOGY or DESIGN
    // on each call. The type is set even when the container is 0, so callers must test the
    // returned value, not the type.
    const AddrDesignState& d = q.state;
    switch (where) {
    case IN_DESIGN: *type = ADDR_T_DESIGN; return d.design;
    case IN_TEXTINFO: *type = ADDR_T_TEXTINFO; return d.textInfo;
    case IN_PADCODELIB: *type = ADDR_T_PADCODELIB; return d.padCodeLib;
    case IN_LAYERSTACK: *type = ADDR_T_LAYERSTACK; return d.layerStack;
    case IN_GLOBALLAYERS: *type = ADDR_T_GLOBALLAYERS; return Addr_Member(q, ADDR_T_TECHNOLOGY, d.technology, "GLOBALLAYERS");
    case IN_TECHDESC: *type = ADDR_T_TECHDESC; return Addr_Member(q, ADDR_T_TECHNOLOGY, d.technology, "TECHDESC");
    case IN_COLORLIST: *type = ADDR_T_COLORLIST; return Addr_Member(q, ADDR_T_DESIGN, d.design, "COLORLIST");
    case IN_ERRORLIST: *type = ADDR_T_ERRORLIST; return Addr_Member(q, ADDR_T_DESIGN, d.design, "ERRORLIST");
    }
    // Reached only for a value outside the enum; the type then keeps what the caller put in it.
    return 0;
}

// Does the search itself, without the memo. A missing container gives the empty reference, while a
// name not found in an existing container still reports that container, as {0, container, 0, 0},
// except for components.
ObjectRef searchNamed(AddrQuery& q, AddrFind kind, FdsValue name) {
    const NamedRow& row = kNamed[kind];
    AddrType containerType = ADDR_T_DESIGN;
    const FdsValue container = containerOf(q, row.where, &containerType);
    if (!container) return {};
    FdsValue object = 0;
    uint16_t at = 0;
    // The status of the cached lookup isn't looked at here: object starts at 0, and a nonzero
    // object is what counts as found.
    if (row.cache >= 0) Addr_CachedLookup(q, static_cast<AddrCacheKind>(row.cache), name, &object, &at);
    else if (Addr_FindByName(q, containerType, row.type, container, name, &object, &at)) object = 0;
    // Copper has two form types under one name space: when no COPPER has the name, the COPHATCH
    // forms of the same container are tried. A COPPER therefore wins over a COPHATCH of the same
    // name.
    if (!object && kind == ADDR_FIND_COPPER && Addr_FindByName(q, containerType, ADDR_T_COPHATCH, container, name, &object, &at))
        object = 0;
    // A component that isn't found gives the empty reference, without even its container, unlike
    // the other kinds.
    if (!object && kind == ADDR_FIND_COMPONENT) return {};
    // The position is forced to 0 when nothing was found, because a search may have left another
    // value in it. Position 0 is also a valid place, so only the object tells whether the find
    // succeeded.
    return {0, container, object, object ? at : static_cast<uint16_t>(0)};
}

// Comparison callback for Sem_FindListMember: 0 means a match, as with strcmp. The name is the
// first entity of the attribute form, and the key points to the wanted FdsValue.
int attributeNameDiffers(const FdsValue* entity, const void* key) {
    const FdsValue name = FDSformGetEntity(*entity, 0);
    return name == *static_cast<const FdsValue*>(key) ? 0 : 1;
}

// Turns a text into a value of the named value type, or 0 when the type is unknown or the value
// can't be made. The text must not be null, since its length is taken. Callers compare the result
// by handle with values read from the design.
FdsValue madeValue(AddrQuery& q, const char* valueType, const char* text) {
    int32_t code = -1;
    FdsValue v = 0;
    // A writable copy with its ending NUL, which lives until the function returns; the caller's
    // literal itself isn't handed to Sem_MakeValue.
    std::vector<char> buffer(text, text + strlen(text) + 1);
    SemPlain plain;
    plain.text = buffer.data();
    if (DMLvalueTypeCode(q.session, valueType, &code) || Sem_MakeValue(q.session, code, &v, plain)) return 0;
    return v;
}

} // namespace

// Each kind has one memo slot, holding only its last question. Asking for A, A, B, A searches
// three times: the second A is answered from the slot, but B replaces it. A name not found is
// remembered too, so repeating it costs no new search.
ObjectRef Addr_FindNamed(AddrQuery& q, AddrFind kind, FdsValue name) {
    if (!kNamed[kind].memo) return searchNamed(q, kind, name);
    // The kind serves as the slot number, which is why the other memo slots are numbered from
    // ADDR_FINDS on.
    AddrMemo& m = q.memos[static_cast<size_t>(kind)];
    if (m.input == name) return m.result;
    m.input = name;
    m.result = searchNamed(q, kind, name);
    return m.result;
}

ObjectRef Addr_FindComponent(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_COMPONENT, name); }
ObjectRef Addr_FindArea(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_AREA, name); }
ObjectRef Addr_FindFontSymbol(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_FONTSYMBOL, name); }
ObjectRef Addr_FindFont(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_FONT, name); }
ObjectRef Addr_FindPadCode(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PADCODE, name); }
ObjectRef Addr_FindSymbol(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_SYMBOL, name); }
ObjectRef Addr_FindLayer(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_LAYER, name); }
ObjectRef Addr_FindGlobalLayer(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_GLOBALLAYER, name); }
ObjectRef Addr_FindTextStyle(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_TEXTSTYLE, name); }
ObjectRef Addr_FindMatrix(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_MATRIX, name); }
ObjectRef Addr_FindTermNetwork(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_TERMNETWORK, name); }
ObjectRef Addr_FindCondPaste(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_CONDPASTE, name); }
ObjectRef Addr_FindTeardrop(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_TEARDROP, name); }
ObjectRef Addr_FindPadShape(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PADSHAPE, name); }
ObjectRef Addr_FindPadSymbol(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PADSYMBOL, name); }
ObjectRef Addr_FindCategory(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_CATEGORY, name); }
ObjectRef Addr_FindColor(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_COLOR, name); }
ObjectRef Addr_FindUnit(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_UNIT, name); }
ObjectRef Addr_FindGroup(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_GROUP, name); }
ObjectRef Addr_FindSubcircuitGroup(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_SUBCIRCUITGROUP, name); }
ObjectRef Addr_FindPartialPp(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PARTIALPP, name); }
ObjectRef Addr_FindAnnoFig(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_ANNOFIG, name); }
ObjectRef Addr_FindAnnoSymbol(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_ANNOSYMBOL, name); }
ObjectRef Addr_FindConstrPoint(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_CONSTRPOINT, name); }
ObjectRef Addr_FindCopper(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_COPPER, name); }
ObjectRef Addr_FindCoverglaze(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_COVERGLAZE, name); }
ObjectRef Addr_FindKeepout(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_KEEPOUT, name); }
ObjectRef Addr_FindManDiel(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_MANDIEL, name); }
ObjectRef Addr_FindSppOutline(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_SPPOUTLINE, name); }
ObjectRef Addr_FindTemplate(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_TEMPLATE, name); }
ObjectRef Addr_FindXoverDiel(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_XOVERDIEL, name); }
ObjectRef Addr_FindPlane(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PLANE, name); }
ObjectRef Addr_FindPadList(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_PADLIST, name); }
ObjectRef Addr_FindAssocError(AddrQuery& q, FdsValue name) { return Addr_FindNamed(q, ADDR_FIND_ASSOCERROR, name); }

// Walks the design's planes in list order and returns the first one whose type is FULL and whose
// layer reference carries this layer's name. The reference passed in must be to a LAYER, as its
// LYNMDF is what gets compared.
ObjectRef Addr_FullPlaneOfLayer(AddrQuery& q, ObjectRef ref) {
    const FdsValue design = q.state.design;
    const FdsValue layerName = Addr_Member(q, ADDR_T_LAYER, ref.object, "LYNMDF");
    uint16_t planes = 0;
    // A failed count is treated as no planes, so the result is the design with object 0.
    if (Sem_CheckStatus(q.session, Util_CountMembers(q.session, design, Addr_TypeCode(q, ADDR_T_PLANE), &planes), "addr", __LINE__))
        planes = 0;
    // The value is made only when there are planes to compare; if it can't be made, the loop
    // doesn't run.
    const FdsValue full = planes ? madeValue(q, "PLTYVAL", "FULL") : 0;
    uint16_t at = 0;
    // Here at is both the place to search from and, after Addr_Member, the place of the plane
    // found; the increment steps past it. With planes at positions 4 and 9, the first read moves
    // at from 0 to 4, and the next starts at 5 and stops at 9. The separate counter ends the walk
    // after the counted number of planes.
    for (uint16_t walked = 0; full && walked < planes; ++walked, ++at) {
        const FdsValue plane = Addr_Member(q, ADDR_T_DESIGN, design, "PLANE", &at);
        if (!plane) break;
        // A plane without a PLANETYPE needs no test of its own: Addr_Member returns 0 for a form
        // of 0, which can't equal the nonzero full.
        const FdsValue type = Addr_Member(q, ADDR_T_PLANETYPE, Addr_Member(q, ADDR_T_PLANE, plane, "PLANETYPE"), "PLTYVAL");
        const FdsValue layer = Addr_Member(q, ADDR_T_LAYERREF, Addr_Member(q, ADDR_T_PLANE, plane, "LAYERREF"), "LYNMRF");
        if (type == full && layer == layerName) return {0, design, plane, at};
    }
    return {0, design, 0, 0};
}

// First finds the form that really holds the attributes, then searches its ATTRIBUTE list. The
// container returned is that holder, which may differ from the object passed in: the pin behind a
// reference or probe, or a layer's LAYERDESC.
ObjectRef Addr_FindAttribute(AddrQuery& q, ObjectRef ref, const char* name) {
    // A null name is replaced because madeValue takes the length of its text.
    const FdsValue wanted = madeValue(q, "ATTNAME", name ? name : "");
    ObjectRef target = ref;
    if (Addr_Is(q, ADDR_T_COMPPINREF, ref.object)) target = Addr_ResolveCompPinRef(q, ref);
    else if (Addr_Is(q, ADDR_T_PROBE, ref.object)) target = Addr_ResolveCompPinRef(q, Addr_PinRefOfProbe(q, ref));
    AddrType holderType = Addr_TypeOf(q, target.object);
    FdsValue holder = target.object;
    if (holderType == ADDR_T_LAYER) {
        // A layer keeps its attributes in its LAYERDESC, so form and type must change together:
        // the type selects the schema entry used to read the form. A layer without one leaves
        // holder 0, which is refused below.
        holder = Addr_Member(q, ADDR_T_LAYER, target.object, "LAYERDESC");
        holderType = ADDR_T_LAYERDESC;
    } else if (holderType != ADDR_T_COMPONENT && holderType != ADDR_T_COMPPIN && holderType != ADDR_T_PART &&
               holderType != ADDR_T_SIGNAL) {
        return {};
    }
    const AddrAttrId list = Addr_AttributeOf(q, holderType, "ATTRIBUTE");
    // The kind must be checked because only list.id is passed on, and an id is an index within the
    // attribute table of its own kind. This also refuses a holder type for which the schema has no
    // ATTRIBUTE member.
    if (!wanted || !holder || list.kind != SEM_ZERO_OR_MORE) return {};
    FdsValue found = 0;
    uint16_t at = 0;
    const int rc = Sem_FindListMember(q.session, Addr_TypeCode(q, holderType), holder, list.id, &found, nullptr, &at,
                                      &wanted, attributeNameDiffers);
    if (Sem_CheckStatus(q.session, rc, "addr", __LINE__) || !found) return {};
    return {0, holder, found, at};
}

// Address functions that follow a reference: a reference form's name to its target, an object to
// its owner, and a pin or terminal to the terminal of its definition.
#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel/sem_attr.h"

namespace {

ObjectRef kNoneInDesign(const AddrQuery& q) { return {0, q.state.design, 0, ADDR_NO_INDEX}; }

template <typename Compute>
ObjectRef memoised(AddrQuery& q, AddrMemoSlot slot, FdsValue input, Compute compute) {
    AddrMemo& m = q.memos[static_cast<size_t>(slot)];
    if (m.input == input) return m.result;
    m.input = input;
    m.result = compute();
    return m.result;
}

// The name held by a reference form's name attribute, then that name through a cache.
ObjectRef cached(AddrQuery& q, AddrCacheKind kind, FdsValue container, FdsValue name) {
    FdsValue object = 0;
    uint16_t at = 0;
    Addr_CachedLookup(q, kind, name, &object, &at);
    return {0, container, object, at};
}

// A holder's reference form, the name that form holds, and the object of that name in a cache.
struct RefPath {
    AddrType holderType;
    const char* refMember;
    AddrType refType;
    const char* nameMember;
    AddrCacheKind cache;
};

// A holder without the reference form (an Optional or Once one) names nothing: {0, design, 0, -1}.
ObjectRef throughRef(AddrQuery& q, const RefPath& p, FdsValue holder, FdsValue container) {
    const FdsValue refForm = Addr_Member(q, p.holderType, holder, p.refMember);
    if (!refForm) return kNoneInDesign(q);
    return cached(q, p.cache, container, Addr_Member(q, p.refType, refForm, p.nameMember));
}

// A reference form's name resolved in the net three owners up (the form's ROUTE, its NET).
ObjectRef inNet(AddrQuery& q, AddrType refType, const char* member, AddrType target, FdsValue form) {
    const FdsValue name = Addr_Member(q, refType, form, member);
    FdsValue net = form;
    for (int up = 0; up < 3 && net; ++up) Util_FormOwner(net, &net);
    FdsValue object = 0;
    uint16_t at = 0;
    if (!net || Addr_FindByName(q, ADDR_T_NET, target, net, name, &object, &at)) object = 0;
    return {0, net, object, at};
}

struct FigureRef {
    AddrType refType;
    const char* member;
    AddrFind find;
};

const FigureRef kFigureRefs[] = {
    {ADDR_T_ANNOFIGREF, "FIGNMRF", ADDR_FIND_ANNOFIG},       {ADDR_T_ANNOSYMREF, "ANSYNMRF", ADDR_FIND_ANNOSYMBOL},
    {ADDR_T_AREAREF, "ARNMRF", ADDR_FIND_AREA},              {ADDR_T_COMPREF, "CMNMRF", ADDR_FIND_COMPONENT},
    {ADDR_T_CONSTRPOINTREF, "CPTNMRF", ADDR_FIND_CONSTRPOINT}, {ADDR_T_COPPERREF, "COPNMRF", ADDR_FIND_COPPER},
    {ADDR_T_COVERGLAZEREF, "FIGNMRF", ADDR_FIND_COVERGLAZE}, {ADDR_T_KEEPOUTREF, "FIGNMRF", ADDR_FIND_KEEPOUT},
    {ADDR_T_MANDIELREF, "FIGNMRF", ADDR_FIND_MANDIEL},       {ADDR_T_PLANEREF, "PLNNMRF", ADDR_FIND_PLANE},
    {ADDR_T_SPPOUTLINEREF, "SPPNMRF", ADDR_FIND_SPPOUTLINE}, {ADDR_T_TEMPLATEREF, "FIGNMRF", ADDR_FIND_TEMPLATE},
    {ADDR_T_XOVERDIELREF, "FIGNMRF", ADDR_FIND_XOVERDIEL},
};

bool isOwningKind(AddrType t) {
    switch (t) {
    case ADDR_T_COMPONENT: case ADDR_T_COMPPIN: case ADDR_T_DESIGN: case ADDR_T_ELEM: case ADDR_T_LAYER:
    case ADDR_T_NET: case ADDR_T_PACKAGE: case ADDR_T_PACKALT: case ADDR_T_PADCODE: case ADDR_T_PART:
    case ADDR_T_SIGNAL: case ADDR_T_TECHNOLOGY: return true;
    default: return false;
    }
}

// From a pin or terminal: its owner, the owner's definition, the definition's description form,
// and the terminal there of the name the input holds.
struct TermPath {
    AddrMemoSlot slot;
    ObjectRef (*definitionOf)(AddrQuery&, ObjectRef);
    AddrType defType;
    const char* descMember;
    AddrType descType;
    AddrType termType;
    AddrType inputType;
    const char* nameMember;
};

ObjectRef terminalOf(AddrQuery& q, const TermPath& p, ObjectRef ref) {
    return memoised(q, p.slot, ref.object, [&]() -> ObjectRef {
        const ObjectRef definition = p.definitionOf(q, Addr_OwnerRef(q, ref));
        if (!definition.object) return {};
        const FdsValue desc = Addr_Member(q, p.defType, definition.object, p.descMember);
        if (!desc) return {};
        FdsValue term = 0;
        uint16_t at = 0;
        const FdsValue name = Addr_Member(q, p.inputType, ref.object, p.nameMember);
        if (Addr_FindByName(q, p.descType, p.termType, desc, name, &term, &at)) term = 0;
        return {0, desc, term, at};
    });
}

} // namespace

ObjectRef Addr_ResolveCompPinRef(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_COMPPINREF, ref.object, [&]() -> ObjectRef {
        const FdsValue compRef = Addr_Member(q, ADDR_T_COMPPINREF, ref.object, "COMPREF");
        FdsValue component = 0, pin = 0;
        uint16_t at = 0;
        Addr_CachedComponent(q, Addr_Member(q, ADDR_T_COMPREF, compRef, "CMNMRF"), &component, &at);
        if (!component) return {};
        const FdsValue pinName = Addr_Member(q, ADDR_T_COMPPINREF, ref.object, "CPNMRF");
        if (Addr_FindByName(q, ADDR_T_COMPONENT, ADDR_T_COMPPIN, component, pinName, &pin, &at)) pin = 0;
        return {0, component, pin, at};
    });
}

ObjectRef Addr_PartOfComponent(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_PART_OF_COMP, ref.object, [&] {
        const FdsValue defn = Addr_Member(q, ADDR_T_COMPONENT, ref.object, "COMPDEFN");
        return throughRef(q, {ADDR_T_COMPDEFN, "PARTREF", ADDR_T_PARTREF, "PRTNMRF", ADDR_CACHE_PART}, defn, q.state.design);
    });
}

ObjectRef Addr_PackAltOfComponent(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_PACKALT_OF_COMP, ref.object, [&] {
        const FdsValue defn = Addr_Member(q, ADDR_T_COMPONENT, ref.object, "COMPDEFN");
        return throughRef(q, {ADDR_T_COMPDEFN, "PACKALTREF", ADDR_T_PACKALTREF, "PKANMRF", ADDR_CACHE_PACKALT}, defn,
                          q.state.design);
    });
}

ObjectRef Addr_PackageOfPackAlt(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_PACKAGE_OF_PACKALT, ref.object, [&] {
        return throughRef(q, {ADDR_T_PACKALT, "PACKREF", ADDR_T_PACKREF, "PCKNMRF", ADDR_CACHE_PACKAGE}, ref.object,
                          q.state.design);
    });
}

ObjectRef Addr_PackageOfPart(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_PACKAGE_OF_PART, ref.object, [&] {
        const FdsValue desc = Addr_Member(q, ADDR_T_PART, ref.object, "PARTDESC");
        if (!desc) return kNoneInDesign(q);
        return throughRef(q, {ADDR_T_PARTDESC, "PACKREF", ADDR_T_PACKREF, "PCKNMRF", ADDR_CACHE_PACKAGE}, desc, q.state.design);
    });
}

ObjectRef Addr_ElemOfSubElem(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_ELEM, ref.object, [&] {
        return throughRef(q, {ADDR_T_SUBELEM, "ELEMREF", ADDR_T_ELEMREF, "ELNMRF", ADDR_CACHE_ELEM}, ref.object, q.state.design);
    });
}

ObjectRef Addr_FontOfTextStyle(AddrQuery& q, ObjectRef ref) {
    return memoised(q, ADDR_MEMO_FONT_OF_STYLE, ref.object, [&] {
        return throughRef(q, {ADDR_T_TEXTSTYLE, "FONTREF", ADDR_T_FONTREF, "FNTNMRF", ADDR_CACHE_FONT}, ref.object,
                          q.state.textInfo);
    });
}

ObjectRef Addr_SignalOfSignalRef(AddrQuery& q, FdsValue signalRef) {
    return memoised(q, ADDR_MEMO_SIGNAL, signalRef, [&] {
        return cached(q, ADDR_CACHE_SIGNAL, q.state.signalList, Addr_Member(q, ADDR_T_SIGNALREF, signalRef, "SGNMRF"));
    });
}

ObjectRef Addr_ResolveJuncPtRef(AddrQuery& q, FdsValue f) {
    return memoised(q, ADDR_MEMO_JUNCPT, f, [&] { return inNet(q, ADDR_T_JUNCPTREF, "JPNMRF", ADDR_T_JUNCPT, f); });
}
ObjectRef Addr_ResolveViaRef(AddrQuery& q, FdsValue f) {
    return memoised(q, ADDR_MEMO_VIA, f, [&] { return inNet(q, ADDR_T_VIAREF, "VIANMRF", ADDR_T_VIA, f); });
}
ObjectRef Addr_ResolveBondPadRef(AddrQuery& q, FdsValue f) {
    return memoised(q, ADDR_MEMO_BONDPAD, f, [&] { return inNet(q, ADDR_T_BONDPADREF, "BDPDNMRF", ADDR_T_BONDPAD, f); });
}
ObjectRef Addr_ResolveTestPtRef(AddrQuery& q, FdsValue f) {
    return memoised(q, ADDR_MEMO_TESTPT, f, [&] { return inNet(q, ADDR_T_TESTPTREF, "TPNMRF", ADDR_T_TESTPT, f); });
}
ObjectRef Addr_ResolveRouteOutRef(AddrQuery& q, FdsValue f) {
    return memoised(q, ADDR_MEMO_ROUTEOUT, f, [&] { return inNet(q, ADDR_T_ROUTEOUTREF, "RONMRF", ADDR_T_ROUTEOUT, f); });
}

ObjectRef Addr_MaterialOfLayer(AddrQuery& q, ObjectRef ref) {
    const FdsValue desc = Addr_Member(q, ADDR_T_LAYER, ref.object, "LAYERDESC");
    const FdsValue materialRef = Addr_Member(q, ADDR_T_LAYERDESC, desc, "MATERIALREF");
    const FdsValue name = Addr_Member(q, ADDR_T_MATERIALREF, materialRef, "MATNMRF");
    FdsValue material = 0;
    uint16_t at = 0;
    if (!name || Addr_FindByName(q, ADDR_T_MATERIALLIB, ADDR_T_MATERIAL, q.state.materialLib, name, &material, &at))
        material = 0;
    return {0, q.state.materialLib, material, at};
}

ObjectRef Addr_SignalOfPlane(AddrQuery& q, ObjectRef ref) {
    const FdsValue signalRef = Addr_Member(q, ADDR_T_PLANE, ref.object, "SIGNALREF");
    if (!signalRef) return {0, q.state.signalList, 0, ADDR_NO_INDEX};
    return Addr_SignalOfSignalRef(q, signalRef);
}

ObjectRef Addr_PinRefOfProbe(AddrQuery& q, ObjectRef ref) {
    return {0, ref.object, Addr_Member(q, ADDR_T_PROBE, ref.object, "COMPPINREF"), 0};
}

ObjectRef Addr_ResolveFigureRef(AddrQuery& q, FdsValue form) {
    const AddrType t = Addr_TypeOf(q, form);
    for (const FigureRef& f : kFigureRefs)
        if (f.refType == t) return Addr_FindNamed(q, f.find, Addr_Member(q, t, form, f.member));
    return {};
}

ObjectRef Addr_OwnerRef(AddrQuery& q, ObjectRef ref) {
    FdsValue form = 0;
    Util_FormOwner(ref.object, &form);
    for (; form; Util_FormOwner(form, &form)) {
        const AddrType t = Addr_TypeOf(q, form);
        if (!isOwningKind(t)) continue;
        if (t == ADDR_T_DESIGN) return {};
        FdsValue owner = 0;
        Util_FormOwner(form, &owner);
        return {0, owner, form, Addr_PositionInOwner(q, owner, form)};
    }
    return {};
}

ObjectRef Addr_PartTermOfPin(AddrQuery& q, ObjectRef ref) {
    static const TermPath path{ADDR_MEMO_PARTTERM, Addr_PartOfComponent, ADDR_T_PART, "PARTDESC", ADDR_T_PARTDESC,
                               ADDR_T_PARTTERM, ADDR_T_COMPPIN, "CPNMDF"};
    return terminalOf(q, path, ref);
}

ObjectRef Addr_PackAltTermOfPin(AddrQuery& q, ObjectRef ref) {
    static const TermPath path{ADDR_MEMO_PACKALTTERM, Addr_PackAltOfComponent, ADDR_T_PACKALT, "PACKALTDESC",
                               ADDR_T_PACKALTDESC, ADDR_T_PACKALTTERM, ADDR_T_COMPPIN, "CPNMDF"};
    return terminalOf(q, path, ref);
}

ObjectRef Addr_PackTermOfPartTerm(AddrQuery& q, ObjectRef ref) {
    static const TermPath path{ADDR_MEMO_PACKTERM_OF_PART, Addr_PackageOfPart, ADDR_T_PACKAGE, "PACKDESC", ADDR_T_PACKDESC,
                               ADDR_T_PACKTERM, ADDR_T_PARTTERM, "PTTNMDF"};
    return terminalOf(q, path, ref);
}

ObjectRef Addr_PackTermOfPackAltTerm(AddrQuery& q, ObjectRef ref) {
    static const TermPath path{ADDR_MEMO_PACKTERM_OF_PACKALT, Addr_PackageOfPackAlt, ADDR_T_PACKAGE, "PACKDESC",
                               ADDR_T_PACKDESC, ADDR_T_PACKTERM, ADDR_T_PACKALTTERM, "PATNMDF"};
    return terminalOf(q, path, ref);
}

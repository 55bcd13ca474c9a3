// The name look-ups of the semantic check, its reference resolvers and compound tests.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgUnknownAssocError = 19070124;

// The first member of the type in the container whose name is the identifier; its status traced.
FdsValue findIn(AddrQuery& q, const char* containerType, FdsValue container, const char* type, FdsValue name,
                const char* unit, int line) {
    int32_t parent = -1, sub = -1;
    DMLformTypeCode(q.session, containerType, &parent);
    DMLformTypeCode(q.session, type, &sub);
    FdsValue found = 0;
    uint16_t at = 0;
    if (Sem_CheckStatus(q.session, Sem_FindSubForm(q.session, parent, sub, container, &found, &at, name), unit, line))
        return 0;
    return found;
}

int inDesign(AddrQuery& q, const char* type, FdsValue name, int line) {
    return findIn(q, "DESIGN", q.state.design, type, name, SEM_UNIT0, line) ? 1 : 0;
}

// A container that the design may lack: 0 at once without it.
int inOptional(AddrQuery& q, const char* ownerType, FdsValue owner, const char* containerType, const char* type,
               FdsValue name, const char* unit, int line) {
    const FdsValue container = Addr_NamedMember(q, ownerType, owner, containerType, unit, line);
    if (!container) return 0;
    return findIn(q, containerType, container, type, name, unit, line + 8) ? 1 : 0;
}

int inTechDesc(AddrQuery& q, const char* type, FdsValue name, int line) {
    return inOptional(q, "TECHNOLOGY", q.state.technology, "TECHDESC", type, name, SEM_UNIT1, line);
}

int cached(void (*lookup)(AddrQuery&, FdsValue, FdsValue*, uint16_t*), AddrQuery& q, FdsValue name) {
    FdsValue object = 0;
    uint16_t at = 0;
    lookup(q, name, &object, &at);
    return object ? 1 : 0;
}

// The SYMLAYER's global layer, then, where the object has one, its text style.
int symLayerAndStyle(AddrQuery& q, const char* type, FdsValue object, bool styled, int line) {
    const FdsValue layer = Sem_ReadRefName(q, type, object, "SYMLAYER", "GLLYNMRF", line);
    if (!Sem_HasGlobalLayer(q, layer)) return SEM_CHECK_FAILED;
    if (styled && !Sem_HasTextStyle(q, Sem_Read(q, type, object, "TXSTNMRF", line + 8))) return SEM_CHECK_FAILED;
    return 0;
}

struct DimTarget {
    AddrType ref;
    const char* refType;
    const char* nameType;
    const char* target;  // null: through the name cache
    bool dielectric;     // warned of in a PCB design
    int line;
};
const DimTarget kDimTargets[] = {
    {ADDR_T_ANNOFIGREF, "ANNOFIGREF", "FIGNMRF", "ANNOFIG", false, 7536},
    {ADDR_T_ANNOSYMREF, "ANNOSYMREF", "ANSYNMRF", "ANNOSYMBOL", false, 7544},
    {ADDR_T_AREAREF, "AREAREF", "ARNMRF", nullptr, false, 7552},
    {ADDR_T_COMPREF, "COMPREF", "CMNMRF", nullptr, false, 7558},
    {ADDR_T_CONSTRPOINTREF, "CONSTRPOINTREF", "CPTNMRF", "CONSTRPOINT", false, 7564},
    {ADDR_T_COPPERREF, "COPPERREF", "COPNMRF", "COPPER", false, 7572},
    {ADDR_T_COVERGLAZEREF, "COVERGLAZEREF", "FIGNMRF", "COVERGLAZE", true, 7588},
    {ADDR_T_KEEPOUTREF, "KEEPOUTREF", "FIGNMRF", "KEEPOUT", false, 7596},
    {ADDR_T_MANDIELREF, "MANDIELREF", "FIGNMRF", "MANDIEL", true, 7606},
    {ADDR_T_PLANEREF, "PLANEREF", "PLNNMRF", "PLANE", false, 7614},
    {ADDR_T_SPPOUTLINEREF, "SPPOUTLINEREF", "SPPNMRF", "SPPOUTLINE", false, 7622},
    {ADDR_T_TEMPLATEREF, "TEMPLATEREF", "FIGNMRF", "TEMPLATE", false, 7630},
    {ADDR_T_XOVERDIELREF, "XOVERDIELREF", "FIGNMRF", "XOVERDIEL", true, 7640},
};

} // namespace

FdsValue Sem_FindNamed(AddrQuery& q, const char* containerType, FdsValue container, const char* type, FdsValue name,
                       const char* unit, int line) {
    return findIn(q, containerType, container, type, name, unit, line);
}

int Sem_HasArea(AddrQuery& q, FdsValue name) { return cached(Addr_CachedArea, q, name); }
int Sem_HasComponent(AddrQuery& q, FdsValue name) { return cached(Addr_CachedComponent, q, name); }
int Sem_HasCategory(AddrQuery& q, FdsValue name) { return inDesign(q, "CATEGORY", name, 7470); }
int Sem_HasColor(AddrQuery& q, FdsValue name) {
    return inOptional(q, "DESIGN", q.state.design, "COLORLIST", "COLOR", name, SEM_UNIT0, 7490);
}
int Sem_HasMatrix(AddrQuery& q, FdsValue name) { return inDesign(q, "MATRIX", name, 7748); }
int Sem_HasPartialPp(AddrQuery& q, FdsValue name) { return inDesign(q, "PARTIALPP", name, 7768); }
int Sem_HasSymbol(AddrQuery& q, FdsValue name) { return inDesign(q, "SYMBOL", name, 7828); }
int Sem_HasUnit(AddrQuery& q, FdsValue name) { return inDesign(q, "UNIT", name, 7890); }
int Sem_HasFontSymbol(AddrQuery& q, FdsValue name) {
    return findIn(q, "TEXTINFO", q.state.textInfo, "FONTSYMBOL", name, SEM_UNIT0, 7709) ? 1 : 0;
}
int Sem_HasTextStyle(AddrQuery& q, FdsValue name) {
    return findIn(q, "TEXTINFO", q.state.textInfo, "TEXTSTYLE", name, SEM_UNIT0, 7870) ? 1 : 0;
}
int Sem_HasGlobalLayer(AddrQuery& q, FdsValue name) {
    const FdsValue layers = Sem_Read(q, "TECHNOLOGY", q.state.technology, "GLOBALLAYERS", 7729);
    return findIn(q, "GLOBALLAYERS", layers, "GLBLAYER", name, SEM_UNIT0, 7732) ? 1 : 0;
}
int Sem_HasCondPaste(AddrQuery& q, FdsValue name) { return inTechDesc(q, "CONDPASTE", name, 3921); }
int Sem_HasTermNetwork(AddrQuery& q, FdsValue name) { return inTechDesc(q, "TERMNETWORK", name, 4141); }
int Sem_HasAssocError(AddrQuery& q, FdsValue name) {
    return inOptional(q, "DESIGN", q.state.design, "ERRORLIST", "ASSOCERROR", name, SEM_UNIT1, 4225);
}
int Sem_HasMaterial(AddrQuery& q, FdsValue name) {
    return findIn(q, "MATERIALLIB", q.state.materialLib, "MATERIAL", name, SEM_UNIT1, 4003) ? 1 : 0;
}
int Sem_HasPadCodeShape(AddrQuery& q, FdsValue name) {
    return findIn(q, "PADCODELIB", q.state.padCodeLib, "PADSHAPE", name, SEM_UNIT1, 4023) ? 1 : 0;
}
int Sem_HasPadCodeSymbol(AddrQuery& q, FdsValue name) {
    return findIn(q, "PADCODELIB", q.state.padCodeLib, "PADSYMBOL", name, SEM_UNIT1, 4043) ? 1 : 0;
}
int Sem_HasTeardrop(AddrQuery& q, FdsValue name) {
    return findIn(q, "PADCODELIB", q.state.padCodeLib, "TEARDROP", name, SEM_UNIT1, 4100) ? 1 : 0;
}
int Sem_HasTermComp(AddrQuery& q, FdsValue network, FdsValue name) {
    return findIn(q, "TERMNETWORK", network, "TERMCOMP", name, SEM_UNIT1, 4121) ? 1 : 0;
}

int Sem_FindElem(AddrQuery& q, FdsValue name, FdsValue* elem) {
    *elem = findIn(q, "DESIGN", q.state.design, "ELEM", name, SEM_UNIT0, 7668);
    return *elem ? 1 : 0;
}

int Sem_FindElemTerm(AddrQuery& q, FdsValue elem, FdsValue name) {
    return findIn(q, "ELEM", elem, "ELEMTERM", name, SEM_UNIT0, 7689) ? 1 : 0;
}

int Sem_FindSubElem(AddrQuery& q, FdsValue owner, FdsValue name, FdsValue* subElem) {
    *subElem = 0;
    if (Addr_Is(q, ADDR_T_PARTDESC, owner)) {
        *subElem = Sem_Read(q, "PARTDESC", owner, "SUBELEM", 7793);
        if (*subElem && Sem_Read(q, "SUBELEM", *subElem, "SELNMDF", 7797) != name) *subElem = 0;
    } else {
        *subElem = findIn(q, "ELEM", owner, "SUBELEM", name, SEM_UNIT0, 7807);
    }
    return *subElem ? 1 : 0;
}

int Sem_HasSymData(AddrQuery& q, FdsValue packAltDesc, FdsValue name) {
    const FdsValue data = Sem_Read(q, "PACKALTDESC", packAltDesc, "SYMDATA", 7849);
    FdsValue member = 0;
    uint16_t at = 0;
    if (!data || Sym_FindDataRef(q.session, data, name, &member, &at)) return 0;
    return member ? 1 : 0;
}

int Sem_ResolveDimRef(AddrQuery& q, FdsValue ref, int32_t warning) {
    for (const DimTarget& t : kDimTargets) {
        if (!Addr_Is(q, t.ref, ref)) continue;
        if (t.dielectric && q.state.pcbTechnology) Sem_ReportMessage(warning, 3);
        const FdsValue name = Sem_Read(q, t.refType, ref, t.nameType, t.line);
        if (t.ref == ADDR_T_AREAREF) return Sem_HasArea(q, name);
        if (t.ref == ADDR_T_COMPREF) return Sem_HasComponent(q, name);
        if (inDesign(q, t.target, name, t.line + 3)) return 1;
        return t.ref == ADDR_T_COPPERREF && inDesign(q, "COPHATCH", name, t.line + 8) ? 1 : 0;
    }
    return 0;
}

int Sem_ResolveCompPinRef(AddrQuery& q, FdsValue ref) {
    const FdsValue name = Addr_NamedMember(q, "COMPREF", Addr_NamedMember(q, "COMPPINREF", ref, "COMPREF", SEM_UNIT1, 4062),
                                           "CMNMRF", SEM_UNIT1, 4063);
    FdsValue component = 0;
    uint16_t at = 0;
    Addr_CachedComponent(q, name, &component, &at);
    if (!component) return 0;
    const FdsValue pin = Addr_NamedMember(q, "COMPPINREF", ref, "CPNMRF", SEM_UNIT1, 4072);
    return findIn(q, "COMPONENT", component, "COMPPIN", pin, SEM_UNIT1, 4075) ? 1 : 0;
}

int Sem_CheckLayerRange(AddrQuery& q, FdsValue range) {
    const FdsValue top = Addr_NamedMember(q, "LAYERRANGE", range, "LYRGTOP", SEM_UNIT1, 3982);
    const FdsValue bottom = Addr_NamedMember(q, "LAYERRANGE", range, "LYRGBOT", SEM_UNIT1, 3983);
    return Sem_HasLayer(q, top) && Sem_HasLayer(q, bottom) ? 1 : 0;
}

int Sem_CheckLayerChoice(AddrQuery& q, FdsValue choice) {
    if (!Addr_Is(q, ADDR_T_LAYERREF, choice)) return 1;
    return Sem_HasLayer(q, Addr_NamedMember(q, "LAYERREF", choice, "LYNMRF", SEM_UNIT1, 3965));
}

int Sem_CheckSymObject(AddrQuery& q, FdsValue object) {
    const char* const types[] = {"SYMFIG", "SYMTEXT", "SYMLABEL"};
    const int lines[] = {7356, 7373, 7397};
    for (int i = 0; i < 3; ++i) {
        int32_t code = -1;
        if (DMLformTypeCode(q.session, types[i], &code) || !Util_IsFormType(q.session, code, object)) continue;
        return symLayerAndStyle(q, types[i], object, i > 0, lines[i]);
    }
    return 0;
}

void Sem_CheckCheckingErrors(AddrQuery& q, FdsValue checkingErrors) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue ref = Addr_NamedMember(q, "CHECKINGERRORS", checkingErrors, "ASSOCERRORREF", SEM_UNIT1, 3847, &at);
        if (!ref) return;
        if (!Sem_HasAssocError(q, Addr_NamedMember(q, "ASSOCERRORREF", ref, "ERRNMRF", SEM_UNIT1, 3855))) {
            Sem_ReportMessage(kMsgUnknownAssocError, 1);
            Sem_CountError(q);
        }
    }
}

// The reference checks of the design's plane, power-plane, subcircuit-group, outline, symbol,
// template, text, cross-over and probe forms, and of its top-side matrix and placement area.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Checks that the names held in the design's plane, power-plane, symbol, text, cross-over and
// similar forms resolve to objects the design holds. The entry points hand each form of a kind to
// a small callback, which reads the name and passes it to a lookup. A failed lookup is reported
// and counted at once, and the walk goes on, so one run lists the faults of all the forms. Kinds
// that need only standard reference tests are driven by the tables below, while the others have
// code of their own. State is shared only through the query object.
constexpr int32_t kMsgUnknownIsoLayer = 19070261;
constexpr int32_t kMsgUnknownPartialPpSignal = 19070262;
constexpr int32_t kMsgUnknownHatchPadCode = 19070266;
constexpr int32_t kMsgUnknownParentGroup = 19070275;
constexpr int32_t kMsgGroupIsItsOwnParent = 19070276;
constexpr int32_t kMsgBadSymbolObject = 19070089;
constexpr int32_t kMsgUnknownTopMatrix = 19070207;
// BOTPLACEAREA and GLBPLACEAREA in sem_check_names.cpp report the same id, so the id alone does
// not tell which setting failed.
constexpr int32_t kMsgUnknownTopPlaceArea = 19070263;
constexpr int32_t kMsgUnknownProbePin = 19070271;

// Sem_RunRefTests gets a bare pointer and no length, so each of these tables must close with
// SEM_REF_END.
const SemRefTest kPlane[] = {
    {SEM_REF_LAYER, 19070264}, {SEM_REF_SIGNAL, 19070265}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
// Row 0 serves PPPAD and row 1 PPROUTE; they differ only in the message. Each row is passed on its
// own as a pointer to its first test and therefore needs its own end mark.
const SemRefTest kSignalOnly[2][2] = {
    {{SEM_REF_SIGNAL, 19070268}, {SEM_REF_END}},
    {{SEM_REF_SIGNAL, 19070270}, {SEM_REF_END}},
};
const SemRefTest kSppOutline[] = {{SEM_REF_LAYER, 19070277}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END}};
const SemRefTest kTemplate[] = {{SEM_REF_GROUP, 19070278}, {SEM_REF_PARTIALPP, 19070279}, {SEM_REF_END}};
const SemRefTest kText[] = {
    {SEM_REF_LAYER, 19070280},     {SEM_REF_GROUP, 19070281}, {SEM_REF_SUBCIRCUITGROUP, 19070283},
    {SEM_REF_TEXTSTYLE, 19070282}, {SEM_REF_CHECKINGERRORS},  {SEM_REF_END},
};
const SemRefTest kXoverDiel[] = {
    {SEM_REF_LAYER, 19070286}, {SEM_REF_GROUP, 19070287}, {SEM_REF_SUBCIRCUITGROUP, 19070288},
    {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};

// Both members are optional: a PARTIALPP without ISOLAYER or SIGNALREF passes. Once the form is
// there, its name must resolve, and the two are tested independently, so one object can give two
// errors.
void partialPp(AddrQuery& q, FdsValue p) {
    if (const FdsValue iso = Sem_Read(q, "PARTIALPP", p, "ISOLAYER", 6492))
        if (!Sem_HasLayer(q, Sem_Read(q, "ISOLAYER", iso, "LYNMRF", 6496))) Sem_Error(q, kMsgUnknownIsoLayer);
    if (const FdsValue signal = Sem_Read(q, "PARTIALPP", p, "SIGNALREF", 6509))
        if (!Sem_HasSignal(q, Sem_Read(q, "SIGNALREF", signal, "SGNMRF", 6513))) Sem_Error(q, kMsgUnknownPartialPpSignal);
}

// A power-plane pad or route: its own layer name, then its signal.
void ppShape(AddrQuery& q, const char* type, FdsValue o, int32_t layerId, const SemRefTest* signal, int line) {
    // The layer name sits in the object itself and not in a reference form. It is looked up
    // without a test for 0, so there is no pass for an object that lacks it.
    if (!Sem_HasLayer(q, Sem_Read(q, type, o, "LYNMRF", line))) Sem_Error(q, layerId);
    Sem_RunRefTests(q, type, o, signal, line + 4);
}

void ppPad(AddrQuery& q, FdsValue o) { ppShape(q, "PPPAD", o, 19070267, kSignalOnly[0], 6681); }
void ppRoute(AddrQuery& q, FdsValue o) { ppShape(q, "PPROUTE", o, 19070269, kSignalOnly[1], 6740); }
void plane(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "PLANE", o, kPlane, 6559); }
void sppOutline(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "SPPOUTLINE", o, kSppOutline, 6864); }
void templateRefs(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "TEMPLATE", o, kTemplate, 7005); }
void text(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "TEXT", o, kText, 7075); }
void xoverDiel(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "XOVERDIEL", o, kXoverDiel, 7260); }

// A group without a parent reference passes. The lookup comes first and the self-test follows in
// the else branch, so a group gets one error at most. Only the group's own name is compared;
// parents further up are not followed.
void subcircuitGroup(AddrQuery& q, FdsValue g) {
    const FdsValue ref = Sem_Read(q, "SUBCIRCUITGROUP", g, "SUBCIRCUITGROUPREF", 6799);
    if (!ref) return;
    const FdsValue name = Sem_Read(q, "SUBCIRCUITGROUPREF", ref, "SCGNMRF", 6807);
    if (!Sem_HasSubcircuitGroup(q, name))
        Sem_Error(q, kMsgUnknownParentGroup);
    else if (name == Sem_Read(q, "SUBCIRCUITGROUP", g, "SCGNMDF", 6820))
        Sem_Error(q, kMsgGroupIsItsOwnParent);
}

// The COMPPINREF goes to the resolver without a test for 0, so the resolver decides that case as
// well.
void probe(AddrQuery& q, FdsValue p) {
    if (!Sem_ResolveCompPinRef(q, Sem_Read1(q, "PROBE", p, "COMPPINREF", 3814))) Sem_Error(q, kMsgUnknownProbePin);
}

// A single name of a DESIGN member that the design may lack.
void designName(AddrQuery& q, const char* type, const char* nameType, SemLookup lookup, int32_t id, int line) {
    const FdsValue form = Sem_Read(q, "DESIGN", q.state.design, type, line);
    if (form && !lookup(q, Sem_Read(q, type, form, nameType, line + 8))) Sem_Error(q, id);
}

} // namespace

void Sem_CheckPartialPps(AddrQuery& q) { Sem_ForEachOfDesign(q, "PARTIALPP", 6484, partialPp); }
void Sem_CheckPlanes(AddrQuery& q) { Sem_ForEachOfDesign(q, "PLANE", 6551, plane); }
// PADCODEREF is optional, and its test is the only one here. The hatch is not tested before it is
// read, so a design without PPHATCH relies on a read from form 0 giving 0.
void Sem_CheckPpHatch(AddrQuery& q) {
    const FdsValue hatch = Sem_Read(q, "DESIGN", q.state.design, "PPHATCH", 6628);
    if (const FdsValue ref = Sem_Read(q, "PPHATCH", hatch, "PADCODEREF", 6640))
        if (!Sem_HasPadCode(q, Sem_Read(q, "PADCODEREF", ref, "PDCNMRF", 6647))) Sem_Error(q, kMsgUnknownHatchPadCode);
}
void Sem_CheckPpPad(AddrQuery& q) { Sem_ForEachOfDesign(q, "PPPAD", 6673, ppPad); }
void Sem_CheckPpRoutes(AddrQuery& q) { Sem_ForEachOfDesign(q, "PPROUTE", 6732, ppRoute); }
void Sem_CheckSubcircuitGroups(AddrQuery& q) { Sem_ForEachOfDesign(q, "SUBCIRCUITGROUP", 6791, subcircuitGroup); }
void Sem_CheckSppOutlines(AddrQuery& q) { Sem_ForEachOfDesign(q, "SPPOUTLINE", 6856, sppOutline); }
void Sem_CheckSymbols(AddrQuery& q) { Sem_ForEachOfDesign(q, "SYMBOL", 6914, Sem_CheckSymbolObjects); }

// Goes through the objects of the symbol's description. The report names the symbol and not the
// object, so a symbol with three bad objects is reported and counted three times.
void Sem_CheckSymbolObjects(AddrQuery& q, FdsValue symbol) {
    const FdsValue desc = Sem_Read(q, "SYMBOL", symbol, "SYMDESC", 6949);
    if (!desc) return;
    // The position is passed by pointer, so the read can move it, and the increment then steps
    // past the member just found.
    for (uint16_t at = 0;; ++at) {
        const FdsValue object = Sem_Read(q, "SYMDESC", desc, "GENSYMOBJ", 6954, &at);
        if (!object) return;
        // A result other than 0 means a fault here, the reverse of the Sem_Has lookups.
        if (!Sem_CheckSymObject(q, object)) continue;
        Sem_ReportSymbol(q, symbol, kMsgBadSymbolObject);
        Sem_CountError(q);
    }
}

void Sem_CheckTemplates(AddrQuery& q) { Sem_ForEachOfDesign(q, "TEMPLATE", 6997, templateRefs); }
void Sem_CheckTexts(AddrQuery& q) { Sem_ForEachOfDesign(q, "TEXT", 7067, text); }
void Sem_CheckTopMatrix(AddrQuery& q) { designName(q, "TOPMATRIX", "MXNMRF", Sem_HasMatrix, kMsgUnknownTopMatrix, 7180); }
void Sem_CheckTopPlaceArea(AddrQuery& q) {
    designName(q, "TOPPLACEAREA", "ARNMRF", Sem_HasArea, kMsgUnknownTopPlaceArea, 7212);
}
void Sem_CheckXoverDiels(AddrQuery& q) { Sem_ForEachOfDesign(q, "XOVERDIEL", 7252, xoverDiel); }

void Sem_CheckProbes(AddrQuery& q) {
    Sem_ForEach1(q, "DESIGN", q.state.design, "PROBE", 3806, [&](FdsValue p) { probe(q, p); });
}

// The checks of the placed components: their type against the version and the technology, the
// part and package alternate they are instances of, and their pins against those terminals.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Checks each placed component against the format version, the technology and the part and package
// alternate it refers to. The component function sets the order: type first, then part and
// alternate, whose handles the later pin checks need, then groups, coppers, pins and attributes.
// Most faults go through fail, which reports with the component and counts the error, while
// version faults use Sem_Error. Since coppers and attributes occur on components and on pins, the
// pin checks carry the component handle along for the report.
constexpr int32_t kMsgWireBondPcb = 19070375;
constexpr int32_t kMsgPasteResPcb = 19070372;
constexpr int32_t kMsgPasteResBefore4 = 19070386;
constexpr int32_t kMsgNotAssembledBefore4 = 19070392;
constexpr int32_t kMsgSubcircuitBefore5 = 19070417;
constexpr int32_t kMsgUnknownSubcircuitGroup = 19070140;
constexpr int32_t kMsgUnknownPart = 19070126;
constexpr int32_t kMsgUnknownPackAlt = 19070127;
constexpr int32_t kMsgUnknownPasteLayer = 19070139;
constexpr int32_t kMsgUnknownCopperLayer = 19070129;
constexpr int32_t kMsgTestSideBefore4 = 19070397;
constexpr int32_t kMsgPinNotPartTerm = 19070130;
constexpr int32_t kMsgPinNotPackAltTerm = 19070131;
constexpr int32_t kMsgUnknownPadCode = 19070132;
constexpr int32_t kMsgPinSignalBefore4 = 19070396;
constexpr int32_t kMsgUnknownPinSignal = 19070137;
constexpr int32_t kMsgPadListBefore4 = 19070389;
constexpr int32_t kMsgUnknownPadList = 19070138;
constexpr int32_t kMsgUnknownPinCopperLayer = 19070135;
constexpr int32_t kMsgPinAttributeDisplay = 19070136;
constexpr int32_t kMsgUnknownDisplayLayer = 19070133;
constexpr int32_t kMsgUnknownDisplayStyle = 19070134;

// The subcircuit flag of the part (or alternate) against the component's type.
struct SubcircuitFit {
    const char* type;
    int32_t notForSubcircuit, forSubcircuit;
};
const SubcircuitFit kPartFit = {"PART", 19070142, 19070143};
const SubcircuitFit kPackAltFit = {"PACKALT", 19070144, 19070145};

// Has the shape that the last column of a SemRefTest row takes, so the group tests can report with
// the component too.
void reportComponent(AddrQuery& q, FdsValue component, int32_t id) { Sem_ReportComponent(q, component, id, 1); }

// Sets the pattern for component errors: report with 1, then count. The PCB warnings in typeOf
// pass 3 and count a warning instead.
void fail(AddrQuery& q, FdsValue component, int32_t id) {
    reportComponent(q, component, id);
    Sem_CountError(q);
}

const SemRefTest kGroupTests[] = {
    {SEM_REF_GROUP, 19070128, nullptr, 0, reportComponent},
    {SEM_REF_SUBCIRCUITGROUP, 19070141, nullptr, 0, reportComponent}, {SEM_REF_END},
};
// Kept out of kGroupTests so that it can run after the copper, pin and attribute checks.
const SemRefTest kCheckingErrors[] = {{SEM_REF_CHECKINGERRORS}, {SEM_REF_END}};

void fit(AddrQuery& q, FdsValue component, FdsValue object, bool subcircuit, const SubcircuitFit& f, int line) {
    const bool forSubcircuit = Sem_Read(q, f.type, object, "FORSUBCIRC", line) != 0;
    if (subcircuit && !forSubcircuit) fail(q, component, f.notForSubcircuit);
    if (!subcircuit && forSubcircuit) fail(q, component, f.forSubcircuit);
}

// The part of the component definition; reports when it names none.
FdsValue part(AddrQuery& q, FdsValue component, FdsValue defn, bool subcircuit) {
    FdsValue found = 0;
    uint16_t at = 0;
    Addr_CachedPart(q, Sem_ReadRefName(q, "COMPDEFN", defn, "PARTREF", "PRTNMRF", 2600), &found, &at);
    if (!found)
        fail(q, component, kMsgUnknownPart);
    else
        fit(q, component, found, subcircuit, kPartFit, 2612);
    return found;
}

// The package alternate of the component definition, when it names one; reports when it names none.
FdsValue packAlt(AddrQuery& q, FdsValue component, FdsValue defn, bool subcircuit) {
    const FdsValue ref = Sem_Read(q, "COMPDEFN", defn, "PACKALTREF", 2640);
    // A component definition need not name an alternate, so this case is silent. The caller gets 0
    // here and also after an unknown name, and in both cases the pins are not compared with
    // alternate terminals.
    if (!ref) return 0;
    FdsValue found = 0;
    uint16_t at = 0;
    Addr_CachedPackAlt(q, Sem_Read(q, "PACKALTREF", ref, "PKANMRF", 2644), &found, &at);
    if (!found)
        fail(q, component, kMsgUnknownPackAlt);
    else
        fit(q, component, found, subcircuit, kPackAltFit, 2656);
    return found;
}

// Checks what depends on the component type. The tests add up: a PASTERES component in a PCB
// design below format 4 gives the warning 19070372 and the error 19070386, and its paste sizes are
// still examined.
void typeOf(AddrQuery& q, FdsValue component, FdsValue type) {
    if (q.state.pcbTechnology && type) {
        const int32_t warning = Sem_IsForm(q, "WBCOMP", type)     ? kMsgWireBondPcb
                                : Sem_IsForm(q, "PASTERES", type) ? kMsgPasteResPcb
                                                                  : 0;
        if (warning) {
            Sem_ReportComponent(q, component, warning, 3);
            Sem_CountWarning(q);
        }
    }
    if (Sem_IsForm(q, "PASTERES", type)) {
        if (!q.state.fmtAtLeast4) Sem_Error(q, kMsgPasteResBefore4);
        Sem_CheckPasteSizes(q, component);
    }
    // Applies to components of every type, so it has to stand before the early return for those
    // that are not subcircuits.
    const FdsValue location = Sem_Read(q, "COMPONENT", component, "LOCATION", 2548);
    if (location && Sem_Read(q, "LOCATION", location, "NOTASSEMBLED", 2552) && !q.state.fmtAtLeast4)
        Sem_Error(q, kMsgNotAssembledBefore4);
    if (!Sem_IsForm(q, "SUBCIRCUIT", type)) return;
    if (!q.state.fmtAtLeast5) {
        Sem_Error(q, kMsgSubcircuitBefore5);
        // The group name is not looked up in a format that cannot hold subcircuits, so the
        // component gets the version error alone.
        return;
    }
    const FdsValue group = Sem_Read(q, "SUBCIRCUIT", type, "SUBCIRCUITGROUPREF", 2570);
    if (group && !Sem_HasSubcircuitGroup(q, Sem_Read(q, "SUBCIRCUITGROUPREF", group, "SCGNMRF", 2574)))
        fail(q, component, kMsgUnknownSubcircuitGroup);
}

void component(AddrQuery& q, FdsValue c) {
    const FdsValue type = Sem_Read(q, "COMPONENT", c, "COMPTYPE", 2520);
    typeOf(q, c, type);
    // Worked out again here because typeOf returns nothing; part and packAlt both need it to
    // compare FORSUBCIRC.
    const bool subcircuit = Sem_IsForm(q, "SUBCIRCUIT", type);
    const FdsValue defn = Sem_Read(q, "COMPONENT", c, "COMPDEFN", 2596);
    const FdsValue found = part(q, c, defn, subcircuit);
    const FdsValue alternate = packAlt(q, c, defn, subcircuit);
    Sem_RunRefTests(q, "COMPONENT", c, kGroupTests, 2680);
    Sem_CheckCompCoppers(q, c);
    Sem_CheckCompPins(q, c, found, alternate);
    Sem_CheckCompAttributes(q, c);
    Sem_RunRefTests(q, "COMPONENT", c, kCheckingErrors, 2750);
}

// The pin's name is a terminal of the description, when the owner has one.
void terminal(AddrQuery& q, FdsValue component, FdsValue pin, FdsValue owner, const char* ownerType,
              const char* descType, const char* termType, int32_t id, int line) {
    // An owner of 0 means that no part or alternate was found, which has been reported already
    // where it is a fault. An owner without a description is passed over as well.
    if (!owner) return;
    const FdsValue name = Sem_Read(q, "COMPPIN", pin, "CPNMDF", line);
    const FdsValue desc = Sem_Read(q, ownerType, owner, descType, line + 1);
    if (desc && !Sem_FindNamed(q, descType, desc, termType, name, SEM_UNIT0, line + 4)) fail(q, component, id);
}

// A reference of the pin that format 4.0 brought in: the gate, else the look-up of its name.
void gatedRef(AddrQuery& q, FdsValue component, FdsValue pin, const char* refType, const char* nameType,
              SemLookup lookup, int32_t gate, int32_t id, int line) {
    const FdsValue ref = Sem_Read(q, "COMPPIN", pin, refType, line);
    if (!ref) return;
    // A gate of 0 switches the version test off. PADCODEREF passes 0 and is looked up in every
    // format, while a SIGNALREF below format 4 gives 19070396 and its name is not looked up.
    if (!q.state.fmtAtLeast4 && gate)
        Sem_Error(q, gate);
    else if (!lookup(q, Sem_Read(q, refType, ref, nameType, line + 4)))
        fail(q, component, id);
}

// The part and alternate handles may be 0. Within this function the parameter part hides the
// function of that name.
void pin(AddrQuery& q, FdsValue c, FdsValue p, FdsValue part, FdsValue alternate) {
    // Counts the members instead of reading them, so several TESTSIDE entries on one pin still
    // give one error.
    if (!q.state.fmtAtLeast4 && Sem_CountOf(q, p, "TESTSIDE", 2870) > 0) Sem_Error(q, kMsgTestSideBefore4);
    terminal(q, c, p, part, "PART", "PARTDESC", "PARTTERM", kMsgPinNotPartTerm, 2880);
    terminal(q, c, p, alternate, "PACKALT", "PACKALTDESC", "PACKALTTERM", kMsgPinNotPackAltTerm, 2900);
    gatedRef(q, c, p, "PADCODEREF", "PDCNMRF", Sem_HasPadCode, 0, kMsgUnknownPadCode, 2920);
    gatedRef(q, c, p, "SIGNALREF", "SGNMRF", Sem_HasSignal, kMsgPinSignalBefore4, kMsgUnknownPinSignal, 2940);
    gatedRef(q, c, p, "PADLISTREF", "PDLSNMRF", Sem_HasPadList, kMsgPadListBefore4, kMsgUnknownPadList, 2960);
    Sem_CheckPinCoppers(q, c, p);
    Sem_CheckPinAttributes(q, c, p);
    Sem_RunRefTests(q, "COMPPIN", p, kCheckingErrors, 3005);
}

// Every COMPCOPPER of the owner on no layer reports the message with the component's name.
void coppers(AddrQuery& q, FdsValue component, const char* type, FdsValue owner, int32_t id, int line) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue copper = Sem_Read(q, type, owner, "COMPCOPPER", line, &at);
        if (!copper) return;
        if (!Sem_HasLayer(q, Sem_ReadRefName(q, "COMPCOPPER", copper, "LAYERREF", "LYNMRF", line + 8)))
            fail(q, component, id);
    }
}

} // namespace

void Sem_CheckComponents(AddrQuery& q) { Sem_ForEachOfDesign(q, "COMPONENT", 2509, component); }

// Expects a component whose COMPTYPE is a PASTERES form, since it reads PASTESIZE from it under
// that type name; typeOf calls it only after testing this.
void Sem_CheckPasteSizes(AddrQuery& q, FdsValue component) {
    const FdsValue paste = Sem_Read(q, "COMPONENT", component, "COMPTYPE", 3040);
    for (uint16_t at = 0;; ++at) {
        const FdsValue size = Sem_Read(q, "PASTERES", paste, "PASTESIZE", 3044, &at);
        if (!size) return;
        // The layer name lies two levels down: the size holds a PASTELAYER form, and that form
        // holds the LYNMRF.
        const FdsValue layer = Sem_Read(q, "PASTELAYER", Sem_Read(q, "PASTESIZE", size, "PASTELAYER", 3050), "LYNMRF", 3051);
        if (!Sem_HasLayer(q, layer)) fail(q, component, kMsgUnknownPasteLayer);
    }
}

void Sem_CheckCompCoppers(AddrQuery& q, FdsValue c) { coppers(q, c, "COMPONENT", c, kMsgUnknownCopperLayer, 2787); }

void Sem_CheckCompPins(AddrQuery& q, FdsValue component, FdsValue part, FdsValue packAlt) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue p = Sem_Read(q, "COMPONENT", component, "COMPPIN", 2851, &at);
        if (!p) return;
        pin(q, component, p, part, packAlt);
    }
}

void Sem_CheckPinCoppers(AddrQuery& q, FdsValue c, FdsValue p) { coppers(q, c, "COMPPIN", p, kMsgUnknownPinCopperLayer, 3159); }

void Sem_CheckCompAttributes(AddrQuery& q, FdsValue component) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue attribute = Sem_Read(q, "COMPONENT", component, "ATTRIBUTE", 3089, &at);
        if (!attribute) return;
        const FdsValue display = Sem_Read(q, "ATTRIBUTE", attribute, "ATTRDISP", 3097);
        // Attributes without a display have no layer or style to test, and the walk must go on to
        // the next one.
        if (!display) continue;
        if (!Sem_HasLayer(q, Sem_ReadRefName(q, "ATTRDISP", display, "LAYERREF", "LYNMRF", 3105)))
            fail(q, component, kMsgUnknownDisplayLayer);
        // Tested whatever the layer gave, so one display can report both an unknown layer and an
        // unknown text style.
        if (!Sem_HasTextStyle(q, Sem_Read(q, "ATTRDISP", display, "TXSTNMRF", 3117)))
            fail(q, component, kMsgUnknownDisplayStyle);
    }
}

// Unlike on components, a display on a pin attribute is itself the fault, so its layer and style
// are not looked at. Each such attribute gives its own error.
void Sem_CheckPinAttributes(AddrQuery& q, FdsValue component, FdsValue p) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue attribute = Sem_Read(q, "COMPPIN", p, "ATTRIBUTE", 3203, &at);
        if (!attribute) return;
        if (Sem_Read(q, "ATTRIBUTE", attribute, "ATTRDISP", 3211)) fail(q, component, kMsgPinAttributeDisplay);
    }
}

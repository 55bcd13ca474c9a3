// The checks of the parts: their names, their package and category, their terminals against the
// package's and the elements', and their attributes.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

#include <cstring>

namespace {

constexpr int32_t kMsgForSubcircuitBefore5 = 19070428;
constexpr int32_t kMsgWildcardName = 19070082;
constexpr int32_t kMsgPasteResistorPcb = 19070371;
constexpr int32_t kMsgUnknownCategory = 19070076;
constexpr int32_t kMsgNoCategoryBefore5 = 19070434;
constexpr int32_t kMsgInnerNetBefore5 = 19070429;
constexpr int32_t kMsgInnerNetNotSubcircuit = 19070083;
constexpr int32_t kMsgNoInnerNet = 19070086;
constexpr int32_t kMsgNotPackageTerm = 19070077;
constexpr int32_t kMsgUnknownSubElem = 19070080;
constexpr int32_t kMsgUnknownElem = 19070079;
constexpr int32_t kMsgUnknownElemTerm = 19070081;
constexpr int32_t kMsgPartAttributeDisplay = 19070078;

const SemFit kPartFit = {19070075, 19070084, 19070085};

// Fixes the level at 1 so that the function has the shape Sem_CheckSubcircuitFit takes as its
// reporter. It does not count the error; fail does that for the checks in this namespace.
void reportPart(AddrQuery& q, FdsValue part, int32_t id) { Sem_ReportPart(q, part, id, 1); }

void fail(AddrQuery& q, FdsValue part, int32_t id) {
    reportPart(q, part, id);
    Sem_CountError(q);
}

void name(AddrQuery& q, FdsValue p) {
    // Sem_NameText turns a missing name into an empty string, which strpbrk and strcmp need, since
    // neither accepts a null pointer. An unnamed part therefore passes both tests.
    const char* text = Sem_NameText(q, "PART", p, 6100);
    if (std::strpbrk(text, "*?")) fail(q, p, kMsgWildcardName);
    // The comparison is exact and case-sensitive, and a match gives a warning, not an error.
    if (q.state.pcbTechnology && std::strcmp(text, "paste_resistor") == 0) {
        Sem_ReportPart(q, p, kMsgPasteResistorPcb, 3);
        Sem_CountWarning(q);
    }
}

// Later steps depend on earlier ones: the fit check yields the package that the terminal check
// compares against. The name, terminal, attribute and sub-element checks are called even for a
// part without a description.
void part(AddrQuery& q, FdsValue p) {
    if (Sem_Read(q, "PART", p, "FORSUBCIRC", 6080) && !q.state.fmtAtLeast5) Sem_Error(q, kMsgForSubcircuitBefore5);
    const FdsValue desc = Sem_Read(q, "PART", p, "PARTDESC", 6090);
    name(q, p);
    // Stays 0 without a description, and partTerm takes 0 as having no package to compare with.
    FdsValue package = 0;
    if (desc) {
        package = Sem_CheckSubcircuitFit(q, "PART", p, desc, kPartFit, reportPart, 6130);
        const FdsValue category = Sem_Read(q, "PARTDESC", desc, "CATREF", 6180);
        // A category that is given must exist in every format, while a missing one is an error
        // only before 5. So a format 5 part may leave it out but may not name an unknown one.
        if (category && !Sem_HasCategory(q, Sem_Read(q, "CATREF", category, "CATNMRF", 6184)))
            fail(q, p, kMsgUnknownCategory);
        else if (!category && !q.state.fmtAtLeast5)
            Sem_Error(q, kMsgNoCategoryBefore5);
    }
    Sem_CheckPartTerms(q, p, package, Sem_Read(q, "PART", p, "FORSUBCIRC", 6210));
    Sem_CheckPartAttributes(q, p);
    Sem_CheckPartSubElems(q, p);
}

// Weighs the inner net name against the part's flag. In format 5 or later the two must agree: a
// name without the flag and the flag without a name are both errors. Before 5 the name alone gives
// the version error, whatever the flag says.
void innerNet(AddrQuery& q, FdsValue p, FdsValue term, bool forSubcircuit) {
    if (Sem_Read(q, "PARTTERM", term, "INNERNETNAME", 6270)) {
        if (!q.state.fmtAtLeast5)
            Sem_Error(q, kMsgInnerNetBefore5);
        else if (!forSubcircuit)
            fail(q, p, kMsgInnerNetNotSubcircuit);
    } else if (forSubcircuit && q.state.fmtAtLeast5) {
        // before 5.0 there are no inner nets to miss: the part's flag is reported on its own
        fail(q, p, kMsgNoInnerNet);
    }
}

// Indexed by the result of Sem_ElemTermRefFault, so the order must follow its codes: 2, for
// instance, reports kMsgUnknownElem. Slot 0 stands for no fault and is not reported, because the
// caller tests for nonzero first.
const int32_t kTermRefFaults[] = {0, kMsgUnknownSubElem, kMsgUnknownElem, kMsgUnknownElemTerm};

void partTerm(AddrQuery& q, FdsValue p, FdsValue desc, FdsValue term, FdsValue package, bool forSubcircuit) {
    innerNet(q, p, term, forSubcircuit);
    if (package) {
        const FdsValue name = Sem_Read(q, "PARTTERM", term, "PTTNMDF", 6290);
        const FdsValue packDesc = Sem_Read(q, "PACKAGE", package, "PACKDESC", 6294);
        // The terminal's name has to occur among the PACKTERM members of the package. A package
        // without a description is passed over, as there is no list to search.
        if (packDesc && !Sem_FindNamed(q, "PACKDESC", packDesc, "PACKTERM", name, SEM_UNIT0, 6298))
            fail(q, p, kMsgNotPackageTerm);
    }
    // Runs with or without a package, since element references are resolved through the part's own
    // description. Each faulty reference adds its own error.
    for (uint16_t at = 0;; ++at) {
        const FdsValue ref = Sem_Read(q, "PARTTERM", term, "ELEMTERMREF", 6312, &at);
        if (!ref) return;
        if (const int fault = Sem_ElemTermRefFault(q, desc, ref, 6320)) fail(q, p, kTermRefFaults[fault]);
    }
}

} // namespace

void Sem_CheckParts(AddrQuery& q) { Sem_ForEachOfDesign(q, "PART", 6071, part); }

// The package and the flag come from the caller and are the same for all terminals of the part.
// The flag arrives as a value and is reduced to whether it is present.
void Sem_CheckPartTerms(AddrQuery& q, FdsValue p, FdsValue package, FdsValue forSubcircuit) {
    const FdsValue desc = Sem_Read(q, "PART", p, "PARTDESC", 6255);
    if (!desc) return;
    for (uint16_t at = 0;; ++at) {
        const FdsValue term = Sem_Read(q, "PARTDESC", desc, "PARTTERM", 6263, &at);
        if (!term) return;
        partTerm(q, p, desc, term, package, forSubcircuit != 0);
    }
}

void Sem_CheckPartAttributes(AddrQuery& q, FdsValue p) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue attribute = Sem_Read(q, "PART", p, "ATTRIBUTE", 6392, &at);
        if (!attribute) return;
        // The mere presence of ATTRDISP is the fault; its content is not looked at. Two such
        // attributes give two errors for the part.
        if (Sem_Read(q, "ATTRIBUTE", attribute, "ATTRDISP", 6400)) fail(q, p, kMsgPartAttributeDisplay);
    }
}

void Sem_CheckPartSubElems(AddrQuery& q, FdsValue p) {
    const FdsValue desc = Sem_Read(q, "PART", p, "PARTDESC", 6441);
    const FdsValue sub = desc ? Sem_Read(q, "PARTDESC", desc, "SUBELEM", 6445) : 0;
    if (!sub) return;
    // Sem_FindElem needs somewhere to put the element, but only its yes or no answer is used here.
    FdsValue elem = 0;
    if (!Sem_FindElem(q, Sem_ReadRefName(q, "SUBELEM", sub, "ELEMREF", "ELNMRF", 6453), &elem)) fail(q, p, kMsgUnknownElem);
}

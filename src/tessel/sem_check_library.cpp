// The checks of the design's library: packages, package alternates with their terminals and
// symbol data, pad definitions and pad lists; and the subcircuit agreement parts share.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

#include <cstring>

namespace {

// Checks the library part of a design: packages, package alternates, pad definitions and pad
// lists. For an alternate, the package it refers to is found first and then handed to the terminal
// check, which compares terminal names with it. The symbol data and the lists that refer to it are
// checked afterwards, within the alternate's own description. Version gates give errors without an
// argument, faults of an alternate are reported under its name, and features unsuited to a PCB
// design give warnings. Sem_CheckSubcircuitFit is written for parts as well, hence its message set
// and report function come from the caller.
constexpr int32_t kMsgForSubcircuitBefore5 = 19070428;
constexpr int32_t kMsgWireBondedPcb = 19070376;
constexpr int32_t kMsgPasteResPackagePcb = 19070370;
constexpr int32_t kMsgNotPackageTerm = 19070051;
constexpr int32_t kMsgUnknownPadCode = 19070052;
constexpr int32_t kMsgBadSymbolObject = 19070053;
constexpr int32_t kMsgDisplaceBefore6 = 19070437;
constexpr int32_t kMsgUnknownPadDefn = 19070259;
constexpr int32_t kMsgUnknownPadInstLayer = 19070260;

// In the order of SemFit: package not found, alternate flagged but package not, package flagged
// but alternate not.
const SemFit kPackAltFit = {19070050, 19070062, 19070063};

struct SymbolList {
    const char* type;
    int32_t id;
};
// The row order also sets the trace positions in Sem_CheckPackAltSymbols, so a row put in the
// middle shifts those after it.
const SymbolList kSymbolLists[] = {
    {"SYMCLEAR", 19070054}, {"SYMDRA", 19070055}, {"SYMPLACE", 19070056}, {"SYMPROFILE", 19070057},
    {"SYMSILK", 19070058},  {"SYMTRA", 19070059}, {"SYMVRA", 19070060},   {"THERMALBOX", 19070061},
};

void failAlt(AddrQuery& q, FdsValue alternate, int32_t id) {
    Sem_ReportPackAlt(q, alternate, id);
    Sem_CountError(q);
}

void package(AddrQuery& q, FdsValue p) {
    // Must stay ahead of the technology test below, because the version gate holds for designs of
    // every technology.
    if (Sem_Read(q, "PACKAGE", p, "FORSUBCIRC", 5410) && !q.state.fmtAtLeast5) Sem_Error(q, kMsgForSubcircuitBefore5);
    if (!q.state.pcbTechnology) return;
    const FdsValue desc = Sem_Read(q, "PACKAGE", p, "PACKDESC", 5420);
    if (desc && Sem_Read(q, "PACKDESC", desc, "WIREBONDED", 5424)) {
        Sem_ReportPackage(q, p, kMsgWireBondedPcb, 3);
        Sem_CountWarning(q);
    }
    // The match is exact and case-sensitive. Sem_NameText gives an empty text for a package
    // without a name, so strcmp has a string to compare.
    if (std::strcmp(Sem_NameText(q, "PACKAGE", p, 5440), "paste_res") == 0) {
        Sem_ReportPackage(q, p, kMsgPasteResPackagePcb, 3);
        Sem_CountWarning(q);
    }
}

// The alternate holds its own PACKREF, so it is passed both as object and as reference owner. The
// fit check must run before the terminal check, which needs the package it finds.
void packAlt(AddrQuery& q, FdsValue a) {
    if (Sem_Read(q, "PACKALT", a, "FORSUBCIRC", 5488) && !q.state.fmtAtLeast5) Sem_Error(q, kMsgForSubcircuitBefore5);
    const FdsValue found = Sem_CheckSubcircuitFit(q, "PACKALT", a, a, kPackAltFit, Sem_ReportPackAlt, 5500);
    Sem_CheckPackAltTerms(q, a, found);
    Sem_CheckPackAltSymData(q, a);
    Sem_CheckPackAltSymbols(q, a);
}

// The flash of a pad definition: that of its positive or negative pad form.
FdsValue padFlash(AddrQuery& q, FdsValue detail) {
    // The types exclude one another, so at most one matches; a detail of another type has no flash
    // and gives 0.
    for (const char* type : {"POSPAD", "NEGPAD", "NEGISOPAD", "NEGCONPAD"})
        if (Sem_IsForm(q, type, detail)) return Sem_Read(q, type, detail, "PADFLASH", 5915);
    return 0;
}

void padDefn(AddrQuery& q, FdsValue d) {
    const FdsValue flash = padFlash(q, Sem_Read(q, "PADDEFN", d, "PADDEFDTL", 5903));
    uint16_t displaced = 0;
    // At most one of the three types fits, so the count is not overwritten by a later pass; for
    // other flashes it stays 0 and the gate below is not reached.
    for (const char* type : {"FLASHBLT", "FLASHFGR", "FLASHOBL"})
        if (Sem_IsForm(q, type, flash)) displaced = Sem_CountOf(q, flash, "DISPLACE", 5930);
    if (displaced > 0 && !q.state.fmtIs6) Sem_Error(q, kMsgDisplaceBefore6);
}

} // namespace

// Finds the package, compares the FORSUBCIRC flags of both sides and reports at most one fault
// through the caller's function. The flag is set by the mere presence of the member.
FdsValue Sem_CheckSubcircuitFit(AddrQuery& q, const char* type, FdsValue object, FdsValue packRefOwner,
                                const SemFit& fit, SemNamedReport report, int line) {
    // The reference is read under the type of the form that holds it: the object itself, or else
    // its PARTDESC.
    const char* ownerType = packRefOwner == object ? type : "PARTDESC";
    FdsValue found = 0;
    uint16_t at = 0;
    // The call's result is not used; found staying 0 is what marks a failed lookup.
    Addr_CachedPackage(q, Sem_ReadRefName(q, ownerType, packRefOwner, "PACKREF", "PCKNMRF", line), &found, &at);
    const bool own = Sem_Read(q, type, object, "FORSUBCIRC", line + 8) != 0;
    int32_t id = 0;
    if (!found)
        id = fit.notFound;
    else if (const bool its = Sem_Read(q, "PACKAGE", found, "FORSUBCIRC", line + 12) != 0; own != its)
        id = own ? fit.packageNot : fit.objectNot;
    if (id) {
        report(q, object, id);
        Sem_CountError(q);
    }
    // The package is returned even when the flags disagree, so the caller can still check the
    // terminals against it.
    return found;
}

void Sem_CheckPackages(AddrQuery& q) { Sem_ForEachOfDesign(q, "PACKAGE", 5402, package); }
void Sem_CheckPackAlts(AddrQuery& q) { Sem_ForEachOfDesign(q, "PACKALT", 5480, packAlt); }

// A package of 0 means that the fit check has already reported it, so the name comparison is
// skipped to avoid a further error per terminal. Pad codes do not depend on the package and are
// checked in either case.
void Sem_CheckPackAltTerms(AddrQuery& q, FdsValue alternate, FdsValue package) {
    const FdsValue desc = Sem_Read(q, "PACKALT", alternate, "PACKALTDESC", 5587);
    if (!desc) return;
    for (uint16_t at = 0;; ++at) {
        const FdsValue term = Sem_Read(q, "PACKALTDESC", desc, "PACKALTTERM", 5595, &at);
        if (!term) return;
        if (package) {
            const FdsValue name = Sem_Read(q, "PACKALTTERM", term, "PATNMDF", 5603);
            const FdsValue packDesc = Sem_Read(q, "PACKAGE", package, "PACKDESC", 5607);
            // A package without a description has no terminal list to compare with, so its
            // alternates pass this step.
            if (packDesc && !Sem_FindNamed(q, "PACKDESC", packDesc, "PACKTERM", name, SEM_UNIT0, 5611))
                failAlt(q, alternate, kMsgNotPackageTerm);
        }
        const FdsValue padCode = Sem_Read(q, "PACKALTTERM", term, "PADCODEREF", 5625);
        if (padCode && !Sem_HasPadCode(q, Sem_Read(q, "PADCODEREF", padCode, "PDCNMRF", 5629)))
            failAlt(q, alternate, kMsgUnknownPadCode);
    }
}

void Sem_CheckPackAltSymData(AddrQuery& q, FdsValue alternate) {
    const FdsValue desc = Sem_Read(q, "PACKALT", alternate, "PACKALTDESC", 5663);
    if (!desc) return;
    const FdsValue data = Sem_Read(q, "PACKALTDESC", desc, "SYMDATA", 5667);
    for (uint16_t at = 0;; ++at) {
        const FdsValue object = Sem_Read(q, "SYMDATA", data, "PACSYMOBJ", 5671, &at);
        if (!object) return;
        if (Sem_CheckSymObject(q, object)) failAlt(q, alternate, kMsgBadSymbolObject);
    }
}

// Walks all eight list kinds, each with its own message, so an unresolved name shows which kind of
// list holds it.
void Sem_CheckPackAltSymbols(AddrQuery& q, FdsValue alternate) {
    const FdsValue desc = Sem_Read(q, "PACKALT", alternate, "PACKALTDESC", 5711);
    if (!desc) return;
    int line = 5715;
    for (const SymbolList& list : kSymbolLists) {
        for (uint16_t at = 0;; ++at) {
            const FdsValue member = Sem_Read(q, "PACKALTDESC", desc, list.type, line, &at);
            if (!member) break;
            // The description is passed along because the names are looked up in the symbol data
            // of this same alternate.
            Sem_CheckSymDataRefs(q, desc, Sem_Read(q, list.type, member, "SYMDATAREF", line + 4), alternate, list.id);
        }
        // Advances once per kind and not per member: SYMCLEAR is traced at 5715, SYMDRA at 5731
        // and THERMALBOX at 5827.
        line += 16;
    }
}

// Each name that does not resolve is an error of its own, so one member can give several with the
// same id.
void Sem_CheckSymDataRefs(AddrQuery& q, FdsValue desc, FdsValue refs, FdsValue alternate, int32_t id) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue name = Sem_Read(q, "SYMDATAREF", refs, "SDNMRF", 5863, &at);
        if (!name) return;
        if (!Sem_HasSymData(q, desc, name)) failAlt(q, alternate, id);
    }
}

void Sem_CheckPadDefns(AddrQuery& q) { Sem_ForEachOfDesign(q, "PADDEFN", 5895, padDefn); }

void Sem_CheckPadLists(AddrQuery& q) { Sem_ForEachOfDesign(q, "PADLIST", 5970, Sem_CheckPadInsts); }

// The pad definition and the layer are tested separately, and neither has a pass for a missing
// name. An entry with both unknown counts as two errors.
void Sem_CheckPadInsts(AddrQuery& q, FdsValue list) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue inst = Sem_Read(q, "PADLIST", list, "PADINST", 6006, &at);
        if (!inst) return;
        if (!Sem_HasPadDefn(q, Sem_Read(q, "PADINST", inst, "PDDFNMRF", 6014))) Sem_Error(q, kMsgUnknownPadDefn);
        if (!Sem_HasLayer(q, Sem_Read(q, "PADINST", inst, "LYNMRF", 6026))) Sem_Error(q, kMsgUnknownPadInstLayer);
    }
}

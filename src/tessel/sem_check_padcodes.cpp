// The checks of the pad-code library: the shapes, symbols, teardrops and layers its pad codes,
// stacks and user-defined pads name, the forms older versions lack, generated pad codes.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Shared by padCode and padSymbol, so changing this id changes the message of both checks.
constexpr int32_t kMsgGeneratedBefore4 = 19070402;
constexpr int32_t kMsgGeneratedPcb = 19070368;
constexpr int32_t kMsgBadDrillSymbol = 19070064;
constexpr int32_t kMsgOctagonBefore4 = 19070403;

// One pad symbol reference of a user-defined pad's sub-forms.
struct UserPadRef {
    const char* type;
    // Base number for the reads of one sub-form. userPadSymbol adds 8 and 9 to it, so PADCONNECT
    // with 1321 reads its reference under 1329 and the symbol name under 1330.
    int line;
    int32_t id;
};
const UserPadRef kConnect = {"PADCONNECT", 1321, 19070072};
const UserPadRef kIsolate = {"PADISOLATE", 1364, 19070073};
const UserPadRef kIsoSup = {"PADISOSUP", 1407, 19070074};

// Files an error against the pad code and counts it. Reporting and counting are separate calls and
// have to stay paired; level 1 goes with errors, level 3 with warnings.
void fail(AddrQuery& q, FdsValue padCode, int32_t id) {
    Sem_ReportPadCode(q, padCode, id, 1);
    Sem_CountError(q);
}

// A missing PADSYMREF is not skipped: whatever the reads return goes to the lookup, which decides.
// The message is filed against the whole pad, not against the sub-form.
void userPadSymbol(AddrQuery& q, FdsValue pad, const char* type, FdsValue sub, int32_t id, int line) {
    const FdsValue ref = Sem_Read1(q, type, sub, "PADSYMREF", line + 8);
    if (Sem_HasPadCodeSymbol(q, Sem_Read1(q, "PADSYMREF", ref, "PDSYNMRF", line + 9))) return;
    Sem_ReportUserPad(q, pad, id);
    Sem_CountError(q);
}

// The first empty read ends the walk, so a pad with no such sub-form passes. A bad reference does
// not end it: two of them give two errors for the same pad.
void userPadList(AddrQuery& q, FdsValue pad, const UserPadRef& r) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue sub = Sem_Read1(q, "PADUSRDEF", pad, r.type, r.line, &at);
        if (!sub) return;
        userPadSymbol(q, pad, r.type, sub, r.id, r.line);
    }
}

// A list of the description whose members name a shape (or teardrop) and a layer.
struct AssignList {
    const char* type;
    const char* nameType;
    SemLookup lookup;
    // nameId is reported when the lookup rejects the name, layerId when the layer choice fails.
    // Both have the same type, so swapping them in a table still compiles.
    int32_t nameId, layerId;
    int line;
};
const AssignList kPadAssigns = {"PADASSIGN", "PDSHNMRF", Sem_HasPadCodeShape, 19070065, 19070068, 1037};
const AssignList kTeardrops = {"TDASSIGN", "TRDRNMRF", Sem_HasTeardrop, 19070067, 19070070, 1182};

// The name and the layer are tested independently, so one member can give two errors. From base
// 1037 the name is read under 1045 and the layer under 1057.
void assigns(AddrQuery& q, FdsValue desc, FdsValue padCode, const AssignList& a) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue member = Sem_Read1(q, "PADCODEDESC", desc, a.type, a.line, &at);
        if (!member) return;
        if (!a.lookup(q, Sem_Read1(q, a.type, member, a.nameType, a.line + 8))) fail(q, padCode, a.nameId);
        if (!Sem_CheckLayerChoice(q, Sem_Read1(q, a.type, member, "LAYERTYPE", a.line + 20))) fail(q, padCode, a.layerId);
    }
}

void padCode(AddrQuery& q, FdsValue pc) {
    const FdsValue desc = Sem_Read1(q, "PADCODE", pc, "PADCODEDESC", 915);
    if (!desc) return;
    if (Sem_Read1(q, "PADCODEDESC", desc, "GENERATED", 923)) {
        // The version is tested first: a generated pad code in a format before 4 gets the error
        // and not the PCB warning as well.
        if (!q.state.fmtAtLeast4) {
            Sem_Error(q, kMsgGeneratedBefore4);
        } else if (q.state.pcbTechnology && !q.state.subcircuitDesign) {
            Sem_ReportPadCode(q, pc, kMsgGeneratedPcb, 3);
            Sem_CountWarning(q);
        }
    }
    // These four take the description first and the pad code second. Both are FdsValue, so the
    // compiler does not catch a swap; the pad code is what their messages name.
    Sem_CheckPadCodeDrill(q, desc, pc);
    Sem_CheckPadAssigns(q, desc, pc);
    Sem_CheckPadCodeStacks(q, desc, pc);
    Sem_CheckTeardropAssigns(q, desc, pc);
}

// Branches on the form type found in PADDETAIL. A missing detail or another form type passes,
// because Sem_IsForm answers false for both.
void padShape(AddrQuery& q, FdsValue shape) {
    const FdsValue detail = Sem_Read1(q, "PADSHAPE", shape, "PADDETAIL", 1241);
    if (Sem_IsForm(q, "PADOCTGON", detail)) {
        if (!q.state.fmtAtLeast4) Sem_Error(q, kMsgOctagonBefore4);
    } else if (Sem_IsForm(q, "PADUSRDEF", detail)) {
        Sem_CheckUserPadNormal(q, detail);
        Sem_CheckUserPadConnects(q, detail);
        Sem_CheckUserPadIsolates(q, detail);
        Sem_CheckUserPadIsoSups(q, detail);
    }
}

void padSymbol(AddrQuery& q, FdsValue symbol) {
    if (Sem_Read1(q, "PADSYMBOL", symbol, "GENERATED", 1456) && !q.state.fmtAtLeast4) Sem_Error(q, kMsgGeneratedBefore4);
}

void forEachOfLibrary(AddrQuery& q, const char* type, int line, void (*each)(AddrQuery& q, FdsValue object)) {
    Sem_ForEach1(q, "PADCODELIB", q.state.padCodeLib, type, line, [&](FdsValue o) { each(q, o); });
}

} // namespace

void Sem_CheckPadCodes(AddrQuery& q) { forEachOfLibrary(q, "PADCODE", 911, padCode); }

void Sem_CheckPadCodeDrill(AddrQuery& q, FdsValue desc, FdsValue pc) {
    const FdsValue drill = Sem_Read1(q, "PADCODEDESC", desc, "DRILL", 980);
    if (!drill) return;
    const FdsValue symbol = Sem_Read1(q, "DRILL", drill, "DRILLSYMBOL", 988);
    for (uint16_t at = 0;; ++at) {
        const FdsValue object = Sem_Read1(q, "DRILLSYMBOL", symbol, "GENSYMOBJ", 995, &at);
        if (!object) return;
        // A nonzero result means a fault here, the reverse of the Sem_Has lookups, where zero is
        // the failing answer.
        if (Sem_CheckSymObject(q, object)) fail(q, pc, kMsgBadDrillSymbol);
    }
}

void Sem_CheckPadAssigns(AddrQuery& q, FdsValue desc, FdsValue pc) { assigns(q, desc, pc, kPadAssigns); }
void Sem_CheckTeardropAssigns(AddrQuery& q, FdsValue desc, FdsValue pc) { assigns(q, desc, pc, kTeardrops); }

void Sem_CheckPadCodeStacks(AddrQuery& q, FdsValue desc, FdsValue pc) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue stack = Sem_Read1(q, "PADCODEDESC", desc, "PADSTACK", 1090, &at);
        if (!stack) return;
        Sem_CheckStackPadEntries(q, stack, pc);
    }
}

// The pad code is handed down solely so that a bad pad can be reported against it; the message
// does not tell which stack or pad was at fault.
void Sem_CheckStackPadEntries(AddrQuery& q, FdsValue stack, FdsValue pc) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue pad = Sem_Read1(q, "PADSTACK", stack, "PAD", 1127, &at);
        if (!pad) return;
        if (!Sem_HasPadCodeShape(q, Sem_Read1(q, "PAD", pad, "PDSHNMRF", 1135))) fail(q, pc, 19070066);
        // A stacked pad names its layer directly through LYNMRF, so this is a plain layer lookup
        // and not the LAYERTYPE choice that assigns tests.
        if (!Sem_HasLayer(q, Sem_Read1(q, "PAD", pad, "LYNMRF", 1147))) fail(q, pc, 19070069);
    }
}

void Sem_CheckPadCodeShapes(AddrQuery& q) { forEachOfLibrary(q, "PADSHAPE", 1233, padShape); }

// PADNORMAL is read once, without a position, unlike the three list forms below. A pad without it
// passes.
void Sem_CheckUserPadNormal(AddrQuery& q, FdsValue pad) {
    if (const FdsValue normal = Sem_Read1(q, "PADUSRDEF", pad, "PADNORMAL", 1285))
        userPadSymbol(q, pad, "PADNORMAL", normal, 19070071, 1285);
}
void Sem_CheckUserPadConnects(AddrQuery& q, FdsValue pad) { userPadList(q, pad, kConnect); }
void Sem_CheckUserPadIsolates(AddrQuery& q, FdsValue pad) { userPadList(q, pad, kIsolate); }
void Sem_CheckUserPadIsoSups(AddrQuery& q, FdsValue pad) { userPadList(q, pad, kIsoSup); }

void Sem_CheckPadCodeSymbols(AddrQuery& q) { forEachOfLibrary(q, "PADSYMBOL", 1448, padSymbol); }

// Loading a design text into the current pool through the session, writing a form back, and the
// reader's checked mode.
#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/dml_check.h"
#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/sem_attr.h"

namespace {

// The size argument counts only for ADDR_SOURCE_BYTES. For other kinds the text is measured with
// strlen, so data must be non-null and zero-terminated; both loaders test for null before they
// call this.
size_t sourceSize(int kind, const char* data, size_t size) { return kind == ADDR_SOURCE_BYTES ? size : strlen(data); }

int loadFailed(FdsValue* out) {
    DMLmessage(nullptr, 0xFFFF, 9770032, 0);
    *out = 0;
    return 1;
}

} // namespace

FdsReadOptions Addr_ApplyReaderOptions(const ReaderSession& s) {
    FdsReadOptions o;
    o.percentEscapes = s.options.percentEscapes != 0;
    o.ampNames = s.options.ampNames != 0;
    // A caseFolding of 0 gives 0, 1 gives 1 and any other value gives 2, so 3 is read as 2.
    o.identCase = s.options.caseFolding == 1 ? 1 : s.options.caseFolding ? 2 : 0;
    return o;
}

int Addr_LoadDesign(ReaderSession& s, FdsValue owner, int sourceKind, const char* data, size_t size, FdsValue* out) {
    *out = 0;
    if (DMLcheckForm(owner, DML_ZERO_OR_FORM, 0, nullptr) || !data) return loadFailed(out);
    const FdsReadOptions options = Addr_ApplyReaderOptions(s);
    const bool text = sourceKind != ADDR_SOURCE_BYTES;
    if (Fds_ReadText(owner, FDS_LAST, data, sourceSize(sourceKind, data, size), text, options, out)) return loadFailed(out);
    // A read that succeeded can still fail the load here. *out must keep the new form until
    // FDSformKill has had it, because loadFailed sets *out to 0.
    if (DMLdetach(s, *out)) {
        // The new form stays nowhere: it goes again whole, as a failed read would leave it.
        FDSformKill(*out, 1, 1);
        return loadFailed(out);
    }
    return 0;
}

// Runs the same checks and options as Addr_LoadDesign, but reads with the caller's schema and has
// no detach step after the read.
int Addr_LoadWithSchema(ReaderSession& s, FdsReadSchema& schema, FdsValue owner, int sourceKind, const char* data,
                        size_t size, FdsValue* out) {
    *out = 0;
    if (DMLcheckForm(owner, DML_ZERO_OR_FORM, 0, nullptr) || !data) return loadFailed(out);
    const FdsReadOptions options = Addr_ApplyReaderOptions(s);
    const bool text = sourceKind != ADDR_SOURCE_BYTES;
    if (Fds_ReadWithSchema(schema, owner, data, sourceSize(sourceKind, data, size), text, options, out))
        return loadFailed(out);
    return 0;
}

// The form is printed into a local string and appended to *out only on success, so a failure
// leaves the caller's text as it was. Only layout 1 turns on indenting.
int Addr_WriteForm(ReaderSession& s, FdsValue form, std::string* out, int layout) {
    if (DMLcheckForm(form, DML_FORM, 0, nullptr)) {
        DMLmessage(nullptr, 0xFFFF, 9770031, 0);
        return 1;
    }
    FdsPrintOptions o;
    o.nameCase = s.options.caseFolding;
    o.indent = layout == 1;
    o.percentEscapes = s.options.percentEscapes != 0;
    o.ampNames = s.options.ampNames != 0;
    std::string text;
    if (Fds_PrintFormLaidOut(form, o, &text)) {
        DMLmessage(nullptr, 0xFFFF, 9770031, 0);
        return 1;
    }
    *out += text;
    return 0;
}

// Must stay the mirror of Addr_CheckedModeOff: a check switched on here and not there would
// outlast the mode. FDSsetCheck takes no session, unlike the other switches.
void Addr_CheckedModeOn(ReaderSession& s) {
    s.checkedMode = true;
    Sem_CheckValuesOn(s);
    Sem_CheckAttributesOn(s);
    DMLcheckValuesOn(s);
    DMLcheckListOn(s);
    FDSsetCheck(1);
}

void Addr_CheckedModeOff(ReaderSession& s) {
    s.checkedMode = false;
    Sem_CheckValuesOff(s);
    Sem_CheckAttributesOff(s);
    DMLcheckValuesOff(s);
    DMLcheckListOff(s);
    FDSsetCheck(0);
}

bool Addr_IsCheckedMode(const ReaderSession& s) { return s.checkedMode; }

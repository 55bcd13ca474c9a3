// Tessel's design loading and schema validation: any bytes as a design, loaded through the reader
// session into a pool of their own. A refused load leaves no form behind; a loaded design
// validates to the same verdict whether its errors are reported or collected, the collected list
// holds one located entry per error and goes again whole, and the laid-out text of the design
// loads back to a tree that validates the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_result.h"
#include "tessel_fuzz.h"
#include "tessel/addr_design.h"
#include "tessel/dml_message.h"
#include "tessel/fds_search.h"
#include "tessel/sem_attr.h"

namespace {

void quietText(const char*, int) {}

// Both verdicts of one form; the collected list is checked entry by entry and freed.
int verdicts(ReaderSession& s, int32_t type, FdsValue top) {
    const int reported = Addr_ValidateForm(s, type, top, nullptr);
    FdsValue errors = 0;
    const int collected = Addr_ValidateForm(s, type, top, &errors);
    if (reported != collected || (collected == 0) != (errors == 0)) abort();
    for (FdsValue e : Addr_ErrorListEntries(errors)) {
        FdsValue form;
        uint16_t index, first;
        int32_t texts;
        if (Addr_ReadErrorEntry(s, e, &form, &index, &texts, &first) || texts < 1) abort();
        if (FdsKindOf(form) != FDS_FORM) abort();
    }
    Addr_FreeErrorList(s, errors);
    return reported;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DMLsetMessageHook(TesselFuzz_Quiet);
    Dml_SetTextHook(quietText);
    FDSnew("fuzz");
    ReaderSession& s = Sem_GetSession();
    // The first byte chooses checked mode, so the access checks run too.
    const bool checked = size > 0 && (data[0] & 1);
    if (size > 0) {
        ++data;
        --size;
    }
    if (checked) Addr_CheckedModeOn(s);
    int32_t type = -1;
    DMLformTypeCode(s, "VORLAX", &type);
    FdsValue top = 0;
    std::string note;
    if (Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, reinterpret_cast<const char*>(data), size, &top)) {
        if (top || TesselFuzz_LiveForms() != 0) abort();
        note = "refused";
    } else {
        const int verdict = verdicts(s, type, top);
        std::string text;
        if (Addr_WriteForm(s, top, &text, 1)) abort();
        FdsValue again = 0;
        if (Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &again)) abort();
        if (verdicts(s, type, again) != verdict) abort();
        note = verdict ? "invalid" : "valid";
    }
    if (checked) Addr_CheckedModeOff(s);
    FDSsetCheck(1);
    FDSkill(nullptr, "fuzz");
    Fuzz_NoteResult(note);
    return 0;
}

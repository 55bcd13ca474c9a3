// Tessel's design loading and schema validation: any bytes as a design, loaded through the reader
// session into a pool of their own. A refused load leaves no form behind; a loaded design
// validates to the same verdict whether its errors are reported or collected, the collected list
// holds one located entry per error and goes again whole, and the laid-out text of the design
// loads back to a tree that validates the same. A design whose anchors are all there is then
// walked through the query layer: every reference it answers names the entity at its position,
// the net of every pin is a NET of the design, and no iterator outlives the walk. The semantic
// check then runs on it: its verdict follows its error count, and it leaves the design as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_result.h"
#include "tessel_fuzz.h"
#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/addr_query.h"
#include "tessel/dml_message.h"
#include "tessel/fds_search.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_report.h"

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

// A reference that holds an object names the entity at its position in its container.
void located(const ObjectRef& r) {
    if (r.object && FDSformGetEntity(r.container, r.index) != r.object) abort();
}

// Calls each(member) for the members of a set, forwards; the walk backwards gives them reversed.
template <typename Each>
void walk(AddrQuery& q, int32_t set, FdsValue container, Each each) {
    std::vector<FdsValue> ahead;
    IterNode* it = Addr_NewIterator(q, set, container, 0);
    for (ObjectRef* r = Addr_IteratorNext(q, it); r->object; r = Addr_IteratorNext(q, it)) {
        located(*r);
        ahead.push_back(r->object);
    }
    Iter_Restart(it);
    for (ObjectRef* r = Iter_Previous(q, it); r->object; r = Iter_Previous(q, it)) {
        if (ahead.empty() || ahead.back() != r->object) abort();
        ahead.pop_back();
    }
    if (!ahead.empty()) abort();
    Addr_FreeIterator(q, it);
    IterNode* again = Addr_NewIterator(q, set, container, 0);
    for (ObjectRef* r = Addr_IteratorNext(q, again); r->object; r = Addr_IteratorNext(q, again)) each(*r);
    Addr_FreeIterator(q, again);
}

// The semantic check's counts as a note; the design's text is the same before and after (or it is
// refused both times).
std::string semantics(ReaderSession& s, AddrQuery& q, FdsValue top) {
    std::string before, after;
    const int written = Addr_WriteForm(s, top, &before, 1);
    const int verdict = Sem_CheckDesign(q);
    if (verdict != (Sem_ErrorCount(q) > 0 ? SEM_CHECK_FAILED : 0) || Sem_WarningCount(q) < 0) abort();
    if (Addr_WriteForm(s, top, &after, 1) != written || after != before) abort();
    return " semantic " + std::to_string(Sem_ErrorCount(q)) + "/" + std::to_string(Sem_WarningCount(q));
}

// The number of pins on a net and the semantic check's counts; -1 when the design lacks an anchor.
std::string queries(ReaderSession& s, FdsValue top) {
    AddrQuery q(s);
    if (Addr_FillDesignState(q, top)) return "-1";
    int joined = 0;
    Addr_BuildNameCaches(q);
    int32_t netType = -1;
    DMLformTypeCode(s, "NET", &netType);
    walk(q, 1019, q.state.design, [&](const ObjectRef& component) {
        located(Addr_PartOfComponent(q, component));
        located(Addr_PackAltOfComponent(q, component));
        located(Addr_FindAttribute(q, component, "value"));
        walk(q, 1021, component.object, [&](const ObjectRef& pin) {
            const ObjectRef net = Addr_NetOfPin(q, pin);
            located(net);
            if (net.object && !Util_IsFormType(s, netType, net.object)) abort();
            joined += net.object ? 1 : 0;
            located(Addr_OwnerRef(q, pin));
            located(Addr_PartTermOfPin(q, pin));
        });
    });
    walk(q, 1054, q.state.layerStack, [&](const ObjectRef& layer) {
        located(Addr_FullPlaneOfLayer(q, layer));
        located(Addr_MaterialOfLayer(q, layer));
    });
    walk(q, 1067, q.state.design, [&](const ObjectRef& net) {
        walk(q, 1063, net.object, [&](const ObjectRef& member) { located(Addr_OwnerRef(q, member)); });
    });
    if (q.active) abort();
    Iter_ReleaseRefs(q);
    Iter_ReleaseAll(q);
    return std::to_string(joined) + semantics(s, q, top);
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
        // A design the reader kept only in part (a keyword or string cut at its limit) is refused
        // by the writer, with nothing written; any other is written and reads back as valid or
        // invalid as it was.
        std::string text;
        if (Addr_WriteForm(s, top, &text, 1)) {
            if (!text.empty()) abort();
            note = "not written";
        } else {
            FdsValue again = 0;
            if (Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &again)) abort();
            if (verdicts(s, type, again) != verdict) abort();
            note = verdict ? "invalid" : "valid";
        }
        note += " joined " + queries(s, top);
    }
    if (checked) Addr_CheckedModeOff(s);
    FDSsetCheck(1);
    FDSkill(nullptr, "fuzz");
    Fuzz_NoteResult(note);
    return 0;
}

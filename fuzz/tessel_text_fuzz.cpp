// Tessel's Vorlax reader: any bytes as a design text, read into a pool of their own. A text that
// reads is printed by both printers for a reader of its own options and read again, and must give
// an equal tree, or be refused by the printer with its message and nothing written; one that fails
// must leave no form behind; nesting and text lengths stay within the reader's limits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_result.h"
#include "tessel_fuzz.h"
#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/fds_search.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"

namespace {

void quietStore(const char*, int) {}

int depthOf(FdsValue form, int depth) {
    int deepest = depth;
    int32_t count = FDSformGetCount(form);
    for (int32_t i = 0; i < count; ++i) {
        FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        if (FdsKindOf(v) == FDS_FORM) deepest = std::max(deepest, depthOf(v, depth + 1));
        if (FdsKindOf(v) == FDS_IDENT && FDSstringLength(v) > FDS_IDENT_LIMIT) abort();
        if (FdsKindOf(v) == FDS_STRING && FDSstringLength(v) >= FDS_STRING_LIMIT) abort();
    }
    return deepest;
}

// The printers' refusals (DML_MSG_NOT_WRITABLE) since the hook was last cleared.
int refusals = 0;

void countRefusals(void*, uint16_t, int32_t id, int, const char* const*, int) {
    if (id == DML_MSG_NOT_WRITABLE) ++refusals;
}

// A printer's answer: a text that reads back, with the options it was printed for, to an equal
// tree; or a refusal with its message and nothing written.
void expectReadsBack(FdsValue top, int rc, const std::string& text, const FdsReadOptions& options) {
    if (rc) {
        if (refusals == 0 || !text.empty()) abort();
        refusals = 0;
        return;
    }
    if (refusals != 0) abort();
    FdsValue again;
    if (Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, options, &again)) abort();
    if (FDSformCompare(top, again, 1, 0) != 0) abort();
}

// The same bytes by a schema made from the tree the plain read gave: its top keyword, a keyed child
// for its first sub-form, the whole body of its second. The read adds nothing to the pool when it
// fails, and its form goes again whole when it reads.
void schemaRead(FdsValue top, const uint8_t* data, size_t size, bool textSource, const FdsReadOptions& options) {
    FdsReadSchema schema{top ? FDSformGetKeywordPtr(top) : "A", {}, 0, static_cast<int32_t>(size % 4), false, {}};
    int32_t children = 0;
    for (int32_t i = 0; top && i < FDSformGetCount(top) && children < 2; ++i) {
        FdsValue v = FDSformGetEntity(top, static_cast<uint16_t>(i));
        if (FdsKindOf(v) != FDS_FORM) continue;
        FdsReadSchema child{FDSformGetKeywordPtr(v), {}, 0, 2, children == 1, {}};
        if (children == 0 && FDSformGetCount(v) > 0) child.keys.push_back(FDSformGetEntity(v, 0));
        schema.children.push_back(child);
        ++children;
    }
    const int before = TesselFuzz_LiveForms();
    FdsValue kept;
    if (Fds_ReadWithSchema(schema, 0, reinterpret_cast<const char*>(data), size, textSource, options, &kept)) {
        if (TesselFuzz_LiveForms() != before || kept) abort();
        return;
    }
    if (depthOf(kept, 1) > FDS_DEPTH_LIMIT) abort();
    FDSformKill(kept, 1, 0);
    if (TesselFuzz_LiveForms() != before) abort();
}

// The laid-out printer in the read's own escape style and ampersand option reads back, with those
// options, to an equal tree.
void laidOutRoundTrip(FdsValue top, const FdsReadOptions& options, bool indent) {
    FdsPrintOptions print;
    print.indent = indent;
    print.percentEscapes = options.percentEscapes;
    print.ampNames = options.ampNames;
    std::string text;
    expectReadsBack(top, Fds_PrintFormLaidOut(top, print, &text), text, options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DMLsetMessageHook(countRefusals);
    refusals = 0;
    FDSsetErrorHandler(quietStore);
    FDSnew("fuzz");
    // The first byte chooses the options, so every reader path is reached.
    FdsReadOptions options;
    bool textSource = false;
    if (size > 0) {
        options.percentEscapes = data[0] & 1;
        options.ampNames = !(data[0] & 2);
        options.identCase = (data[0] >> 2) % 3;
        textSource = data[0] & 16;
        ++data;
        --size;
    }
    FdsValue top;
    std::string note;
    if (Fds_ReadText(0, FDS_LAST, reinterpret_cast<const char*>(data), size, textSource, options, &top)) {
        if (TesselFuzz_LiveForms() != 0) abort();
        note = "refused";
        schemaRead(0, data, size, textSource, options);
    } else {
        schemaRead(top, data, size, textSource, options);
        if (depthOf(top, 1) > FDS_DEPTH_LIMIT) abort();
        // Each printer writes what the reader with its own options reads back from a file (a text
        // source has no escapes: its print is read as a file's bytes). The plain one writes
        // backslash escapes.
        std::string printed;
        const int rc = Fds_PrintForm(top, &printed, options.ampNames);
        if (!options.percentEscapes) expectReadsBack(top, rc, printed, options);
        laidOutRoundTrip(top, options, size % 2 == 0);
        note = rc ? "not written" : printed;
    }
    FDSkill(nullptr, "fuzz");
    Fuzz_NoteResult(note);
    return 0;
}

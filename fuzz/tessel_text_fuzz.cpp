// Tessel's Vorlax reader: any bytes as a design text, read into a pool of their own. A text that
// reads is printed and read again and must give an equal tree; one that fails must leave no form
// behind; nesting and text lengths stay within the reader's limits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_result.h"
#include "tessel/dml_message.h"
#include "tessel/fds_search.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"

namespace {

void quiet(void*, uint16_t, int32_t, int, const char* const*, int) {}
void quietStore(const char*, int) {}

int liveForms() {
    int n = 0;
    FdsPool* pool = Fds_CurrentPool();
    for (uint16_t k = 0; k < pool->keys.size(); ++k)
        for (FdsValue f = Fds_KeyLiveForms(k, 0); f; f = Fds_KeyLiveForms(k, FdsFormIndex(f) + 1)) ++n;
    return n;
}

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
    const int before = liveForms();
    FdsValue kept;
    if (Fds_ReadWithSchema(schema, 0, reinterpret_cast<const char*>(data), size, textSource, options, &kept)) {
        if (liveForms() != before || kept) abort();
        return;
    }
    if (depthOf(kept, 1) > FDS_DEPTH_LIMIT) abort();
    FDSformKill(kept, 1, 0);
    if (liveForms() != before) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DMLsetMessageHook(quiet);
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
        if (liveForms() != 0) abort();
        note = "refused";
        schemaRead(0, data, size, textSource, options);
    } else {
        schemaRead(top, data, size, textSource, options);
        if (depthOf(top, 1) > FDS_DEPTH_LIMIT) abort();
        // The printer writes what the reader with its own options reads back.
        std::string printed = Fds_PrintForm(top);
        FdsValue again;
        if (options.ampNames && !options.percentEscapes && options.identCase == 1 && !textSource) {
            if (Fds_ReadText(0, FDS_LAST, printed.data(), printed.size(), false, FdsReadOptions{}, &again)) abort();
            if (FDSformCompare(top, again, 1, 0) != 0) abort();
        }
        note = printed;
    }
    FDSkill(nullptr, "fuzz");
    Fuzz_NoteResult(note);
    return 0;
}

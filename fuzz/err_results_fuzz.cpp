// Fuzz target of the analysis results reader: any bytes after "*ERROR_LISTS" are read into a
// fresh workspace's results store, the block either read whole or refused at a line, never a
// crash. Whatever was read is written, read back and written again to the same text. The layers
// of the runs that the results name are looked up in the run lists as read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_drc.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_write.h"
#include "designfile_fuzz_workspace.h"
#include "model/err_store.h"

namespace {

std::string writeBlock(Workspace* w)
{
    DsnOut out;
    if (Dsn_WriteErrorLists(w, &out)) {
        std::fprintf(stderr, "writing the results failed\n");
        std::abort();
    }
    return out.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_DesignWorkspace();
    DsnLexer lex(reinterpret_cast<const char*>(data), size);
    Dsn_ReadErrorListsHook(w, &lex, "*ERROR_LISTS");
    for (int kind : {kErrKindBridges, kErrKindLayerCompare, kErrKindSilkToSolder, kErrKindSolderToTrace})
        for (const AnalysisResult& r : Err_List(w, kind)->records)
            (void)Err_RunListLayer(w, kind, r.parameter);
    const std::string first = writeBlock(w);
    if (!first.empty()) {
        Err_ResetAll(w);
        const std::string body = first.substr(first.find('\n') + 1);
        DsnLexer again(body.data(), body.size());
        if (Dsn_ReadErrorListsHook(w, &again, "*ERROR_LISTS") != 1 || writeBlock(w) != first) {
            std::fprintf(stderr, "the written results do not read back the same\n");
            std::abort();
        }
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}

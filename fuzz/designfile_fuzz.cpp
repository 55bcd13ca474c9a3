// Fuzz target of the design file reader: any bytes are read into a fresh workspace; a read either
// succeeds or leaves the design as it was, and never crashes; the design is then saved, opened
// and saved again to the same text. The same bytes read again a few at a time, as a file is read
// a window at a time, and read again with their tokens found ahead on another thread a few bytes'
// stretch at a time, must give the same outcome and the same design.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "designfile/dsn_export60.h"
#include "designfile/dsn_lex.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_extents.h"

namespace {

// The outcome of a read and the design it left, as the design file holds it.
struct ReadOutcome {
    DsnReadResult result;
    std::string text;
};

// An open sets the boxes of the lines it reads a batch at a time: each must be the box its
// vertices and attribute give, whatever the read did.
void checkLineBoxes(Workspace* w)
{
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (!Item_LineBoxIsCurrent(i)) {
            std::fprintf(stderr, "a line read has the box %d %d %d %d, not the one its vertices give\n", i->box.xmin,
                         i->box.ymin, i->box.xmax, i->box.ymax);
            std::abort();
        }
}

ReadOutcome readAndWrite(const DsnSource* source, bool checkWriters)
{
    Workspace* w = Fuzz_DesignWorkspace();
    ReadOutcome outcome {Dsn_ReadSource(w, source, "fuzz", 1), {}};
    checkLineBoxes(w);
    DsnOut out;
    Dsn_Write(w, &out, "fuzz");
    outcome.text = std::move(out.text);
    // Once per input, whatever was read also goes through the older revision's writers and the
    // save, open, save round trip.
    if (checkWriters) {
        DsnOut old;
        Dsn_Write60(w, &old, "fuzz");
        Fuzz_CheckRoundTrip(w);
    }
    Fuzz_DoneDesignWorkspace(w);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const DsnMemorySource inPlace(bytes, size, 0, kDsnViewSpan, 0);
    const ReadOutcome whole = readAndWrite(&inPlace, true);
    const DsnMemorySource windowed(bytes, size, 1 + size % 7);
    const ReadOutcome pieces = readAndWrite(&windowed, false);
    // Stretches of a few bytes on a small input; a larger one is cut into eight at most, each a
    // hand-over to the thread and back (with a few dozen, the waits were a sixth of the run).
    DsnMemorySource ahead(bytes, size, 0, kDsnViewSpan, std::max<size_t>(1 + size % 61, size / 8));
    ahead.waitForAhead();
    const ReadOutcome found = readAndWrite(&ahead, false);
    const DsnReadResult& a = whole.result;
    for (const ReadOutcome* other : {&pieces, &found}) {
        const DsnReadResult& b = other->result;
        if (a.result != b.result || a.module != b.module || a.number != b.number || a.line != b.line ||
            whole.text != other->text) {
            std::fprintf(stderr, "a read %s differs from the read in place\n",
                         other == &pieces ? "a few bytes at a time" : "with tokens found ahead");
            std::abort();
        }
    }
    return 0;
}

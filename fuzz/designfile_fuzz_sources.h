#pragma once
// The check of the design file's fuzz targets over another source of the same bytes: the read
// where they lie and the read from the other source must give the same outcome and, when they
// read the file, the same design, as the design file holds it; a difference aborts naming the
// source. A refused read puts back the design it found (the design file target checks that), so
// two refusals need no saves to compare.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "designfile_fuzz_read.h"

namespace fuzz_sources {

// The outcome of a read and the design it left, as the design file holds it.
struct ReadOutcome {
    DsnReadResult result;
    std::string text;
};

// The design is saved when the read succeeded, or when the read it is compared with did.
inline ReadOutcome readAndWrite(const DsnSource* source, bool save)
{
    ReadOutcome outcome;
    Workspace* w = Fuzz_ReadDesign(source, &outcome.result);
    if (save || outcome.result.result == 1) {
        DsnOut out;
        Dsn_Write(w, &out, "fuzz");
        outcome.text = std::move(out.text);
    }
    Fuzz_DoneDesignWorkspace(w);
    return outcome;
}

} // namespace fuzz_sources

inline void Fuzz_CheckSameAsInPlace(const uint8_t* data, size_t size, const DsnSource* other, const char* how)
{
    const DsnMemorySource inPlace(reinterpret_cast<const char*>(data), size, 0, kDsnViewSpan, 0);
    const fuzz_sources::ReadOutcome whole = fuzz_sources::readAndWrite(&inPlace, false);
    const fuzz_sources::ReadOutcome read = fuzz_sources::readAndWrite(other, whole.result.result == 1);
    const DsnReadResult& a = whole.result;
    const DsnReadResult& b = read.result;
    if (a.result != b.result || a.module != b.module || a.number != b.number || a.line != b.line ||
        whole.text != read.text) {
        std::fprintf(stderr, "a read %s differs from the read in place\n", how);
        std::abort();
    }
}

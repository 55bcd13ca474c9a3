#pragma once
// The Gerber read-ahead fuzz targets' reads: any bytes read as an RS-274-X or RS-274-D file (as the
// first byte says) into a fresh design, in the builder's own thread and read ahead. The reads must
// end with the same result and the same notices, and their designs must save to the same text; a
// difference aborts with the first line that differs. Each target reads ahead one way for every
// input (on the builder's thread or on reading threads, whole or in parts): a way taken by only
// some of a target's inputs cost the others its rate, a read on threads as much again as the rest
// of its input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_file.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_workspace.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_read_ahead.h"
#include "model/machine_format.h"

namespace fuzz_read_ahead {

struct Outcome {
    int result = 0;
    std::string notices;
    int saved = 0;
    std::string design;
};

inline Outcome readWith(const uint8_t* data, size_t size, int32_t formatType, GbrReadAheadUse use,
                        int64_t partBytes = 0, unsigned threads = 0)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    Fmt_SetType(w, kMachinePhotoplotter, formatType);
    GbrFile* file = GbrFile_FromMemory(data, size);
    // The read-ahead record batches and reading threads serve every read of the run, as an
    // operation's serve its reads: made for each read, their room (a few hundred kilobytes) was
    // mapped and unmapped, on every thread, and each reading thread started and joined (about a
    // fifth of the time of the target that reads in parts on two threads), for a few bytes of
    // input.
    static GbrReadAheadBatches batches; // process-wide: the run's
    GbrRun run;
    run.readBatches = &batches;
    run.readAhead = use;
    run.readPartBytes = partBytes;
    run.readThreads = threads;
    Outcome out;
    out.result = Gbr_ReadSourceIn(&run, w, file, "fuzz", -1, 0, 0, 0, nullptr);
    GbrFile_Close(file);
    for (const GbrNotice& n : Gbr_Notices(w))
        out.notices += std::to_string(n.module) + "/" + std::to_string(n.number) + " ";
    Fuzz_RegisterDesignServices();
    DsnOut saved;
    out.saved = Dsn_Write(w, &saved, "fuzz");
    out.design = std::move(saved.text);
    Fuzz_DoneWorkspace(w);
    return out;
}

[[noreturn]] inline void differ(const char* what, const std::string& alone, const std::string& ahead)
{
    size_t at = 0;
    while (at < alone.size() && at < ahead.size() && alone[at] == ahead[at])
        ++at;
    const size_t from = alone.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    std::fprintf(stderr, "read ahead, %s differ at byte %zu:\n  alone: %s\n  ahead: %s\n", what, at,
                 alone.substr(start, alone.find('\n', start) - start).c_str(),
                 ahead.substr(start, ahead.find('\n', start) - start).c_str());
    std::abort();
}

} // namespace fuzz_read_ahead

// The bytes read alone and read ahead as asked: the same outcome.
inline void Fuzz_CheckReadAhead(const uint8_t* data, size_t size, int64_t partBytes, unsigned threads)
{
    using namespace fuzz_read_ahead;
    const int32_t type = size > 0 && (data[0] & 1) ? kPlotRs274D : kPlotRs274X;
    const Outcome alone = readWith(data, size, type, kGbrReadAheadNever);
    const Outcome ahead = readWith(data, size, type, kGbrReadAheadAlways, partBytes, threads);
    if (alone.result != ahead.result)
        differ("the results", std::to_string(alone.result), std::to_string(ahead.result));
    if (alone.notices != ahead.notices)
        differ("the notices", alone.notices, ahead.notices);
    if (alone.saved != ahead.saved)
        differ("the saves' results", std::to_string(alone.saved), std::to_string(ahead.saved));
    if (alone.design != ahead.design)
        differ("the saved designs", alone.design, ahead.design);
}

// The part size of the parts targets, 1 to 64 bytes as the input's second byte says, or larger
// where the input would make more than `maxParts` parts (0: no bound).
inline int64_t Fuzz_ReadAheadPartBytes(const uint8_t* data, size_t size, int64_t maxParts = 0)
{
    const int64_t chosen = 1 + (size > 1 ? data[1] % 64 : 0);
    const int64_t fewest = maxParts > 0 ? (static_cast<int64_t>(size) + maxParts - 1) / maxParts : 0;
    return chosen > fewest ? chosen : fewest;
}

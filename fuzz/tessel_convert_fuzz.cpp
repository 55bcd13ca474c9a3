// Tessel's converter over any bytes as a Corrin design (the first byte is skipped, so the design
// corpus serves as well): a design that opens converts into a design file that starts with its
// status header, or is refused by a stage with nothing written, with every design-wide set walked
// to its end through the query interface and no iterator or kept reference left; one that does not
// open leaves no design behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_result.h"
#include "tessel/cvt_convert.h"
#include "tessel/dml_message.h"
#include "tessel/rd_query.h"
#include "tessel_fuzz.h"

namespace {

void quietText(const char*, int) {}

// Every design-wide list walked to its end; the number of members seen.
int walkSets(PiReader& r) {
    static const int32_t kinds[] = {1003, 1005, 1006, 1019, 1028, 1029, 1030, 1043, 1067, 1098, 1114};
    int seen = 0;
    for (int32_t kind : kinds) {
        int32_t status = 0;
        const uint16_t count = RdDesign_CountSet(r, kind, &status);
        IterNode* it = RdDesign_GetSet(r, kind, &status);
        if (!it) abort();
        int n = 0;
        for (ObjectRef* ref = Iter_Next(r, it, kind, &status); Pi_IsValidObject(r, ref, &status) && status == 0;
             ref = Iter_Next(r, it, kind, &status)) {
            ++n;
            int32_t s = 0;
            ObjectRef* kept = Pi_KeepObject(r, ref, 1, &s);
            if (!kept || Pi_SameObject(r, kept, ref, &s) != 1 || Pi_ReleaseObject(r, kept, &s) != 1) abort();
        }
        if (n != count) abort();
        Iter_Free(r, it, &status);
        seen += n;
    }
    if (r.query.active || r.query.activeRefs) abort();
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DMLsetMessageHook(TesselFuzz_Quiet);
    Dml_SetTextHook(quietText);
    if (size > 0) {
        ++data;
        --size;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    CvtFrame f;
    int32_t status = 0;
    Pi_Init(f.reader, &status);
    FILE* in = fmemopen(text.data(), text.size() ? text.size() : 1, "rb");
    Pi_SetInput(f.reader, in);
    Pi_OpenDesign(f.reader, 0, 0, &status);
    fclose(in);
    std::string note = "refused";
    if (status == 0) {
        const int seen = walkSets(f.reader);
        char* bytes = nullptr;
        size_t length = 0;
        f.output = open_memstream(&bytes, &length);
        f.progress = f.output;
        f.debugLevel = -1;  // no progress lines in the design text
        f.failureWaitMs = 0;
        Cvt_Convert(f);
        fclose(f.output);
        f.output = nullptr;
        // A design the stages refuse (a pin without evaluated pads) leaves nothing written.
        if (f.written ? length < 9 || memcmp(bytes, "*STATUSB\n", 9) != 0 : length != 0) abort();
        free(bytes);
        note = (f.written ? "converted " : "refused by the stages ") + std::to_string(seen);
    } else if (f.reader.root) {
        abort();
    }
    Pi_Close(f.reader, &status);
    Fuzz_NoteResult(note);
    return 0;
}

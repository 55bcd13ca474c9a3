// Fuzz target of the AOI job file reader: any bytes are read as a job file into a job in force; a
// refused read leaves that job as it was, and a job that was read writes a text that reads back and
// writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aoi/aoi_jobfile.h"
#include "fuzz_boxes.h"
#include "fuzz_result.h"
#include "platform/ui/ui_msgbox.h"

namespace {

int quiet(UiWindow*, const char*, const char*, uint32_t) { return kIdOk; }

const AoiMachine& machine()
{
    static const AoiMachine m = [] {
        AoiMachine made;
        AoiIni_LoadText("[Resolutions-Magnifications]\nMAG_7=400\nMAG_10=1000\n[Runtime Parameters]\n"
                        "Sens = [D] 10, 20, 30\nSize = [L] Small, Large\n",
                        "camtek.ini", &made);
        return made;
    }();
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    static const UiMessageBoxFn kept = Ui_SetMessageBoxBackend(quiet);
    (void)kept;
    AoiJob* job = AoiJob_New();
    if (!job)
        return 0;
    AoiStr_Copy(job->description, "in force");
    const std::string before = AoiJobFile_Text(*job);
    if (!AoiJobFile_ReadText(machine(), std::string(reinterpret_cast<const char*>(data), size), "fuzz.job", job)) {
        if (AoiJobFile_Text(*job) != before)
            std::abort(); // a refused read changed the job
        delete job;
        return 0;
    }
    const std::string first = AoiJobFile_Text(*job);
    AoiJob* again = AoiJob_New();
    if (!again || !AoiJobFile_ReadText(machine(), first, "fuzz.job", again) || AoiJobFile_Text(*again) != first) {
        std::fprintf(stderr, "the job written does not read back to the same text:\n%s\n", first.c_str());
        std::abort();
    }
    Fuzz_NoteResult(first);
    delete again;
    delete job;
    return 0;
}

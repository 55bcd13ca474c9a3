// The check engine's parameter file is hand-written text: any bytes must read without harm, the
// keys it holds set only their members, and reading the same file twice gives the same settings.
// Otherwise the target aborts.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_result.h"
#include "fuzz_temp.h"
#include "geodra/sgu/sgu_check.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace {

std::string settings(const QUARN_Check& c)
{
    char text[512];
    std::snprintf(text, sizeof text, "F%.17g D%.17g L%.17g M%d N%d O%d", c.TrapAngle, c.TrapSize, c.LenRatio, c.MinTies,
                  c.NegativeLayer, c.TrapOffset);
    std::string out = text;
    for (int32_t p : c.Params) out += " " + std::to_string(p);
    return out;
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& folder = Fuzz_TempFolder("quarn_param_fuzz_");
    char path[kPathMax];
    int fd = folder.empty() ? -1 : Os_MakeTempFile(folder.c_str(), "par", path, sizeof path);
    if (fd < 0) return 0;
    if (size && ::write(fd, data, size) != ssize_t(size)) {
        ::close(fd);
        ::unlink(path);
        return 0;
    }
    ::close(fd);
    QUARN_Check first, second;
    if (first.GetQuarnParam(path) != 1 || second.GetQuarnParam(path) != 1) std::abort();
    ::unlink(path);
    if (!same(first.TrapAngle, second.TrapAngle) || !same(first.TrapSize, second.TrapSize) ||
        !same(first.LenRatio, second.LenRatio))
        std::abort();
    if (!same(first.TrapAngle, first.SliverAngle) || !same(first.TrapSize, first.SliverSize)) std::abort();
    if (first.TrapOffset != 95246 || first.TrapOffset2 != 95266) std::abort(); // offsets are not recomputed
    Fuzz_NoteResult(settings(first));
    return 0;
}

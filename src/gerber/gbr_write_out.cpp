/*
 * Formatted text is built in a fixed buffer and then sent to the stream one character at a time,
 * and the first character that fails ends the write with a message and the answer 1. Lengths are
 * divided by the number of internal units in a millimetre or an inch, as the workspace's settings
 * choose. Without settings, inches apply.
 */
#include "gerber/gbr_write_out.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"

namespace {

constexpr int kWriteModule = 413;
constexpr int kWriteFailed = 236;
constexpr int kFileFailed = 239;
constexpr double kUnitsPerInch = 12700000.0;
constexpr double kUnitsPerMm = 500000.0;

int plotUnit(const Workspace* w) { return w && w->settings ? w->settings->machineUnit[0] : 0; }

} // namespace

int Gbr_WriteError()
{
    Msg_ReportMessage(kSevError, kWriteModule, kWriteFailed);
    return 1;
}

int Gbr_FileError(const char* path)
{
    // errno is copied before the message call, which could change it.
    const int error = errno;
    Msg_ReportMessage(kSevError, kWriteModule, kFileFailed, path ? path : "", std::strerror(error ? error : EIO));
    return 1;
}

int Gbr_WriteText(FILE* f, const char* text)
{
    if (!f)
        return Gbr_WriteError();
    for (const char* p = text ? text : ""; *p; ++p) {
        if ((*p == '\n' && std::fputc('\r', f) == EOF) || std::fputc(*p, f) == EOF)
            return Gbr_WriteError();
    }
    // The stream's error mark stays set, so an earlier failure is reported here too.
    return std::ferror(f) ? Gbr_WriteError() : 0;
}

int Gbr_Printf(FILE* f, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return Gbr_WriteText(f, text);
}

char Gbr_ExportEob(const Workspace* w)
{
    return w && w->settings && w->settings->exportEob[0] ? w->settings->exportEob[0] : '*';
}

double Gbr_ToPlotUnit(const Workspace* w, int32_t length)
{
    return length / (plotUnit(w) == 1 ? kUnitsPerMm : kUnitsPerInch);
}

int32_t Gbr_ContourValue(const Workspace* w, int32_t length)
{
    return static_cast<int32_t>(std::lround(Gbr_ToPlotUnit(w, length) * 100000.0)); // at most 5.6e8
}

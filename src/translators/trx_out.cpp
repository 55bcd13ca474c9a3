#include "translators/trx_out.h"

#include <cstdarg>

#include <string>

#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"

int Trx_Printf(FILE* f, int module, int number, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!f || std::fputs(text, f) == EOF || std::ferror(f)) {
        Msg_ReportMessage(kSevError, module, number);
        return 1;
    }
    return 0;
}

int Trx_StandIn(const char* name)
{
    std::string what = std::string("the CAD export's writer ") + (name ? name : "") +
                       " is not built yet: the export writes nothing of it";
    Cmd_ReportMissingPart(what.c_str());
    return 1;
}

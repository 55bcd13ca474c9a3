// trazel32: the workstation.
//
// This entry point does the first steps of start-up that exist so far: memory accounting, the
// start-up paths and settings file, the message catalogue; then it shows the start-up banner and
// ends. The main window and its message loop take over here as they are built.
#include <cstdio>

#include "app/core/mem_alloc.h"
#include "app/core/msg_catalog.h"
#include "app/core/pref_settings.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"

namespace {

constexpr const char* kProductName = "Trazel";
constexpr const char* kVersionText = "0.1.0";

} // namespace

int main(int argc, char** argv)
{
    Mem_Init();

    char programFile[kPathMax];
    if (!Os_ProgramFile(programFile, sizeof programFile))
        std::snprintf(programFile, sizeof programFile, "%s", argc > 0 ? argv[0] : "trazel32");
    Path_InitStartup(programFile);

    Msg_OpenCatalog(kMsgCatalogueName, kMsgMajorRevision, kMsgMinorRevision);

    std::printf("The %s Family version %s\n", kProductName, kVersionText);

    Msg_CloseCatalog();
    Mem_Term();
    return 0;
}

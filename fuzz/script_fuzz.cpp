// Script loader, pre-scans and interpreter: any bytes as a script file, expanded, checked and run
// in the sandbox (no file changes, no programs, no other macros) with a statement limit, on the
// test clock (DELAY does not sleep), every box answered at once (the dialogs' boxes, the input box
// among them, by the responder's default).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/script_services.h"

namespace {

int answerQuietly(UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); }
int scriptBoxQuietly(Workspace*, const char*, const char*, uint32_t type, int* escaped)
{
    *escaped = 0;
    return Ui_MessageBoxDefaultAnswer(type);
}
int noteBoxQuietly(Workspace*, const char*, const char*, uint32_t type, int*) { return Ui_MessageBoxDefaultAnswer(type); }
int resumeQuietly(Workspace*, const char*) { return 1; }

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void setUpOnce(const std::string& folder)
{
    Ui_SetMessageBoxBackend(answerQuietly);
    ScriptServices& script = Script_Services();
    script.messageBox = scriptBoxQuietly;
    script.noteBox = noteBoxQuietly;
    script.suspendBox = resumeQuietly;
    Clock_SetTest(1700000000, 0);
    // The input box measured its text: the font engine lets its resources go at the end.
    std::atexit(Gdi_Shutdown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& folder = Fuzz_TempFolder("trazel_script_fuzz_");
    static bool ready = (setUpOnce(folder), true);
    (void)ready;
    if (folder.empty())
        return 0;
    std::string pattern = folder + "/inputXXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return 0;
    bool written = writeAll(fd, data, size);
    close(fd);
    if (written) {
        int aborted = 0;
        BasRun run; // untrusted text: no changes on disk, a bounded number of statements
        run.options.sandbox = 1;
        run.options.stepLimit = 20000;
        run.options.errorFolder = folder;
        Bas_RunFile(&run, pattern.c_str(), 0, 0, 0, &aborted, 0);
    }
    unlink(pattern.c_str());
    return 0;
}

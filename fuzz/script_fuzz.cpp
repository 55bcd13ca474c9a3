// Script loader, pre-scans and interpreter: any bytes as a script file, expanded, checked and run
// in the sandbox (no file changes, no programs, no other macros) with a statement limit, on the
// test clock (DELAY does not sleep), every box answered at once without a word on standard error.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/os_clock.h"
#include "platform/os/os_temp.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/bas_services.h"

namespace {

int answerQuietly(UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); }
int inputQuietly(Workspace*, const char*, char* answer, int size)
{
    std::snprintf(answer, static_cast<size_t>(size), "12, 3.5, text");
    return 1;
}
int resumeQuietly(Workspace*, const char*) { return 1; }
void editQuietly(Workspace*, const char*) {}
void helpQuietly(Workspace*, const char*, const char*) {}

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

void setUpOnce(std::string* folder)
{
    Ui_SetMessageBoxBackend(answerQuietly);
    BasShellServices shell {};
    shell.inputBox = inputQuietly;
    shell.suspendBox = resumeQuietly;
    shell.editTextFile = editQuietly;
    shell.showHelp = helpQuietly;
    Bas_SetShellServices(&shell);
    Bas_SetSandbox(1);
    Bas_SetStepLimit(20000);
    Clock_SetTest(1700000000, 0);
    char path[256];
    if (Os_MakeTempDir(nullptr, "trazel_script_fuzz_", path, sizeof path))
        *folder = path;
    Bas_SetErrorFolder(folder->c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string folder;
    static bool ready = (setUpOnce(&folder), true);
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
        Bas_RunFile(nullptr, pattern.c_str(), 0, 0, 0, &aborted, 0);
    }
    unlink(pattern.c_str());
    return 0;
}

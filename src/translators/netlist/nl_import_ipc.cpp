// IPC-D-356 and IPC-D-356A netlists: the CAD translators' reader writes them as a native
// board-coordinate netlist into a file that the import then reads.
//
// The hand-over file is made with mkstemp inside a private folder made with mkdtemp (mode 0700),
// so no other user can reach or replace it; folder and file are removed before the import goes
// on, whatever the reader answered.
#include <unistd.h>

#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/netlist.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"
#include "translators/trx_services.h"

bool NlIpc_Convert(Workspace* w, const char* path, int format, std::string* out)
{
    char folder[kPathMax];
    if (!Os_MakeTempDir(nullptr, "trazel-netlist-", folder, sizeof folder))
        return false;
    char file[kPathMax];
    int fd = Os_MakeTempFile(folder, "TMPNETL", file, sizeof file);
    bool ok = fd >= 0;
    if (ok)
        ::close(fd);
    ok = ok && Trx_Services().ipcReader(w, path, format, file) && NlLex_ReadFile(file, out);
    Os_RemoveTree(folder);
    return ok;
}

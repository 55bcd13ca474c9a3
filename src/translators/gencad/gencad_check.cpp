// The GenCAD export's pre-check: a net without pins has no $SIGNALS record to write.
#include "core/msg_catalog.h"
#include "model/list.h"
#include "model/net.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_names.h"

constexpr int kMsgGencadImport = 746;

int Gencad_CheckNetsHavePins(Workspace* w)
{
    char names[96] = "";
    int full = 0;
    int missing = 0;
    const NetList* nets = Net_DesignList(w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = Net_GetNext(net)) {
        if (List_Count(Net_GetPinList(net)) > 0)
            continue;
        ++missing;
        Cadx_AppendNameToList(names, net->name, &full);
    }
    if (!missing)
        return 1;
    Msg_ReportMessage(kSevError, kMsgGencadImport, 42, names);
    return 0;
}

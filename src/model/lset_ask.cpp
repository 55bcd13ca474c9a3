// Layer sets: the Tables > Layer Sets commands and the question that offers to define a set of a
// type where a command needs one. The dialog itself belongs to the layer commands, which fill
// the model's layerSetDialog service.
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "model/lset.h"
#include "model/model_services.h"

namespace {

constexpr int kMsgSets = 676;
constexpr int32_t kOpSetLayerOrdinals = 11165;

bool hasUsedOfType(Workspace* w, int32_t type) { return LSet_FindOfType(LSet_DesignList(w), type) != nullptr; }

// The two kinds that exclude each other: a warning and no dialog while the other kind is used.
bool blockedBy(Workspace* w, int32_t other, int text)
{
    if (!hasUsedOfType(w, other))
        return false;
    Ui_WarningBox(w, Msg_GetText(kMsgSets, text), Msg_GetText(kMsgSets, text + 1));
    return true;
}

} // namespace

int LSet_TableCommand(Workspace* w, int32_t type)
{
    if (!w)
        return 0;
    switch (type) {
    case kLSetMcm:
        return blockedBy(w, kLSetBlindBuried, 49) ? 1 : Model_Services().layerSetDialog(w, type, 14);
    case kLSetBlindBuried:
        return blockedBy(w, kLSetMcm, 47) ? 1 : Model_Services().layerSetDialog(w, type, 13);
    case kLSetUser:
        return Model_Services().layerSetDialog(w, type, 12);
    case kLSetStackup: {
        const int changed = Model_Services().layerSetDialog(w, type, 129);
        if (changed)
            Cmd_RunOp(w, kOpSetLayerOrdinals, 0, 0, 0, 0, 0, nullptr);
        return changed;
    }
    default:
        return 0;
    }
}

int LSet_AskCreateOfType(Workspace* w, int32_t type)
{
    if (!w)
        return 0;
    if (Ui_AskYesNo(w, Msg_GetText(kMsgSets, 131), Msg_GetText(kMsgSets, 132)) != kUiYes)
        return 0;
    LSet_TableCommand(w, type);
    return hasUsedOfType(w, type) ? 1 : 0;
}

int LSet_AskStackup(Workspace* w) { return LSet_AskCreateOfType(w, kLSetStackup); }

int Sym_EnsureDrillLayerSet(Workspace* w)
{
    if (!w)
        return 0;
    if (!hasUsedOfType(w, kLSetStackup) && !LSet_AskStackup(w))
        return 0;
    Model_Services().updateLayerBar(w);
    return 1;
}

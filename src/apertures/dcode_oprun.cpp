// The numbered operations of the D-code table, registered with the command dispatcher so that the
// statements "setdcode@", "aptable_compress@", "aptable_remunused@", "set_aperture@" and
// "del_aperture@" replay without a dialog. Each handler answers 1 when it did its work.
#include "app/dispatch/cmd_registry.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"

namespace {

constexpr int32_t kOpChoose = 10000;
constexpr int32_t kOpCompress = 10413;
constexpr int32_t kOpRemoveUnused = 10414;
constexpr int32_t kOpSetAperture = 11005;
constexpr int32_t kOpDeleteAperture = 11006;

uint8_t chooseOp(Workspace* w, const CmdOpCall& call)
{
    Dcode_ChooseOp(w, call.a[0]);
    return 1;
}

// 2 (a used D-code without aperture) is a refusal.
uint8_t compressOp(Workspace* w, const CmdOpCall&) { return Dcode_Compress(w) != 2 ? 1 : 0; }

uint8_t removeUnusedOp(Workspace* w, const CmdOpCall&) { return Dcode_RemoveUnusedOp(w) ? 1 : 0; }

uint8_t setApertureOp(Workspace* w, const CmdOpCall& call)
{
    return Dcode_SetApertureOp(w, call.a[0], call.text) >= 0 ? 1 : 0;
}

uint8_t deleteApertureOp(Workspace* w, const CmdOpCall& call) { return Dcode_DeleteApertureOp(w, call.a[0]) ? 1 : 0; }

} // namespace

void Dcode_RegisterOperations()
{
    Cmd_RegisterOp(kOpChoose, chooseOp);
    Cmd_RegisterOp(kOpCompress, compressOp);
    Cmd_RegisterOp(kOpRemoveUnused, removeUnusedOp);
    Cmd_RegisterOp(kOpSetAperture, setApertureOp);
    Cmd_RegisterOp(kOpDeleteAperture, deleteApertureOp);
}

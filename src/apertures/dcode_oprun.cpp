// The numbered operations of the D-code table, registered with the command dispatcher so that the
// statements "setdcode@", "edit_aperture@", "set_derived_dcode@", "edit_aperture_ex@",
// "aptable_compress@", "aptable_remunused@", "set_aperture@", "del_aperture@" and "dcodescale@"
// (and operation 10296, which has no statement) replay without a dialog. Each handler answers 1
// when it did its work. Every statement's a1 is a D-code number (D10 to D9999), never a table index.
#include "dispatch/cmd_registry.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"

namespace {

constexpr int32_t kOpChoose = 10000;
constexpr int32_t kOpEditAperture = 10023;
constexpr int32_t kOpDefineNamed = 10296;
constexpr int32_t kOpCompress = 10413;
constexpr int32_t kOpRemoveUnused = 10414;
constexpr int32_t kOpSetDerived = 10415;
constexpr int32_t kOpEditApertureEx = 10900;
constexpr int32_t kOpSetAperture = 11005;
constexpr int32_t kOpDeleteAperture = 11006;
constexpr int32_t kOpScale = 11163;

uint8_t chooseOp(Workspace* w, const CmdOpCall& call)
{
    Dcode_ChooseOp(w, call.a[0]);
    return 1;
}

// a2 is the type, a3 and a4 the sizes; the aperture keeps its rotation. Removal (type 0 or 29)
// answers 1 or 0, a redefinition the index (which may be 0) or -1.
uint8_t editApertureOp(Workspace* w, const CmdOpCall& call)
{
    const int type = call.a[1];
    const int32_t result = Dcode_EditAperture(w, ApBase_DcodeNumberToIndex(call.a[0]), type, call.a[2], call.a[3],
                                              call.text, Dcode_CustomDefsOf(w));
    if (type == kApTypeNone || type == kApTypeNull)
        return result == 1 ? 1 : 0;
    return result >= 0 ? 1 : 0;
}

// 10415 and 10900: a2 base shape, a3 and a4 sizes, a5 rotation in hundredths of a degree, the
// text the custom definition's name.
uint8_t defineAtOp(Workspace* w, const CmdOpCall& call)
{
    return Dcode_DefineAtOp(w, call.a[0], call.a[1], call.a[2], call.a[3], call.a[4], call.text) >= 0 ? 1 : 0;
}

// Only the base shape (a2) and the name; sizes and rotation 0.
uint8_t defineNamedOp(Workspace* w, const CmdOpCall& call)
{
    return Dcode_DefineNamedOp(w, call.a[0], call.a[1], call.text) >= 0 ? 1 : 0;
}

// 2 (a used D-code without aperture) is a refusal.
uint8_t compressOp(Workspace* w, const CmdOpCall&) { return Dcode_Compress(w) != 2 ? 1 : 0; }

uint8_t removeUnusedOp(Workspace* w, const CmdOpCall&) { return Dcode_RemoveUnusedOp(w) ? 1 : 0; }

uint8_t setApertureOp(Workspace* w, const CmdOpCall& call)
{
    return Dcode_SetApertureOp(w, call.a[0], call.text) >= 0 ? 1 : 0;
}

uint8_t deleteApertureOp(Workspace* w, const CmdOpCall& call) { return Dcode_DeleteApertureOp(w, call.a[0]) ? 1 : 0; }

// a2 is a whole percentage. Nothing to scale (an undefined entry, a number outside D10 to D9999,
// a percentage not above 0) is a refusal, not a silent success.
uint8_t scaleOp(Workspace* w, const CmdOpCall& call)
{
    const DcodeTable* t = Dcode_TableOf(w);
    const int32_t index = ApBase_DcodeNumberToIndex(call.a[0]);
    if (!Dcode_IsValidIndex(t, index) || Dcode_IsUndefined(t, index) || call.a[1] <= 0)
        return 0;
    Dcode_ScaleOp(w, call.a[0], static_cast<double>(call.a[1]));
    return 1;
}

} // namespace

void Dcode_RegisterOperations()
{
    Cmd_RegisterOp(kOpChoose, chooseOp);
    Cmd_RegisterOp(kOpEditAperture, editApertureOp);
    Cmd_RegisterOp(kOpDefineNamed, defineNamedOp);
    Cmd_RegisterOp(kOpCompress, compressOp);
    Cmd_RegisterOp(kOpRemoveUnused, removeUnusedOp);
    Cmd_RegisterOp(kOpSetDerived, defineAtOp);
    Cmd_RegisterOp(kOpEditApertureEx, defineAtOp);
    Cmd_RegisterOp(kOpSetAperture, setApertureOp);
    Cmd_RegisterOp(kOpDeleteAperture, deleteApertureOp);
    Cmd_RegisterOp(kOpScale, scaleOp);
}

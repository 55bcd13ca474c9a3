// The statements that set one field of the workspace: the ortho mode of the drawing commands, the
// panel editor's current step image and symbol-instance name, the Fire export's NEXT== form and
// the report commands' switch.
#include "shell/app_setting_ops.h"

#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "shell/app_toolbar.h"

namespace {

constexpr int kMsgBarLabels = 553;

constexpr int32_t kOpSetOrtho = 10058;       // "setortho@"
constexpr int32_t kOpReportOption = 10089;   // no statement
constexpr int32_t kOpStepImageId = 11079;    // "change_stepImageId@"
constexpr int32_t kOpSymbolInstName = 11080; // "change_symbInstName@"
constexpr int32_t kOpFireNextEqual = 11167;  // "export_setnextequalequal@"

// 0 ortho, 1 45 degrees, 2 free: any other value would show one mode and draw another.
uint8_t setOrtho(Workspace* w, const CmdOpCall& c)
{
    if (!w || !w->view)
        return 0;
    if (c.a[0] < 0 || c.a[0] > 2) {
        Msg_ReportMessage(kSevError, kMsgBarLabels, 40, c.a[0]);
        return 0;
    }
    Tb_ShowOrtho(w, c.a[0]);
    return 1;
}

uint8_t setFireNextEqual(Workspace* w, const CmdOpCall& c)
{
    if (!w || (c.a[0] != 0 && c.a[0] != 1))
        return 0;
    if (Ws_FireNextEqual(w) != c.a[0]) {
        Ws_SetFireNextEqual(w, c.a[0]);
        App_SetModifiedOf(w, kEditorCam); // the design file keeps it
    }
    return 1;
}

} // namespace

void App_RegisterSettingOps()
{
    Cmd_RegisterOp(kOpSetOrtho, setOrtho);
    Cmd_RegisterOp(kOpReportOption, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        if (!w)
            return 0;
        Ws_SetReportOption(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterOp(kOpStepImageId, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        if (!w)
            return 0;
        Ws_SetStepImageId(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterOp(kOpSymbolInstName, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        if (!w)
            return 0;
        Ws_SetSymbolInstName(w, c.text);
        return 1;
    });
    Cmd_RegisterOp(kOpFireNextEqual, setFireNextEqual);
}

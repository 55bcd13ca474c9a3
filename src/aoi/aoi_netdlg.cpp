// The network set-up: the AOI server's address and port.
#include <string>

#include "aoi/aoi_machine.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_netdlg.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr UiDlgItem kNetItems[] = {
    {0, UiCtlKind::Text, "Server address:", 10, 12, 110, 18, 0, 0},
    {kAoiNetAddress, UiCtlKind::Combo, "", 120, 10, 160, 120, kUiDlgGroup | kUiDlgTabStop, kAoiTextSize - 1},
    {0, UiCtlKind::Text, "Port:", 10, 44, 110, 18, 0, 0},
    {kAoiNetPortField, UiCtlKind::Edit, "", 120, 42, 80, 22, kUiDlgTabStop | kUiDlgBorder, kAoiTextSize - 1},
    {kAoiNetOk, UiCtlKind::Button, "OK", 50, 80, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiNetCancel, UiCtlKind::Button, "Cancel", 160, 80, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kNetTemplate {"network_setup", "Network Setup", 290, 116, kAoiNetOk, kNetItems,
                                  static_cast<int>(sizeof kNetItems / sizeof kNetItems[0])};

int save(UiWindow* d)
{
    char address[kAoiTextSize] = {}, port[kAoiTextSize] = {};
    Ui_GetDlgItemText(d, kAoiNetAddress, address, sizeof address);
    Ui_GetDlgItemText(d, kAoiNetPortField, port, sizeof port);
    AoiNet_SaveServer(address, port);
    Ui_EndDialog(d, 0);
    return 1;
}

const UiCmdRow kNetCommands[] = {
    Ui_CmdRow(kIdOk, Ui_NextDlgCtl), Ui_CmdRow(kAoiNetOk, save), Ui_CmdRow(kAoiNetCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

UiResult netProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(d);
        Ui_SetDialogEnterId(d, kIdOk); // Enter moves to the next field
        AoiNet_FillAddresses(d, kAoiNetAddress);
        Ui_SetDlgItemText(d, kAoiNetPortField, AoiNet_LoadServer().port.c_str());
        return 1;
    }
    if (message == kWmCommand)
        Ui_DispatchDlgCommandMsg(kNetCommands, d, wParam, lParam);
    return 0;
}

} // namespace

const UiDlgTemplate* AoiNet_SetupTemplate() { return &kNetTemplate; }

void AoiNet_FillAddresses(UiWindow* dialog, int control)
{
    AoiMachine m;
    AoiList<AoiText> addresses;
    if (AoiIni_Load(AoiIni_DefaultPath(), &m))
        AoiIni_ServerAddresses(m, &addresses);
    const std::string stored = AoiNet_LoadServer().address;
    bool listed = false;
    for (const AoiNode<AoiText>* n = addresses.head; n; n = n->next) {
        Ui_SendDlgItem(dialog, control, kCbAddString, 0, reinterpret_cast<UiLParam>(n->data->text));
        listed = listed || stored == n->data->text;
    }
    if (!listed && !stored.empty())
        Ui_SendDlgItem(dialog, control, kCbAddString, 0, reinterpret_cast<UiLParam>(stored.c_str()));
    AoiList_Clear(&addresses);
    Ui_SetDlgItemText(dialog, control, stored.c_str());
}

void AoiNet_SetupCommand(Workspace* w)
{
    Ui_DialogBoxParam(&kNetTemplate, w && w->window ? w->window->mainWindow : nullptr, netProc, 0);
    if (w && w->command)
        w->command->done = 1;
}

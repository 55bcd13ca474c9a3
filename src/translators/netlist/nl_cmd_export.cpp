// File > Export > Netlist: the "Export Netlist Options" dialog and the two export statements.
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/net.h"
#include "translators/netlist/internal/nl_cmd_support.h"
#include "translators/netlist/internal/nl_ws_state.h"
#include "translators/trx_services.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_commands.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// The call to chosenPath further down passes the same number as a literal, so a change here does
// not reach it.
constexpr int kMsgNetlistExport = 758;

constexpr int32_t kOpExportSetParams = 10391;
constexpr int32_t kOpExportWrite = 10392;

// kUiDlgGroup starts a new group at the board radio, at Ends Only and at Top and Bottom, so
// format, points and side are three independent choices. The edit field's last value,
// kNlExportFilterSize, is the same constant that sizes the buffer the text is read into.
constexpr UiDlgItem kOptionsItems[] = {
    {kNlExportBoardRadio, UiCtlKind::Radio, "Trazel/Galdex Board (x,y)", 12, 12, 250, 18,
     kUiDlgGroup | kUiDlgTabStop, 0},
    {kNlExportRefdesPinRadio, UiCtlKind::Radio, "Trazel/Galdex Refdes/Pin#", 12, 32, 250, 18, 0, 0},
    {kNlExportRefdesPinXYRadio, UiCtlKind::Radio, "Trazel/Galdex Refdes/Pin# and (x, y)", 12, 52, 250, 18, 0, 0},
    {kNlExportIpc356, UiCtlKind::Radio, "IPC-D-356", 12, 72, 250, 18, 0, 0},
    {kNlExportIpc356A, UiCtlKind::Radio, "IPC-D-356A", 12, 92, 250, 18, 0, 0},
    {kNlExportEndsOnly, UiCtlKind::Radio, "Ends Only", 12, 122, 110, 18, kUiDlgGroup | kUiDlgTabStop, 0},
    {kNlExportAllPoints, UiCtlKind::Radio, "All Points", 12, 142, 110, 18, 0, 0},
    {kNlExportBothSides, UiCtlKind::Radio, "Top and Bottom", 140, 122, 130, 18, kUiDlgGroup | kUiDlgTabStop, 0},
    {kNlExportTopOnly, UiCtlKind::Radio, "Top only", 140, 142, 130, 18, 0, 0},
    {kNlExportBottomOnly, UiCtlKind::Radio, "Bottom only", 140, 162, 130, 18, 0, 0},
    {1100, UiCtlKind::Text, "Dcode filter:", 12, 192, 80, 16, kUiDlgGroup, 0},
    {kNlExportFilter, UiCtlKind::Edit, "", 96, 190, 176, 22, kUiDlgTabStop | kUiDlgBorder, kNlExportFilterSize},
    {kNlExportAssignUnused, UiCtlKind::Check, "Assign Unused Nets", 12, 220, 150, 18, kUiDlgTabStop, 0},
    {kNlExportAdjacency, UiCtlKind::Button, "Adjacency Distance", 160, 218, 112, 23, kUiDlgTabStop, 0},
    {kIdOk, UiCtlKind::Button, "OK", 60, 254, 70, 23, kUiDlgTabStop, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 150, 254, 70, 23, kUiDlgTabStop, 0},
};
// The 16 is the number of entries in kOptionsItems; adding or removing a control means changing it
// too.
const UiDlgTemplate kOptionsTemplate {"EXPORT_NETLIST_OPTIONS", "Export Netlist Options", 284, 288, kIdOk,
                                      kOptionsItems, 16};

struct FormatRadio {
    int id;
    int format;
};
// Pairs each format radio with the code the export statement takes. Control ids and format codes
// are separate number ranges, so a new format needs a row here as well as a control in the
// template.
constexpr FormatRadio kFormats[] = {
    {kNlExportBoardRadio, kNlExportBoard}, {kNlExportRefdesPinRadio, kNlExportRefdesPin},
    {kNlExportRefdesPinXYRadio, kNlExportRefdesPinXY}, {kNlExportIpc356, kNlIpc356}, {kNlExportIpc356A, kNlIpc356A},
};

// Filled by the dialog and read by the command after OK. It lives on the command's stack and
// reaches the dialog procedure by address, which works because the dialog is modal. The filter has
// one byte more than the 80 characters, for the terminator.
struct ExportChoice {
    Workspace* w;
    int format;
    int endsOnly;
    int assignUnused;
    int side;
    char filter[kNlExportFilterSize + 1];
};

void initOptions(UiWindow* dialog, Workspace* w)
{
    // Refdes formats need placed components. Without them both refdes radios are disabled and the
    // board format is preselected, while the two IPC radios stay selectable.
    bool parts = Comp_DesignList(w)->head != nullptr;
    // The range runs by id, not by position on screen: the radio with coordinates is shown third
    // but has the lowest id, 1017, so 1017 to 1021 covers all five formats.
    Ui_CheckRadioButton(dialog, kNlExportRefdesPinXYRadio, kNlExportIpc356A,
                        parts ? kNlExportRefdesPinRadio : kNlExportBoardRadio);
    Ui_EnableDlgItem(dialog, kNlExportRefdesPinRadio, parts);
    Ui_EnableDlgItem(dialog, kNlExportRefdesPinXYRadio, parts);
    Ui_CheckRadioButton(dialog, kNlExportEndsOnly, kNlExportAllPoints, kNlExportAllPoints);
    Ui_CheckRadioButton(dialog, kNlExportBothSides, kNlExportBottomOnly, kNlExportBothSides);
    const NlWsState* s = Nl_WsState(w);
    Ui_SetDlgItemText(dialog, kNlExportFilter, s ? s->exportFilter : "");
    Ui_CheckDlgButton(dialog, kNlExportAssignUnused, 0);
}

void readOptions(UiWindow* dialog, ExportChoice* c)
{
    // Stands if no format radio turns out to be checked.
    c->format = kNlExportRefdesPin;
    for (const FormatRadio& f : kFormats)
        if (Ui_IsDlgButtonChecked(dialog, f.id))
            c->format = f.format;
    c->endsOnly = Ui_IsDlgButtonChecked(dialog, kNlExportEndsOnly) ? 1 : 0;
    // Side is 0 for both, 1 for top and 2 for bottom; with neither of the last two radios checked
    // it stays 0.
    c->side = 0;
    if (Ui_IsDlgButtonChecked(dialog, kNlExportTopOnly))
        c->side = 1;
    else if (Ui_IsDlgButtonChecked(dialog, kNlExportBottomOnly))
        c->side = 2;
    c->assignUnused = Ui_IsDlgButtonChecked(dialog, kNlExportAssignUnused) ? 1 : 0;
    Ui_GetDlgItemText(dialog, kNlExportFilter, c->filter, sizeof c->filter);
    // Remembers the text for the next time the dialog opens. This copy is separate from the filter
    // in the export parameters, which is cleared after each write, so the user's text survives an
    // export.
    if (NlWsState* s = Nl_WsState(c->w))
        std::memcpy(s->exportFilter, c->filter, sizeof s->exportFilter);
}

UiResult optionsProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* c = nl_cmd::dialogState<ExportChoice>(dialog, message, lParam);
    // Both the setup and the button handling need the choice object, so no message is handled
    // without it.
    if (!c)
        return 0;
    if (message == kWmInitDialog) {
        initOptions(dialog, c->w);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kIdOk:
        // The controls must be read before the dialog ends; Cancel skips this, so neither the
        // choice nor the remembered filter changes.
        readOptions(dialog, c);
        Ui_EndDialog(dialog, kIdOk);
        return 1;
    case kIdCancel:
        Ui_EndDialog(dialog, kIdCancel);
        return 1;
    case kNlExportAdjacency:
        // Opens on top of the options and leaves them open; nothing is read from the controls
        // here.
        Trx_Services().adjacencyDialog(c->w);
        return 1;
    default:
        return 0;
    }
}

} // namespace

int Nl_ExportNetlistCmd(Workspace* w, const char* path)
{
    if (!w || (w->command && w->command->busy))
        return 0;
    // The question appears only for a design without nets, and any answer but yes ends the
    // command.
    if (!Net_DesignList(w)->head && Ui_AskYesNo(w, Msg_GetText(kMsgNetlistExport, 9), Msg_GetText(kMsgNetlistExport, 10)) != kUiYes)
        return 0;
    ExportChoice c {w, 0, 0, 0, 0, {}};
    if (Ui_DialogBoxParam(&kOptionsTemplate, nl_cmd::ownerOf(w), optionsProc, reinterpret_cast<UiLParam>(&c)) !=
        kIdOk)
        return 0;
    // The write statement carries nothing but the path, so format, flags, side and filter have to
    // be stored by this statement first.
    Cmd_RunOp(w, kOpExportSetParams, c.format, c.endsOnly, c.assignUnused, c.side, 0, c.filter);
    const std::string file = nl_cmd::chosenPath(w, path, 758, 1);
    // An empty name means no file was given or chosen, and no write statement runs. The string
    // must outlive the call, which gets a pointer into it.
    return file.empty() ? 0 : Cmd_RunOp(w, kOpExportWrite, 0, 0, 0, 0, 0, file.c_str());
}

namespace {

int32_t importCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Nl_ImportNetlistCmd(w, nullptr);
    if (w->command)
        w->command->done = 1;
    return 1;
}

int32_t exportCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Nl_ExportNetlistCmd(w, nullptr);
    // Set whatever the export returned, so a cancelled dialog finishes the command just as a
    // written file does.
    if (w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

void Nl_RegisterNetlistCommands()
{
    Cmd_RegisterImmediate(125, importCommand);
    Cmd_RegisterImmediate(143, exportCommand);
}

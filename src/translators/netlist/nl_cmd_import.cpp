// File > Import > Netlist: the "Netlist Types" dialog and the choice of the import statement.
#include <cstdio>
#include <strings.h>

#include "analysis/net_dialogs.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/geom_types.h"
#include "model/net.h"
#include "translators/netlist/internal/nl_cmd_support.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_commands.h"
#include "walk/ext_design.h"
#include "platform/ui/ui_window.h"
#include "platform/os/os_path.h"

namespace {

// The call to chosenPath at the end of the import command repeats this number as a literal.
constexpr int kMsgNetlistImport = 757;

constexpr int32_t kOpImportBoard = 10155;
constexpr int32_t kOpImportRefdesPin = 10086;
constexpr int32_t kOpImportIpc356 = 10430;
constexpr int32_t kOpImportIpc356A = 10891;
constexpr int32_t kOpImportNcf = 10326;
constexpr int32_t kOpImportBrevik = 10374;
constexpr int32_t kOpImportWendrel = 10410;
// These two work as a pair: the first is given the format name, the second the path of the file to
// read with it.
constexpr int32_t kOpImportFormat = 10422;
constexpr int32_t kOpImportUniversal = 10423;
constexpr int32_t kOpNetExtract2 = 10538;

// Includes the terminator, so the longest format name accepted has 255 characters.
constexpr int kNameSize = 256;

// The five radio ids, 1018 to 1022, are consecutive, and both the dialog procedure and
// checkedTypeRadio walk them as a range. The format list starts disabled and is enabled only while
// Other is checked.
constexpr UiDlgItem kTypesItems[] = {
    {kNlTypesBoard, UiCtlKind::Radio, "Board net (x,y)", 12, 12, 180, 18, kUiDlgGroup | kUiDlgTabStop, 0},
    {kNlTypesRefdesPin, UiCtlKind::Radio, "Refdes/Pin#", 12, 34, 180, 18, 0, 0},
    {kNlTypesIpc356, UiCtlKind::Radio, "IPC-D-356", 12, 56, 180, 18, 0, 0},
    {kNlTypesIpc356A, UiCtlKind::Radio, "IPC-D-356A", 12, 78, 180, 18, 0, 0},
    {kNlTypesOther, UiCtlKind::Radio, "Other", 12, 100, 70, 18, 0, 0},
    {kNlTypesFormatList, UiCtlKind::ComboList, "", 86, 98, 140, 120, kUiDlgGroup | kUiDlgTabStop | kUiDlgDisabled, 0},
    {kIdOk, UiCtlKind::Button, "OK", 40, 134, 70, 23, kUiDlgGroup | kUiDlgTabStop, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 130, 134, 70, 23, kUiDlgTabStop, 0},
};
// The 8 must match the number of entries in kTypesItems.
const UiDlgTemplate kTypesTemplate {"NETLIST_TYPES", "Netlist Types", 240, 168, kIdOk, kTypesItems, 8};

// Carries the dialog's result back to the command that owns it. The name is filled only when the
// radio is Other; a radio of 0 means none was checked.
struct TypesChoice {
    Workspace* w;
    int radio;
    char name[kNameSize];
};

// Callback for NetFmt_ListFormats, which hands the dialog back as an untyped pointer; hence the
// cast.
void addFormatName(void* dialog, const char* name)
{
    Ui_SendDlgItem(static_cast<UiWindow*>(dialog), kNlTypesFormatList, kCbAddString, 0,
                   reinterpret_cast<UiLParam>(name));
}

void initTypes(UiWindow* dialog, TypesChoice* c)
{
    Ui_CheckRadioButton(dialog, kNlTypesBoard, kNlTypesOther, kNlTypesRefdesPin);
    int names = NetFmt_ListFormats(c->w, addFormatName, dialog);
    // Preselecting the first name gives Other a valid format even if the user never opens the
    // list.
    if (names > 0)
        Ui_SendDlgItem(dialog, kNlTypesFormatList, kCbSetCurSel, 0, 0);
    // With no named formats there is nothing for Other to choose from, so the radio is disabled as
    // well.
    Ui_EnableDlgItem(dialog, kNlTypesOther, names > 0);
    Ui_EnableDlgItem(dialog, kNlTypesFormatList, false);
}

// The selected format name; 0 when none is selected or it does not fit.
int selectedName(UiWindow* dialog, char* out)
{
    // A missing selection comes back as a negative number. The index is held in the message
    // parameter's type, so it is cast back to a signed type for the test below.
    auto index = static_cast<UiWParam>(Ui_SendDlgItem(dialog, kNlTypesFormatList, kCbGetCurSel, 0, 0));
    UiResult length = Ui_SendDlgItem(dialog, kNlTypesFormatList, kCbGetLbTextLen, index, 0);
    // The length excludes the terminator: 255 characters fit the 256-byte buffer, 256 do not. The
    // test has to come before the text is fetched, because that message carries no buffer size.
    if (static_cast<intptr_t>(index) < 0 || length < 0 || length >= kNameSize)
        return 0;
    Ui_SendDlgItem(dialog, kNlTypesFormatList, kCbGetLbText, index, reinterpret_cast<UiLParam>(out));
    return 1;
}

int checkedTypeRadio(UiWindow* dialog)
{
    // The ids must stay consecutive for this loop; a radio numbered outside the range would never
    // be found.
    for (int id = kNlTypesBoard; id <= kNlTypesOther; ++id)
        if (Ui_IsDlgButtonChecked(dialog, id))
            return id;
    return 0;
}

UiResult typesProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* c = nl_cmd::dialogState<TypesChoice>(dialog, message, lParam);
    if (!c)
        return 0;
    if (message == kWmInitDialog) {
        initTypes(dialog, c);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kNlTypesBoard && id <= kNlTypesOther) {
        // Runs on a command from any of the five radios, so leaving Other disables the list again.
        Ui_EnableDlgItem(dialog, kNlTypesFormatList, Ui_IsDlgButtonChecked(dialog, kNlTypesOther) != 0);
        return 1;
    }
    if (id == kIdOk) {
        c->radio = checkedTypeRadio(dialog);
        // OK with Other but no usable name keeps the dialog open. The radio stored just before
        // does no harm, since the next OK overwrites it and Cancel ends the import.
        if (c->radio == kNlTypesOther && !selectedName(dialog, c->name))
            return 1;
        Ui_EndDialog(dialog, kIdOk);
        return 1;
    }
    if (id == kIdCancel) {
        Ui_EndDialog(dialog, kIdCancel);
        return 1;
    }
    return 0;
}

// A design without nets: offer extraction first, with the choices of the Netlist Extract dialog.
// 1 when the design has nets afterwards.
int extractFirst(Workspace* w)
{
    // Cancelling here or in the extract dialog returns 0, which ends the import before the format
    // is asked for.
    if (Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetlistImport, 5), Msg_GetText(kMsgNetlistImport, 4), kMbOkCancel | kMbIconExclamation) != kIdOk)
        return 0;
    NetExtractChoice choice{};
    if (!NetExtract_Dialog(w, &choice))
        return 0;
    Cmd_RunOp(w, kOpNetExtract2, 0, choice.allow, choice.single, 0, 0, nullptr);
    // The statement's own result is not used: what counts is whether the design now has a net, so
    // an extraction that finds none also stops the import.
    return Net_DesignList(w)->head != nullptr;
}

// The NCF companion is looked for before its statement runs; a missing one may still be imported
// as refdes/pin when the user agrees.
int companionAccepted(Workspace* w, const char* path)
{
    char companion[1024];
    Nl_CompanionPath(path, companion, sizeof companion);
    // Opened only to learn whether the file exists, and closed at once; the import statement does
    // its own reading.
    if (FILE* f = Os_OpenRegularFile(companion)) {
        std::fclose(f);
        return 1;
    }
    return Ui_AskYesNo(w, Msg_GetText(kMsgNetlistImport, 7), Msg_GetText(kMsgNetlistImport, 8)) == kUiYes;
}

int runOther(Workspace* w, const char* name, const char* path)
{
    // Three names, compared without regard to case, have import statements of their own. Any other
    // name goes through the pair at the end: select the format, then import.
    if (strcasecmp(name, "brevik") == 0)
        return Cmd_RunOp(w, kOpImportBrevik, 0, 0, 0, 0, 0, path);
    if (strcasecmp(name, "wendrel") == 0)
        return Cmd_RunOp(w, kOpImportWendrel, 0, 0, 0, 0, 0, path);
    if (strcasecmp(name, "dolvix") == 0)
        return companionAccepted(w, path) ? Cmd_RunOp(w, kOpImportNcf, 0, 0, 0, 0, 0, path) : 0;
    // A refused format name has already been reported; importing without it would only fail again.
    if (!Cmd_RunOp(w, kOpImportFormat, 0, 0, 0, 0, 0, name))
        return 0;
    return Cmd_RunOp(w, kOpImportUniversal, 0, 0, 0, 0, 0, path);
}

int runImport(Workspace* w, const TypesChoice& c, const char* path)
{
    // The radio id picks the statement. The default covers the 0 of checkedTypeRadio, for which
    // nothing runs.
    switch (c.radio) {
    case kNlTypesBoard:
        return Cmd_RunOp(w, kOpImportBoard, 0, 0, 0, 0, 0, path);
    case kNlTypesRefdesPin:
        return Cmd_RunOp(w, kOpImportRefdesPin, 0, 0, 0, 0, 0, path);
    case kNlTypesIpc356:
        return Cmd_RunOp(w, kOpImportIpc356, 0, 0, 0, 0, 0, path);
    case kNlTypesIpc356A:
        return Cmd_RunOp(w, kOpImportIpc356A, 0, 0, 0, 0, 0, path);
    case kNlTypesOther:
        return runOther(w, c.name, path);
    default:
        return 0;
    }
}

} // namespace

int Nl_ImportNetlistCmd(Workspace* w, const char* path)
{
    if (!w)
        return 0;
    // Used only as a test for an empty design; the box itself is not read afterwards.
    Box extents {};
    if (!Ext_OfDesign(w, &extents)) {
        Ui_WarningBox(w, Msg_GetText(kMsgNetlistImport, 3), Msg_GetText(kMsgNetlistImport, 4));
        return 0;
    }
    // The extraction offer comes before the format dialog, and the import goes on only if the
    // design has at least one net by then.
    if (!Net_DesignList(w)->head && !extractFirst(w))
        return 0;
    TypesChoice choice {w, 0, {}};
    if (Ui_DialogBoxParam(&kTypesTemplate, nl_cmd::ownerOf(w), typesProc, reinterpret_cast<UiLParam>(&choice)) !=
        kIdOk)
        return 0;
    // The string is kept in a local because runImport passes its character pointer on to the
    // statements.
    const std::string file = nl_cmd::chosenPath(w, path, 757, 0);
    return file.empty() ? 0 : runImport(w, choice, file.c_str());
}

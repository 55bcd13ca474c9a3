/*
 * Runs the modal settings dialog for a DXF import, with its nested block, layer and font mapping
 * dialogs, and a second dialog that lists skipped objects. The dialog procedures share one
 * ImportDlgState, which DxfImportDlg_Run keeps on its stack and which points into the DxfReader.
 * Unit changes, mappings and block choices go straight into the reader or its objects, while the
 * remaining fields stay in the controls until OK issues them as commands through Cmd_RunOp.
 * Defaults travel between the reader or the controls and the preference store. The small numeric
 * helpers check typed text, format and convert scales, and decide whether a block is exploded or
 * flashed by its size.
 */
#include "translators/dxf/dxf_import_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_targets.h"
#include "library/font_list.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_resolve.h"

namespace {

constexpr int kMsgDxfSettings = 372;
constexpr int kMsgDxfImport = 373;

constexpr char kSection[] = "DXFIMPORT";
// Largest coordinate magnitude DxfScale_FitsRange accepts after scaling. DxfImportDlg_LoadDefaults
// clamps stored lengths to the same figure, written there as a literal, so the two have to change
// together.
constexpr double kLimit = 715000000.0;

// Several runs of ids are used as ranges, so their order matters. The unit radios are addressed as
// kMils + importUnit, setUnit loops from kUnitLabel0 to kUnitLabel5, and the radio pairs are
// passed to Ui_CheckRadioButton as first and last id. An id slipped in between would be treated as
// part of the range.
enum : int {
    kLayerMapping = 1100, kFontMapping = 1101, kBlockList = 1102, kFlashThreshold = 1104, kLineWidth = 1105,
    kStyleGroup = 1106, kSolid = 1107, kExplode = 1108, kTitle = 1115, kDxfSide = 1116, kTrazelSide = 1117,
    kOffsets = 1119, kFontsDefaulted = 1174, kFillClosed = 1175, kSquareEnds = 1176, kCircleThreshold = 1177,
    kTextWidth = 1178, kSectorAngle = 1181, kOneLayer = 1185, kSaveDefaults = 1193, kLoadDefaults = 1194,
    kBreakDown = 1199, kCompress = 1200, kUnitLabel0 = 1204, kUnitLabel5 = 1209, kByDistance = 1210,
    kByAngle = 1211, kSectorDistance = 1212, kMils = 1213, kMm = 1214, kInch = 1215, kOk = 1998, kCancel = 1999,
    kSkipList = 1192, kContinue = 1190, kSkipCancel = 1191,
};

constexpr uint32_t kFirst = kUiDlgGroup | kUiDlgTabStop;

// The hidden label kUnitLabel0 + 4 keeps the label ids unbroken, because setUnit writes the unit
// name to all six of them in one loop.
constexpr UiDlgItem kImportItems[] = {
    {0, UiCtlKind::Text, "Editor:", 12, 10, 60, 18},
    {kTitle, UiCtlKind::Text, "", 76, 10, 300, 18},
    {0, UiCtlKind::Group, "Units", 12, 34, 180, 48},
    {kMils, UiCtlKind::Radio, "MILS", 20, 54, 50, 18, kFirst},
    {kMm, UiCtlKind::Radio, "MM", 74, 54, 50, 18},
    {kInch, UiCtlKind::Radio, "INCH", 128, 54, 56, 18},
    {0, UiCtlKind::Group, "Scale", 200, 34, 300, 48},
    {kDxfSide, UiCtlKind::Edit, "", 208, 54, 60, 20, kFirst, 8},
    {0, UiCtlKind::Text, "DXF =", 272, 56, 40, 18},
    {kTrazelSide, UiCtlKind::Edit, "", 316, 54, 60, 20, kUiDlgTabStop, 8},
    {kOffsets, UiCtlKind::Text, "", 380, 56, 116, 18},
    {kStyleGroup, UiCtlKind::Group, "Line Styles", 12, 90, 180, 64},
    {kSolid, UiCtlKind::Radio, "Convert to Solid", 20, 108, 164, 18, kFirst},
    {kExplode, UiCtlKind::Radio, "Explode Linestyles", 20, 128, 164, 18},
    {0, UiCtlKind::Group, "Arcs", 200, 90, 300, 64},
    {kByAngle, UiCtlKind::Radio, "Sectorize Angle", 208, 108, 150, 18, kFirst},
    {kSectorAngle, UiCtlKind::Edit, "", 362, 108, 60, 20, kUiDlgTabStop, 8},
    {kByDistance, UiCtlKind::Radio, "Deviation distance from true arc", 208, 128, 150, 18},
    {kSectorDistance, UiCtlKind::Edit, "", 362, 128, 60, 20, kUiDlgTabStop, 8},
    {kUnitLabel0 + 5, UiCtlKind::Text, "", 426, 130, 60, 18},
    {0, UiCtlKind::Group, "Blocks", 12, 162, 488, 64},
    {kCompress, UiCtlKind::Radio, "Compress it to one layer", 20, 180, 200, 18, kFirst},
    {kBreakDown, UiCtlKind::Radio, "Break it down to each layer ", 20, 200, 200, 18},
    {0, UiCtlKind::Text, "Block Size Threshold", 230, 180, 130, 18},
    {kFlashThreshold, UiCtlKind::Edit, "", 362, 178, 60, 20, kUiDlgTabStop, 8},
    {kUnitLabel0, UiCtlKind::Text, "", 426, 180, 60, 18},
    {kBlockList, UiCtlKind::Button, "Block List...", 362, 200, 100, 22, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Flash Circles Less Than", 12, 236, 160, 18},
    {kCircleThreshold, UiCtlKind::Edit, "", 176, 234, 60, 20, kUiDlgTabStop, 8},
    {kUnitLabel0 + 1, UiCtlKind::Text, "", 240, 236, 50, 18},
    {0, UiCtlKind::Text, "Default Line Width", 12, 260, 160, 18},
    {kLineWidth, UiCtlKind::Edit, "", 176, 258, 60, 20, kUiDlgTabStop, 8},
    {kUnitLabel0 + 2, UiCtlKind::Text, "", 240, 260, 50, 18},
    {0, UiCtlKind::Text, "Text Line Width", 12, 284, 160, 18},
    {kTextWidth, UiCtlKind::Edit, "", 176, 282, 60, 20, kUiDlgTabStop, 8},
    {kUnitLabel0 + 3, UiCtlKind::Text, "", 240, 284, 50, 18},
    {kUnitLabel0 + 4, UiCtlKind::Text, "", 300, 284, 10, 18, kUiDlgHidden},
    {kFillClosed, UiCtlKind::Check, "Fill Closed Polylines (0-width)", 300, 236, 200, 18, kUiDlgTabStop},
    {kSquareEnds, UiCtlKind::Check, "Make Square Lines into Polygons", 300, 258, 200, 18, kUiDlgTabStop},
    {kOneLayer, UiCtlKind::Check, "Map all layers to one layer", 300, 306, 200, 18, kUiDlgTabStop},
    {kLayerMapping, UiCtlKind::Button, "Layer Mapping...", 12, 306, 130, 22, kUiDlgTabStop},
    {kFontMapping, UiCtlKind::Button, "Font Mapping...", 150, 306, 130, 22, kUiDlgTabStop},
    {kFontsDefaulted, UiCtlKind::Text, "", 12, 334, 488, 18},
    {kSaveDefaults, UiCtlKind::Button, "Save Defaults", 12, 360, 110, 23, kUiDlgTabStop},
    {kLoadDefaults, UiCtlKind::Button, "Load Defaults", 130, 360, 110, 23, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 320, 360, 80, 23, kFirst},
    {kCancel, UiCtlKind::Button, "Cancel", 410, 360, 80, 23, kUiDlgTabStop},
};
constexpr UiDlgTemplate kImportTemplate {"DXF_IMPORT_DLG", "DXF Import", 512, 396, kOk, kImportItems,
                                         static_cast<int>(sizeof kImportItems / sizeof kImportItems[0])};

constexpr UiDlgItem kSkipItems[] = {
    {0, UiCtlKind::Text, "These objects are not converted:", 12, 10, 300, 18},
    {kSkipList, UiCtlKind::List, "", 12, 32, 300, 160, kUiDlgTabStop | kUiDlgBorder},
    {kContinue, UiCtlKind::Button, "Continue>>>", 12, 202, 100, 23, kFirst},
    {kSkipCancel, UiCtlKind::Button, "Cancel", 212, 202, 100, 23, kUiDlgTabStop},
};
// The item count is the literal 4 here, not computed as for the import template, so it has to
// follow any change to kSkipItems.
constexpr UiDlgTemplate kSkipTemplate {"DXF_SKIP_DLG", "Skiped Objects Report", 324, 236, kContinue, kSkipItems, 4};

// Block List: eight rows of a check box (decide by the size threshold), three radios (explode,
// flash, part), the block's name and its size.
enum : int {
    // Row n uses check 1120 + n, name 1130 + n, size 1140 + n and the three radios from 1150 + 3n.
    // With eight rows the ranges end at 1127, 1137, 1147 and 1173; more than ten rows would make
    // checks, names and sizes overlap. kThresholdText has the same number as kFlashThreshold,
    // which works because they belong to different dialogs.
    kRowCheck = 1120, kRowName = 1130, kRowSize = 1140, kRowRadio = 1150, kToggleAll = 1109, kSetAll = 1110,
    kThresholdText = 1104, kBlockScroll = 2002,
};
constexpr int kBlockRows = 8;

// Passed to the import and block dialogs as their init parameter and kept as window user data. The
// reader, the workspace and the blocks are borrowed, so they have to outlive the dialog run.
struct ImportDlgState {
    Workspace* w;
    DxfReader* r;
    // The scale applyScale returns to when the typed one is refused. setUnit renews it, since a
    // new unit brings a new fit scale.
    double savedScale;
    // The Block List's working choices, one a block of the reader's list, kept between its runs.
    std::vector<DxfObject*> blocks;
    // Runs parallel to blocks. Each value is a set of bits: 1 explode, 2 flash, 4 part, and 8 when
    // the size threshold decides between explode and flash. A block under the threshold thus holds
    // 10, and one picked by hand to be a part holds 4.
    std::vector<int> choices;
    // Index of the block in the top row. It survives closing the list, and blocksProc clamps it
    // again on the next opening.
    int firstRow = 0;
    // The saved value is what the last OK left behind; Cancel goes back to it, so the button
    // caption matches the restored choices.
    int toggle = 0, savedToggle = 0; // 1109: 0 clears the threshold bit of every choice, 1 sets it
    int cycle = 0, savedCycle = 0;   // 1110: the next choice for every block, 0 explode 1 flash 2 part
    UiScrollList bars {};
};

// The result is null until the init message has stored the pointer, which is why blocksProc and
// blocksScrolled test it before use.
ImportDlgState* stateOf(UiWindow* d) { return reinterpret_cast<ImportDlgState*>(Ui_GetUserData(d)); }

void report(Workspace* w, int number, const char* caption)
{
    const char* text = Msg_GetText(kMsgDxfSettings, number);
    std::fprintf(stderr, "[DXF] %s\n", text);
    Ui_WarningBox(w, text, caption);
}

// Shows a stored length in the reader's current import unit, so importUnit has to be up to date
// before the call.
void setLength(UiWindow* d, int id, const DxfReader* r, int32_t value)
{
    Ui_SetDlgItemText(d, id, Units_FormatValueTrimmed(value, r->importUnit, r->unitPrecision).text);
}

// The DXF side is reset to 1.00, so the other edit holds the whole ratio: a scale of 2.5 appears
// as 1.00 to 2.50.
void showScale(UiWindow* d, double scale)
{
    Ui_SetDlgItemText(d, kDxfSide, "1.00");
    Ui_SetDlgItemText(d, kTrazelSide, DxfImportDlg_ScaleText(scale).c_str());
}

// Takes the unit from the radios, so the caller has to check the right one first. The fit scale is
// computed after importUnit is set and copied to savedScale after that; the labels and lengths are
// then rewritten from the reader's values in the new unit.
void setUnit(UiWindow* d, ImportDlgState* s)
{
    DxfReader* r = s->r;
    // The unit numbers are 0 for mils, 1 for millimetres and 2 for inches, the same order as the
    // radios. Millimetres is what remains when neither of the other two is checked.
    r->importUnit = Ui_IsDlgButtonChecked(d, kInch) ? 2 : Ui_IsDlgButtonChecked(d, kMils) ? 0 : 1;
    Dxf_ComputeFitScale(r);
    s->savedScale = r->userScale;
    showScale(d, r->userScale);
    for (int id = kUnitLabel0; id <= kUnitLabel5; ++id)
        Ui_SetDlgItemText(d, id, Units_Name(r->importUnit));
    setLength(d, kFlashThreshold, r, r->flashThreshold);
    setLength(d, kCircleThreshold, r, r->circleThreshold);
    setLength(d, kLineWidth, r, r->defaultLineWidth);
    setLength(d, kTextWidth, r, r->defaultTextLineWidth);
    setLength(d, kSectorDistance, r, r->sectorDistance);
}

// A pattern needs at least two elements to count as one. With no linetypes at all the answer is
// also true, and fill then disables the line style choice.
bool linetypesAllPlain(const DxfReader* r)
{
    return std::none_of(r->linetypes.begin(), r->linetypes.end(), [](const auto& l) { return l->elementCount > 1; });
}

// Brings all controls in line with the reader. It serves both the opening of the dialog and Load
// Defaults, so a new setting that is shown has to be filled in here.
void fill(UiWindow* d, ImportDlgState* s)
{
    DxfReader* r = s->r;
    // Has to come before setUnit, which reads the unit back from these radios. The clamp turns an
    // unexpected unit into a valid radio: 7 would select INCH.
    Ui_CheckRadioButton(d, kMils, kInch, kMils + std::clamp(r->importUnit, 0, 2));
    setUnit(d, s);
    Ui_CheckRadioButton(d, kSolid, kExplode, r->explodeLinetypes ? kExplode : kSolid);
    const bool plain = linetypesAllPlain(r);
    for (int id : {kStyleGroup, kSolid, kExplode})
        Ui_EnableDlgItem(d, id, !plain);
    Ui_CheckRadioButton(d, kByDistance, kByAngle, r->sectorByAngle ? kByAngle : kByDistance);
    Ui_CheckRadioButton(d, kBreakDown, kCompress, r->compressBlocks ? kCompress : kBreakDown);
    char text[64];
    std::snprintf(text, sizeof text, "%3.2lf", r->sectorAngle);
    Ui_SetDlgItemText(d, kSectorAngle, text);
    Ui_CheckDlgButton(d, kSquareEnds, r->squareEnds ? 1 : 0);
    Ui_CheckDlgButton(d, kFillClosed, r->fillClosed ? 1 : 0);
    Ui_SetDlgItemText(d, kTitle, r->path.c_str());
    // Offsets within 1e-14 of zero count as none and leave the text blank. From 100000 upwards in
    // either direction another message text is used. Both texts receive the two offsets as
    // doubles, x first, so their format has to fit that.
    if (std::fabs(r->xOffset) > 1e-14 || std::fabs(r->yOffset) > 1e-14) {
        char offsets[kMsgBufferSize];
        const bool wide = std::fabs(r->xOffset) >= 100000 || std::fabs(r->yOffset) >= 100000;
        Str_FormatChecked(offsets, sizeof offsets, Msg_GetText(kMsgDxfSettings, wide ? 9 : 7), r->xOffset, r->yOffset);
        Ui_SetDlgItemText(d, kOffsets, offsets);
    } else {
        Ui_SetDlgItemText(d, kOffsets, "");
    }
    // Without blocks there is nothing for the flash threshold to act on, so its edit, its unit
    // label and the list button are disabled together.
    const bool blocks = !r->blocks.blocks.empty();
    for (int id : {kBlockList, kFlashThreshold, kUnitLabel0})
        Ui_EnableDlgItem(d, id, blocks);
    Ui_CheckDlgButton(d, kOneLayer, r->oneLayer ? 1 : 0);
    Ui_EnableDlgItem(d, kLayerMapping, !r->oneLayer);
    Ui_EnableDlgItem(d, kFontMapping, !r->fonts.empty());
    Ui_SetDlgItemText(d, kFontsDefaulted, r->fontsDefaulted ? Msg_GetText(kMsgDxfSettings, 8) : "");
}

// A length edit: empty skipped (true), one number run as its statement (true), else false.
bool issueLength(UiWindow* d, Workspace* w, const DxfReader* r, int id, int32_t op)
{
    // Room for eight characters and the terminator.
    char text[9] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    if (!*text)
        return true;
    double v = 0;
    // The parsed value is only a test of the text. The length itself comes from Units_ParseValue,
    // which reads the same text in the import unit.
    if (!DxfImportDlg_OneNumber(text, &v))
        return false;
    Cmd_RunOp(w, op, Units_ParseValue(text, r->importUnit), 0, 0, 0, 0, nullptr);
    return true;
}

// Unlike issueLength, an empty edit counts as a failure here, because OneNumber finds no number in
// it.
bool readNumber(UiWindow* d, int id, double* v)
{
    char text[64] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return DxfImportDlg_OneNumber(text, v);
}

// Checks the two scale edits one after the other and issues their ratio as a fraction. The zero
// test on the DXF side has to precede the division. The first check that fails reports its own
// message and leads to the fallback below, and the false result keeps the dialog open.
bool applyScale(UiWindow* d, ImportDlgState* s)
{
    Workspace* w = s->w;
    double dxfSide = 0, trazelSide = 0;
    const char* caption = Msg_GetText(kMsgDxfImport, 1);
    bool ok = false;
    if (!readNumber(d, kDxfSide, &dxfSide)) {
        report(w, 100, caption);
    } else if (dxfSide == 0.0) {
        report(w, 101, caption);
        Ui_SetFocus(Ui_GetDlgItem(d, kDxfSide));
    } else if (!readNumber(d, kTrazelSide, &trazelSide)) {
        report(w, 102, caption);
    } else if (!DxfScale_FitsRange(s->r, trazelSide / dxfSide)) {
        report(w, 103, caption);
        Ui_SetFocus(Ui_GetDlgItem(d, kDxfSide));
    } else {
        int32_t n = 0, den = 1;
        // The command takes integers, so the ratio goes as numerator and denominator: sides 1 and
        // 2.5 give 25 and 10.
        DxfScale_ToFraction(trazelSide / dxfSide, &n, &den);
        Cmd_RunOp(w, kDxfOpImportScale1, n, den, 0, 0, 0, nullptr);
        ok = true;
    }
    // Puts both the import scale and the two edits back to the last accepted scale. This command
    // takes hundredths, so 2.5 is sent as 250.
    if (!ok) {
        Cmd_RunOp(w, kDxfOpImportScale, static_cast<int32_t>(s->savedScale * 100), 0, 0, 0, 0, nullptr);
        showScale(d, s->savedScale);
    }
    return ok;
}

// Issues the settings as commands, then closes the dialog if all fields were good. Valid settings
// are issued even when another field keeps the dialog open, so pressing OK again simply repeats
// them. The scale comes last and only after everything else passed, since its checks bring up
// message boxes.
void onOk(UiWindow* d, ImportDlgState* s)
{
    Workspace* w = s->w;
    const DxfReader* r = s->r;
    Cmd_RunOp(w, kDxfOpImportUnit, r->importUnit, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kDxfOpFillClosed, Ui_IsDlgButtonChecked(d, kFillClosed) ? 1 : 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kDxfOpSquareEnds, Ui_IsDlgButtonChecked(d, kSquareEnds) ? 1 : 0, 0, 0, 0, 0, nullptr);
    // If neither radio is checked, the reader's present setting is kept.
    const int explode = Ui_IsDlgButtonChecked(d, kExplode) ? 1 : Ui_IsDlgButtonChecked(d, kSolid) ? 0 : r->explodeLinetypes;
    Cmd_RunOp(w, kDxfOpExplodeLinetypes, explode, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kDxfOpSectorByAngle, Ui_IsDlgButtonChecked(d, kByDistance) ? 0 : 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kDxfOpCompressBlocks, Ui_IsDlgButtonChecked(d, kBreakDown) ? 0 : 1, 0, 0, 0, 0, nullptr);
    bool valid = true;
    static constexpr struct {
        int id;
        int32_t op;
    } kLengths[] = {{kCircleThreshold, kDxfOpCircleThreshold}, {kLineWidth, kDxfOpLineWidth},
                    {kTextWidth, kDxfOpTextLineWidth}, {kFlashThreshold, kDxfOpFlashThreshold}};
    // The loop goes on after a bad length so that the others are still issued, but only the first
    // bad one receives the focus.
    for (const auto& l : kLengths)
        if (!issueLength(d, w, r, l.id, l.op)) {
            if (valid)
                Ui_SetFocus(Ui_GetDlgItem(d, l.id));
            valid = false;
        }
    double angle = 0;
    // The angle is sent in hundredths of a degree, 22.5 as 2250. The limit of 2e7 keeps the
    // product below 2e9, which fits in 32 bits. A NaN fails the comparison and is refused as well.
    if (readNumber(d, kSectorAngle, &angle) && std::fabs(angle) < 2e7) {
        Cmd_RunOp(w, kDxfOpSectorAngle, static_cast<int32_t>(angle * 100), 0, 0, 0, 0, nullptr);
    } else {
        if (valid)
            Ui_SetFocus(Ui_GetDlgItem(d, kSectorAngle));
        valid = false;
    }
    if (!issueLength(d, w, r, kSectorDistance, kDxfOpSectorDistance)) {
        Ui_SetFocus(Ui_GetDlgItem(d, kSectorDistance));
        return;
    }
    if (valid && applyScale(d, s))
        Ui_EndDialog(d, 1);
}

// The working choices from the blocks, the threshold ones decided by the current threshold.
void loadChoices(ImportDlgState* s)
{
    // Starts again from the options stored in the blocks, which is how opening the list and
    // cancelling it both discard unconfirmed picks. The choices vector has to have the size of
    // blocks already.
    for (size_t i = 0; i < s->blocks.size(); ++i)
        s->choices[i] = DxfBlocks_ResolveThreshold(s->r, s->blocks[i], s->blocks[i]->options);
}

// Draws one visible row from the block at firstRow + row, and is the one place where a choice is
// turned into control states. Handlers change the choice first and then call this.
void showBlockRow(UiWindow* d, ImportDlgState* s, int row)
{
    const size_t index = static_cast<size_t>(s->firstRow + row);
    const int radio = kRowRadio + 3 * row;
    // Rows below the last block are blanked and disabled, so a drawing with three blocks leaves
    // five empty rows.
    if (index >= s->blocks.size()) {
        Ui_SetDlgItemText(d, kRowName + row, "");
        Ui_SetDlgItemText(d, kRowSize + row, "");
        Ui_CheckDlgButton(d, kRowCheck + row, 0);
        for (int id : {kRowCheck + row, radio, radio + 1, radio + 2})
            Ui_EnableDlgItem(d, id, false);
        return;
    }
    const DxfObject* b = s->blocks[index];
    const int c = s->choices[index];
    const bool byThreshold = (c & 8) != 0;
    Ui_EnableDlgItem(d, kRowCheck + row, true);
    Ui_CheckDlgButton(d, kRowCheck + row, byThreshold ? 1 : 0);
    // Part is tested first, then flash, and explode is what remains. A choice of 10 therefore
    // shows Flash, and the lines below grey the radios because bit 8 is set.
    Ui_CheckRadioButton(d, radio, radio + 2, (c & 4) ? radio + 2 : (c & 2) ? radio + 1 : radio);
    Ui_EnableDlgItem(d, radio, !byThreshold);
    Ui_EnableDlgItem(d, radio + 1, !byThreshold && !b->cannotFlash);
    Ui_EnableDlgItem(d, radio + 2, !byThreshold);
    Ui_SetDlgItemText(d, kRowName + row, b->name.c_str());
    Ui_SetDlgItemText(d, kRowSize + row, Units_FormatValue(DxfBlocks_Size(s->r, b), s->r->importUnit, s->r->unitPrecision).text);
}

void showBlockRows(UiWindow* d, ImportDlgState* s)
{
    for (int row = 0; row < kBlockRows; ++row)
        showBlockRow(d, s, row);
    Ui_SetFocus(Ui_GetDlgItem(d, kOk));
}

// The captions name what the next click will do. Messages 2, 3 and 4 belong to cycle values 0, 1
// and 2. The set-all button is enabled once the toggle has cleared the threshold bits, that is
// while toggle is 1.
void showAllLabels(UiWindow* d, const ImportDlgState* s)
{
    Ui_SetDlgItemText(d, kToggleAll, Msg_GetText(kMsgDxfSettings, s->toggle ? 6 : 5));
    Ui_SetDlgItemText(d, kSetAll, Msg_GetText(kMsgDxfSettings, 2 + s->cycle));
    Ui_EnableDlgItem(d, kSetAll, s->toggle == 1);
}

// Scroll callback: the new position becomes the index of the top block and the rows are redrawn
// from there.
void blocksScrolled(UiWindow* d, void*, int, int position, int)
{
    if (auto* s = reinterpret_cast<ImportDlgState*>(Ui_GetUserData(d))) {
        s->firstRow = position;
        showBlockRows(d, s);
    }
}

// Flips the threshold bit of one row. Clearing it keeps the outcome the threshold had produced as
// the manual choice, so 10 becomes 2, flash. Setting it resolves explode or flash anew, while a
// part goes from 4 to 12 and remains a part.
void onRowCheck(UiWindow* d, ImportDlgState* s, int row)
{
    const size_t index = static_cast<size_t>(s->firstRow + row);
    // An empty row has no entry in choices.
    if (index >= s->choices.size())
        return;
    int& c = s->choices[index];
    if (c & 8) {
        c &= ~8;
        // The set-all button comes back only when the last threshold bit is gone, because setting
        // all choices would override blocks still governed by their size.
        if (std::none_of(s->choices.begin(), s->choices.end(), [](int x) { return (x & 8) != 0; }))
            Ui_EnableDlgItem(d, kSetAll, true);
    } else {
        c = DxfBlocks_ResolveThreshold(s->r, s->blocks[index], c | 8);
        Ui_EnableDlgItem(d, kSetAll, false);
    }
    showBlockRow(d, s, row);
}

// The id gives both row and column: 1157 is 7 past kRowRadio, so row 2 and column 1, flash.
// Assigning 1 << which replaces the whole choice, including any threshold bit.
void onRowRadio(UiWindow* d, ImportDlgState* s, int id)
{
    const int row = (id - kRowRadio) / 3, which = (id - kRowRadio) % 3;
    const size_t index = static_cast<size_t>(s->firstRow + row);
    // The flash test repeats what the disabled radio already expresses, so that no click can give
    // flash to a block marked cannotFlash.
    if (index >= s->choices.size() || (which == 1 && s->blocks[index]->cannotFlash))
        return;
    s->choices[index] = 1 << which;
    showBlockRow(d, s, row);
}

// Applies the action the caption announced, then flips toggle. The loop has to use the old value,
// and the labels the new one.
void onToggleAll(UiWindow* d, ImportDlgState* s)
{
    for (size_t i = 0; i < s->choices.size(); ++i)
        s->choices[i] = s->toggle ? DxfBlocks_ResolveThreshold(s->r, s->blocks[i], s->choices[i] | 8) : s->choices[i] & ~8;
    s->toggle = 1 - s->toggle;
    showAllLabels(d, s);
    Ui_EnableDlgItem(d, kSetAll, s->toggle == 1);
    showBlockRows(d, s);
}

// Gives all blocks the same choice and moves the button on from explode to flash to part and round
// again. In the flash step, blocks that cannot be flashed keep the choice they had.
void onSetAll(UiWindow* d, ImportDlgState* s)
{
    const int action = 1 << s->cycle;
    for (size_t i = 0; i < s->choices.size(); ++i)
        if (!(action == 2 && s->blocks[i]->cannotFlash))
            s->choices[i] = action;
    s->cycle = (s->cycle + 1) % 3;
    showAllLabels(d, s);
    showBlockRows(d, s);
}

UiResult blocksProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Has to be first: stateOf reads this pointer, and the scroll callback relies on it too.
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        ImportDlgState* s = stateOf(d);
        Ui_CenterWindow(d);
        // The choices have to be loaded before showBlockRows draws them.
        loadChoices(s);
        showAllLabels(d, s);
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfSettings, 1),
                          Units_FormatValue(s->r->flashThreshold, s->r->importUnit, s->r->unitPrecision).text);
        Ui_SetDlgItemText(d, kThresholdText, text);
        for (int id : {int(kUnitLabel0), kUnitLabel0 + 1})
            Ui_SetDlgItemText(d, id, Units_Name(s->r->importUnit));
        const int total = static_cast<int>(s->blocks.size());
        // The last useful top row is total minus eight: 20 blocks allow 0 to 12, and five blocks
        // allow only 0.
        s->firstRow = std::clamp(s->firstRow, 0, std::max(0, total - kBlockRows));
        // The range is kept at one or more, even for an empty list.
        Ui_ScrollCreate(&s->bars, d, kBlockScroll, kSbCtl, s->firstRow, kBlockRows, std::max(total, 1), nullptr,
                        blocksScrolled);
        showBlockRows(d, s);
        return 1;
    }
    ImportDlgState* s = stateOf(d);
    if (!s)
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&s->bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kRowCheck && id < kRowCheck + kBlockRows) {
        onRowCheck(d, s, id - kRowCheck);
    } else if (id >= kRowRadio && id < kRowRadio + 3 * kBlockRows) {
        onRowRadio(d, s, id);
    } else if (id == kToggleAll) {
        onToggleAll(d, s);
    } else if (id == kSetAll) {
        onSetAll(d, s);
    } else if (id == kOk || id == kIdOk) {
        // Confirmed choices are written to the blocks at once, without waiting for OK in the
        // import dialog. The two button states are saved with them for a later Cancel.
        for (size_t i = 0; i < s->blocks.size(); ++i)
            s->blocks[i]->options = s->choices[i];
        s->savedToggle = s->toggle;
        s->savedCycle = s->cycle;
        Ui_ScrollFreeAll(&s->bars);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        // Nothing has been written to the blocks during editing, so reloading from them undoes the
        // picks. The scroll bars are freed on this path as on the OK path, before the dialog ends.
        loadChoices(s);
        s->toggle = s->savedToggle;
        s->cycle = s->savedCycle;
        Ui_ScrollFreeAll(&s->bars);
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

std::vector<UiDlgItem> blockItems()
{
    std::vector<UiDlgItem> items;
    items.push_back({0, UiCtlKind::Text, "Use Size", 8, 8, 60, 16});
    items.push_back({0, UiCtlKind::Text, "Threshold", 8, 24, 60, 16});
    items.push_back({0, UiCtlKind::Text, "Explode", 72, 24, 50, 16});
    items.push_back({0, UiCtlKind::Text, "Flash", 124, 24, 40, 16});
    items.push_back({0, UiCtlKind::Text, "Part", 166, 24, 40, 16});
    items.push_back({0, UiCtlKind::Text, "Block Name", 210, 24, 160, 16});
    items.push_back({0, UiCtlKind::Text, "Size", 374, 24, 70, 16});
    items.push_back({kUnitLabel0, UiCtlKind::Text, "", 446, 24, 40, 16});
    // Rows are 24 apart from y = 44, so the eighth starts at 212 and the scroll bar is 192 high.
    // The threshold text below sits at a fixed 242, so more rows would need the lower controls
    // moved and a taller template.
    for (int row = 0; row < kBlockRows; ++row) {
        const int32_t y = 44 + row * 24;
        items.push_back({kRowCheck + row, UiCtlKind::Check, "", 24, y, 20, 20, kUiDlgTabStop});
        // kFirst on the first radio opens a new group in each row, which keeps the three radios of
        // one block apart from those of the next.
        items.push_back({kRowRadio + 3 * row, UiCtlKind::Radio, "", 84, y, 20, 20, kFirst});
        items.push_back({kRowRadio + 3 * row + 1, UiCtlKind::Radio, "", 132, y, 20, 20});
        items.push_back({kRowRadio + 3 * row + 2, UiCtlKind::Radio, "", 172, y, 20, 20});
        items.push_back({kRowName + row, UiCtlKind::Text, "", 210, y + 2, 160, 18});
        items.push_back({kRowSize + row, UiCtlKind::Text, "", 374, y + 2, 100, 18});
    }
    items.push_back({kBlockScroll, UiCtlKind::ScrollBar, "", 480, 44, 16, kBlockRows * 24, kUiDlgVertical});
    items.push_back({kThresholdText, UiCtlKind::Text, "", 8, 242, 300, 18});
    items.push_back({kUnitLabel0 + 1, UiCtlKind::Text, "", 312, 242, 40, 18});
    items.push_back({kToggleAll, UiCtlKind::Button, "Uncheck All", 8, 268, 100, 23, kUiDlgTabStop});
    items.push_back({kSetAll, UiCtlKind::Button, "Explode All", 116, 268, 100, 23, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 316, 268, 80, 23, kFirst});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 404, 268, 80, 23, kUiDlgTabStop});
    return items;
}

// Built once, never changed afterwards.
const UiDlgTemplate& blocksTemplate()
{
    // The template holds a pointer into this vector, so the vector has to be static as well and
    // declared before it.
    static const std::vector<UiDlgItem> items = blockItems();
    static const UiDlgTemplate t {"DXF_BLOCKS_DLG", "Block List", 504, 302, kOk, items.data(), static_cast<int>(items.size())};
    return t;
}

// Gives null when there is no workspace or window, and the dialogs are then opened with a null
// owner.
UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// "Block List...": the threshold typed so far decides the threshold choices the list shows.
void onBlockList(UiWindow* d, ImportDlgState* s)
{
    char text[9] = "";
    Ui_GetDlgItemText(d, kFlashThreshold, text, sizeof text);
    double v = 0;
    // An empty threshold is refused here, whereas OK skips an empty one: the list cannot decide
    // its threshold rows without a number.
    if (!DxfImportDlg_OneNumber(text, &v)) {
        Ui_SetFocus(Ui_GetDlgItem(d, kFlashThreshold));
        Ui_SetFocus(Ui_GetDlgItem(d, kBlockList));
        return;
    }
    // Stored in the reader before the list opens, because DxfBlocks_ResolveThreshold compares
    // block sizes with r->flashThreshold and not with the edit.
    const int32_t threshold = Units_ParseValue(text, s->r->importUnit);
    if (threshold != s->r->flashThreshold)
        s->r->flashThreshold = threshold;
    const UiResult result = Ui_DialogBoxParam(&blocksTemplate(), d, blocksProc, reinterpret_cast<UiLParam>(s));
    Ui_SetFocus(Ui_GetDlgItem(d, result ? kOk : kBlockList));
}

// "Layer Mapping...": a row a DXF layer with its targets; OK gives every DXF layer its row's.
void onLayerMapping(UiWindow* d, ImportDlgState* s)
{
    DxfReader* r = s->r;
    const int count = static_cast<int>(r->layers.size());
    LayerTargetEntry* rows = LyrMap_NewEntries(count);
    // If the rows cannot be made, the whole import dialog ends with 0, as on Cancel. The same
    // happens below when a target cannot be added.
    if (!rows) {
        Ui_EndDialog(d, 0);
        return;
    }
    bool ok = true;
    // Stops at the first target that cannot be added. The mapping dialog is then skipped and the
    // layers keep their targets.
    for (int i = 0; i < count && ok; ++i) {
        LyrMap_SetName(&rows[i], r->layers[i]->name.c_str()); // a name too long stays empty
        rows[i].inUse = 1;
        for (Layer* t : r->layers[i]->targets)
            ok = LyrMap_AddTarget(&rows[i], t) == 0;
    }
    // The dialog returns the rows themselves when the mapping was accepted; any other result
    // leaves the layers as they were.
    if (ok && LyrMap_Dialog(s->w, "DXF", rows, count) == rows) {
        for (int i = 0; i < count; ++i) {
            // The row holds its newest target first: the layer keeps the order it was given.
            std::vector<Layer*> targets;
            // Inserting at the front reverses the list: a row that holds B then A gives the layer
            // A then B.
            for (const LayerTargetNode* t = rows[i].targets; t; t = t->next)
                targets.insert(targets.begin(), t->layer);
            r->layers[i]->targets = std::move(targets);
        }
    }
    // Comes after the copy loop, which still walks the nodes, and before the test of ok, so that
    // the rows are released on failure too.
    LyrMap_FreeEntries(rows, count);
    if (!ok) {
        Ui_EndDialog(d, 0);
        return;
    }
    Ui_SetFocus(Ui_GetDlgItem(d, kOk));
}

// "Font Mapping...": a row a font the drawing names; OK gives each font record its row's font.
void onFontMapping(UiWindow* d, ImportDlgState* s)
{
    DxfReader* r = s->r;
    const int32_t count = static_cast<int32_t>(r->fonts.size());
    FontMap* map = FontMap_New(s->w, count);
    if (!map) {
        Ui_EndDialog(d, 0);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        FontMap_SetName(map, i, r->fonts[i]->file.c_str());
        FontMap_SetFont(map, i, r->fonts[i]->font);
    }
    if (FontMap_Dialog(s->w, "DXF", map) == 1)
        for (int32_t i = 0; i < count; ++i)
            if (FontRec* f = FontMap_GetFont(map, i))
                r->fonts[i]->font = f;
    FontMap_Free(map);
    Ui_SetFocus(Ui_GetDlgItem(d, kOk));
}

// Stores the state and fills the controls at init, then routes each command by control id. The
// radio cases set their group's check marks in code, and for the units that has to happen before
// setUnit reads them.
UiResult importProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        fill(d, stateOf(d));
        Ui_SetFocus(Ui_GetDlgItem(d, kOk));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    ImportDlgState* s = stateOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    switch (id) {
    case kOk: onOk(d, s); return 1;
    case kCancel:
    case kIdCancel: Ui_EndDialog(d, 0); return 1;
    case kMils:
    case kMm:
    case kInch:
        Ui_CheckRadioButton(d, kMils, kInch, id);
        setUnit(d, s);
        return 1;
    case kSolid:
    case kExplode: Ui_CheckRadioButton(d, kSolid, kExplode, id); return 1;
    case kByDistance:
    case kByAngle: Ui_CheckRadioButton(d, kByDistance, kByAngle, id); return 1;
    case kBreakDown:
    case kCompress: Ui_CheckRadioButton(d, kBreakDown, kCompress, id); return 1;
    case kOneLayer:
        Ui_EnableDlgItem(d, kLayerMapping, s->r->oneLayer == 0);
        s->r->oneLayer = !s->r->oneLayer;
        if (s->r->oneLayer)
            Dxf_MergeLayers(s->r);
        return 1;
    case kSaveDefaults:
        DxfImportDlg_SaveShownDefaults(d, s->r);
        Ui_MessageBoxFlags(s->w, "Current settings are saved as defaults.", "Info", kMbOk);
        return 1;
    case kLoadDefaults:
        // The defaults go into the reader first, then fill redraws the dialog from it, which also
        // recomputes the fit scale for the loaded unit.
        DxfImportDlg_LoadDefaults(s->r);
        fill(d, s);
        return 1;
    case kLayerMapping: onLayerMapping(d, s); return 1;
    case kFontMapping: onFontMapping(d, s); return 1;
    case kBlockList: onBlockList(d, s); return 1;
    default: return 0;
    }
}

// Needs the string list only at init to fill the list box, so it keeps no user data. Continue ends
// with 1, either form of cancel with 0.
UiResult skipProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(d);
        for (const std::string& t : *reinterpret_cast<const std::vector<std::string>*>(lParam))
            Ui_SendDlgItem(d, kSkipList, kLbAddString, 0, reinterpret_cast<UiLParam>(t.c_str()));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kContinue) {
        Ui_EndDialog(d, 1);
        return 1;
    }
    if (id == kSkipCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
        return 1;
    }
    return 0;
}

} // namespace

// Cuts the scale, without rounding, to two decimals, and takes more only while the result would be
// zero: 2.549 gives 2.54, and 0.0045 gives 0.004. Five decimals is the limit, so anything smaller
// comes out as 0.00000, which DxfImportDlg_Run relies on to refuse a scale.
std::string DxfImportDlg_ScaleText(double scale)
{
    int p = 100;
    double v = std::trunc(scale * p);
    while (v == 0.0 && p < 100000) {
        p *= 10;
        v = std::trunc(scale * p);
    }
    const int decimals = p == 100 ? 2 : p == 1000 ? 3 : p == 10000 ? 4 : 5;
    char text[64];
    std::snprintf(text, sizeof text, "%4.*f", decimals, v / p);
    return text;
}

// Multiplies both parts by ten until the numerator is whole or another step would leave the 32-bit
// range. The fraction is not reduced: 0.5 gives 5 over 10. A ratio with no finite end is cut off,
// so one third gives 333333333 over 1000000000.
void DxfScale_ToFraction(double ratio, int32_t* n, int32_t* d)
{
    double num = ratio, den = 1.0;
    while (num != std::trunc(num) && std::fabs(num * 10) < 2147483647.0 && den * 10 < 2147483647.0) {
        num *= 10;
        den *= 10;
    }
    *n = static_cast<int32_t>(std::clamp(std::trunc(num), -2147483647.0, 2147483647.0));
    *d = static_cast<int32_t>(den);
}

// Tests the four sides of the drawing's extents, moved by the offsets and scaled, against kLimit
// in both directions. The negated comparison also refuses NaN, which a plain greater-than test
// would let through.
bool DxfScale_FitsRange(const DxfReader* r, double ratio)
{
    const double u = Units_FromUser(1.0, r->importUnit);
    const DxfObject& b = r->drawing;
    for (double v : {b.xmax - r->xOffset, b.ymax - r->yOffset, b.xmin - r->xOffset, b.ymin - r->yOffset})
        if (!(std::fabs(u * v * ratio) <= kLimit))
            return false;
    return true;
}

// True for exactly one number with nothing but blanks around it. In "12 mm" the second conversion
// also matches, so the count is 2 and the answer false, though value has been set to 12. Empty
// text also gives false and leaves value alone, so callers initialise it.
bool DxfImportDlg_OneNumber(const char* text, double* value)
{
    char rest[16];
    return text && std::sscanf(text, "%lf%15s", value, rest) == 1;
}

// The longer side of the block's extents, converted by Dxf_LengthToTrazel: a block 3 by 5 is
// measured by the 5. A block without extents has size 0 and so falls under any positive threshold.
int32_t DxfBlocks_Size(const DxfReader* r, const DxfObject* block)
{
    if (!Dxf_ExtentsFound(block))
        return 0;
    return Dxf_LengthToTrazel(r, std::max(block->xmax - block->xmin, block->ymax - block->ymin));
}

// Acts only on a choice with bit 8 and one of the explode or flash bits; manual choices and parts
// come back unchanged. A size equal to the threshold already explodes, so 10 becomes 9, and a
// smaller block goes from 9 to 10 unless it cannot be flashed. Bit 8 stays set, so the choice can
// be resolved again when the threshold changes.
int DxfBlocks_ResolveThreshold(const DxfReader* r, const DxfObject* block, int choice)
{
    if (!(choice & 8) || !(choice & 3))
        return choice;
    if (DxfBlocks_Size(r, block) >= r->flashThreshold || block->cannotFlash)
        return (choice | 1) & ~2;
    return (choice | 2) & ~1;
}

void DxfBlocks_Commit(DxfReader* r)
{
    for (const auto& b : r->blocks.blocks)
        b->options = DxfBlocks_ResolveThreshold(r, b.get(), b->options);
}

// Sends all layers, including "0", to the first target of the first layer that has one and is not
// named "0". If there is no such layer, nothing changes.
void Dxf_MergeLayers(DxfReader* r)
{
    const DxfLayer* first = nullptr;
    for (const auto& l : r->layers)
        if (l->name != "0" && !l->targets.empty()) {
            first = l.get();
            break;
        }
    if (!first)
        return;
    // Copied out before the loop, because the loop also rewrites the target list this pointer
    // comes from.
    Layer* target = first->targets.front();
    for (const auto& l : r->layers)
        l->targets.assign(1, target);
}

namespace {

// The lengths of the DXFIMPORT keys, in the order of kLengthKeys.
constexpr const char* kLengthKeys[] = {"DXFIN_CIRCLETHRESHOLD", "DXFIN_DEFAULTLINEWIDTH", "DXFIN_TEXTLINEWIDTH",
                                       "DXFIN_FLASHTHRESHOLD", "CAMINI_DXFIN_SECTORIZEDIST"};

// What "Save Defaults" writes; a length or the angle that is no number is not written.
struct DxfDefaults {
    int unit = 0, fill = 0, square = 0, explode = 0, byAngle = 1, compress = 1;
    // Entry i belongs to kLengthKeys[i]: circle threshold, line width, text line width, flash
    // threshold, sector distance. Both save functions have to fill the array in that order, or a
    // length is stored under another one's key.
    std::optional<int32_t> lengths[5];
    std::optional<double> angle; // degrees
};

// The common writer behind both save functions. Lengths are stored as plain integers in the
// reader's own measure, independent of the import unit, and LoadDefaults reads them back without
// conversion.
void writeDefaults(const DxfDefaults& v)
{
    char text[64];
    auto put = [&](const char* key, int32_t value) {
        std::snprintf(text, sizeof text, "%d", value);
        Pref_WriteString(kSection, key, text);
    };
    put("DXFIN_UNIT", v.unit);
    put("DXFIN_FILLCLOSEDPOLY", v.fill);
    put("DXFIN_SQUARELINETOPOLY", v.square);
    put("DXFIN_EXPLODELINETYPES", v.explode);
    for (size_t i = 0; i < 5; ++i)
        if (v.lengths[i])
            put(kLengthKeys[i], *v.lengths[i]);
    if (v.angle) {
        // The clamp comes before the cast, since converting a double outside the int32_t range is
        // undefined. The normalised hundredths are written as degrees, 2250 as 22.500000.
        const int32_t c = Dxf_NormaliseHundredths(static_cast<int32_t>(std::clamp(*v.angle * 100, -2e9, 2e9)));
        std::snprintf(text, sizeof text, "%lf", c * 0.01);
        Pref_WriteString(kSection, "DXFIN_SECTORIZEANGLE", text);
    }
    put("DXFIN_SECTORIZEBYANGLE", v.byAngle);
    put("CAMINI_DXFIN_COMPRESSBLK", v.compress);
}

} // namespace

// Saves what the reader holds, so all lengths and the angle are written;
// DxfImportDlg_SaveShownDefaults takes the controls instead.
void DxfImportDlg_SaveDefaults(const DxfReader* r)
{
    DxfDefaults v;
    v.unit = r->importUnit;
    v.fill = r->fillClosed;
    v.square = r->squareEnds;
    v.explode = r->explodeLinetypes;
    v.byAngle = r->sectorByAngle;
    v.compress = r->compressBlocks;
    const int32_t lengths[] = {r->circleThreshold, r->defaultLineWidth, r->defaultTextLineWidth, r->flashThreshold,
                               r->sectorDistance};
    for (size_t i = 0; i < 5; ++i)
        v.lengths[i] = lengths[i];
    v.angle = r->sectorAngle;
    writeDefaults(v);
}

// Reads the controls because the checks, radios and edits reach the reader only through OK. Saving
// leaves the reader itself unchanged.
void DxfImportDlg_SaveShownDefaults(UiWindow* d, const DxfReader* r)
{
    DxfDefaults v;
    v.unit = r->importUnit; // the unit radios set it at once
    v.fill = Ui_IsDlgButtonChecked(d, kFillClosed) ? 1 : 0;
    v.square = Ui_IsDlgButtonChecked(d, kSquareEnds) ? 1 : 0;
    v.explode = Ui_IsDlgButtonChecked(d, kExplode) ? 1 : Ui_IsDlgButtonChecked(d, kSolid) ? 0 : r->explodeLinetypes;
    v.byAngle = Ui_IsDlgButtonChecked(d, kByDistance) ? 0 : 1;
    v.compress = Ui_IsDlgButtonChecked(d, kBreakDown) ? 0 : 1;
    const int ids[] = {kCircleThreshold, kLineWidth, kTextWidth, kFlashThreshold, kSectorDistance};
    for (size_t i = 0; i < 5; ++i) {
        char text[9] = "";
        Ui_GetDlgItemText(d, ids[i], text, sizeof text);
        double value = 0;
        if (DxfImportDlg_OneNumber(text, &value))
            v.lengths[i] = Units_ParseValue(text, r->importUnit);
    }
    double angle = 0;
    // Same limit as in onOk, so an angle that OK would refuse is not saved either.
    if (readNumber(d, kSectorAngle, &angle) && std::fabs(angle) < 2e7)
        v.angle = angle;
    writeDefaults(v);
}

// A key that is missing or empty leaves its field as it was, so a partial set of defaults changes
// only part of the reader. The dialog is not touched; the caller has to refill it.
void DxfImportDlg_LoadDefaults(DxfReader* r)
{
    char v[80];
    // Leaves the text in the shared buffer v, so each value has to be converted before the next
    // call overwrites it.
    auto get = [&](const char* key) {
        v[0] = '\0';
        Pref_ReadString(kSection, key, "", v, sizeof v);
        return v[0] != '\0';
    };
    struct IntKey {
        const char* key;
        int* field;
    };
    const IntKey ints[] = {{"DXFIN_UNIT", &r->importUnit},
                           {"DXFIN_FILLCLOSEDPOLY", &r->fillClosed},
                           {"DXFIN_SQUARELINETOPOLY", &r->squareEnds},
                           {"DXFIN_EXPLODELINETYPES", &r->explodeLinetypes},
                           {"DXFIN_SECTORIZEBYANGLE", &r->sectorByAngle},
                           {"CAMINI_DXFIN_COMPRESSBLK", &r->compressBlocks}};
    for (const IntKey& k : ints)
        if (get(k.key))
            *k.field = std::atoi(v);
    // The unit also selects a radio and a unit name, so a stored number outside 0 to 2 is brought
    // back into range.
    r->importUnit = std::clamp(r->importUnit, 0, 2);
    struct LenKey {
        const char* key;
        int32_t* field;
    };
    const LenKey lens[] = {{"DXFIN_CIRCLETHRESHOLD", &r->circleThreshold},
                           {"DXFIN_DEFAULTLINEWIDTH", &r->defaultLineWidth},
                           {"DXFIN_TEXTLINEWIDTH", &r->defaultTextLineWidth},
                           {"DXFIN_FLASHTHRESHOLD", &r->flashThreshold},
                           {"CAMINI_DXFIN_SECTORIZEDIST", &r->sectorDistance}};
    for (const LenKey& k : lens)
        if (get(k.key))
            *k.field = static_cast<int32_t>(std::clamp(std::atol(v), -715000000L, 715000000L));
    if (get("DXFIN_SECTORIZEANGLE"))
        r->sectorAngle = std::atof(v);
}

// Returns 1 when the user chose to continue and 0 otherwise. The list is passed by address and
// read when the dialog opens.
int DxfSkipDlg_Run(Workspace* w, const std::vector<std::string>& skipped)
{
    return Ui_DialogBoxParam(&kSkipTemplate, ownerOf(w), skipProc, reinterpret_cast<UiLParam>(&skipped)) == 1 ? 1 : 0;
}

// Returns 1 after OK and 0 when the dialog was cancelled, ended early or not opened at all.
int DxfImportDlg_Run(Workspace* w, DxfReader* r)
{
    const std::string shown = DxfImportDlg_ScaleText(r->userScale);
    // Refuses a scale that would be displayed as zero, before any dialog appears. Testing the
    // formatted text ties the check to what the user would see, and the negated form catches NaN
    // as well.
    if (!(std::atof(shown.c_str()) > 1e-6)) {
        const char* text = Msg_GetText(kMsgDxfSettings, 105);
        std::fprintf(stderr, "[DXF] %s\n", text);
        Ui_WarningBox(w, text, Msg_GetText(kMsgDxfImport, 1));
        return 0;
    }
    // Settles the threshold blocks with the reader's current threshold before the dialog opens, so
    // their options are resolved even if the block list is not visited.
    DxfBlocks_Commit(r);
    ImportDlgState state {w, r, r->userScale};
    // Plain pointers into the reader's list, in its order. The reader has to keep these blocks for
    // as long as the dialog is open.
    for (const auto& b : r->blocks.blocks)
        state.blocks.push_back(b.get());
    // Only sets the size that loadChoices and the row handlers count on; the real values are
    // loaded when the block list opens.
    state.choices.assign(state.blocks.size(), 0);
    return Ui_DialogBoxParam(&kImportTemplate, ownerOf(w), importProc, reinterpret_cast<UiLParam>(&state)) == 1 ? 1 : 0;
}

// The six Path Properties dialogs: mill path, drill path, drilled text, slot, circle and operator
// message. Each compares its controls with the element on OK and issues one path-property
// operation per changed property, in its own order; a refused entry keeps the dialog open.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nc_props_dlg.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_slot_text.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Catalogue number under which msg() and the direct nct::format call look up their texts. The
// fixed labels and captions are literals in the templates below instead.
constexpr int kMsg = 766;
// Control ids, shared by the six templates so that one helper can serve several dialogs. The
// choices of one radio group must keep neighbouring numbers, because Ui_CheckRadioButton is given
// the first and last id of the group: kNone to kLeft is 1005 to 1007, kFormMill to kFormPath is
// 1011 to 1013. The order on screen may differ, since the drilled form is placed before the milled
// one.
enum : int {
    kTool = 1001, kFeed = 1002, kFeedUnit = 1003, kPilot = 1004, kNone = 1005, kRight = 1006, kLeft = 1007,
    kIndexCaption = 1008, kIndex = 1009, kNoIndex = 1010, kFormMill = 1011, kFormDrill = 1012, kFormPath = 1013,
    kRadius = 1014, kRadiusUnit = 1015, kInside = 1016, kOutside = 1017, kHorizontal = 1018, kVertical = 1019,
    kText = 1020, kOk = 1021, kCancel = 1022, kPlated = 1024, kUnplated = 1025, kNote = 1026,
};

std::string msg(int n) { return nct::text(kMsg, n); }

// What one open dialog works on. NcTools_ShowPropertiesDialog builds it on its stack, proc keeps
// its address in the window's user data, and init and apply get it by reference. The operations
// are not told which element is meant: they act on the workspace's property target, so e has to be
// that target for the changes to land on the element shown.
struct Dlg {
    Workspace* w;
    Layer* layer;
    NcElement* e;
};

// The two closing buttons, with y as the one thing that differs between dialogs. The expansion has
// no trailing comma, so the item list supplies its own.
#define OK_CANCEL(y) {kOk, UiCtlKind::Button, "OK", 60, (y), 76, 24, kUiDlgTabStop}, \
                     {kCancel, UiCtlKind::Button, "Cancel", 150, (y), 76, 24, kUiDlgTabStop}
// The item count comes from sizeof, so items must be the array itself; a pointer would compile and
// give a wrong count.
#define TEMPLATE(name, caption, height, items) \
    UiDlgTemplate{name, caption, 300, height, kOk, items, static_cast<int>(sizeof items / sizeof items[0])}

// The group flag on None, and again on the index list, marks off None, Right and Left as one radio
// group. The hidden kNoIndex text lies at the same position as the index caption, so just one of
// the two should be visible at a time.
const UiDlgItem kMillItems[] = {
    {0, UiCtlKind::Text, "Tool:", 8, 10, 80, 16},
    {kTool, UiCtlKind::ComboList, "", 96, 8, 190, 160, kUiDlgTabStop | kUiDlgGroup},
    {0, UiCtlKind::Text, "Pilot Holes:", 8, 38, 80, 16},
    {kPilot, UiCtlKind::ComboList, "", 96, 36, 190, 160, kUiDlgTabStop | kUiDlgGroup},
    {0, UiCtlKind::Group, "Compensation", 8, 62, 280, 70},
    {kNone, UiCtlKind::Radio, "None", 16, 80, 60, 16, kUiDlgTabStop | kUiDlgGroup},
    {kRight, UiCtlKind::Radio, "Right", 84, 80, 60, 16},
    {kLeft, UiCtlKind::Radio, "Left", 152, 80, 60, 16},
    {kIndexCaption, UiCtlKind::Text, "Compensation Index:", 16, 106, 120, 16},
    {kIndex, UiCtlKind::ComboList, "", 140, 104, 140, 160, kUiDlgTabStop | kUiDlgGroup},
    {kNoIndex, UiCtlKind::Text, "", 16, 106, 260, 16, kUiDlgHidden},
    {0, UiCtlKind::Text, "Feed Rate:", 8, 142, 80, 16},
    {kFeed, UiCtlKind::Edit, "", 96, 140, 110, 20, kUiDlgTabStop},
    {kFeedUnit, UiCtlKind::Text, "", 212, 142, 80, 16},
    OK_CANCEL(172),
};
// The captions of kUnplated and kNote are settled at run time: initDrill overwrites both from the
// catalogue, depending on the layer and on whether the design has nets.
const UiDlgItem kDrillItems[] = {
    {0, UiCtlKind::Text, "Tool:", 8, 10, 80, 16},
    {kTool, UiCtlKind::ComboList, "", 96, 8, 190, 160, kUiDlgTabStop | kUiDlgGroup},
    {kPlated, UiCtlKind::Radio, "Plated", 16, 40, 120, 16, kUiDlgTabStop | kUiDlgGroup},
    {kUnplated, UiCtlKind::Radio, "Unplated", 150, 40, 140, 16},
    {kNote, UiCtlKind::Text, "", 8, 64, 280, 32},
    OK_CANCEL(104),
};
// The edit field starts a new group, which ends the Horizontal and Vertical pair before it.
const UiDlgItem kTextItems[] = {
    {0, UiCtlKind::Text, "Tool:", 8, 10, 80, 16},
    {kTool, UiCtlKind::ComboList, "", 96, 8, 190, 160, kUiDlgTabStop | kUiDlgGroup},
    {kHorizontal, UiCtlKind::Radio, "Horizontal", 16, 40, 100, 16, kUiDlgTabStop | kUiDlgGroup},
    {kVertical, UiCtlKind::Radio, "Vertical", 150, 40, 100, 16},
    {kText, UiCtlKind::Edit, "", 8, 66, 280, 20, kUiDlgTabStop | kUiDlgGroup},
    OK_CANCEL(98),
};
// The upper part common to slots and circles. Because both dialogs carry these ids, initForm,
// showForm and applyForm can serve them both and need to ask for the element's kind only where the
// circle's extra controls come in.
#define FORM_ITEMS(drilled, milled) \
    {kFormDrill, UiCtlKind::Radio, drilled, 16, 10, 110, 16, kUiDlgTabStop | kUiDlgGroup}, \
    {kFormMill, UiCtlKind::Radio, milled, 130, 10, 100, 16}, \
    {kFormPath, UiCtlKind::Radio, "Mill Path", 232, 10, 64, 16}, \
    {0, UiCtlKind::Text, "Tool:", 8, 38, 80, 16}, \
    {kTool, UiCtlKind::ComboList, "", 96, 36, 190, 160, kUiDlgTabStop | kUiDlgGroup}, \
    {0, UiCtlKind::Text, "Pilot Holes:", 8, 66, 80, 16}, \
    {kPilot, UiCtlKind::ComboList, "", 96, 64, 190, 160, kUiDlgTabStop | kUiDlgGroup}, \
    {0, UiCtlKind::Text, "Feed Rate:", 8, 94, 80, 16}, \
    {kFeed, UiCtlKind::Edit, "", 96, 92, 110, 20, kUiDlgTabStop}, \
    {kFeedUnit, UiCtlKind::Text, "", 212, 94, 80, 16}
const UiDlgItem kSlotItems[] = {FORM_ITEMS("Drilled Slot", "Milled Slot"), OK_CANCEL(124)};
// The circle adds its radius and the side of the cut below the common part; code that touches
// these controls must first make sure the element is a circle, as the slot dialog has none of
// them.
const UiDlgItem kCircleItems[] = {
    FORM_ITEMS("Drilled Circle", "Milled Circle"),
    {0, UiCtlKind::Text, "Radius:", 8, 122, 80, 16},
    {kRadius, UiCtlKind::Edit, "", 96, 120, 110, 20, kUiDlgTabStop},
    {kRadiusUnit, UiCtlKind::Text, "", 212, 122, 60, 16},
    {kInside, UiCtlKind::Radio, "Inside", 16, 150, 80, 16, kUiDlgTabStop | kUiDlgGroup},
    {kOutside, UiCtlKind::Radio, "Outside", 110, 150, 80, 16},
    OK_CANCEL(180),
};
const UiDlgItem kMessageItems[] = {
    {kText, UiCtlKind::Edit, "", 8, 10, 280, 20, kUiDlgTabStop | kUiDlgGroup},
    OK_CANCEL(42),
};
#undef FORM_ITEMS

const UiDlgTemplate kMill = TEMPLATE("NC_MILL_PATH_PROP_DLG", "Mill Path Properties", 206, kMillItems);
const UiDlgTemplate kDrill = TEMPLATE("NC_DRILL_PATH_PROP_DLG", "Drill Path Properties", 138, kDrillItems);
// The trailing underscore keeps this name apart from kText, the id of the edit field.
const UiDlgTemplate kText_ = TEMPLATE("NC_TEXT_PATH_PROP_DLG", "Drilled Text Path Properties", 132, kTextItems);
const UiDlgTemplate kSlot = TEMPLATE("NC_SLOT_PATH_PROP_DLG", "Slot Path Properties", 158, kSlotItems);
const UiDlgTemplate kCircle = TEMPLATE("NC_CIRCLE_PATH_PROP_DLG", "Circle Path Properties", 214, kCircleItems);
const UiDlgTemplate kMessage = TEMPLATE("NC_OPMSG_PATH_PROP_DLG", "Operator Message Properties", 76, kMessageItems);
#undef TEMPLATE
#undef OK_CANCEL

bool checked(UiWindow* d, int id) { return Ui_IsDlgButtonChecked(d, id) != 0; }
// The pilot tool as the list shows it, with 0 for no pilot holes. The flag decides, not the
// number: an element with pilot 0 and pilotTool 5 gives 0.
int32_t pilotOf(const NcElement* e) { return e->values.pilot ? e->values.pilotTool : 0; }
std::string textOf(UiWindow* d, int id)
{
    // The buffer leaves room for 255 characters and the terminator, which is the longest text an
    // element can get through these dialogs.
    char text[256] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return text;
}
// An element without a text counts as having an empty one, so leaving its field empty is no
// change.
bool sameText(const NcElement* e, const std::string& t) { return e->text ? t == e->text : t.empty(); }

// ---- mill path ----

void initMill(UiWindow* d, Dlg& s)
{
    NcTools_FillMillToolCombo(d, kTool, s.layer, s.e->tool);
    // The pilot list is enabled only when filling it reports a nonzero result.
    Ui_EnableDlgItem(d, kPilot, NcTools_FillDrillToolCombo(d, kPilot, s.layer, pilotOf(s.e), 1) != 0);
    const int32_t side = s.e->values.compSide;
    // The stored side is 1 for left and 2 for right, while the buttons run None, Right, Left. The
    // mapping is therefore spelled out here and in applyMill, and both must agree. A stored value
    // other than 1 or 2 shows as None.
    Ui_CheckRadioButton(d, kNone, kLeft, side == 1 ? kLeft : side == 2 ? kRight : kNone);
    NcTools_FillCompIndexCombo(d, s.w, s.layer->ncTable, s.e->values.compIndex, side);
    NcTools_ShowFeedRate(d, s.w, kFeed, kFeedUnit, s.e->values.feedRate, true);
}

// The problems the new tool and compensation would give, asked about; false when answered No.
bool millCheckAccepted(Dlg& s, int32_t tool, int32_t side, int32_t index)
{
    // A tool that is not in the layer's table has no size to check with, so the choice passes
    // without a question.
    const NcTool* t = NcTool_FindTool(s.layer->ncTable, tool);
    if (!t)
        return true;
    // The check is made with the values about to be set, not with those in the element, because
    // nothing has been changed yet at this point.
    const int32_t offset = NcEd_GetSidedCompRadius(s.layer->ncTable, tool, index, side);
    const int found = NcTools_CheckMillPathAll(s.w, s.layer, s.e, t->size, side, offset);
    std::vector<std::string> problems;
    if (found & kNcMillFoundCrossing)
        problems.push_back(msg(15));
    if (found & kNcMillFoundArc)
        problems.push_back(msg(16));
    if (found & kNcMillFoundTab)
        problems.push_back(msg(21));
    if (problems.empty())
        return true;
    char q[1024];
    // The question's wording depends on the number of problems: one takes message 22, two take 23
    // and three take 24. Each of these texts must hold as many string placeholders as there are
    // problems, since it is used as the format below.
    const std::string f = msg(21 + static_cast<int>(problems.size()));
    if (problems.size() == 1)
        std::snprintf(q, sizeof q, f.c_str(), problems[0].c_str());
    else if (problems.size() == 2)
        std::snprintf(q, sizeof q, f.c_str(), problems[0].c_str(), problems[1].c_str());
    else
        std::snprintf(q, sizeof q, f.c_str(), problems[0].c_str(), problems[1].c_str(), problems[2].c_str());
    // Just the answer 10 lets the change through; whatever else comes back counts as a refusal.
    return Ui_AskYesNo(s.w, q, msg(1).c_str()) == 10;
}

bool applyMill(UiWindow* d, Dlg& s)
{
    // A copy, because the operations below write to the element while its former values are still
    // needed for the comparisons.
    const NcElementValues old = s.e->values;
    const int32_t oldTool = s.e->tool;
    int32_t feed = 0;
    // The feed rate is read before any operation runs, so a refused entry leaves the element
    // untouched.
    if (!NcTools_ReadFeedField(d, s.w, kFeed, old.feedRate, &feed))
        return false;
    const int32_t tool = NcTools_ReadToolCombo(d, kTool);
    const int32_t side = checked(d, kLeft) ? 1 : checked(d, kRight) ? 2 : 0;
    // The index list counts only when the tool table uses compensation indexes. A negative result,
    // meaning no selection, becomes 0 in the next line.
    const int listed = s.layer->ncTable && s.layer->ncTable->useComp ? nct::selectedIndex(d, kIndex, true) : 0;
    // Without compensation the index is 0 whatever the list shows, as NcTools_SetPathCompensation
    // does too. With None checked and 3 still selected, side and index are both 0, and an
    // uncompensated path is not reported as changed.
    const int32_t index = side == 0 || listed < 0 ? 0 : listed;
    const bool accepted = millCheckAccepted(s, tool, side, index);
    // A refusal holds back the tool and the compensation, which were checked together, but the
    // pilot tool and feed rate below are still applied. The dialog then stays open, and the next
    // OK compares with the element as it now is, so those two are not issued again.
    if (accepted) {
        NcTools_RunOpIf(s.w, tool != 0 && tool != oldTool, kOpSetPathTool, tool);
        NcTools_RunOpIf(s.w, side != old.compSide || index != old.compIndex, kOpSetPathComp, side, index);
    }
    const int32_t pilot = NcTools_ReadToolCombo(d, kPilot);
    NcTools_RunOpIf(s.w, pilot != (old.pilot ? old.pilotTool : 0), kOpSetPathPilot, pilot);
    NcTools_RunOpIf(s.w, feed != old.feedRate, kOpSetPathFeed, feed);
    return accepted;
}

// ---- drill path ----

bool designHasNets(Workspace* w)
{
    // A workspace without design data counts as having no nets.
    const DesignData* d = Dsn_Of(w);
    return d && d->nets.head;
}

void initDrill(UiWindow* d, Dlg& s)
{
    NcTools_FillDrillToolCombo(d, kTool, s.layer, s.e->tool, 0);
    // The unplated choice is worded by the layer's kind, message 25 when ncKind is nonzero and 26
    // otherwise.
    Ui_SetDlgItemText(d, kUnplated, msg(s.layer->ncKind ? 25 : 26).c_str());
    Ui_SetDlgItemText(d, kNote, designHasNets(s.w) ? msg(27).c_str() : "");
    Ui_CheckRadioButton(d, kPlated, kUnplated, s.e->type == kNcPlatedDrill ? kPlated : kUnplated);
}

bool applyDrill(UiWindow* d, Dlg& s)
{
    const int32_t tool = NcTools_ReadToolCombo(d, kTool), oldType = s.e->type;
    // The tool goes before the type. The tool operation leaves linked points behind in a drill
    // path of the element's current type, so with the order reversed they would end up in a path
    // of the new type. A tool of 0 means that none is selected and leaves the element's tool
    // alone.
    NcTools_RunOpIf(s.w, tool != 0 && tool != s.e->tool, kOpSetPathTool, tool);
    const int32_t type = checked(d, kPlated) ? kNcPlatedDrill : kNcUnplatedDrill;
    NcTools_RunOpIf(s.w, type != oldType, kOpSetPathType, type);
    return true;
}

// ---- drilled text ----

// The Drill Text command's test: the text converted in place; false (the caller puts the
// element's text back) when it has nothing to drill or the user refuses its bad characters.
bool checkText(Dlg& s, std::string* text)
{
    // The check fills this with the characters it objects to, and message 11 shows them to the
    // user.
    std::string bad;
    const int check = NcTools_CheckDrilledText(s.w, text, &bad);
    if (check == kNcTextEmpty) {
        Ui_WarningBox(s.w, msg(12).c_str(), msg(1).c_str());
        return false;
    }
    if (check == kNcTextBadChars)
        return Ui_AskOkCancel(s.w, nct::format(kMsg, 11, bad.c_str()).c_str(), msg(1).c_str()) == kUiOk;
    return true;
}

void initText(UiWindow* d, Dlg& s)
{
    NcTools_FillDrillToolCombo(d, kTool, s.layer, s.e->tool, 0);
    Ui_CheckRadioButton(d, kHorizontal, kVertical, s.e->values.body[2] ? kVertical : kHorizontal);
    Ui_SetDlgItemText(d, kText, s.e->text ? s.e->text : "");
}

bool applyText(UiWindow* d, Dlg& s)
{
    std::string text = textOf(d, kText);
    // Only a changed text is checked, so OK on an untouched field asks nothing, even if the stored
    // text would not pass today.
    const bool textChanged = !sameText(s.e, text);
    if (textChanged && !checkText(s, &text)) {
        // The refused entry is replaced by the element's own text before any operation has run, so
        // the tool and direction are not applied either.
        Ui_SetDlgItemText(d, kText, s.e->text ? s.e->text : "");
        return false;
    }
    const int32_t tool = NcTools_ReadToolCombo(d, kTool);
    const int32_t orientation = checked(d, kVertical) ? 1 : 0, old = s.e->values.body[2] ? 1 : 0;
    NcTools_RunOpIf(s.w, tool != 0 && tool != s.e->tool, kOpSetPathTool, tool);
    NcTools_RunOpIf(s.w, orientation != old, kOpSetPathTextDir, orientation);
    // The text is compared a second time because checkText may have converted it. If the
    // conversion leads back to the text the element already has, there is nothing to set.
    NcTools_RunOpIf(s.w, textChanged && !sameText(s.e, text), kOpSetPathText, 0, 0, text.c_str());
    return true;
}

// ---- slots and circles ----

bool isCircle(const NcElement* e) { return e->type == kNcMillCircle || e->type == kNcDrillCircle; }

// The forms the layer's tool table allows: drilled, and the two mill forms.
void formsAllowed(const Layer* layer, bool* drill, bool* mill)
{
    // Without a tool table neither form is offered, and initForm then disables all three form
    // buttons.
    const NcToolTable* t = layer->ncTable;
    *drill = *mill = false;
    if (!t)
        return;
    if (t->type == kNcTypeMill) {
        *mill = true;
    } else if (t->type == kNcTypeDrill) {
        *drill = true;
    } else {
        // In a table of mixed type the tools themselves decide. A tool of type kNcTypeEither
        // allows both forms, so a table holding just one such tool offers drilling and milling; a
        // table without tools offers neither.
        for (const NcTool* tool = t->first; tool; tool = tool->next) {
            *mill |= tool->type != kNcTypeDrill;
            *drill |= tool->type == kNcTypeDrill || tool->type == kNcTypeEither;
        }
    }
}

// The controls follow the form: drill tools only for the drilled form, mill tools, pilot holes
// and the feed rate for the others.
void showForm(UiWindow* d, Dlg& s)
{
    // The form is read from the buttons, not from the element, so that this works both when the
    // dialog opens and after each click. The lists and the feed rate are filled again from the
    // element, which replaces a feed rate typed but not yet applied.
    const bool drilled = checked(d, kFormDrill);
    const bool circle = isCircle(s.e);
    if (drilled) {
        NcTools_FillDrillToolCombo(d, kTool, s.layer, s.e->tool, 0);
        // Emptied as well as disabled, so that no pilot tool stays visible for a form that has
        // none. applyForm skips the pilot tool and feed rate for the drilled form, so the element
        // keeps its stored values.
        Ui_SendDlgItem(d, kPilot, kCbResetContent, 0, 0);
        Ui_EnableDlgItem(d, kPilot, false);
        NcTools_ShowFeedRate(d, s.w, kFeed, circle ? kFeedUnit : 0, 0, false);
        // The drilled form has no choice of side and shows Inside. applyForm reads this button, so
        // a circle stored as outside is set to inside when OK is pressed with the drilled form.
        if (circle)
            Ui_CheckRadioButton(d, kInside, kOutside, kInside);
    } else {
        NcTools_FillMillToolCombo(d, kTool, s.layer, s.e->tool);
        Ui_EnableDlgItem(d, kPilot, NcTools_FillDrillToolCombo(d, kPilot, s.layer, pilotOf(s.e), 1) != 0);
        NcTools_ShowFeedRate(d, s.w, kFeed, kFeedUnit, s.e->values.feedRate, true);
    }
    if (circle) {
        Ui_EnableDlgItem(d, kInside, !drilled);
        Ui_EnableDlgItem(d, kOutside, !drilled);
    }
}

void initForm(UiWindow* d, Dlg& s)
{
    bool drill = false, mill = false;
    formsAllowed(s.layer, &drill, &mill);
    Ui_EnableDlgItem(d, kFormDrill, drill);
    Ui_EnableDlgItem(d, kFormMill, mill);
    // Mill Path depends on the same condition as the milled form, since the converted path is cut
    // with a mill tool as well.
    Ui_EnableDlgItem(d, kFormPath, mill);
    // An element here is a slot or a circle, never yet a mill path, so the dialog opens with
    // either the milled or the drilled form checked.
    const bool milled = s.e->type == kNcMillSlot || s.e->type == kNcMillCircle;
    Ui_CheckRadioButton(d, kFormMill, kFormPath, milled ? kFormMill : kFormDrill);
    if (isCircle(s.e)) {
        const UnitsText r = Units_FormatCurrent(s.w, s.e->values.body[2]);
        Ui_SetDlgItemText(d, kRadius, r.text);
        // The unit text beside the radius is message 9 when the current unit is 1, otherwise 8.
        Ui_SetDlgItemText(d, kRadiusUnit, msg(Units_CurrentUnit(s.w) == 1 ? 9 : 8).c_str());
        Ui_CheckRadioButton(d, kInside, kOutside, s.e->values.body[3] ? kOutside : kInside);
    }
    // Last, because it reads the form button checked above and may override the side just set.
    showForm(d, s);
}

bool applyForm(UiWindow* d, Dlg& s)
{
    // The values, tool and type are copied first: each operation changes the element, and the type
    // operation may replace it altogether.
    const NcElementValues old = s.e->values;
    const int32_t oldTool = s.e->tool, oldType = s.e->type;
    const bool drilled = checked(d, kFormDrill);
    int32_t feed = old.feedRate;
    // For the drilled form the feed field is disabled and shows 0, so it is not read and the old
    // rate stands.
    if (!drilled && !NcTools_ReadFeedField(d, s.w, kFeed, old.feedRate, &feed))
        return false;
    int32_t radius = old.body[2];
    // A radius that cannot be read falls back to the stored one without a message, so it counts as
    // unchanged and does not keep the dialog open. Zero and negative radii are dropped further
    // down in the same quiet way.
    if (isCircle(s.e) && Ui_GetDlgCoord(d, kRadius, Units_CurrentUnit(s.w), &radius) != kUiFieldOk)
        radius = old.body[2];
    const int32_t tool = NcTools_ReadToolCombo(d, kTool);
    NcTools_RunOpIf(s.w, tool != 0 && tool != oldTool, kOpSetPathTool, tool);
    if (!drilled) {
        const int32_t pilot = NcTools_ReadToolCombo(d, kPilot);
        NcTools_RunOpIf(s.w, pilot != (old.pilot ? old.pilotTool : 0), kOpSetPathPilot, pilot);
        NcTools_RunOpIf(s.w, feed != old.feedRate, kOpSetPathFeed, feed);
    }
    // Taken from the saved type, so the answer does not depend on what the operations have done to
    // the element.
    const bool circle = oldType == kNcMillCircle || oldType == kNcDrillCircle;
    if (circle) {
        NcTools_RunOpIf(s.w, radius > 0 && radius != old.body[2], kOpSetPathRadius, radius);
        const int32_t side = checked(d, kOutside) ? 1 : 0;
        NcTools_RunOpIf(s.w, side != (old.body[3] ? 1 : 0), kOpSetPathSide, side);
    }
    // Mill Path wins over the element's shape; otherwise the shape stays and only drilled or
    // milled is chosen. A drilled slot with the milled form checked becomes kNcMillSlot, and a
    // milled circle with the drilled form becomes kNcDrillCircle.
    const int32_t type = checked(d, kFormPath) ? kNcMillPath
                       : drilled               ? (circle ? kNcDrillCircle : kNcDrillSlot)
                                               : (circle ? kNcMillCircle : kNcMillSlot);
    // The type must go last. Turning a slot or circle into a mill path builds the path from the
    // element's tool, pilot, feed rate, radius and side, so these have to be in place, and it then
    // removes the element. The Dlg's element pointer must not be used after this call.
    NcTools_RunOpIf(s.w, type != oldType, kOpSetPathType, type);
    return true;
}

// ---- operator message ----

void initMessage(UiWindow* d, Dlg& s) { Ui_SetDlgItemText(d, kText, s.e->text ? s.e->text : ""); }

bool applyMessage(UiWindow* d, Dlg& s)
{
    const std::string text = textOf(d, kText);
    // An empty message is refused here with a warning, and the element's own text is put back; the
    // operation itself would just ignore it.
    if (text.empty()) {
        Ui_WarningBox(s.w, msg(14).c_str(), msg(1).c_str());
        Ui_SetDlgItemText(d, kText, s.e->text ? s.e->text : "");
        return false;
    }
    NcTools_RunOpIf(s.w, !sameText(s.e, text), kOpSetPathMsgText, 0, 0, text.c_str());
    return true;
}

// ---- the procedure ----

void init(UiWindow* d, Dlg& s)
{
    Ui_CenterWindow(d);
    // The default case stands for slots and circles. This holds because templateOf gives no
    // template for other types; a type added there needs its own case here and in apply, or it is
    // handled with the slot and circle controls.
    switch (s.e->type) {
    case kNcMillPath: initMill(d, s); break;
    case kNcPlatedDrill:
    case kNcUnplatedDrill: initDrill(d, s); break;
    case kNcDrilledText: initText(d, s); break;
    case kNcOperatorMessage: initMessage(d, s); break;
    default: initForm(d, s); break;
    }
}

bool apply(UiWindow* d, Dlg& s)
{
    // The type is looked at once, before any operation runs, so a conversion during apply cannot
    // lead into another branch.
    switch (s.e->type) {
    case kNcMillPath: return applyMill(d, s);
    case kNcPlatedDrill:
    case kNcUnplatedDrill: return applyDrill(d, s);
    case kNcDrilledText: return applyText(d, s);
    case kNcOperatorMessage: return applyMessage(d, s);
    default: return applyForm(d, s);
    }
}

// Handles the messages of all six dialogs; returning 1 marks a message as handled and 0 leaves it
// to the dialog's default treatment.
UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<Dlg*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<intptr_t>(s));
        init(d, *s);
        return 1;
    }
    auto* s = reinterpret_cast<Dlg*>(Ui_GetUserData(d));
    // Messages can arrive before the initialising one has stored the Dlg pointer, and these are
    // passed on.
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kNone || id == kLeft || id == kRight) {
        NcTools_EnableCompIndex(d, id != kNone);
    } else if (id == kFormDrill || id == kFormMill || id == kFormPath) {
        showForm(d, *s);
    } else if (id == kOk || id == kIdOk) {
        // When apply returns false the window stays open, with its controls as apply left them,
        // for the user to correct.
        if (apply(d, *s))
            Ui_EndDialog(d, kOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    } else {
        return 0;
    }
    return 1;
}

// The null result covers types that have no properties to edit; the caller then opens nothing.
const UiDlgTemplate* templateOf(int32_t type)
{
    switch (type) {
    case kNcMillPath: return &kMill;
    case kNcPlatedDrill:
    case kNcUnplatedDrill: return &kDrill;
    case kNcDrilledText: return &kText_;
    case kNcMillSlot:
    case kNcDrillSlot: return &kSlot;
    case kNcMillCircle:
    case kNcDrillCircle: return &kCircle;
    case kNcOperatorMessage: return &kMessage;
    default: return nullptr;
    }
}

} // namespace

void NcTools_ShowPropertiesDialog(Workspace* w, Layer* layer, NcElement* element)
{
    if (!w || !layer || !element)
        return;
    // An optional stop gets a message instead of a dialog, so this must come before the template
    // lookup, which would end without a word.
    if (element->type == kNcOptionalStop) {
        Ui_WarningBox(w, msg(13).c_str(), msg(1).c_str());
        return;
    }
    const UiDlgTemplate* t = templateOf(element->type);
    if (!t)
        return;
    // The address of this local is handed to the window. That works because the dialog is modal:
    // the call below returns only after Ui_EndDialog, and s outlives the window.
    Dlg s{w, layer, element};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    Ui_DialogBoxParam(t, owner, proc, reinterpret_cast<UiLParam>(&s));
}

void NcTools_PathPropertyTemplates(std::vector<const UiDlgTemplate*>& out)
{
    // Appends to what the list already holds. The pointers lead to constants of this file, so the
    // caller does not own them.
    out.insert(out.end(), {&kMill, &kDrill, &kText_, &kSlot, &kCircle, &kMessage});
}

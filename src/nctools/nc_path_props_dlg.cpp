// The Path Properties dialogs, one per element type, and the dialog routines the selection
// changes share (tool lists, compensation index list, feed-rate field). OK compares every control
// with the element and issues one path-property operation per changed property, in the dialog's
// order; nothing else changes the element.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nc_props_dlg.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Converts between stored tool, compensation and feed values and the text the controls show.
// Writers and readers come in pairs that must agree: a tool label is parsed back to its number,
// and a feed text is compared with the one the same routine would produce. Unit and mill format
// are read from the workspace settings at each call, so both directions use the current ones.
// Nothing here writes to an element; values leave through return values and output parameters, and
// changes go through Cmd_RunOp.
constexpr int kMsg = 766;
constexpr int64_t kFeedLimit = 2147483647;

std::string msg(int n) { return nct::text(kMsg, n); }

// Without settings the format is 5, which converts like any format other than 6 and 7.
int millFormat(Workspace* w) { return w && w->settings ? w->settings->machineType[2] : 5; }
int feedUnit(Workspace* w) { return w && w->settings && w->settings->unit == 1 ? 1 : 0; }

bool suits(const NcTool* t, int32_t type) { return t->type == type || t->type == kNcTypeEither; }

int fillTools(UiWindow* dialog, int control, const Layer* layer, int32_t tool, int32_t type, int withNone)
{
    std::vector<std::string> labels;
    int selection = -1;
    if (withNone)
        labels.push_back(msg(2));
    const NcToolTable* table = layer ? layer->ncTable : nullptr;
    int listed = 0;
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next) {
        if (!suits(t, type))
            continue;
        char label[300];
        NcTool_FormatToolLabel(nullptr, table, t->number, label, sizeof label);
        // The size before the push is the index this label is about to get, so the "none" entry is
        // counted: the first listed tool then has index 1.
        if (t->number == tool)
            selection = static_cast<int>(labels.size());
        labels.push_back(label);
        ++listed;
    }
    // A tool that is missing or of the wrong type falls back to entry 0; an empty list keeps -1.
    if (selection < 0 && !labels.empty())
        selection = 0;
    nct::fillList(dialog, control, true, labels, selection);
    return listed ? 1 : 0;
}

} // namespace

int NcTools_FillMillToolCombo(UiWindow* dialog, int control, const Layer* layer, int32_t tool)
{
    return fillTools(dialog, control, layer, tool, kNcTypeMill, 0);
}

int NcTools_FillDrillToolCombo(UiWindow* dialog, int control, const Layer* layer, int32_t tool, int withNone)
{
    return fillTools(dialog, control, layer, tool, kNcTypeDrill, withNone);
}

int32_t NcTools_ReadToolCombo(UiWindow* dialog, int control)
{
    const std::string label = nct::selectedText(dialog, control, true);
    int number = 0, id = 0;
    char size[256];
    // All three parts must be read, so a text of another form gives 0. The label "3:T12:0.5" gives
    // 3, the tool's number, not the 12. The width 255 leaves room for the terminator.
    return std::sscanf(label.c_str(), "%d:T%d:%255s", &number, &id, size) == 3 ? number : 0;
}

void NcTools_FillCompIndexCombo(UiWindow* dialog, Workspace* w, const NcToolTable* table, int32_t index, int32_t side)
{
    // With no table, or one that does not use compensation, the list and its label are hidden and
    // text 1010 takes their place.
    const bool useComp = table && table->useComp;
    Ui_ShowDlgItem(dialog, 1008, useComp);
    Ui_ShowDlgItem(dialog, 1009, useComp);
    Ui_ShowDlgItem(dialog, 1010, !useComp);
    if (useComp) {
        // List position and compensation index are the same number: entry 0 is a catalogue text
        // and the table's values start at 1. An index outside the table selects entry 0.
        std::vector<std::string> texts{msg(7)};
        for (int i = 1; i < kNcCompValues; ++i) {
            char line[128];
            const UnitsText value = Units_FormatCurrent(w, table->comp[i]);
            std::snprintf(line, sizeof line, "%02d:%s", i, value.text);
            texts.push_back(line);
        }
        nct::fillList(dialog, 1009, true, texts, index >= 0 && index < kNcCompValues ? index : 0);
    } else {
        Ui_SetDlgItemText(dialog, 1010, msg(6).c_str());
    }
    NcTools_EnableCompIndex(dialog, side != 0);
}

void NcTools_EnableCompIndex(UiWindow* dialog, bool sided)
{
    // The hidden controls are switched too, so whichever set is shown has the right state.
    Ui_EnableDlgItem(dialog, 1008, sided);
    Ui_EnableDlgItem(dialog, 1009, sided);
    Ui_EnableDlgItem(dialog, 1010, sided);
}

std::string NcTools_FeedRateText(Workspace* w, int32_t rate)
{
    if (rate == 0)
        return msg(4);
    char text[64];
    std::snprintf(text, sizeof text, "%1.3f", NcTblDlg_FeedToDisplay(rate, feedUnit(w), millFormat(w)));
    return text;
}

std::string NcTools_FeedUnitText(Workspace* w)
{
    // The unit the rate is shown in, as NcTblDlg_FeedToDisplay converts it.
    if (feedUnit(w) == 0)
        return msg(28);
    return msg(millFormat(w) == 6 || millFormat(w) == 7 ? 30 : 29);
}

int64_t NcTools_ParseFeedRate(Workspace* w, const char* text)
{
    // The catalogue's text for 0 must be recognised before the number is parsed, as it need not be
    // one.
    if (!text || !*text || msg(4) == text)
        return 0;
    char* end = nullptr;
    const double shown = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // Refuses a text without a number or with anything but blanks after it; written as a negated
    // comparison, the test also catches NaN.
    if (end == text || (end && *end) || !(shown >= 0))
        return -1;
    double stored = 0;
    // Unit 0 takes in/min: 60 is stored as 12,700,000. Otherwise mm/s is multiplied by 500,000,
    // and formats 6 and 7 first turn m/min into mm/s: 6 becomes 100, stored as 50,000,000.
    if (feedUnit(w) == 0)
        stored = shown * 12700000.0 / 60.0;
    else
        stored = (millFormat(w) == 6 || millFormat(w) == 7 ? shown / 0.06 : shown) * 500000.0;
    // The limit is tested on the double, because converting a value too large for the integer type
    // is undefined. Fractions are cut off.
    return stored >= double(kFeedLimit) ? -2 : static_cast<int64_t>(stored);
}

// The field's value: the element's own when the text shows it unchanged (so a rounded display
// never moves the stored rate); false after the field's message (the focus is back in it).
bool NcTools_ReadFeedField(UiWindow* dialog, Workspace* w, int control, int32_t current, int32_t* out)
{
    char text[128] = {};
    Ui_GetDlgItemText(dialog, control, text, sizeof text);
    // In unit 0 a stored 1000 shows as 0.005, and parsing that would give 1058; comparing the
    // texts first keeps the 1000.
    if (NcTools_FeedRateText(w, current) == text) {
        *out = current;
        return true;
    }
    const int64_t v = NcTools_ParseFeedRate(w, text);
    if (v >= 0) {
        *out = static_cast<int32_t>(v);
        return true;
    }
    if (v == -1) {
        Ui_MarkBadReal(dialog, control);
    } else {
        char line[512];
        // The catalogue text serves as the format, so it must take a floating-point number and
        // then a string.
        std::snprintf(line, sizeof line, msg(5).c_str(), NcTblDlg_FeedToDisplay(int32_t(kFeedLimit), feedUnit(w),
                                                                                millFormat(w)),
                      NcTools_FeedUnitText(w).c_str());
        Ui_WarningBox(w, line, msg(1).c_str());
    }
    Ui_SetFocus(Ui_GetDlgItem(dialog, control));
    return false;
}

void NcTools_ShowFeedRate(UiWindow* dialog, Workspace* w, int control, int unitControl, int32_t rate, bool enabled)
{
    // A disabled field is emptied, and reading it would give 0 rather than the element's rate.
    Ui_SetDlgItemText(dialog, control, enabled ? NcTools_FeedRateText(w, rate).c_str() : "");
    Ui_EnableDlgItem(dialog, control, enabled);
    if (unitControl)
        Ui_SetDlgItemText(dialog, unitControl, NcTools_FeedUnitText(w).c_str());
}

void NcTools_RunOpIf(Workspace* w, bool changed, int32_t op, int32_t a1, int32_t a2, const char* text)
{
    if (changed)
        Cmd_RunOp(w, op, a1, a2, 0, 0, 0, text);
}

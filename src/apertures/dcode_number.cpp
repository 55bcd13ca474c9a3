/*
 * Keeps the current D-code in the workspace's drawing attributes, builds the texts that name a
 * D-code and links both to the tool bar and the chooser. A choice by the user travels from the
 * dialog through the command dispatcher to Dcode_Choose, which writes the index into the
 * attributes. The short labels share one builder, so the fitted form differs only in precision and
 * length. The command's busy flag suppresses tool bar updates while it is set.
 */
#include "apertures/dcode_number.h"

#include <string>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/units.h"

namespace {

constexpr int kLabelSize = 256;
// Must equal the number under which the choose handler is registered with the dispatcher, or the
// user's choice would not reach Dcode_Choose.
constexpr int32_t kOpChooseDcode = 10000;
bool macroRunning(const Workspace* w) { return w && w->command && w->command->busy; }

std::string buildShortLabel(Workspace* w, int32_t index, int unit, int precision)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    if (index == -1 || !ap || ap->GetType() == kApTypeNull)
        return {};
    int32_t x = ap->GetSizeX();
    int32_t y = ap->GetSizeY();
    // Equal sizes print as one value, different ones as a pair. Dcode_ShortLabelFit relies on this
    // when it works out how many digits it can save.
    UnitsText size = x == y ? Units_FormatValue(x, unit, precision) : Units_FormatPairFixed(x, y, unit, precision);
    const char* type = Ap_TypeNameText(ap->GetType());
    if (ap->GetType() == kApTypeCustom)
        type = Obj_CapDefName(ap->GetCustomDef());
    // Two letters and the terminator: a definition named "FINGER" appears as "FI".
    char name[3] = "";
    Str_CopyN(name, type ? type : "", sizeof name);
    char label[kLabelSize];
    Str_Format(label, sizeof label, "%s %s", name, size.text);
    return label;
}

} // namespace

int32_t Dcode_Current(const Workspace* w)
{
    if (!w)
        return -1;
    // In symbol mode a missing symbol attribute gives -1; there is no fallback to the normal
    // drawing attribute.
    if (w->editorMode == kEditorSymbol)
        return w->symbolDrawAttr ? w->symbolDrawAttr->aperture : -1;
    return w->drawAttr ? w->drawAttr->aperture : -1;
}

void Dcode_SetCurrent(Workspace* w, int32_t index)
{
    if (!w)
        return;
    if (w->drawAttr) {
        w->drawAttr->aperture = index;
        // The width must go negative for the index to count: Dcode_ApertureOfRecord draws with a
        // round aperture of that width whenever it is 0 or more.
        w->drawAttr->width = -1;
    }
    if (w->symbolDrawAttr) {
        w->symbolDrawAttr->aperture = index;
        w->symbolDrawAttr->width = -1;
    }
}

void Dcode_SetCurrentNumber(Workspace* w, int32_t number)
{
    Dcode_SetCurrent(w, Dcode_MapIndex(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number)));
}

void Dcode_Choose(Workspace* w, int32_t number)
{
    ApServices& s = Ap_Services();
    // The state is read once, so that the two preview calls stay paired around the change: the
    // first runs with the old D-code current, the second with the new one.
    bool preview = s.flashPreviewOn(w) != 0;
    if (preview)
        s.drawFlashPreview(w, 1);
    Dcode_SetCurrentNumber(w, number);
    if (!macroRunning(w))
        s.refreshDcodeList(w);
    if (preview)
        s.drawFlashPreview(w, 0);
}

std::string Dcode_LongNameText(Workspace* w, int32_t index)
{
    char label[kLabelSize] = "";
    Ap_LongName(Dcode_GetAperture(Dcode_TableOf(w), index), label, sizeof label, Units_CurrentUnit(w),
                Units_CurrentPrecision(w));
    return label;
}

std::string Dcode_ShortLabel(Workspace* w, int32_t index, int unit, int precision)
{
    return buildShortLabel(w, index, unit, precision);
}

std::string Dcode_ShortLabelFit(Workspace* w, int32_t index, int maxLength)
{
    int unit = Units_CurrentUnit(w);
    int precision = Units_CurrentPrecision(w);
    std::string label = buildShortLabel(w, index, unit, precision);
    int over = static_cast<int>(label.size()) - maxLength;
    if (over > 0) {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
        // Lowering the precision by a factor of ten drops about one digit per printed number, and
        // a pair holds two numbers. A label 3 characters too long therefore needs 3 steps with one
        // size but (3 + 1) / 2 = 2 steps with two, taking a precision of 1000 to 10.
        int steps = ap && ap->GetSizeX() == ap->GetSizeY() ? over : (over + 1) / 2;
        for (int i = 0; i < steps && precision > 1; ++i)
            precision /= 10;
        label = buildShortLabel(w, index, unit, precision);
        // If digits alone do not save enough, the text is cut with room left for a terminator: a
        // maxLength of 10 keeps 9 characters.
        if (maxLength >= 1 && static_cast<int>(label.size()) > maxLength - 1)
            label.resize(static_cast<size_t>(maxLength - 1));
    }
    return label;
}

void Dcode_ShortName(Workspace* w, int32_t index, int width, char* out)
{
    if (out && width > 0)
        Str_CopyN(out, Dcode_ShortLabelFit(w, index, width).c_str(), width);
}

int Dcode_ToolbarPosition(Workspace* w)
{
    const DcodeTable* t = Dcode_TableOf(w);
    int32_t current = Dcode_Current(w);
    if (!Dcode_IsValidIndex(t, current))
        return 0;
    int position = 0;
    // Only listed entries before the current one count. If indexes 0, 1 and 4 are used or defined
    // and 4 is current, the position is 2.
    for (int32_t i = 0; i < current; ++i)
        if (Dcode_IsUsedOrDefined(t, i))
            ++position;
    return position;
}

void Dcode_SyncToolbar(Workspace* w)
{
    Ap_Services().selectToolbarDcode(w, Dcode_ToolbarPosition(w));
}

int32_t Dcode_ChooseDialogWith(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex)
{
    return Ap_Services().chooseDcode(w, owner, allowNone, presetIndex);
}

int32_t Dcode_ChooseDialog(Workspace* w, UiWindow* owner, int allowNone)
{
    return Dcode_ChooseDialogWith(w, owner, allowNone, -1);
}

int32_t Dcode_ChooseDialogFrom(Workspace* w, UiWindow* owner) { return Dcode_ChooseDialogWith(w, owner, 1, -1); }

void Dcode_CmdChoose(Workspace* w)
{
    if (!w)
        return;
    UiWindow* main = w->window ? w->window->mainWindow : nullptr;
    // With allowNone at 0, only a positive answer is a choice; a cancelled dialog leaves the
    // current D-code alone. Choosing the D-code that is already current runs no operation either.
    int32_t number = Dcode_ChooseDialog(w, main, 0);
    // Through the dispatcher, so that the choice is recorded in macros.
    if (number > 0 && ApBase_DcodeNumberToIndex(number) != Dcode_Current(w))
        Cmd_RunOp(w, kOpChooseDcode, number, 0, 0, 0, 0, nullptr);
    if (!macroRunning(w))
        Dcode_SyncToolbar(w);
    // Set on a cancelled dialog as well, so the command ends whatever the user did.
    if (w->command)
        w->command->done = 1;
}

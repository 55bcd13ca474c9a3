// The panel dialogs' units and texts.
#include "panel/internal/pnl_dlg_support.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "dialogs/dlg_file.h"
#include "model/units.h"

namespace pnldlg {

// Converts between the dialogs' text fields and whole internal lengths, and wraps the message,
// edit-field and file-chooser calls. A dialog starts in mm or inch, so a workspace set to mil or
// anything else starts in inch.
int StartUnit(const Workspace* w) { return Units_CurrentUnit(w) == kUnitsMm ? kUnitsMm : kUnitsInch; }

int PrecisionFor(const Workspace* w, int unit)
{
    if (unit == Units_CurrentUnit(w))
        return Units_CurrentPrecision(w);
    return unit == kUnitsMil ? 10 : unit == kUnitsMm ? 100 : 1000;
}

bool ParseLength(const char* text, int unit, int64_t* out)
{
    double value = 0.0;
    int end = 0;
    if (!text || Units_ScanNumber(text, &value, &end) == 0)
        return false;
    const double internal = std::round(value * Units_PerUserUnit(unit));
    // Written as a negated range test so that NaN fails too. The range fits the int32_t lengths
    // the formatting functions take, and on failure out is left untouched.
    if (!(internal >= -2147483647.0 && internal <= 2147483647.0))
        return false;
    *out = static_cast<int64_t>(internal);
    return true;
}

std::string Trimmed(int32_t length, int unit, int precision)
{
    return Units_FormatValueTrimmed(length, unit, precision).text;
}

std::string Fixed(int32_t length, int unit, int precision) { return Units_FormatValue(length, unit, precision).text; }

std::string Text(int module, int number)
{
    const char* text = Msg_GetText(module, number);
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    return text ? text : "";
}

bool FieldLeft(UiDialog& d, int id, uint32_t code)
{
    if (code == kEnSetFocus)
        d.SelectEditText(id, 0, -1);
    // True only when the field loses focus, the moment its text can be taken as entered.
    return code == kEnKillFocus;
}

bool ChooseFile(UiWindow* owner, const std::string& folder, const std::string& caption, const std::string& filter,
                const char* extension, int mode, char* out, int size)
{
    UiFileRequest request;
    // The request only borrows these pointers, so the strings have to live until the chooser
    // returns.
    request.caption = caption.empty() ? nullptr : caption.c_str();
    request.folder = folder.c_str();
    request.description = filter.c_str();
    request.extensions = extension;
    request.mode = mode;
    return Ui_ChooseFile(owner, request, out, size) != 0;
}

std::string FieldText(const UiDialog& d, int id)
{
    char buffer[81] = {};
    d.GetItemText(id, buffer, sizeof buffer);
    return buffer;
}

} // namespace pnldlg

#pragma once
// Small helpers the dialogs of the NC tool services share: list and combo filling, the selected
// entry's text, catalogue texts and formatted catalogue texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_window.h"

struct UiWindow;
struct Workspace;

namespace nct {

void fillList(UiWindow* dialog, int id, bool combo, const std::vector<std::string>& texts, int selection);
// The selected entry's text; "" when none.
std::string selectedText(UiWindow* dialog, int id, bool combo);
int selectedIndex(UiWindow* dialog, int id, bool combo);
// A length in the dialog unit (0 mils, 1 millimetres as Units_ takes them) with the editor's
// precision, trailing zeros removed.
std::string trimmed(Workspace* w, int32_t value, int unit);
// The catalogue text, "" when missing.
std::string text(int module, int number);
// The catalogue text used as a format with the arguments (checked against them).
template <class... Args>
std::string format(int module, int number, Args... args)
{
    const char* f = Msg_GetText(module, number);
    if (!f)
        return {};
    char buffer[4096];
    if (Str_FormatChecked(buffer, sizeof buffer, f, args...) < 0)
        return f;
    return buffer;
}

// The default extension of a file type without its point; the fallback when none is set.
std::string extension(Workspace* w, int fileType, const char* fallback);
// Enter presses a dialog's default button; in the NC tool dialogs it moves the focus to the next
// tab-stop control that is shown and enabled instead, and on a push button it presses that one.
// True when the press of `id` was Enter's and was handled here (Enter on the default button itself
// is a press of it).
bool enterKey(UiWindow* dialog, const UiDlgTemplate& t, int id);
// The first shown row after a scroll-bar message (line 1, page `page`, thumb to its position),
// kept within [low, high].
int scrolled(UiWParam wParam, int first, int page, int low, int high);

} // namespace nct

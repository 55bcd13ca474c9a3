// Running a script form: the dialog procedure that fills the controls from the bound variables,
// checks numeric edits, opens the file dialogs of Browse buttons and stores the values back when
// a storing button ends it; and the script's file dialog.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/internal/bas_form_layout.h"

namespace {

// Runs a laid-out form as a modal dialog and carries values between its controls and the script's
// variables. Bas_RunFormDialog passes a FormRun from its own stack; formProc keeps it as the
// dialog's user data at initialisation and every later command reads it from there. Variables are
// read once, when the controls are filled, and written only when press accepts a storing button,
// so other ways out leave them alone. Between the two, each numeric item's last accepted text
// lives in item.last, which checkNumber puts back after a refusal. Browse buttons and the script's
// own file dialog both go through Bas_ChooseFile.
constexpr int kFormMessages = 705;
constexpr int kTextSize = 513;

struct FormRun {
    BasInterp* s;
    BasForm* form;
    int position;
};

// Null when the run has no workspace or window; place then leaves the dialog where it is.
UiWindow* ownerOf(const BasInterp* s) { return s->w && s->w->window ? s->w->window->mainWindow : nullptr; }

// Valid only after kWmInitDialog has stored the pointer, which is why formProc stores it before
// anything else.
FormRun* runOf(UiWindow* dialog) { return reinterpret_cast<FormRun*>(Ui_GetUserData(dialog)); }

// Text inputs share kFormInput but are not checked and have no last value to restore.
bool numeric(const BasFormItem& item)
{
    return item.kind == kFormInput && (item.ref.type == kBasLong || item.ref.type == kBasDouble);
}

std::string trimmedText(UiWindow* dialog, int id)
{
    char text[kTextSize] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    return Str_Trim(text);
}

// A long: an optional sign and digits; a double also an optional "." and digits after it.
bool wellFormed(const std::string& text, bool real)
{
    // Reading text[0] of an empty string yields the terminator, so empty input ends with no digits
    // and fails. For a double "-.5" and "5." pass, while "." and "1e5" do not.
    size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && real && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

void warn(UiWindow* dialog, const char* text) { Ui_SystemMessageBox(dialog, text, Msg_GetText(kFormMessages, 1), kMbIconExclamation); }

// Checks a numeric edit as the focus leaves it: an accepted value becomes the last one, anything
// else is refused with a warning and the last value is put back. False when refused.
bool checkNumber(UiWindow* dialog, BasFormItem& item)
{
    std::string text = trimmedText(dialog, item.id);
    bool real = item.ref.type == kBasDouble;
    bool ok = true;
    if (text.empty()) {
        ok = true; // nothing typed: the last value stands
    } else if (!wellFormed(text, real)) {
        warn(dialog, Msg_GetText(kFormMessages, 8));
        // A range applies only when min is below max; equal or reversed bounds mean that any
        // well-formed number is accepted.
        ok = false;
    } else if (item.min < item.max) {
        double value = real ? Bas_TextToDouble(text.c_str()) : Bas_TextToLong(text.c_str());
        if (value < item.min || value > item.max) {
            char message[kTextSize];
            // Both messages take the typed value, the lower bound and the upper bound in that
            // order, message 3 as doubles and message 2 as whole numbers.
            if (real)
                Str_FormatChecked(message, sizeof message, Msg_GetText(kFormMessages, 3), value, item.min, item.max);
            else
                Str_FormatChecked(message, sizeof message, Msg_GetText(kFormMessages, 2), Bas_TextToLong(text.c_str()),
                                  Bas_RoundToLong(item.min), Bas_RoundToLong(item.max));
            warn(dialog, message);
            ok = false;
        }
    }
    if (ok && !text.empty())
        item.last = text;
    // Written back in every case: an accepted entry loses its surrounding blanks, and an empty or
    // refused one shows the last value again. With a range of 1 to 10 and a last value of 5,
    // typing 12 warns and returns the edit to 5.
    Ui_SetDlgItemText(dialog, item.id, item.last.c_str());
    return ok;
}

std::string initialNumber(BasInterp* s, BasFormItem& item)
{
    BasValue v {};
    Bas_ReadVar(s, &item.ref, &v);
    double x = Bas_NumberOf(&v);
    // A variable at 50 with a range of 1 to 10 starts as 10, and a storing button writes that 10
    // back even if the user never touches the edit. The test also keeps std::clamp from getting
    // reversed bounds.
    if (item.min < item.max)
        x = std::clamp(x, item.min, item.max);
    char text[64];
    if (item.ref.type == kBasLong)
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(Bas_RoundToLong(x)));
    else
        std::snprintf(text, sizeof text, "%lf", x);
    return text;
}

void fillControls(UiWindow* dialog, FormRun* run)
{
    BasInterp* s = run->s;
    for (BasFormItem& item : run->form->items) {
        BasValue v {};
        // Printed text has no control to fill, so its reference is not read.
        if (item.kind != kFormPrint)
            Bas_ReadVar(s, &item.ref, &v);
        if (numeric(item)) {
            item.last = initialNumber(s, item);
            Ui_SetDlgItemText(dialog, item.id, item.last.c_str());
        } else if (item.kind == kFormInput || item.kind == kFormOpenFile || item.kind == kFormSaveFile) {
            Bas_ConvertValue(kBasString, &v);
            Ui_SetDlgItemText(dialog, item.id, v.s);
        } else if (item.kind == kFormChoice) {
            int count = static_cast<int>(item.choices.size());
            // Choices are numbered from 1 in the script. With three of them, a variable holding 0
            // selects the first and 9 the third, so one button is checked from the start.
            int chosen = std::clamp(static_cast<int>(Bas_RoundToLong(Bas_NumberOf(&v))), 1, count);
            for (int i = 0; i < count; ++i)
                Ui_CheckDlgButton(dialog, item.id + i, i + 1 == chosen ? 1 : 0);
        } else if (item.kind == kFormCheck) {
            // Any value but zero checks the box, yet storeValues writes 1 for a checked box: a
            // variable holding -1 comes back as 1.
            Ui_CheckDlgButton(dialog, item.id, Bas_NumberOf(&v) != 0 ? 1 : 0);
        }
    }
}

// Meant to run after press has checked the numeric edits. Inputs are handed to Bas_WriteVar as
// text, even when the variable is a number.
void storeValues(UiWindow* dialog, FormRun* run)
{
    for (BasFormItem& item : run->form->items) {
        BasValue v {};
        if (item.kind == kFormInput || item.kind == kFormOpenFile || item.kind == kFormSaveFile) {
            Bas_SetString(&v, trimmedText(dialog, item.id).c_str());
        } else if (item.kind == kFormChoice) {
            int chosen = 0;
            for (size_t i = 0; i < item.choices.size() && chosen == 0; ++i)
                chosen = Ui_IsDlgButtonChecked(dialog, item.id + static_cast<int>(i)) ? static_cast<int>(i) + 1 : 0;
            // With no button checked the variable keeps its value instead of receiving 0.
            if (chosen == 0)
                continue;
            Bas_SetLong(&v, chosen);
        } else if (item.kind == kFormCheck) {
            Bas_SetLong(&v, Ui_IsDlgButtonChecked(dialog, item.id) ? 1 : 0);
        } else {
            continue;
        }
        Bas_WriteVar(run->s, &item.ref, &v);
    }
}

// Places the dialog centred on, or in a corner of, the main window's client area.
void place(UiWindow* dialog, FormRun* run)
{
    UiWindow* main = ownerOf(run->s);
    UiRect area {};
    UiRect box {};
    if (!main || !Ui_GetClientRect(main, &area) || !Ui_GetWindowRect(dialog, &box))
        return;
    UiPoint origin {0, 0};
    // The client rectangle starts at 0, 0, so its screen position has to be added before the
    // dialog is moved.
    Ui_ClientToScreen(main, &origin);
    int32_t w = box.right - box.left;
    int32_t h = box.bottom - box.top;
    int32_t right = area.right - w;
    int32_t bottom = area.bottom - h;
    // Position 1 is the centre, 2 top left, 3 top right, 4 bottom left and any other value bottom
    // right. In a 1000 x 700 client area a 400 x 300 dialog has 600 and 400 to spare, so position
    // 1 puts it at 300, 200.
    int32_t x = run->position == 2 || run->position == 4 ? 0 : run->position == 1 ? right / 2 : right;
    int32_t y = run->position == 2 || run->position == 3 ? 0 : run->position == 1 ? bottom / 2 : bottom;
    Ui_MoveWindow(dialog, origin.x + x, origin.y + y, w, h, false);
}

// The remaining buttons, Cancel, No and Previous, close the form and drop what was typed.
bool isStoring(int id) { return id == kFormOk || id == kFormYes || id == kFormNext || id == kFormFinish; }
bool isButton(int id)
{
    return isStoring(id) || id == kFormCancel || id == kFormNo || id == kFormPrevious;
}

// A button of the set: a storing one checks the numeric edits first (a refused value keeps the
// form open with the last value back in place), then stores every value.
void press(UiWindow* dialog, FormRun* run, int id)
{
    if (isStoring(id)) {
        bool ok = true;
        for (BasFormItem& item : run->form->items) {
            if (numeric(item))
                ok = checkNumber(dialog, item) && ok;
        }
        // Nothing is stored unless all numeric edits passed, so the script never sees half a form.
        if (!ok)
            return;
        storeValues(dialog, run);
    }
    // The script gets 1 for OK and 2 for Cancel; the other buttons return their own id.
    Ui_EndDialog(dialog, id == kFormOk ? 1 : id == kFormCancel ? 2 : id);
}

// Maps any control id of an item, such as its third radio button, back to that item. The result is
// null for an id no item owns, so callers test it.
BasFormItem* itemOf(FormRun* run, int id)
{
    for (BasFormItem& item : run->form->items) {
        if (id >= item.id && id < item.id + Bas_FormItemIds(item))
            return &item;
    }
    return nullptr;
}

// The controls Enter walks through, in tab order: each item's field (a choice's checked button,
// a file item's field and Browse), then the set's buttons.
std::vector<int> tabOrder(UiWindow* dialog, FormRun* run)
{
    std::vector<int> ids;
    for (const BasFormItem& item : run->form->items) {
        if (item.kind == kFormInput || item.kind == kFormCheck) {
            ids.push_back(item.id);
        } else if (item.kind == kFormChoice) {
            // Falls back to the first radio button when none is checked.
            int checked = item.id;
            for (int i = 0; i < static_cast<int>(item.choices.size()); ++i)
                checked = Ui_IsDlgButtonChecked(dialog, item.id + i) ? item.id + i : checked;
            ids.push_back(checked);
        } else if (item.kind == kFormOpenFile || item.kind == kFormSaveFile) {
            ids.push_back(item.id);
            ids.push_back(item.id + 1);
        }
    }
    int buttons[4];
    int count = Bas_FormButtons(run->form->buttons, buttons);
    ids.insert(ids.end(), buttons, buttons + count);
    return ids;
}

// Enter presses the default button; on a form it moves to the next control instead, and on a
// push button it presses that one. True when the press was Enter's and was handled here.
bool enterKey(UiWindow* dialog, FormRun* run, int id)
{
    // A mouse click on the default button sends the same id, so the key state tells the two apart.
    if (id != Ui_GetDialogDefaultId(dialog) || !Ui_IsKeyDown(kVkReturn))
        return false;
    UiWindow* focus = Ui_GetFocus();
    int at = focus && Ui_IsChild(dialog, focus) ? Ui_GetWindowId(focus) : 0;
    // With the focus on the default button, Enter is a real press and formProc goes on to handle
    // it.
    if (at == id)
        return false;
    BasFormItem* item = itemOf(run, at);
    bool browseButton = item && (item->kind == kFormOpenFile || item->kind == kFormSaveFile) && at == item->id + 1;
    if (isButton(at) || browseButton) {
        // Sends the focused button's own click back through formProc. Its id differs from the
        // default id, so the nested call passes the first test here and does not loop.
        Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(at), kBnClicked)),
                       reinterpret_cast<UiLParam>(focus));
        return true;
    }
    std::vector<int> order = tabOrder(dialog, run);
    size_t next = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        BasFormItem* owner = itemOf(run, order[i]);
        // Inside a choice the focus may be on a radio button other than the one listed, so
        // matching the owner also counts.
        if (order[i] == at || (owner && owner == item && owner->kind == kFormChoice))
            next = i + 1;
    }
    // From the last control the remainder wraps to the first. The order always holds at least one
    // button, so the division is never by zero. An unknown focus leaves next at 0.
    Ui_SetFocus(Ui_GetDlgItem(dialog, order[next % order.size()]));
    return true;
}

// Changes only the edit, and only when a file was chosen; the variable follows when a storing
// button is pressed.
void browse(UiWindow* dialog, FormRun* run, BasFormItem& item)
{
    std::string path = trimmedText(dialog, item.id);
    if (Bas_ChooseFile(run->s, item.kind == kFormSaveFile, item.fileFlags, item.extension.c_str(), item.filter.c_str(),
                       item.description.c_str(), &path))
        Ui_SetDlgItemText(dialog, item.id, path.c_str());
}

UiResult formProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        FormRun* run = runOf(dialog);
        Ui_SetWindowText(dialog, run->form->title.c_str());
        fillControls(dialog, run);
        place(dialog, run);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    FormRun* run = runOf(dialog);
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    // Ends with 2 as the form's Cancel button does, but also sets the run's stop flag.
    if (id == kIdCancel) { // Escape or the close box
        run->s->run->stop = 1;
        Ui_EndDialog(dialog, 2);
        return 1;
    }
    // Must come before the button test: Enter arrives with the default button's id and would
    // otherwise close the form from within a field.
    if (enterKey(dialog, run, id))
        return 1;
    if (isButton(id)) {
        press(dialog, run, id);
        return 1;
    }
    BasFormItem* item = itemOf(run, id);
    if (item && numeric(*item) && code == kEnKillFocus) {
        checkNumber(dialog, *item);
        return 1;
    }
    if (item && item->kind == kFormChoice && code == kBnClicked) {
        // A choice pressed by a macro (a command without the click) is checked all the same.
        Ui_CheckRadioButton(dialog, item->id, item->id + static_cast<int>(item->choices.size()) - 1, id);
        return 1;
    }
    // The id test leaves out the edit, whose own notifications must not open the chooser.
    if (item && (item->kind == kFormOpenFile || item->kind == kFormSaveFile) && id == item->id + 1 && code == kBnClicked) {
        browse(dialog, run, *item);
        return 1;
    }
    return 0;
}

// "*.gbr;*.art" as the chooser's extension list "gbr;art"; "*.*" or "*" as every file.
std::string extensionsOf(const std::string& filter, const std::string& first)
{
    // The given extension leads the list and is skipped, whatever its case, when the filter
    // repeats it: "GBR" with "*.gbr;*.art" gives "GBR;art".
    std::string out = first;
    size_t at = 0;
    // With "<=" an empty filter makes one harmless pass, and the step past the last part ends the
    // loop before substr could get a start beyond the end.
    while (at <= filter.size()) {
        size_t end = std::min(filter.find(';', at), filter.size());
        std::string part = filter.substr(at, end - at);
        Str_Trim(part.data());
        // Trimming works on the character buffer and leaves the string's size as it was, so the
        // size is cut to the new terminator.
        part.resize(std::strlen(part.c_str()));
        if (part.rfind("*.", 0) == 0)
            part.erase(0, 2);
        // A part meaning every file overrides the whole list, including the leading extension.
        if (part == "*")
            return "*";
        if (!part.empty() && Str_CompareNoCase(part.c_str(), first.c_str()) != 0)
            out += (out.empty() ? "" : ";") + part;
        at = end + 1;
    }
    return out;
}

} // namespace

// Returns -1 without showing anything when the form is larger than the main window's client area,
// and 2, the same as Cancel, when the dialog could not be run. Otherwise the result is the one
// given to Ui_EndDialog.
int Bas_RunFormDialog(BasInterp* s, BasForm* form, int position)
{
    BasFormLayout layout;
    Bas_LayOutForm(*form, &layout);
    UiWindow* main = ownerOf(s);
    UiRect area {};
    if (main && Ui_GetClientRect(main, &area) && area.right > 0 && area.bottom > 0 &&
        (layout.width > area.right || layout.height > area.bottom))
        return -1;
    // This and the layout are locals the dialog points to; that works because the call below
    // returns only after the dialog has ended.
    FormRun run {s, form, position};
    UiResult result = Ui_DialogBoxParam(&layout.dialog, main, formProc, reinterpret_cast<UiLParam>(&run));
    return result < 0 ? 2 : static_cast<int>(result);
}

// The path is both input and output: its folder part is where the chooser starts, and it is
// replaced only when a file is chosen, with 1 returned. On 0 it is untouched.
int Bas_ChooseFile(BasInterp* s, bool save, uint32_t flags, const char* extension, const char* filter,
                   const char* description, std::string* path)
{
    std::string folder = *path;
    size_t slash = folder.rfind('/');
    // "art/logo.gbr" starts in "art"; a bare name gives an empty folder.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    // The description wins; without one the filter is shown in brackets, as "(*.gbr)", and with
    // neither the request gets null.
    std::string shown = description && description[0] ? description
                        : filter && filter[0]          ? "(" + std::string(filter) + ")"
                                                       : std::string();
    std::string extensions = extensionsOf(filter ? filter : "", extension ? extension : "");
    UiFileRequest request;
    // The request holds bare pointers into the strings above, so they must stay unchanged until
    // Ui_ChooseFile returns.
    request.folder = folder.c_str();
    request.description = shown.empty() ? nullptr : shown.c_str();
    request.extensions = extensions.c_str();
    // The overwrite flag matters only when saving; opening ignores it.
    request.mode = !save ? kUiFileOpen : (flags & kBasFileNoOverwritePrompt) ? kUiFileSaveNoAsk : kUiFileSave;
    char chosen[kPathMax] = {};
    if (!Ui_ChooseFile(ownerOf(s), request, chosen, sizeof chosen))
        return 0;
    *path = chosen;
    return 1;
}

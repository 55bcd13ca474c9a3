#pragma once
// Building a form's dialog from the form tables, and moving values between the dialog's controls
// and the session's form records.
#include <string>
#include <vector>

#include "agents/agt_layout.h"
#include "dialogs/dlg_template.h"

// A control of the dialog that stands for a control of a form.
struct AgtBound {
    int id;
    AgtField kind;
    std::string control; // the form's control (an option group for each of its radio buttons)
    int option = -1;     // radio buttons: the option's index
    int tab = -1;        // the page it stands on; -1 on every page
};

struct AgtDialog {
    std::string caption;
    std::vector<UiDlgItem> items;
    std::vector<std::string> texts; // captions the items point into (kept in place: reserved)
    std::vector<AgtBound> bound;
    std::vector<int> pageOf;        // per item: its page, -1 for every page
    UiDlgTemplate templ {};

    // Adds an item; its caption is copied.
    int add(int id, UiCtlKind kind, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
            uint32_t flags, int tab);
    void finish(const char* name, int32_t width, int32_t height, int defaultId);
};

// Writes the form's values into the dialog's bound controls, and reads them back: the reader
// hands each control that changed to `changed`.
void Agt_PushForm(UiWindow* dialog, const AgtDialog& d, const AgtForm& form);
struct AgtPulled {
    const AgtBound* bound;
    std::string text; // texts and combo texts
    int32_t state;    // check boxes
};
std::vector<AgtPulled> Agt_PullChanges(UiWindow* dialog, const AgtDialog& d, const AgtForm& form);
// Shows the items of one page and hides the others.
void Agt_ShowPage(UiWindow* dialog, const AgtDialog& d, int tab);

// The forms' turns: each runs its dialog until the session ends or the other form is asked for.
void Agt_RunMainView(AgtSession& s);
void Agt_RunConfigView(AgtSession& s);
void Agt_RunCheckFormView(AgtSession& s);

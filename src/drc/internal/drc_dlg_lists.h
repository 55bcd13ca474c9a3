#pragma once
// The small dialogs of the DRC setup dialog: DRC_ADDPASS_DLG asks for a new pass's name and
// DRC_LYR_DLG offers a list of texts to choose several from.
#include <string>
#include <vector>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// A one-field dialog: the template with its edit box and OK and Cancel buttons, its title (null:
// the template's), the text it starts with (all of it selected). The text typed after "OK"
// (the edit box's limit applies); false for "Cancel".
struct DrcTextAsk {
    const UiDlgTemplate* dialog;
    int edit, ok, cancel;
    const char* title;
    const char* initial;
};
bool DrcLists_AskText(UiWindow* owner, const DrcTextAsk& ask, std::string* text);

// The name typed (at most 79 characters) after "OK"; false for "Cancel".
bool DrcLists_AskPassName(Workspace* w, UiWindow* owner, const char* title, std::string* name);
// The texts selected, in list order, after "OK"; false for "Cancel".
bool DrcLists_Choose(Workspace* w, UiWindow* owner, const char* title, const std::vector<std::string>& offered,
                     std::vector<std::string>* chosen);

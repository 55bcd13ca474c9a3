#pragma once
// What the aperture module asks of the modules above it (shell, tool bar, dialogs). Each module
// fills its entries at start-up (Ap_SetServices replaces the whole table: read it, change your
// entries, store it back). An entry left null is a stand-in whose behaviour is stated beside it.
#include <cstdint>

struct UiWindow;
struct Workspace;

struct ApServices {
    // The tool bar's D-code list refilled (operation 10061 "update_dcodebar@"). Null: nothing.
    void (*refreshDcodeList)(Workspace* w);
    // Selects a position in the tool bar's D-code combo box. Null (STAND-IN until the tool bar):
    // nothing.
    void (*selectToolbarDcode)(Workspace* w, int position);
    // The preview of the current aperture at the cursor (status-bar toggle 1314): whether it is
    // on, and drawing (erase 0) or erasing (erase 1) it. Null: the preview is off.
    int (*flashPreviewOn)(Workspace* w);
    void (*drawFlashPreview)(Workspace* w, int erase);
    // A warning box with the text under the caption (the shell registers it). Null: the text is
    // reported as a warning through the catalogue's severity report.
    void (*warningBox)(Workspace* w, const char* text, const char* caption);
    // A question box with Yes and No; 10 for Yes. Null: the answer is No (11).
    int (*askYesNo)(Workspace* w, const char* text, const char* caption);
    // What a Yes to the edit-aperture question runs. Null (STAND-IN): nothing.
    void (*editApertureFollowUp)(Workspace* w);
    // Progress text of the notice window and its hiding. Null: nothing.
    void (*showProgressText)(Workspace* w, const char* text);
    void (*hideNotice)(Workspace* w);
    // The Apertures dialog (command 700). Null (STAND-IN until the dialog framework): the request
    // is logged on standard error.
    void (*openAperturesDialog)(Workspace* w);
    // The D-code chooser "DCODE_DLG": the chosen D-code number, 0 for "[None]", -1 when cancelled.
    // The shell registers it; null (headless tools): -1.
    int (*chooseDcode)(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex);
    // The workspace of the open design (the shell's current one), where grown custom apertures
    // add their definitions. The shell registers it; null (tools without a shell): none, and
    // NewGrown of a custom aperture falls back to a round aperture with a note on standard error.
    Workspace* (*currentWorkspace)();
};

void Ap_SetServices(const ApServices& services);
const ApServices& Ap_Services();
void Ap_ClearServices(); // tests

// The services with their stand-in behaviour applied when the entry is null.
void Ap_WarningBox(Workspace* w, const char* text, const char* caption);
int Ap_AskYesNo(Workspace* w, const char* text, const char* caption); // 10 Yes, 11 No
void Ap_OpenAperturesDialog(Workspace* w);

#pragma once
// What the program asks of a file chooser, and the desktop's own chooser.
//
// The program's own chooser (dialogs/dlg_file.h, "FILE_DLG") answers every request headless,
// through the responder. The desktop backend has a chooser of its own, a modern one with the
// places, the folder's details and the request's file types; a request that wants it, or that
// asks for several files, is shown there. While nobody is there to answer (Ui_IsUnattended) the
// desktop's chooser is not shown, so a playing macro meets the program's chooser as headless.
#include <string>
#include <vector>

struct UiWindow;

enum UiFileMode : int {
    kUiFileOpen = 0,
    kUiFileSave = 1,        // asks before an existing file is replaced
    kUiFileSaveNoAsk = 2,   // replaces without asking
    kUiFileOpenSeveral = 3, // existing files, one or several of one folder
};

struct UiFileRequest {
    const char* caption = nullptr;     // null: "Open" or "Save As" (578/6, 578/7)
    const char* folder = nullptr;      // the folder shown first; null or "": the working folder
    const char* description = nullptr; // the filter's first entry ("Script (*.scr)"); null: none
    const char* extensions = nullptr;  // ';'-separated, without '.' ("scr;bas"); null, "" or "*": every file
    int mode = kUiFileOpen;
    bool desktopChooser = false;       // the desktop's own chooser where the backend has one
    const char* everyFile = nullptr;   // the desktop chooser's entry of every file ("All files (*)")
    const char* name = nullptr;        // the file name proposed in the name field; null or "": none
};

// 1 when the request goes to the backend's own chooser: it wants it or asks for several files,
// and someone is there to answer.
int Ui_WantsDesktopChooser(const UiFileRequest& request);
// Shows the backend's own chooser owned by `owner`'s top-level window (disabled meanwhile), opening
// in `folder`: 1 for OK with the chosen full paths (one, or for kUiFileOpenSeveral one or more of
// one folder), 0 for Cancel, -1 when the backend has none (the caller then asks through its own).
int Ui_ChooseDesktopFiles(UiWindow* owner, const UiFileRequest& request, const std::string& folder,
                          std::vector<std::string>* paths);

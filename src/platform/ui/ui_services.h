#pragma once
// What the window layer asks of the modules above it: the platform/ui one services table (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default
// does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/svc_table.h"

struct UiDialogTemplate;
struct UiWindow;

struct UiServices : SvcTable {
    UiServices();

    // Dialog templates. The template is opaque to the window layer; the dialog framework
    // describes it (its own behaviour: the framework fills these entries whenever it runs a
    // dialog, and at start-up). Defaults: a dialog has an empty name and caption, a client of
    // 320 x 200 pixels, no controls and the default button kIdOk.
    // The template's name (which the responder matches answers against) and caption; never null.
    Service<const char*(const UiDialogTemplate* dialogTemplate)> dialogName;
    Service<const char*(const UiDialogTemplate* dialogTemplate)> dialogCaption;
    // Client size in pixels; and the id of the default push button.
    Service<void(const UiDialogTemplate* dialogTemplate, int32_t* width, int32_t* height)> dialogSize;
    Service<int(const UiDialogTemplate* dialogTemplate)> dialogDefaultId;
    // Makes the controls as children of the dialog window; 0 when it failed (no dialog then).
    Service<int(UiWindow* dialog, const UiDialogTemplate* dialogTemplate)> dialogBuild;

    // Called by a loop with nothing to do before it waits; answers nonzero when it did something
    // (posted a message, played a macro statement) so that the loop looks again. Default: nothing
    // to do (0), the loop waits.
    Service<int()> idle;

    // Printing plain text: pages of lines set in a fixed-pitch 10-point font, written as a PDF
    // file (created or replaced) with the title as its document name; 1 written, 0 failed. And
    // the characters per line and lines per page that font gives. The program enters the desktop
    // backend's printing at start-up; without it (a program that links no backend) nothing is
    // written (0, which the caller reports) and the page is 80 by 60.
    Service<int(const char* path, const char* title, const std::vector<std::vector<std::string>>& pages)> printTextPages;
    Service<void(int* columns, int* lines)> textPageSize;
    // Opens a file or URL with the desktop's default handler; 1 when handed over. Default (and
    // headless): nothing is opened (0).
    Service<int(const char* target)> openWithDesktop;
};

// The window layer's table: filled at start-up.
UiServices& Ui_Services();

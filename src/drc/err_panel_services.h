#pragma once
// What the Error Control Panel and the other result views of the checks ask of the modules above
// them: the view's zoom, the palette colour picker and the file dialogs of the file types. One services table; each entry's comment
// says what its default does.
#include <cstdint>
#include <string>

#include "platform/os/svc_table.h"

struct DrcViolation;
struct UiWindow;
struct Workspace;

struct ErrPanelServices : SvcTable {
    ErrPanelServices();

    // The view shows the rectangle (corners in any order) and is repainted. Default: the view
    // stays.
    Service<void(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)> zoomToRect;
    // The palette colour picker over the owner with its caption: the palette index picked, -1 for
    // Cancel. Default: reports that there is no picker and answers -1.
    Service<int(Workspace* w, UiWindow* owner, const char* caption)> chooseColor;
    // The violation being browsed in the rule check's query box; null closes the box. Default:
    // nothing is shown.
    Service<void(Workspace* w, const DrcViolation* v)> showViolation;
    // The common file dialog of a file type (1004 DRC data, 1044 part to part) and mode (0 open,
    // 1 save asking before a file is replaced, 2 save without asking) over the owner, which is
    // disabled meanwhile: the chosen path, "" when cancelled. Without a provider the checks'
    // dialogs ask through the file chooser in the working folder with their own extension.
    Service<std::string(Workspace* w, UiWindow* owner, int fileType, int mode)> fileDialog;
};

ErrPanelServices& ErrPanel_Services();

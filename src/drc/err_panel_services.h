#pragma once
// What the Error Control Panel and the other result views of the checks ask of the modules above
// them: the view's zoom and the palette colour picker. One services table; each entry's comment
// says what its default does.
#include <cstdint>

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
};

ErrPanelServices& ErrPanel_Services();

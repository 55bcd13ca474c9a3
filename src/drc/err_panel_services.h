#pragma once
// What the Error Control Panel asks of the modules above it: the view's zoom. One services
// table; each entry's comment says what its default does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct Workspace;

struct ErrPanelServices : SvcTable {
    ErrPanelServices();

    // The view shows the rectangle (corners in any order) and is repainted. Default: the view
    // stays.
    Service<void(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)> zoomToRect;
};

ErrPanelServices& ErrPanel_Services();

#pragma once
// What the Error Control Panel asks of the modules above it: the view's zoom, and the second
// layer of a result of a check that keeps one in its run list. One services table; each entry's
// comment says what its default does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct Layer;
struct Workspace;

struct ErrPanelServices : SvcTable {
    ErrPanelServices();

    // The view shows the rectangle (corners in any order) and is repainted. Default: the view
    // stays.
    Service<void(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)> zoomToRect;
    // The layer a result of kind 2 (the solder-bridge run's layer), 3 (the layer compare's second
    // layer), 7 or 8 (the layer of the silkscreen check) is shown with, from the parameter word of
    // the layer's first live result. Default (stand-in): none.
    Service<Layer*(Workspace* w, int kind, int32_t parameter)> pairedLayer;
};

ErrPanelServices& ErrPanel_Services();

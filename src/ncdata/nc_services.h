#pragma once
// What the NC data asks of the NC editor above it: the NC data's one services table (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default does.
#include "platform/os/svc_table.h"

#include <vector>

#include "model/geom_types.h"

struct Layer;
struct NcElement;
struct NcToolTable;
struct SList;
struct Workspace;

// One entry of a drill file's tool mapping: the file's tool number and the id and size of the
// tool of the design it went to.
struct NcDrillMapRow {
    int32_t fileNumber = 0;
    int32_t toolId = 0;
    int32_t size = 0;
};

struct NcServices : SvcTable {
    NcServices();

    // The display colour index (0-15) of the n-th tool: the palette taken by decreasing weight
    // (without a display: the palette in index order, |n| mod 16).
    Service<int32_t(int32_t n)> colourForNumber;
    // The NC tool bar shows a setting of the NC state: the control of the recorded operation `op`
    // takes `value` (nothing without a tool bar).
    Service<void(Workspace* w, int32_t op, int32_t value)> showToolBarSetting;
    // The NC tool bar's tool list is refilled for the current table with `tool` selected.
    Service<void(Workspace* w, int32_t tool)> refillToolList;
    // The current tool's elements are drawn in `mode` (4 highlight, 0 plain) when the
    // highlight-current switch is on.
    Service<void(Workspace* w, int mode)> drawToolHighlight;
    // A point of a symbol's own coordinates placed by the symbol instance (a SymbolInst).
    Service<void(const void* instance, GeomPoint* point)> placeInstancePoint;
    // A point placed by a panel image (a PanelImage) of the workspace's panel.
    Service<void(const Workspace* w, const void* image, GeomPoint* point)> mapImagePoint;
    // The number of the panel's step images, and the image at an index of their list order (a
    // PanelImage; null outside 0 to count - 1). No panel: 0 and null.
    Service<int32_t(const Workspace* w)> panelImageCount;
    Service<const void*(const Workspace* w, int32_t index)> panelImageAt;
    // An image's location (IMAGELOC); (0, 0) for null.
    Service<GeomPoint(const void* image)> panelImageLocation;
    // The drawn box of an optional stop or an operator message at its position (the view's
    // marker size, the message text's drawn extent); the empty box without a view.
    Service<void(Workspace* w, const NcElement* element, Box* box)> markBox;
    // Draws one NC element of a layer: `erase` nonzero takes it off the view, 0 draws it
    // (nothing without a view).
    Service<void(Workspace* w, const Layer* layer, const NcElement* element, int erase)> drawElement;
    // Lays out the drill hits of a drilled text's glyphs for the tool size (the NC files' glyphs);
    // false when they could not be laid out.
    Service<bool(Workspace* w, NcElement* text, int32_t toolSize)> drilledTextHits;
    // After a drill file was read outside a macro: the drill map of which file tool went to which
    // tool of the design (nothing without the reports).
    Service<void(Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path)> showDrillMap;
};

// The NC data's table: filled at start-up.
NcServices& Nc_Services();

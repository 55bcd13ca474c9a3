#pragma once
// Draws to flash: painted pads of photoplot data (pads filled with strokes, a pad made of one fat
// draw) become real flashes of a D-code.
//
// Object     a layer object (line, rectangle, circle, arc, polygon; never a text) or a flash of
//            one layer, with its extents: the item's box grown by its pen, the flash position
//            grown by its aperture. W and H of a set of objects are max - min + 1 of the union.
// Pattern    the objects of one painted pad: their extents, the key object (the largest extents
//            area, the first of equal ones) and a one-bit picture of side max(W, H) centred on
//            the pattern's centre. An occurrence elsewhere matches when its objects have the
//            pattern's size within the tolerance and the XOR of the two pictures holds no solid
//            block of 3 x 3 pixels. Patterns are also searched turned by 90, 180 and 270 degrees.
// Engine     D2f_SearchConvert: every shown layer inside an area is searched through a grid of
//            cells; the matched objects are deleted and one flash is put at the centre of each
//            occurrence, all in one undo step.
// Automatic  D2f_AutoRun: the shown layers are walked in tiles; groups of touching small objects
//            go through the shape recognition (a pad: rectangle, round or oblong, fitted to the
//            group's size) and every recognised group is converted with all its occurrences.
//            On internal layers guided by drill data the groups are taken at the drill hits: a
//            pad covering its hit goes through the shape recognition, a ring around it becomes a
//            flash of a Donut D-code, a ring cut by two to four alike spoke gaps a flash of a
//            custom aperture drawn from it (drawn about the occurrence's centre, where the
//            conversion puts the flash). On the outer copper layers guided by their solder mask the
//            groups are the copper under each mask opening.
#include <cstdint>
#include <memory>
#include <string>

#include "core/ws_records.h"
#include "model/geom_types.h"
#include "optimize/line_corner.h"

class Aperture;
struct Item;
struct Layer;
struct NetNode;
struct RasterBitmap;
struct Workspace;

// The D-codes the new flashes take: the five values of "setd2fparm@".
struct D2fDefinition {
    int32_t mode = 1;  // 0 by a D-code number, 1 by size and shape
    int32_t xSize = 0; // internal units
    int32_t ySize = 0;
    int32_t shape = 0; // 0 rectangle, 1 round, 2 oblong
    int32_t dcode = 0; // D-code number (mode 0)
};

// The search options of the interactive mode (and the D-code filter of every search).
struct D2fOptions {
    int32_t tolerance = 25400; // 2 mil
    int32_t rotated = 1;
    int32_t viewAll = 1;
    std::string filter; // range text of D-code numbers; blank or "0" all
};

// The parameters of an automatic run ("set_draw2flashautoparm1@" to "...3@").
struct D2fAutoParams {
    int32_t guides = 0; // 1 mask top, 2 mask bottom, 4 drill data for internal layers
    int32_t excludeFlashes = 1;
    int32_t ignoreSingleLines = 0;
    int32_t viewAll = 0;
    int32_t maxWidth = 2540000; // 200 mil
    int32_t maxHeight = 2540000;
    int32_t minWidth = 0;
    int32_t tolerance = 25400;
    std::string filter; // at most 29 characters
};

// One object of a layer.
struct D2fObj {
    Item* item = nullptr;    // a layer object, or
    NetNode* node = nullptr; // a flash
    Box ext{};
};

// What the workspace keeps for the program's run.
struct D2fWsState {
    D2fOptions options;
    D2fAutoParams autoParams;
    int32_t lastDcode = -1; // the interactive dialog's remembered D-code number
    // The teardrop settings "teardrop_set@" stores: mode (1 pads, 2 lines, 3 delete), size
    // multiple x 100, design-rule test.
    int32_t teardropMode = 2;
    int32_t teardropMultiple = 100;
    int32_t teardropDrc = 1;
    // The chamfer distance, fillet radius and angle limits of the line corner commands.
    LineCornerParams lineCorners;
    // The commands' own records (d2f_cmd.cpp): the automatic dialog's kept values, the automatic
    // command's window corners, the interactive command's held pattern.
    std::shared_ptr<void> dialog;
    std::shared_ptr<void> autoPick;
    std::shared_ptr<void> held;
    // The polygon conversion commands' runs (raster_vector.cpp, draw_border.cpp, draw_raster.cpp,
    // draw_symbol.cpp).
    std::shared_ptr<void> rasterToVector;
    std::shared_ptr<void> drawToBorder;
    std::shared_ptr<void> drawToRaster;
    std::shared_ptr<void> drawToSymbol;
    // The line corner commands' window picks (line_corner_cmd.cpp).
    std::shared_ptr<void> cornerPick;
    std::shared_ptr<void> ncCornerPick; // the NC editor's (line_corner_nc.cpp)
    // The teardrop dialog's kept values (teardrop_cmd.cpp).
    std::shared_ptr<void> teardropDialog;
    // The progress window of the searches and runs (d2f_progress.cpp).
    std::shared_ptr<void> progress;
    // The automatic run's outlines on the screen and its busy flag (d2f_auto.cpp).
    std::shared_ptr<void> autoOutlines;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDrawsToFlash{"draws to flash"};
D2fWsState* D2f_State(Workspace* w);
// A command's own record in one of the state's slots, made on first use.
template <class T>
T& D2f_Record(std::shared_ptr<void>& slot)
{
    if (!slot)
        slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
}

// The extents of an object; false for an object without (a text, an unknown kind).
bool D2f_Extents(Workspace* w, D2fObj* obj);

// Normalises a tolerance as the options operation stores it: 0 stays 0, 1 to 4,999 become 5,000.
int32_t D2f_NormaliseTolerance(int32_t tolerance);

// How a search runs.
struct D2fSearch {
    Box area{};                 // searched area (every shown layer)
    int32_t tolerance = 25400;  // internal units
    int32_t rotated = 1;        // also the pattern turned by 90, 180, 270 degrees
    int32_t excludeSingleFlash = 0; // an occurrence made of one flash alone is no match
    int32_t excludeFlashes = 0; // flashes are not gathered; layers without objects are skipped
    std::string filter;         // D-code filter of the gathered objects
    int32_t ownStep = 1;        // the conversion opens its own undo step; 0 inside a caller's step
};

// Result of a search: the number of flashes made; -1 when a bitmap or the cells could not be
// made (nothing converted). An abort request from the progress window (looked at before each cell
// of the grid) stops the search: the occurrences found so far are converted and *aborted is set.
int D2f_SearchConvert(Workspace* w, const D2fObj* pattern, int count, const D2fDefinition& def,
                      const D2fSearch& search, bool* aborted = nullptr);

// The two aperture indices of a definition (first, second): defined in the D-code table as the
// engine does; false when the definition names no usable D-code.
bool D2f_DefineApertures(Workspace* w, const D2fDefinition& def, int32_t* first, int32_t* second);

// The shape of a custom definition's picture recognised as a standard aperture: rectangle (type
// 3), round (1) or oblong (9) with its sizes and the offset of its centre from the flash point;
// 0 when it is none of them.
int D2f_MatchStandardShape(Workspace* w, const Aperture* custom, int32_t* xSize, int32_t* ySize, GeomPoint* offset);

// The automatic run over the window (clipped to the design): the number of flashes made; -1 for
// invalid parameters (message 637/4, nothing done).
int D2f_AutoRun(Workspace* w, Box window);
// While a run works: true, and what it outlines on the screen (exclusive-or boxes): bit 1 the
// work window of the layer walked, bit 2 the current tile, with their boxes.
bool D2f_AutoRunBusy(Workspace* w);
int D2f_AutoOutlines(Workspace* w, Box* window, Box* tile);
// The outlines drawn again (a suspended run's outlines taken off the screen, or put back on it).
void D2f_RedrawAutoOutlines(Workspace* w);

// Registers the commands and operations (start-up).
void D2f_RegisterCommands();

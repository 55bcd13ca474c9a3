#pragma once
// The services the design model asks of the modules above it (display, text and fonts,
// apertures, NC, layer sets, panel, selection, editing, design rules). Each module fills its
// entries at start-up; an entry left null is a stand-in whose behaviour is stated beside it, so
// the model stays usable, and testable, before those modules exist.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;
struct AttrList;
struct Composite;
struct DrawAttr;
struct FontRec;
struct Item;
struct Layer;
struct Net;
struct NcToolTable;
struct Padstack;
struct PolyFillParams;
struct SList;
struct SymbolDef;
struct TextStyle;
struct Workspace;

struct ModelServices {
    // Display. Null: nothing is drawn or repainted.
    void (*updateLayerBar)(Workspace* w);
    void (*drawVertexList)(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode);

    // Text layout: the extents of a text. Null (STAND-IN until the text module): the box of the
    // start point and the end point, raised by the style's height.
    Box (*textExtents)(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char* text);

    // Fonts. Null: no font is found or made, and a text keeps its font.
    FontRec* (*fontGetByFile)(Workspace* w, const char* fileName);
    FontRec* (*fontFindByName)(Workspace* w, const char* name);
    FontRec* (*fontGetByName)(Workspace* w, const char* name);
    void (*fontNewSystemFileName)(Workspace* w, char* out, int size, int kind);
    void (*fontSetFileName)(FontRec* font, const char* fileName);
    int (*fontLoad)(Workspace* w, FontRec* font); // 0 when it cannot be loaded
    void (*fontRelease)(Workspace* w, FontRec* font);

    // Apertures. Null (STAND-IN until the D-code table): every index names no aperture, every
    // index from 0 to 9,989 is valid, and short names are "D" and the D-code number.
    Aperture* (*getAperture)(Workspace* w, int32_t index);
    int (*dcodeIsValidIndex)(Workspace* w, int32_t index);
    void (*dcodeShortName)(Workspace* w, int32_t index, int width, char* out);

    // NC. Null: an NC element list is taken as empty (its header alone is freed), no layer holds
    // drill data, and setting the current tool table does nothing.
    void (*ncFreeElementList)(Workspace* w, Layer* layer, SList** elements);
    int (*ncListHasData)(const SList* elements);
    int (*ncLayerHasDrillData)(const Layer* layer);
    void (*ncSetCurrentTable)(Workspace* w, NcToolTable* table);
    int (*ncEnteredFromPanel)(const Workspace* w);
    // Frees a symbol definition's drill and drill-sequence records (the heads are cleared after).
    void (*ncFreeSymbolDrills)(SymbolDef* symbol);

    // Panel. Null: there is no panel data (and the border's panel images are not refreshed).
    void (*panelRefreshImages)(Workspace* w);
    SList* (*panelItems)(Workspace* w);
    SList* (*panelNodes)(Workspace* w);
    AttrList* (*panelAttributes)(Workspace* w);

    // Selection: the attribute list of the first selected component or net for commands 380 and
    // 381. Null: none.
    AttrList* (*selectedAttributes)(Workspace* w);

    // Editing: the transform of an item list with the edit state (operations 6 and 7 mirror) and
    // of a node list's apertures (5 rotate, 6 and 7 mirror). Null: items are mirrored by the
    // model's own geometry (points, arcs, texts' points) and node apertures are left as they are.
    void (*transformItemList)(Workspace* w, SList* items, int operation);
    void (*transformNodeList)(Workspace* w, SList* nodes, int operation, double rotation, int mirror);

    // Design rules: a net is being deleted; entries that name it are renamed. Null: nothing.
    void (*netDeleted)(Workspace* w, const Net* net);

    // Messages: a warning box with a catalogue text. Null: Msg_Report with the warning severity.
    void (*warningBox)(Workspace* w, const char* text);
    // A task-modal message box with a caption; severity 3 warning, 4 information. Null:
    // Msg_Report with the severity.
    void (*messageBox)(Workspace* w, const char* text, const char* caption, int severity);

    // Shell. The current editor's menu item of a command: state 0 enabled, 1 greyed, 2 unchecked;
    // the main window's title; a full redraw (command 400 between Cur_Hide and Cur_Show). Null:
    // nothing.
    void (*menuItemState)(Workspace* w, int commandId, int state);
    void (*updateTitle)(Workspace* w);
    void (*redrawAll)(Workspace* w);
    // The current default extension (with its point) of a file type (1001 Gerber output). Null
    // (a model without the shell, as in the model's tests): ".gbr".
    const char* (*fileTypeExtension)(Workspace* w, int fileType);
    // Makes a layer the active one. Null: it becomes the layer of the current drawing attribute.
    void (*activateLayer)(Workspace* w, Layer* layer);
    // Opens a text file in the external editor (the shell registers it). Null, as in the model's
    // tests: the request is logged on standard error and no process is started.
    void (*editTextFile)(Workspace* w, const char* path);

    // Checks: analysis errors that refer to a composite are dropped. Null: nothing.
    void (*dropCompositeErrors)(Workspace* w, const Composite* composite);
    // The design rules' touch tests. pointOnItem: the point lies on the item's drawn shape.
    // Null: the model's own geometry (within half the width of a path or arc, inside a polygon,
    // rectangle or circle). isEndPoint: the point lies at an end point of one of the net's objects
    // (on the layer when one is given; for the aperture, or for the padstack when one is given).
    // Null (STAND-IN): an end point of a line or arc of the net within 1 unit.
    int (*pointOnItem)(Workspace* w, const Item* item, int32_t x, int32_t y);
    int (*isEndPoint)(Workspace* w, const Net* net, const Layer* layer, int32_t x, int32_t y, int32_t aperture,
                      const Padstack* padstack);

    // Apertures. dcodeRotatedIndex: the index of an aperture equal to the one at the index turned
    // by whole degrees, found or added and marked used; null: the index itself. apertureMinSize:
    // null: the smaller of the looked-up aperture's sizes. apertureDistanceTo: distance from a
    // point to the aperture flashed at (ax, ay), negative inside; null (STAND-IN until the shape
    // classes): the distance to its extents box placed there, 715,000,000 for no aperture.
    int32_t (*dcodeRotatedIndex)(Workspace* w, int32_t index, int32_t degrees);
    int32_t (*apertureMinSize)(Workspace* w, int32_t index);
    int32_t (*apertureDistanceTo)(Workspace* w, int32_t index, int32_t px, int32_t py, int32_t ax, int32_t ay);

    // Polygons: the items of a list merged in place by the polygon engine (clear items subtract
    // from what precedes them), and a list's polygons filled by a fill-parameter block. Null: the
    // list is left as it is.
    void (*mergePolygonList)(Workspace* w, SList* items);
    void (*fillPolygonList)(Workspace* w, SList* items, const PolyFillParams* params);

    // The pick filter's D-code list in its text form: 1 when the D-code number passes. Null
    // (STAND-IN until the pick filter): numbers and ranges "a-b" separated by commas or blanks.
    int (*dcodeFilterAccepts)(Workspace* w, const char* filterText, int32_t dcodeNumber);
};

void Model_SetServices(const ModelServices& services);
const ModelServices& Model_Services();
void Model_ClearServices(); // tests

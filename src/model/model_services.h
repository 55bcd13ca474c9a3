#pragma once
// The services the design model asks of the modules above it (display, text and fonts,
// apertures, NC, layer sets, panel, selection, editing, design rules). Each module fills its
// entries at start-up; an entry left null is a stand-in whose behaviour is stated beside it, so
// the model stays usable, and testable, before those modules exist.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;
struct AttrList;
struct DrawAttr;
struct FontRec;
struct Item;
struct Layer;
struct Net;
struct NcToolTable;
struct SList;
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

    // Layer sets. Null (STAND-IN until layer sets exist): a numbered layer set holds no layer, and
    // no used layer set contains any layer.
    int (*layerSetContains)(Workspace* w, int32_t setNumber, const Layer* layer);
    // The number of the first used layer set of the type that contains the layer; -1 when none.
    int32_t (*layerSetOfLayer)(Workspace* w, const Layer* layer, int32_t setType);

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
};

void Model_SetServices(const ModelServices& services);
const ModelServices& Model_Services();
void Model_ClearServices(); // tests

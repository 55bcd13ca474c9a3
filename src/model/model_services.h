#pragma once
// What the design model asks of the modules above it (display, text and fonts, apertures, NC,
// panel, selection, editing, design rules, the shell): the model's one services table. The
// modules fill it at start-up (see platform/os/svc_table.h for the kinds of entries and how an entry
// that nobody filled reports itself). Every entry's comment says what its default does.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

class Aperture;
struct AttrList;
struct CapDef;
struct Composite;
struct DrawAttr;
struct FontRec;
struct Layer;
struct NcToolTable;
struct Net;
struct PolyFillParams;
struct SelItem;
struct SList;
struct SymbolDef;
struct TextStyle;
struct Workspace;

// The states menuItemState sets.
constexpr int kModelMenuEnabled = 0;
constexpr int kModelMenuGreyed = 1;
constexpr int kModelMenuUnchecked = 2;

struct ModelServices : SvcTable {
    ModelServices();

    // Display (required): a layer bar refresh request (w may be null: the bar repaints from the
    // current workspace); a vertex list drawn with an attribute (mode as the drawing engine's).
    Service<void(Workspace* w)> updateLayerBar;
    Service<void(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode)> drawVertexList;

    // Text layout (stand-in until the text module): the extents of a text. Default: the box of
    // the start point and the end point, raised by the style's height.
    Service<Box(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char* text)> textExtents;

    // Fonts (stand-in until the font module): no font is found or made, and a text keeps its font.
    Service<FontRec*(Workspace* w, const char* fileName)> fontGetByFile;
    Service<FontRec*(Workspace* w, const char* name)> fontFindByName;
    Service<FontRec*(Workspace* w, const char* name)> fontGetByName;
    Service<void(Workspace* w, char* out, int size, int kind)> fontNewSystemFileName;
    Service<void(FontRec* font, const char* fileName)> fontSetFileName;
    Service<int(Workspace* w, FontRec* font)> fontLoad; // 0 when it cannot be loaded
    Service<void(Workspace* w, FontRec* font)> fontRelease;

    // Apertures (required). Defaults: every index names no aperture, every index from 0 to 9,989
    // is valid, and short names are "D" and the D-code number.
    Service<Aperture*(Workspace* w, int32_t index)> getAperture;
    Service<int(Workspace* w, int32_t index)> dcodeIsValidIndex;
    Service<void(Workspace* w, int32_t index, int width, char* out)> dcodeShortName;
    // The index of an aperture equal to the one at the index turned by whole degrees, found or
    // added and marked used. Default: the index itself.
    Service<int32_t(Workspace* w, int32_t index, int32_t degrees)> dcodeRotatedIndex;
    // Default: the smaller of the looked-up aperture's sizes.
    Service<int32_t(Workspace* w, int32_t index)> apertureMinSize;
    // A custom aperture definition is about to be deleted: what refers to it (the D-code tables
    // that use it, the NC tools that show it) lets it go. Default: nothing is released.
    Service<void(Workspace* w, const CapDef* def)> releaseCapDef;

    // NC data (required). Defaults: an NC element list is taken as empty (its header alone is
    // freed), no layer holds drill data, no NC editor was entered from the panel, and a symbol's
    // drill records are left (nothing can have made any).
    Service<void(Workspace* w, Layer* layer, SList** elements)> ncFreeElementList;
    Service<int(const SList* elements)> ncListHasData;
    Service<int(const Layer* layer)> ncLayerHasDrillData;
    Service<int(const Workspace* w)> ncEnteredFromPanel;
    // Frees a symbol definition's drill and drill-sequence records (the heads are cleared after).
    Service<void(SymbolDef* symbol)> ncFreeSymbolDrills;
    // The NC editor's current tool table follows the active layer's (stand-in until the NC
    // editor: nothing).
    Service<void(Workspace* w, NcToolTable* table)> ncSetCurrentTable;

    // Panel data (required). Defaults: there is no panel data (and the border's panel images are
    // not refreshed).
    Service<void(Workspace* w)> panelRefreshImages;
    Service<SList*(Workspace* w)> panelItems;
    Service<SList*(Workspace* w)> panelNodes;
    Service<AttrList*(Workspace* w)> panelAttributes;

    // Selection (stand-in until the edits of selected records): the attribute list of the first
    // selected component or net for commands 380 and 381. Default: none.
    Service<AttrList*(Workspace* w)> selectedAttributes;
    // Selection (required): the extents of the object behind a selection item; 1 and the box
    // when the selection module knows it. Default: 0, no item has extents.
    Service<int(Workspace* w, const SelItem* item, Box* out)> itemExtents;

    // Editing (stand-in until the transform engine): the transform of an item list with the edit
    // state (operations 6 and 7 mirror) and of a node list's apertures (5 rotate, 6 and 7
    // mirror). Defaults: items are mirrored by the model's own geometry (points, arcs, texts'
    // points) and node apertures are left as they are.
    Service<void(Workspace* w, SList* items, int operation)> transformItemList;
    Service<void(Workspace* w, SList* nodes, int operation, double rotation, int mirror)> transformNodeList;

    // Design rules (stand-in until the rule checks): a net is being deleted, entries that name it
    // are renamed; analysis errors that refer to a composite are dropped. Defaults: nothing.
    Service<void(Workspace* w, const Net* net)> netDeleted;
    Service<void(Workspace* w, const Composite* composite)> dropCompositeErrors;

    // Shell (required). The current editor's menu item of a command: state 0 enabled, 1 greyed,
    // 2 unchecked; the main window's title; a full redraw (command 400 between Cur_Hide and
    // Cur_Show); the current default extension (with its point) of a file type (1001 Gerber
    // output; default ".gbr"); opening a text file in the external editor (default: the request
    // is logged on standard error and no process is started). Other defaults: nothing.
    Service<void(Workspace* w, int commandId, int state)> menuItemState; // kModelMenu*
    Service<void(Workspace* w)> updateTitle;
    Service<void(Workspace* w)> redrawAll;
    Service<const char*(Workspace* w, int fileType)> fileTypeExtension;
    Service<void(Workspace* w, const char* path)> editTextFile;
    // Makes a layer the active one (stand-in until the layer commands): it becomes the layer of
    // the current drawing attribute.
    Service<void(Workspace* w, Layer* layer)> activateLayer;

    // Polygons (stand-in until the polygon subsystem): the items of a list merged in place by the
    // polygon engine (clear items subtract from what precedes them), and a list's polygons filled
    // by a fill-parameter block. Defaults: the list is left as it is.
    Service<void(Workspace* w, SList* items)> mergePolygonList;
    Service<void(Workspace* w, SList* items, const PolyFillParams* params)> fillPolygonList;
};

// The model's table: filled at start-up, called by the model and the modules beside it.
ModelServices& Model_Services();

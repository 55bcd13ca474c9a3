#pragma once
// What the design model asks of the modules above it (display, text and fonts, apertures, NC,
// panel, selection, editing, design rules, the shell): the model's one services table. The
// modules fill it at start-up (see platform/os/svc_table.h for the kinds of entries and how an entry
// that nobody filled reports itself). Every entry's comment says what its default does.
#include <cstdint>
#include <cstdio>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

class Aperture;
struct AttrList;
struct CapDef;
struct Composite;
struct ContourBlock;  // a shape's text in the contour and block description language
struct DrawAttr;
struct DxfWriter;     // the DXF export's output (translators)
struct FontRec;
struct GbrMacroNames; // the macro names of one RS-274-X file's apertures (Gerber module)
struct Layer;
struct LayerList;
struct NcToolTable;
struct Net;
struct PEGeomRec;
struct PolyFillParams;
struct SelItem;
struct SList;
struct SymbolDef;
struct TextStyle;
struct VtrPadArgs; // where a Voltrace outline pad adds its pieces (translators)
// One export's pad output: its file and the state its pad writers keep over the run (translators).
struct VtrPadOut;
struct ZrnPadOut;
struct GencadPadOut;
struct ApOutlineSegment;
struct UiWindow;
struct Workspace;
typedef PEGeomRec* PEGeom;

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

    // Text layout (required, the library module): the extents of a text. Default: the box of the
    // start point and the end point, raised by the style's height.
    Service<Box(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char* text)> textExtents;

    // Fonts (required, the library module). Defaults: no font is found or made, none loads (0),
    // and a text keeps its font.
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
    // The D-code chooser over the owner window: the chosen number, 0 for "[None]", -1 when
    // cancelled. Default: -1.
    Service<int32_t(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex)> chooseDcode;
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
    // Appends copies of an element list's elements to another list (definitions' NC data), and
    // of a symbol's drill and drill-sequence records to another symbol's lists, without undo.
    Service<void(Workspace* w, const SList* from, SList* to)> ncCopyElementList;
    Service<void(const SymbolDef* from, SymbolDef* to)> ncCopySymbolDrills;
    // The drill hits that placed panel symbols carry get their linked copies in the panel NC
    // layers (after a design is read: the copies are never saved), or lose them with the hits
    // before the design goes. Defaults: nothing (no symbol can have made any).
    Service<void(Workspace* w)> ncLinkPanelDrills;
    Service<void(Workspace* w)> ncClearPanelDrills;
    // The NC editor's current tool table follows the active layer's (the NC editor's; default:
    // nothing).
    Service<void(Workspace* w, NcToolTable* table)> ncSetCurrentTable;

    // Panel data (required). Defaults: there is no panel data (and the border's panel images are
    // not refreshed).
    Service<void(Workspace* w)> panelRefreshImages;
    Service<SList*(Workspace* w)> panelItems;
    Service<SList*(Workspace* w)> panelNodes;
    Service<AttrList*(Workspace* w)> panelAttributes;
    // Calls visit with the definition of every symbol placed on the panel, in placement order.
    // Default: no symbol is placed.
    Service<void(Workspace* w, void (*visit)(const SymbolDef* symbol, void* context), void* context)> panelSymbolDefs;

    // Selection (required; the edit module's attribute commands): the attribute list of the first
    // selected component or net for commands 380 and 381. Default: none.
    Service<AttrList*(Workspace* w)> selectedAttributes;
    // Selection (required; the edit module's pickers): the net of what lies at the point within
    // the snap range (an object, flash or via of a net, a pin with a net), which then stands alone
    // in the current selection, drawn highlighted; the selection that was there is let go first.
    // Default: no net. releasePick lets the current selection go (drawn normally).
    Service<Net*(Workspace* w, int32_t x, int32_t y)> pickNetAt;
    Service<void(Workspace* w)> releasePick;
    // Selection (required): the extents of the object behind a selection item; 1 and the box
    // when the selection module knows it. Default: 0, no item has extents.
    Service<int(Workspace* w, const SelItem* item, Box* out)> itemExtents;

    // Editing: the transform of an item list with the edit state (operations 6 and 7 mirror) and
    // of a node list's apertures (5 rotate, 6 and 7 mirror); both filled by the transform engine
    // (Edit_RegisterModelServices). Defaults: items are mirrored by the model's own geometry
    // (points, arcs, texts' points) and node apertures are left as they are.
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
    // Makes a layer the active one (the layer commands: switched on, the negate switch off, the NC
    // table following). Default: it becomes the layer of the current drawing attribute.
    Service<void(Workspace* w, Layer* layer)> activateLayer;
    // The layer commands' free layer of a type class after a layer (null: from the start), or a
    // new one numbered after the highest. Default: always a new one.
    Service<Layer*(Workspace* w, LayerList* list, int typeClass, Layer* after)> findOrAddLayerOfType;
    // A layer record is about to be freed (`Layer_Delete`, `Layer_FreeAll`): the shell's view
    // settings that remember a layer (the negated top layer) let it go. Default: nothing
    // remembers layers.
    Service<void(Workspace* w, const Layer* layer)> layerDeleted;
    // The layer-set dialog of a type (0-3) under a catalogue title of module 676 (the layer
    // commands); 1 when OK changed the design's sets. Default: nothing opens (0).
    Service<int(Workspace* w, int32_t type, int titleMessage)> layerSetDialog;
    // The Composites dialog (the layer commands); 1 when OK changed the design's composites.
    // Default: nothing opens (0).
    Service<int(Workspace* w)> compositeDialog;
    // The layer chooser over the NC layers that hold drill data, with a no-layer entry first:
    // -2 cancelled, -1 no layer, else the chosen layer's number + 1. Default: cancelled.
    Service<int(Workspace* w, UiWindow* owner, int32_t preselected)> chooseDrillLayer;

    // Polygons: the items of a list merged in place by the polygon engine (clear items subtract
    // from what precedes them; a stand-in, as the polygons' own union drops voids), and a list's
    // polygons filled by a fill-parameter block (the polygons' fill, entered at start-up).
    // Defaults: the list is left as it is.
    Service<void(Workspace* w, SList* items)> mergePolygonList;
    Service<void(Workspace* w, SList* items, const PolyFillParams* params)> fillPolygonList;
    // Data optimization (the polygons module): redundant pads (the same aperture at the same
    // place within the tolerance, internal units, of the D-codes the range text accepts; "" all)
    // on the shown layers: duplicate flashes and via pads go with undo, duplicate pin pads are
    // reported in "padremov.err"; quiet leaves out the closing message. The number removed.
    // Default: none (0).
    Service<int(Workspace* w, int32_t tolerance, const char* dcodeFilter, int quiet)> removeRedundantPads;
    // Layers (the Pads To Padstack operation): padstacks built from the stacked pads and the drill
    // hits through them, as a non-undoable change; with useStoredThruDrill the thru-hole drill
    // layer stored with the layer sets is run first against every pad layer (the extraction's
    // netlist mode). The number of vias made. Default: none (0).
    Service<int(Workspace* w, int useStoredThruDrill)> buildPadstacksFromPads;

    // The apertures' shared bodies (required). The polygon engine converts: engine geometry into
    // items of the list, curves within "Aper_Arc_Deviation" (default: nothing is added, so the
    // draw list of a shape without its own stays empty); an arc of an outline as chords within
    // the aperture deviation, its start point and inner points appended and the end left to the
    // next segment, cw 1 clockwise (default: the start point alone, the arc becomes one chord);
    // the closing of a vertex list (default: the first point appended unless the last equals it).
    Service<void(PEGeom g, const DrawAttr* attr, int polygonFlag, SList* items)> geomToItemsFine;
    Service<void(SList* vertices, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t r, int32_t cw)> arcToChords;
    Service<int(SList* vertices)> closeVertexList;
    // The display releases an aperture's display object (default: it is only forgotten).
    Service<void(Aperture* ap, void* object)> releaseDisplayObject;
    // The apertures release an analysis object, and build the shared form's: the area of the
    // items as a new counted list of analysis geometries, null when none. Defaults: the object is
    // only forgotten; the shared form has none.
    Service<void(Aperture* ap, SList* object)> releaseCachedObject;
    Service<SList*(const SList* items)> itemsToGeomList;

    // The writers that the apertures' output operations call, owned by the photoplot writers of
    // the Gerber module and the CAD exports of the translators (required).
    //
    // Results: a writer answers 0 when it wrote its text and nonzero when a write failed (the
    // writer has reported the failure). Defaults: 1, a null block, an empty text (out emptied
    // when it has room): nothing is ever taken as written that was not.
    //
    // Units: sizes are internal units, angles degrees. Item and vertex lists are borrowed. Text
    // writers write at most size bytes into out and answer out; a null out or a size of 0 or less
    // writes nothing.

    // Fire 9XXX aperture descriptions: the contour comment lines of one D-code (table index).
    Service<int(Workspace* w, FILE* f, int32_t diameter, int32_t index)> gbrRoundComment;
    Service<int(Workspace* w, FILE* f, int32_t side, int32_t index)> gbrSquareComment;
    Service<int(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index)> gbrRectComment;
    Service<int(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t radius, int upperLeft, int upperRight,
                int lowerLeft, int lowerRight, int32_t index)>
        gbrRoundedRectComment;
    Service<int(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index)> gbrOblongComment;
    Service<int(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t index)> gbrDonutComment;
    Service<int(Workspace* w, FILE* f, int32_t size, int32_t index)> gbrOctagonComment;
    Service<int(Workspace* w, FILE* f, int32_t size, int32_t index)> gbrTargetComment;
    Service<int(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle, int32_t index)>
        gbrThermalComment;
    // The items' description; nothing (0) for a null or empty list.
    Service<int(Workspace* w, FILE* f, const SList* items, int32_t index)> gbrItemsComment;

    // RS-274-X aperture macros. A macro is written once per file: a name already written is
    // skipped. Write errors also go to *error.
    Service<int(Workspace* w, FILE* f, const SList* items, const char* proposed, const char* macroName,
                GbrMacroNames* names, int* error)>
        gbrItemsMacro;
    Service<int(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle, const char* macroName,
                GbrMacroNames* names, int* error)>
        gbrThermalMacro;
    Service<int(Workspace* w, FILE* f, int32_t size, const char* macroName, GbrMacroNames* names, int* error)>
        gbrTargetMacro;
    Service<int(Workspace* w, FILE* f, int32_t outer, int32_t ringWidth, int32_t gap, int32_t count, int32_t lineWidth,
                int32_t lineLength, double rotation, const char* macroName, GbrMacroNames* names, int* error)>
        gbrMoireMacro;
    // Makes the name (33 bytes) a valid macro name not yet in the list and enters it; 0, or 2
    // when memory is short.
    Service<int(GbrMacroNames* names, char* name, int size)> gbrNoteMacroName;
    // The macro name of a source name: the one entered for it before, else a new valid and unique
    // one, entered with it.
    Service<int(const char* proposed, char* out, int size, GbrMacroNames* names)> gbrUniqueMacroName;
    // RS-274-X aperture definition texts (the part of %ADD after the D-code number).
    Service<char*(Workspace* w, int32_t diameter, char* out, int size)> gbrRoundText;
    Service<char*(Workspace* w, int32_t x, int32_t y, char* out, int size)> gbrRectText;
    Service<char*(Workspace* w, int32_t x, int32_t y, char* out, int size)> gbrOblongText;
    Service<char*(Workspace* w, int32_t outer, int32_t inner, char* out, int size)> gbrDonutText;
    Service<char*(Workspace* w, int32_t size, char* out, int outSize)> gbrOctagonText;
    Service<char*(Workspace* w, int32_t size, char* out, int outSize)> gbrTargetMacroName;

    // Contour and block descriptions (new blocks for the caller, null on failure).
    Service<ContourBlock*(int32_t diameter)> contourRound;
    Service<ContourBlock*(int32_t side, double rotation)> contourSquare;
    Service<ContourBlock*(int32_t width, int32_t height, double rotation)> contourRect;
    Service<ContourBlock*(int32_t width, int32_t height, double rotation)> contourOblong;
    Service<ContourBlock*(int32_t outer, int32_t inner)> contourDonut;
    Service<ContourBlock*(int32_t size, double rotation)> contourOctagon;
    Service<ContourBlock*(const SList* items)> contourItems;

    // Voltrace ASCII pad shapes (fields after a pad line's layer).
    Service<int(VtrPadOut* out, int32_t size)> vtrRoundPadLimited;
    Service<int(VtrPadOut* out, int32_t size)> vtrRoundPad; // not limited to the largest pad size
    Service<int(VtrPadOut* out, int32_t x, int32_t y)> vtrRectPad;
    Service<int(VtrPadOut* out, int32_t x, int32_t y)> vtrOblongPad;
    Service<int(VtrPadOut* out, int32_t outer, int32_t inner)> vtrAnnularPad;
    Service<int(VtrPadOut* out, int32_t size)> vtrOtherPad;
    Service<int(VtrPadOut* out, const SList* items, const VtrPadArgs* args)> vtrOutlinePad;

    // Vorlax 4.0 pad shapes: the PADSHAPE form of shape number n at the indentation.
    Service<int(FILE* f, int n, int indent, int32_t diameter)> vlxRoundPad;
    Service<int(FILE* f, int n, int indent, int32_t side)> vlxSquarePad;
    Service<int(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation)> vlxOblongPad;
    Service<int(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation)> vlxFingerPad;
    Service<int(FILE* f, int n, int indent, int32_t size, int rotation)> vlxOctagonPad;
    Service<int(FILE* f, int n, int indent, int32_t outer, int32_t inner)> vlxAnnularPad;
    Service<int(FILE* f, int n, int indent, const SList* items)> vlxCustomPad;

    // Zarnoc ASCII pad shapes; kind is the shape-type object keyword (pad or via).
    Service<int(ZrnPadOut* out, int kind, int32_t size)> zrnRoundPad;
    Service<int(ZrnPadOut* out, int kind, int32_t x, int32_t y)> zrnRectPad;
    Service<int(ZrnPadOut* out, int kind, int32_t x, int32_t y)> zrnOvalPad;
    Service<int(ZrnPadOut* out, int kind, int32_t x, int32_t y)> zrnEllipsePad;
    Service<int(ZrnPadOut* out, int kind, int32_t size)> zrnTargetPad;
    // shape is the value keyword of the thermal form (136 four spokes at 45 degrees, 137 at 0).
    Service<int(ZrnPadOut* out, int kind, int shape, int32_t outer, int32_t inner, int32_t spoke)> zrnThermalPad;
    Service<int(ZrnPadOut* out, int kind, const SList* vertices)> zrnOutlinePad;

    // GenCAD pads under the name.
    Service<int(GencadPadOut* out, const char* name, int32_t size)> gencadRoundPad;
    Service<int(GencadPadOut* out, const char* name, int32_t size)> gencadAnnularPad;
    Service<int(GencadPadOut* out, const char* name, int32_t x, int32_t y)> gencadRectPad;
    Service<int(GencadPadOut* out, const char* name, int32_t x, int32_t y)> gencadFingerPad;
    Service<int(GencadPadOut* out, const char* name, const SList* vertices)> gencadOctagonPad;
    Service<int(GencadPadOut* out, const char* name, const SList* vertices)> gencadHexagonPad;
    Service<int(GencadPadOut* out, const char* name, const SList* vertices)> gencadPolygonPad;
    // A POLYGON pad of the outline's edges and arcs, in their order.
    Service<int(GencadPadOut* out, const char* name, const ApOutlineSegment* segments, int count)> gencadSegmentsPad;

    // IPC-D-350 feature records of a D-code.
    Service<int(Workspace* w, FILE* f, int32_t dcode, const SList* items)> ipcItems;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y)> ipcRect;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y)> ipcOblong;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner)> ipcDonut;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t size)> ipcOctagon;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t size)> ipcTarget;
    Service<int(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner)> ipcThermal;

    // DXF flashes.
    Service<int(DxfWriter* writer, const SList* items)> dxfItems;
    Service<int(DxfWriter* writer, int32_t diameter)> dxfRoundFlash;
    Service<int(DxfWriter* writer, int32_t x, int32_t y, double rotation)> dxfRectFlash;
    Service<int(DxfWriter* writer, int32_t x, int32_t y, double rotation)> dxfOblongFlash;
    Service<int(DxfWriter* writer, int32_t outer, int32_t inner)> dxfDonutFlash;
    Service<int(DxfWriter* writer, int32_t size, int32_t lineWidth, int32_t outer, int32_t inner, double rotation)>
        dxfTargetFlash;
    Service<int(DxfWriter* writer, const GeomPoint* corners)> dxfSolid; // four corners
};

// The model's table: filled at start-up, called by the model and the modules beside it.
ModelServices& Model_Services();

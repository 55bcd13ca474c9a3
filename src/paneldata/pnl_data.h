#pragma once
// The panel data that the design model and its walkers read: the panel's own items and flashes,
// its step images (where the board repeats on the panel), vent patterns, placed symbols, border
// entries, size and attributes. The panel editor builds its commands, vent generation and
// dialogs above; this is the data with what reading it needs.
//
// Ownership: the panel context belongs to the workspace (slot kWsSlotPanel) and owns every list
// and record it points to; symbol instances borrow their symbol definitions. Panel items and
// nodes are not entered in the layers' reference lists.
//
// Placement. A step image places a board point by shifting it by the board origin, turning it by
// the image angle (when that is above 1e-6 degrees; exact for quarter turns) and moving it to the
// image location. A symbol instance places a point of its symbol by its offset from the symbol's
// anchor, turned by the instance's rotation, moved to the instance's position (never mirrored).
#include <cstdint>

#include "core/ws_records.h"
#include "model/geom_matrix.h"
#include "model/geom_types.h"

struct AttrList;
struct Item;
struct Layer;
struct PartNcEntry;
struct SList;
struct SymbolDef;
struct Workspace;
struct PanelContext;

struct PanelImage {
    PanelImage* next;
    int32_t x; // location: where the board origin lands
    int32_t y;
    double angle; // degrees, counter-clockwise
    int32_t id;
    Box box; // the board's border placed by the image (Pnl_RefreshImages)
    uint8_t highlight = 0; // 1 while the image is highlighted
    int32_t mirror = 0;    // kept and saved; the placement does not apply it
    Box bbox = {0, 0, 0, 0};     // the design extents the image stands for, board coordinates
    Box panelBox = {0, 0, 0, 0}; // bbox placed by the image (its two corners, see Pnl_ImageSetBBox)
};

struct PanelImageList {
    PanelContext* owner;
    PanelImage* first;
    PanelImage* last;
    int32_t count;
    int32_t nextId;
};

// A chain of layers named by a vent pattern or a border entry.
struct PanelLayerCell {
    Layer* layer;
    PanelLayerCell* next;
};

struct VentHatchLine {
    uint8_t enabled = 1;
    int32_t width = 0;
    int32_t step = 0; // distance between lines
    double angle = 0.0; // degrees
    int32_t dcode = -1; // D-code table index of its round aperture, -1 until made
};
// A line that draws: on, with a width and a step. A new pattern's lines are on but empty; counted
// as on they would be handed to the fill as lines of no width repeating in place.
inline bool Vent_HatchLineDrawn(const VentHatchLine& line) { return line.enabled && line.width > 0 && line.step > 0; }


struct VentDotRow {
    uint8_t enabled = 1;
    int32_t apertureType = 1; // round
    int32_t size = 0;
    int32_t step = 0;   // distance between dots in the row
    int32_t offset = 0; // x offset of the row
    int32_t dcode = -1;
};

constexpr int kVentNameSize = 80;
constexpr int kVentHatchLines = 3;
constexpr int kVentDotRows = 2;

enum VentKind : int32_t {
    kVentSolid = 0,
    kVentDots = 1,
    kVentHatch = 2,
};

struct VentPattern {
    VentPattern* next;
    PanelLayerCell* layers;
    SList* ventItems;    // the vent items generated for the pattern (made empty on request)
    SList* outlineItems; // its outline items (made empty on request)
    char name[kVentNameSize] = {};
    int32_t panelOffset = 0;   // margin inside the panel edge
    int32_t imageOffset = 0;   // margin around each image's board outline
    int32_t symbolOffset = 0;  // margin around each placed symbol
    int32_t galvanicWidth = 0; // width of the band along the edge when galvanic
    int32_t patternOffsetX = 0; // never negative
    int32_t patternOffsetY = 0;
    uint8_t galvanic = 0;
    uint8_t offsetPattern = 0;
    uint8_t outline = 0;
    uint8_t noPartials = 0;
    int32_t polarity = 0; // 1: the vent is clear
    int32_t kind = kVentSolid;
    VentHatchLine hatch[kVentHatchLines] = {};
    VentDotRow dots[kVentDotRows] = {};
    int32_t rowStep = 0; // distance between dot rows
};

struct PanelBorder {
    PanelBorder* next;
    PanelLayerCell* layers;
};

struct SymbolInst {
    SymbolDef* symbol; // borrowed
    int32_t x;
    int32_t y;
    double rotation; // degrees
    PartNcEntry* ncFirst; // per-layer NC data {NC layer, element list, next}, owned
    PartNcEntry* ncLast;
    SymbolInst* next;
    uint8_t flags = 0; // bit 7 the mark
    int32_t context = 0; // the context value the panel editor gives the placement
};

struct PanelSize {
    int32_t width;
    int32_t height;
};

struct PanelSettings;
struct PanelSymbolList;
struct PanelSymbolPlacement;

struct PanelContext {
    Workspace* workspace;
    SList* items;
    SList* nodes;
    PanelImageList images;
    VentPattern* firstVent;
    VentPattern* lastVent;
    SymbolInst* firstSymbol;
    SymbolInst* lastSymbol;
    PanelBorder* firstBorder;
    AttrList* attrs;
    int32_t imagesAsBitmaps; // the view repeats the board's image as one bitmap (the editor's choice)
    PanelSettings* settings;          // owned; made with the context
    PanelSymbolList* symbolPlacements; // owned; made with the context
    PanelSymbolPlacement* currentSymbol; // target of the symbol operations; null for none
    VentPattern* currentVent;            // target of the vent operations; null for none
    uint8_t imagesChanged;               // set when the image set is made anew (Pnl_TakeImagesChanged)
    uint8_t settingsRead; // the design file gave the settings: a save writes them back
};
// Its slot in the workspace's records; the panel's service makes, clears and frees it.
inline constexpr WsSlot kWsSlotPanel{"panel"};

// The context.
PanelContext* Pnl_Create(Workspace* w); // the workspace's, made when missing
void Pnl_Clear(Workspace* w);           // empties every list; the context stays
void Pnl_Destroy(Workspace* w);
PanelContext* Pnl_Of(const Workspace* w);
// Before Add Symbol: placed symbols take their layers from the layer stackup, so without one the
// user is asked to define it; 1 when the design has a stackup afterwards.
int Pnl_EnsureSymbolLayers(Workspace* w);

// Readers; each gives none without panel data.
SList* Pnl_GetItemList(Workspace* w);
SList* Pnl_GetNodeList(Workspace* w);
AttrList* Pnl_GetAttributes(Workspace* w);
PanelImageList* Pnl_GetImageList(PanelContext* panel);
PanelImage* Pnl_GetFirstImage(const PanelContext* panel);
GeomPoint Pnl_ImageGetLoc(const PanelImage* image);
double Pnl_ImageGetAngle(const PanelImage* image);
VentPattern* Pnl_GetFirstVentPattern(const PanelContext* panel);
SymbolInst* Pnl_GetFirstSymbolInst(const PanelContext* panel);

// Building (the panel editor and the readers of panel data).
PanelImage* Pnl_AddImage(PanelContext* panel, int32_t x, int32_t y, double angle);
SymbolInst* Pnl_AddSymbolInst(PanelContext* panel, SymbolDef* symbol, int32_t x, int32_t y, double rotation);
PartNcEntry* Pnl_InstAddNcEntry(SymbolInst* inst, Layer* layer); // with an empty element list
// Frees the panel's symbol instances with their NC data; the list becomes empty.
void Pnl_FreeSymbolInsts(Workspace* w, PanelContext* panel);
// Frees one instance that is in no list, with its NC data.
void PnlData_SymInstFree(Workspace* w, SymbolInst* inst);

// Deleting with undo: the record leaves its list, an undo removal is recorded with its
// neighbours (kind 58 for an image, 50 for a placed symbol, which also loses its mark), and it is
// freed unless the journal keeps it. The record that followed is returned; a record that is not
// in the panel's list changes nothing and gives null. A symbol placement that holds a deleted
// instance lets it go first (kind 59, the placement named by its id), so it never holds a freed
// one and undo gives it back.
constexpr int kUndoKindSymbolInst = 50;
constexpr int kUndoKindPanelImage = 58;
constexpr int kUndoKindSymbolRef = 59;
PanelImage* Pnl_ImageDelete(Workspace* w, PanelContext* panel, PanelImage* image);
// Appending with undo (an undo insertion after the last record); null for a null argument.
PanelImage* Pnl_ImageInsert(Workspace* w, PanelContext* panel, PanelImage* image);
SymbolInst* PnlData_SymInstInsert(Workspace* w, PanelContext* panel, SymbolInst* inst);
SymbolInst* PnlData_SymInstDelete(Workspace* w, PanelContext* panel, SymbolInst* inst);
// Journal replay (containers: the panel's image list; the panel context for placed symbols):
// back between the neighbours, or out from between them; the image count follows.
void Pnl_ImageLink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after);
void Pnl_ImageUnlink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after);
void PnlData_SymInstRelink(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after);
void PnlData_SymInstUnlinkReplay(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after);
VentPattern* Pnl_AddVentPattern(PanelContext* panel);
// Vent patterns by name (exact); removing destroys the pattern and drops it as current vent.
VentPattern* Pnl_FindVentPattern(const PanelContext* panel, const char* name);
void Pnl_RemoveVentPattern(PanelContext* panel, VentPattern* pattern);
void Pnl_ClearVentPatterns(PanelContext* panel);
// Frees every step image, not journalled; the next id becomes 1.
void Pnl_ClearImages(PanelContext* panel);
int Pnl_VentPatternCount(const PanelContext* panel);
void Vent_SetName(VentPattern* pattern, const char* name); // cut to 79 bytes
// Stores the kind and clears the flags it does not use: solid clears offsetPattern, outline and
// noPartials; dots and hatch clear galvanic.
void Vent_SetKind(VentPattern* pattern, int32_t kind);
int Vent_IsClear(const VentPattern* pattern);
// The defaults of the rows and lines: dots 762,000 on a 1,524,000 pitch, the second row shifted by
// 762,000, rows 1,524,000 apart; hatch lines 127,000 wide 6,350,000 apart at 0, 45 and 90 degrees.
void Vent_SetRowDefaults(VentPattern* pattern);
void Vent_AddLayer(VentPattern* pattern, Layer* layer); // once per layer
void Vent_RemoveLayer(VentPattern* pattern, const Layer* layer);
void Vent_ClearLayers(VentPattern* pattern);
int Vent_LayerCount(const VentPattern* pattern);
PanelBorder* Pnl_AddBorder(PanelContext* panel);
void Border_AddLayer(PanelBorder* border, Layer* layer);
// The panel's size is that of its set-up (set_panel_dimensions@, the Setup dialog, the design file):
// one record, so the report, the extents and the layout never disagree. 0 x 0 until it is set.
void Pnl_SetSize(PanelContext* panel, int32_t width, int32_t height);
PanelSize Pnl_PanelSize(const PanelContext* panel);
// Before a layer is removed: the vent patterns and border entries leave it out, vent items drop
// it, and every placed symbol loses its NC data on it (with the copies of its hits in the layer's
// panel drill paths). Not journalled: the caller's change cannot be undone.
void Pnl_RemoveLayer(Workspace* w, PanelContext* panel, Layer* layer);

// Vent patterns.
int Vent_HasLayer(const VentPattern* pattern, const Layer* layer);
SList* Pnl_VentItems(PanelContext* panel, VentPattern* pattern);
SList* Vent_OutlineItems(VentPattern* pattern);

// Step images. Appending gives id 0 the list's next id; any id at or above it moves the next id past
// it, so a list read from a file never hands out an id it holds.
void Pnl_ImageListAppend(PanelImageList* list, PanelImage* image);
PanelImage* Pnl_FindImageById(const PanelContext* panel, int32_t id);
PanelImage* Pnl_ImageAt(const PanelContext* panel, int32_t index);
int Pnl_ImageCount(const PanelContext* panel);
// bbox = the box; panelBox = the box's corners (xmin, ymin) and (xmax, ymax) placed and ordered
// (exact for quarter turns, the box of those two corners for other angles).
void Pnl_ImageSetBBox(const Workspace* w, PanelImage* image, const Box& box);
void Pnl_ImageRefreshBoxes(const Workspace* w, PanelImage* image);
// Returns the flag and clears it.
int Pnl_TakeImagesChanged(PanelContext* panel);
// 1 when the panel has images and every one is turned as the first within 0.001 degrees, the
// first itself within 0.001 of upright.
int Pnl_ImagesUnrotated(const PanelContext* panel);
// The images may be drawn by copying the picture of one: unrotated, and the view's choice is on.
int Pnl_CanBlitImages(const PanelContext* panel);
// The image's location less the design's anchor (the board origin): how far the image moves the
// board when it is not turned; (0, 0) for a null image.
GeomPoint Pnl_ImageLocRelative(const Workspace* w, const PanelImage* image);

// Placement and boxes.
void Pnl_ImageMapPoint(const Workspace* w, const PanelImage* image, GeomPoint* point);
// The image's placement as a matrix: moved by minus the board origin, turned by the image angle,
// moved to the image location (what Pnl_ImageMapPoint does, for drawing through a transform).
XfMatrix Pnl_ImageMatrix(const Workspace* w, const PanelImage* image);
// The box spanned by the four placed corners.
void Pnl_ImageMapBox(const Workspace* w, const PanelImage* image, Box* box);
// Every vertex placed by the image, in place (nothing for a null image).
void Pnl_ImageMapVertices(const Workspace* w, const PanelImage* image, SList* vertices);
// A new vertex list of the image's outline: the design's border (placed by the image when mapped is
// set), closed; null when the border cannot be closed. Without a border the closed box outline of
// bbox, or of panelBox when mapped. Null for a null image.
SList* Pnl_ImageOutline(const Workspace* w, const PanelImage* image, int mapped);
// A design item placed by the image, in place, by its kind: lines and polygons vertex by vertex
// with their extents taken anew, a polygon's fill lines, voids and fill flashes with it; a
// rectangle by its two corners (put in order again); a circle by its centre; an arc by centre,
// start and end; a text by its start and end, turned (when the image is) to the image's angle
// plus its own, in whole hundredths of a degree. Other kinds stay as they are.
void Pnl_ImageMapItem(Workspace* w, const PanelImage* image, Item* item);
// What an image covers on the panel: the extents it stands for placed by their four corners, with
// its placed border; with neither, its border box as it is (a point: the board origin placed). The
// empty box for a null image.
Box Pnl_ImageExtent(const Workspace* w, const PanelImage* image);
// 1 when the box meets what the image covers: its placed border, or the extents it stands for
// (the box taken back onto the board, exact for quarter turns); with neither, its border point.
int Pnl_ImageHitsBox(const Workspace* w, const PanelImage* image, const Box& box);
void Pnl_ImagesBox(const PanelContext* panel, Box* out); // the union of the extents; nothing for null panel data
// 1 when a border entry lists the layer.
int Pnl_BorderOnLayer(const PanelContext* panel, const Layer* layer);
// (0, h, w, 0) when both sizes lie below 715,000,000, else centred (halving); all zero without
// panel data or while the panel has no size.
void Pnl_PanelSizeBox(Box* out, const PanelContext* panel);
// Every image's box becomes the design's border extents placed by the image (the zero box
// without a border).
void Pnl_RefreshImages(PanelContext* panel);

void PnlData_SymbolPointToWorld(const SymbolInst* inst, GeomPoint* point);
// The symbol's stored box placed by the instance; all zero for null.
Box* PnlData_SymInstanceBox(Box* out, Workspace* w, const SymbolInst* inst);
int PnlData_SymInstanceOnLayer(const SymbolInst* inst, const Layer* layer);
double PnlData_SymInstRotation(const SymbolInst* inst);

// Fills the panel entries of the design model's services table and registers the panel's
// workspace slot (made with the workspace, emptied with the design, freed at shut-down).
void PnlData_AddModelServices();
// Registers the panel's workspace slot and the journal kinds of its records.
void PnlData_RegisterServices();
void PnlData_RegisterUndoKinds();

// The display name of a symbol kind 0-4 (catalogue 460/6-10); null for another kind.
const char* PnlData_SymTypeText(int32_t type);
// What NC data the instance carries: the label of its only NC layer, or catalogue 875/1 (none),
// 875/3 (several, the first of a nonzero NC kind) or 875/2 (several otherwise).
const char* PnlData_SymInstNcLabel(const SymbolInst* inst, char* buffer, int size);

#pragma once
// The NC data records that the design model and its walkers read: NC elements (drill and mill
// paths, drilled text, slots, circles, optional stops, operator messages) with their points, the
// NC tool tables, the symbol-drill and drill-sequence records of symbol definitions, and the NC
// state of the workspace. The NC editor and the NC file formats build their commands above.
//
// An NC layer (layer type 21) keeps its elements in its counted list (Layer::ncElements, owned)
// linked through next; an element owns its points, linked through next in path order. Elements
// with the panel flag belong to the panel editor's NC data, the others to the board. A layer's
// tool table is borrowed from the design's list of tool tables (DesignData::ncToolTables, whose
// tables this module owns).
//
// Coordinates are internal units. Memory: records come from the design-data allocator.
#include <cstdint>

#include "core/ws_records.h"
#include "model/geom_types.h"

struct Layer;
struct PartNcEntry;
struct SList;
struct Workspace;

enum NcElementType : int32_t {
    kNcMillPath = 1,
    kNcPlatedDrill = 2,
    kNcUnplatedDrill = 3,
    kNcDrilledText = 4,
    kNcMillSlot = 5,
    kNcDrillSlot = 6,
    kNcMillCircle = 7,
    kNcDrillCircle = 8,
    kNcOptionalStop = 9,
    kNcOperatorMessage = 10,
};

enum NcPointKind : uint8_t {
    kNcPoint = 0,
    kNcHit = 1,
    kNcArc = 2,
    kNcTab = 3,
    kNcExtract = 4,
    kNcPlunge = 5,
    kNcPlungeArc = 6,
    kNcPairA = 7,
    kNcTabCopy = 8,
    kNcPairB = 9,
    kNcSymbolDrill = 10,
    kNcLinkedCopy = 11,
};

struct NcPoint {
    NcPoint* next;
    uint8_t kind;
    uint8_t clockwise; // arcs: 1 when the arc runs clockwise to the next point
    int32_t x;
    int32_t y;
    int32_t cx; // arcs: the centre
    int32_t cy;
    // The partner, linked both ways: a plunge point's pilot hole (kinds 5, 6 with 7), a generated
    // tab's linked point (8 with 9), a symbol drill's linked copy (10 with 11). The linked kinds
    // 7, 9 and 11 take their partner's position. While the undo journal holds a linked point (out
    // of the design), the point still names its source but the source names no partner: it keeps
    // the point as its held partner instead. Freeing a point clears whatever names it.
    NcPoint* link;
    uint8_t flag = 0; // nonzero while the point is highlighted
    int32_t tab = 0;  // TAB points: the number of the mill tab definition, 0 none
    const void* owner = nullptr; // kinds 10, 11: the symbol instance that places the hit
    NcPoint* heldPartner = nullptr; // sources: their linked point while the journal holds it
};

// What an element stores besides its points: the machining values of its header and the body of
// the element types that are not point lists (by type: drilled text x, y, orientation; slots
// start x, y, end x, y; circles centre x, y, radius, circle type, direction; optional stops and
// operator messages x, y).
struct NcElementValues {
    int32_t feedRate = 0;
    int32_t compSide = 0;
    int32_t compIndex = 0;
    int32_t step = 0;
    int32_t pilot = 0;
    int32_t pilotTool = 0;
    int32_t body[5] = {0, 0, 0, 0, 0};
};

struct NcElement {
    NcElement* next;
    int32_t type;
    int32_t tool; // tool number in the layer's tool table
    uint8_t panel;
    SList* points; // owned; NcPoint linked through next
    uint8_t highlight = 0; // 1 while the element is highlighted
    NcElementValues values{};
    char* text = nullptr; // owned: a drilled text's or an operator message's text; null when none
    // Mill paths: the lists derived from the nominal list (`points`) by the tool compensation
    // (compensated) and for the export (output); owned, null until built, never saved.
    SList* compPoints = nullptr;
    SList* outPoints = nullptr;
    uint8_t regenerate = 0; // the derived geometry must be rebuilt
};

#include "ncdata/nc_drill_spec.h"
#include "ncdata/nc_tool_table.h"

// The NC editing state of the workspace: the current tool table, tool and mill tab, what the NC
// tool bar shows for the next new element, the mill-path view switches and whether the NC editor
// was entered from the panel editor (it then works on the panel's elements). The two texts are
// owned (Mem_Alloc'd); Nc_FreeState frees them and resets the rest.
struct NcState {
    int32_t enteredFromPanel = 0;
    NcToolTable* currentTable = nullptr;
    int32_t currentTool = 0; // number of the current tool in the current table; 0 none
    SymDrillSpec symDrill{}; // the rules of the Symbol editor's next drill and drill sequence
    int32_t currentTab = 0;       // number of the current mill tab definition
    int32_t segmentType = 0;      // mill path drawing: 0 line, nonzero arc
    int32_t tangentialArc = 0;    // mill path arcs start tangentially
    int32_t circleType = 0;       // new circles: nonzero outside, 0 inside
    int32_t circleDirection = 0;  // new circles: 1 clockwise, else counter-clockwise
    int32_t plated = 1;           // new drill hits: nonzero plated
    int32_t textOrientation = 0;  // new drilled texts: 0 horizontal, nonzero vertical
    char* drilledText = nullptr;  // text of the next drilled text
    int32_t messagePosition = 0;  // new operator messages: nonzero before, 0 after
    char* messageText = nullptr;  // text of the next operator message
    int32_t firstOrLast = 0;      // the NC sort takes the first (nonzero) or last end
    int32_t viewWithComp = 0;     // mill paths shown by their output list
    int32_t viewNominal = 0;      // mill paths shown by their nominal list (wins)
    int32_t toolFilter = 0;       // the tool bar lists tools suiting this type (1 either, 0 all)
    int32_t millErrorCount = 0;   // mill path errors found since the mill analysis last started
    // The Gerber to Mill switches (kept over a reset): compensated paths trimmed for their tool,
    // and the arc tolerance taken from each draw's aperture.
    int32_t g2ncFixErrors = 0;
    int32_t g2ncUseDataTolerance = 0;
    // The photoplot export of an NC layer shows its aperture note first (set at start and after
    // every export of converted NC data; kept over a reset).
    int32_t gerberWarningPending = 1;
    // The drill sort's settings as "drill_sort_set@" and "drill_firstlast@" left them (kept over
    // a reset: they live for the program's run): scheme 0 ScanX, 1 ScanY, 2 Closest; the scan
    // width; the sorted layer's number; sort between a picked first and last hit. `sortTool` is
    // the tool the interactive pick leaves for the next "drill_sort@" (0 none).
    struct DrillSortSettings {
        int32_t scheme = 0;
        int32_t width = 635000;
        int32_t layer = -1;
        int32_t firstLast = 0;
        int32_t tool = 0;
    } drillSort;
    // The NC editor commands' own state (Add Mill Path's drawing, the vertex and path editing,
    // the running mode) is not here: it lives in slots of the workspace's records that the NC
    // tools declare, so a reset of this state leaves it and the workspace frees it.
};
// Its slot in the workspace's records; its service (nc_tools.cpp) makes, resets and frees it.
inline constexpr WsSlot kWsSlotNcState{"NC state"};

// Elements and points.
NcElement* Nc_NewElement(int32_t type, int32_t tool, int panel);
NcPoint* Nc_AddPoint(NcElement* element, uint8_t kind, int32_t x, int32_t y);
NcPoint* Nc_AddArcPoint(NcElement* element, int32_t x, int32_t y, int32_t cx, int32_t cy, int clockwise);
// Appends the element to the layer's list (made when missing); returns it.
NcElement* Nc_AppendElement(Layer* layer, NcElement* element);
// Appends the element to an element list (a part's or symbol instance's entry); null for null.
NcElement* Nc_AppendToList(SList* list, NcElement* element);
void Nc_FreeElement(NcElement* element);
void Nc_FreePoint(NcPoint* point);
// Replaces the element's text by a copy (none for null or empty).
void Nc_SetElementText(NcElement* element, const char* text);
// Frees every element and the header and sets the pointer to null; nothing for null.
void Nc_FreeElementList(Workspace* w, Layer* layer, SList** list);
// Unlinks the element from the list, clears its highlight and records an undo removal (kind 45);
// frees it unless the journal keeps it (its linked points are then held, Nc_SetPartnerHeld), and
// the caller's pointer becomes null. An element that is not in the list changes nothing.
void Nc_DeleteElement(Workspace* w, Layer* layer, SList* list, NcElement** element);
// Links the element after `after` (at the head for null) and records an undo insertion (kind 45).
void Nc_InsertElement(Workspace* w, SList* list, NcElement* after, NcElement* element);

// The journal kinds of the NC data, registered by NcData_RegisterServices: an element in its
// element list (45; its change entries exchange the element's type, tool, machining values and
// text with a saved copy, never its panel flag or points), a point in an element's point list
// (46), and a point's mill tab (49).
constexpr int kUndoKindNcElement = 45;
constexpr int kUndoKindNcPoint = 46;
constexpr int kUndoKindNcTab = 49;
constexpr int kUndoKindDrillSeq = 51; // a drill sequence of a symbol (container: the symbol)
constexpr int kUndoKindSymbolDrill = 52; // a drill hit of a symbol (container: the symbol)
// Records a change entry of the element before it is changed; nothing without recording.
void NcUndo_RecordNcElement(Workspace* w, NcElement* element);
// Records the mill tab a point of the path held before the NC editor changed it.
void NcUndo_RecordNcField(Workspace* w, NcElement* path, NcPoint* point, int32_t oldTab);
// Journal replay of the two lists: back between the neighbours (an element after its
// predecessor), or out from between them; the counts follow.
void Nc_LinkElementAfter(SList* list, NcElement* after, NcElement* element);
void Nc_UnlinkElementAfter(SList* list, NcElement* before, NcElement* element);
void Nc_LinkPointRaw(SList* list, NcPoint* point, NcPoint* before, NcPoint* after);
void Nc_UnlinkPointRaw(SList* list, NcPoint* point, NcPoint* before, NcPoint* after);
// The journal's replays of a point entry, checked against the list as it is now. Relinking puts
// the point back after `after` when that is still in the list and still followed by `oldNext`
// (with no `after`, when the list still starts with `oldNext`); otherwise the point goes to the
// end of the list, so that nothing the journal hands back is lost. 1 at its recorded place, 0
// moved to the end (nothing for a null list or point, or a point the list holds already: -1).
// Unlinking an inserted point takes it out wherever it now stands in the list; 0 when the list
// does not hold it.
int Nc_RelinkPoint(SList* list, NcPoint* after, NcPoint* point, NcPoint* oldNext);
int Nc_UnlinkInsertedPoint(SList* list, NcPoint* after, NcPoint* point);

NcElement* Nc_FirstElement(const SList* list);
// A mill path's nominal, compensated and output lists; null for another element type (and for
// a derived list not built yet).
SList* Nc_GetMillPathPoints(const NcElement* element);
SList* Nc_GetMillPathCompPoints(const NcElement* element);
SList* Nc_GetMillPathOutPoints(const NcElement* element);
// The list an element is machined by: a mill path's compensated list, the hits or generated
// points of the others; null for stops and messages. A derived list the compensation has not
// built yet is stood for by the nominal list it is made from.
SList* Nc_GetElementPointList(const NcElement* element);
// The list shown: for a mill path the nominal list when the NC state's view-nominal switch is
// set, else the output list with the view-with-compensation switch, else the compensated list.
SList* Nc_GetElementViewPoints(const Workspace* w, const NcElement* element);
NcPoint* Nc_GetElementFirstPoint(const NcElement* element);
// The position of a point; a linked point answers the position of the point it links to, (0, 0)
// for null.
GeomPoint Nc_GetPointPos(const NcPoint* point);
NcPoint* Nc_GetNextNonTabPoint(const NcPoint* point);
// Start, end and centre of the arc that begins at an ARC point (start and end exchanged for a
// clockwise arc); 0 when the point is not an arc or no point that is not a TAB follows it.
int Nc_GetArcGeometry(const NcPoint* point, GeomPoint* start, GeomPoint* end, GeomPoint* centre);
int Nc_CountPoints(const NcElement* element);
// The names of an element type (1-10) and a point kind (0-11) as the query and reports show
// them; an unknown type or kind has its own text.
const char* Nc_ElementTypeText(int32_t type);
const char* Nc_PointTypeText(int32_t kind);

// Element kinds and lists.
int Nc_IsDrillType(int32_t type); // 2, 3, 4, 6 and 8 carry drill hits
int Nc_IsDrillWithPoints(const NcElement* element);
// A rout of one straight stroke without compensation: a slot, as drill files hold them in rout
// mode (G00, M15, G01, M16).
bool Nc_IsRoutedSlot(const NcElement* element);
NcElement* Nc_FirstBoardElement(const SList* list);
NcElement* Nc_NextBoardElement(const NcElement* element);
NcElement* Nc_FirstPanelElement(const SList* list);
NcElement* Nc_NextPanelElement(const NcElement* element);
NcElement* Nc_NextElementOfType(const SList* list, int32_t type);
int Nc_ListHasData(const SList* list);
int Nc_LayerHasDrillData(const Layer* layer);
int Nc_LayerHasDrillPoints(const Layer* layer);
int Nc_LayerHasDrills(const Layer* layer);

// Tool tables (the table and tool operations are in nc_tool_table.h).
NcToolTable* Nc_NewToolTable(Workspace* w, int32_t number); // appended to the design's list
// A bare tool (only number and size set, no display defaults) appended to the table.
NcTool* Nc_AddTool(NcToolTable* table, int32_t number, int32_t size);
NcTool* Nc_FindTool(const NcToolTable* table, int32_t number);
// The tools of the old tool sections. A mill tool's feed comes in the old feed units and is
// converted: with the design unit 1 (mm) by 500,000 (and by 16.6667 more when the mill machine
// type is 6 or 7), otherwise by 12,700,000 / 60; it becomes the in-feed and out-feed. Null when
// the converted feed does not fit 32 bits (nothing is added).
NcTool* NcTool_AddOldMillTool(Workspace* w, NcToolTable* table, int32_t id, int32_t number, int32_t size, int32_t feed);
int32_t Nc_GetLayerToolSize(const Layer* layer, int32_t tool); // 0 when the tool is missing
void Nc_FreeToolTables(Workspace* w);

// Extents: the element's box grown by half its tool size (the empty box for elements without
// geometry); the layer forms give the empty box, then the union over its board (panel) elements.
Box* Nc_GetElementExtents(Box* out, Workspace* w, const Layer* layer, const NcElement* element, int flag);
Box* Nc_BoardElementsExtents(Box* out, Workspace* w, const Layer* layer, int flag);
Box* Nc_PanelElementsExtents(Box* out, Workspace* w, const Layer* layer, int flag);

// The layer of the workspace's current list whose element list holds the element, or whose entry in
// the NC data of a shared part (type 1) that a placed component uses holds it; null when none.
Layer* Nc_FindElementLayer(const Workspace* w, const NcElement* element);

// The entry of a chain of per-layer NC entries for a layer; null when none.
PartNcEntry* NcEd_FindLayerEntry(PartNcEntry* chain, const Layer* layer);
// Regenerates the elements of a chain with the tool table in chain order (NcEd_RegenerateElementList,
// nc_regen.h); 1 when every element was regenerated, else 0.
int NcEd_RegenerateAll(Workspace* w, NcToolTable* table, SList* elements);
// The same for every NC layer of the current list with its own tool table.
void Nc_RegenerateAllLayers(Workspace* w);
// Whether an element of any layer of the current list, other than an optional stop or an
// operator message, names a tool number outside 1-99.
int Nc_AnyToolNumberOutOfRange(const Workspace* w);
// Gives the tools whose export order is outside 1-99, or repeats an earlier tool's, the lowest
// free numbers in table order (as long as numbers are free); 1 when any changed.
int NcTool_ValidateExportOrder(NcToolTable* table);

// The NC state.
NcState* Nc_State(const Workspace* w);
int Nc_IsPanelNcMode(const Workspace* w); // the NC editor is current and works on the panel
// Whether the NC editor was entered from the Panel editor: set as it is entered, kept until the
// next entry (File > Exit goes back to where it came from).
int Nc_EnteredFromPanel(const Workspace* w);
void Nc_SetEnteredFromPanel(Workspace* w, int fromPanel);

// Symbol drills (one point, the link in the eleventh field) and drill sequences (two points, the
// link in the twentieth field) of a symbol definition's lists.
struct NcSymbolDrill {
    int32_t x;
    int32_t y;
    int32_t words[8];
    NcSymbolDrill* next;
    uint8_t flags = 0; // bit 7 the mark
};

struct NcDrillSequence {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    int32_t words[15];
    NcDrillSequence* next;
    uint8_t flags = 0; // bit 7 the mark
};

NcSymbolDrill* Nc_AddSymbolDrill(void** first, void** last, int32_t x, int32_t y);
NcDrillSequence* Nc_AddDrillSequence(void** first, void** last, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Nc_FreeSymbolDrills(void** first, void** last);
void Nc_FreeDrillSequences(void** first, void** last);
struct SymbolDef;
// Appends a drill sequence from (x1, y1) to (x2, y2) with the drill rule words to the symbol's
// list, with an undo insert (kind 51); null for a null symbol.
NcDrillSequence* DrillSeq_New(Workspace* w, SymbolDef* symbol, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const int32_t words[15]);
// Appends a drill hit at (x, y) with the drill rules' words to the symbol's list, with an
// undo insert (kind 52); null for a null symbol.
NcSymbolDrill* DrillSym_New(Workspace* w, SymbolDef* symbol, int32_t x, int32_t y, const int32_t words[8]);
// Unlinks the entry (its highlight cleared) with an undo removal (kind 51), freed unless the
// journal keeps it; the next entry, null when it is not in the symbol's list.
NcDrillSequence* DrillSeq_Delete(Workspace* w, SymbolDef* symbol, NcDrillSequence* entry);
// The same for a drill hit (kind 52).
NcSymbolDrill* DrillSym_Delete(Workspace* w, SymbolDef* symbol, NcSymbolDrill* entry);
// Records the entry's present points and words before they change (change entry of kind 51 or
// 52, exchanged on undo and redo); nothing for null or while the journal does not record.
void DrillSeq_RecordChange(Workspace* w, NcDrillSequence* entry);
void DrillSym_RecordChange(Workspace* w, NcSymbolDrill* entry);
void DrillSeq_DeleteAll(Workspace* w, SymbolDef* symbol);
// Appends a copy of every entry of `from` to `to` (with undo).
void DrillSeq_CopyList(Workspace* w, const SymbolDef* from, SymbolDef* to);
// The drill hit whose link is the given one; null for the first or one not in the list.
NcSymbolDrill* DrillSym_FindPrev(const SymbolDef* symbol, const NcSymbolDrill* entry);
void DrillSym_DeleteAll(Workspace* w, SymbolDef* symbol);
// Deletes every drill hit with recording suspended, so each is freed at once.
void DrillSym_FreeList(Workspace* w, SymbolDef* symbol);
// Appends a copy of every drill hit of `from` to `to` in order (with undo), highlights clear.
void DrillSym_CopyList(Workspace* w, const SymbolDef* from, SymbolDef* to);
int DrillSym_IsHighlighted(const NcSymbolDrill* entry); // 0 for null
void DrillSym_SetHighlight(NcSymbolDrill* entry);
void DrillSym_ClearHighlight(NcSymbolDrill* entry);
int DrillSeq_IsHighlighted(const NcDrillSequence* entry);
void DrillSeq_SetHighlight(NcDrillSequence* entry, int on);
// The rule blocks of a drill sequence (words 0-5 and 6-11: mode, tool size, tool number, rank,
// limit, spare): smallest (mode 1; no limit is 0), largest (mode 2; no limit is 715,000,000),
// tool number (mode 4), tool size (mode 3).
void DrillSpec_SetSmallest(int32_t* rules, int32_t rank, int32_t limit, int useLimit);
void DrillSpec_SetLargest(int32_t* rules, int32_t rank, int32_t limit, int useLimit);
void DrillSpec_SetToolNumber(int32_t* rules, int32_t number);
void DrillSpec_SetToolSize(int32_t* rules, int32_t size);
GeomPoint Rec_GetXY(const void* record);  // the first two fields; (0, 0) for null
GeomPoint Rec_GetXY2(const void* record); // the third and fourth fields

// Fills the NC entries of the design model's services table (element lists, drill data, panel NC
// mode) and registers the NC state's workspace slot and the panel-NC-mode query.
void NcData_AddModelServices();
// Registers the NC state's workspace slot, the panel-NC-mode query and the journal kinds.
void NcData_RegisterServices();
void NcData_RegisterUndoKinds();

#pragma once
// NC element regeneration: every element keeps, beside what defines it, geometry derived from it
// that is rebuilt here after each change. A mill path's compensated list is its nominal list
// offset by the tool radius to the left (compensation side 1) or right (side 2), its ends joined,
// tidied and cut by its mill tabs; its output list is what the machine file receives (the cut
// edge for machines that compensate themselves, the tool-centre path without compensation).
// Drilled text, slots and circles get their generated points. Regeneration records nothing in the
// undo journal and clears the element's stale flag (NcElement::regenerate).
//
// Also here: the areas (polygon-engine geometry, the caller's to delete) and machining lengths of
// NC elements, the mill tab cutting of compensated paths, and the clean-up of mill paths for a
// tool radius. Every operation is null-safe: a missing workspace, list or element gives false (or
// null, or 0).
#include <cstdint>

#include "platform/kyvexpe/kyvexpe.h"

struct Layer;
struct MillTab;
struct NcElement;
struct NcPoint;
struct NcTool;
struct NcToolTable;
struct SList;
struct Workspace;

// ---- Regeneration ---------------------------------------------------------------------------

// One element by its type with the tool table and the element list that holds it (pilot holes
// and perforations go to drill paths of that list). False when the rebuild failed.
bool NcEd_RegenerateElement(Workspace* w, NcToolTable* table, SList* elements, NcElement* element);
// The same with the layer's tool table and element list.
bool Nc_RegenerateLayerElement(Workspace* w, Layer* layer, NcElement* element);
// Every element of a list, of a layer, of every layer of the current list; each element is
// regenerated even when an earlier one failed; true only when all succeeded.
bool NcEd_RegenerateElementList(Workspace* w, NcToolTable* table, SList* elements);
bool NcEd_RegenerateLayer(Workspace* w, Layer* layer);
bool NcEd_RegenerateAllLayers(Workspace* w);
// Only the elements whose stale flag is set (each erased from the view before and drawn after,
// unless its layer is not shown).
bool NcEd_RegenerateStaleInLayer(Workspace* w, Layer* layer);
bool NcEd_RegenerateStale(Workspace* w);

// The mill-path rebuild alone: compensated list, tabs, pilot holes, output list.
bool NcEd_RegenerateMillPath(Workspace* w, NcToolTable* table, SList* elements, NcElement* path);
bool NcEd_RegenerateLayerMillPath(Workspace* w, Layer* layer, NcElement* path);
// Fills `comp` (emptied first) with the path's nominal list offset by `offset` (positive left),
// ends joined by the path's closure kind, nominal tabs carried over and tidied. False when the
// offset cannot be built or falls apart into several pieces (`comp` is then left empty).
bool NcEd_CompensateMillPath(Workspace* w, NcElement* path, SList* comp, int32_t offset);

// The signed compensation offset (+radius left, -radius right, 0 without a side) and its parts:
// half the compensation value at the index (or at the tool's id) when the table uses its
// compensation table, else half the tool's size (0 for a missing tool); halves toward zero.
int32_t NcEd_GetCompOffset(Workspace* w, const NcToolTable* table, const NcElement* element);
int32_t NcEd_GetLayerCompOffset(Workspace* w, const Layer* layer, const NcElement* element);
int32_t NcEd_GetCompRadius(const NcToolTable* table, int32_t tool, int32_t index);
int32_t NcEd_GetElementCompRadius(const NcToolTable* table, const NcElement* element);
int32_t NcEd_GetSidedCompRadius(const NcToolTable* table, int32_t tool, int32_t index, int32_t side);

// A new engine line through the points from `first` to `last` (arcs kept, tabs skipped); null
// when the engine refuses a vertex or arc.
PEGeom Nc_PointsToPELine(const NcPoint* first, const NcPoint* last);
// Appends the points of an engine line (or of the only member of a one-member list), opened by a
// plunge and closed by an extract, tidied for radius r. False for other geometry.
bool NcEd_PEGeomToPoints(Workspace* w, SList* points, PEGeom geom, int32_t r);
// Rebuilds the path's output list from its compensated list.
void NcEd_BuildOutputList(Workspace* w, NcElement* path, int32_t offset);
// The step of the NC mill output resolution in internal units (rounded up).
int32_t NcEd_OutputStep(const Workspace* w);
// Rounds every position to the NC mill output resolution (arcs re-checked afterwards).
void NcEd_RoundPointList(Workspace* w, SList* points);
// One coordinate rounded to the NC output resolution.
int32_t NcEd_RoundToOutput(const Workspace* w, int32_t value);
void NcEd_RoundElementNominals(Workspace* w, SList* elements);
// Empties a mill path's compensated list, or a mill slot's or mill circle's points.
void NcEd_ClearDerived(Workspace* w, SList* elements, NcElement* element);
void NcEd_ClearLayerDerived(Workspace* w, Layer* layer, NcElement* element);
// Links a pilot hole (in the unplated drill path of the pilot tool) to every plunge of the list.
bool NcEd_AddPilotHoles(Workspace* w, SList* elements, SList* points, int32_t pilotTool, int32_t orderKey,
                        int panel);

// ---- Mill tabs on compensated paths -----------------------------------------------------------

// A TAB on the compensated list for every TAB of the nominal list (found across the path within
// twice |offset|).
void NcEd_TransferTabs(Workspace* w, SList* nominal, SList* comp, int32_t offset);
// Inserts a TAB of mill tab `tabNumber` at the point of the list nearest (x, y); the new point.
NcPoint* NcEd_InsertTabAt(Workspace* w, SList* points, int32_t x, int32_t y, int32_t tabNumber);
// Cuts every TAB of a compensated list into the tool path (gaps, angled exits and entries,
// perforation holes when `perforate`); false when a tab could not be cut.
bool MillTab_CutTabs(Workspace* w, NcToolTable* table, SList* elements, SList* comp, int32_t tool, int perforate,
                     int panel);
// The tool that drills a perforated tab's holes (drill, else either, else mill type of the
// perforation size); null for a tab that is not perforated.
NcTool* NcEd_FindTabTool(const NcToolTable* table, const MillTab* tab);
NcTool* NcEd_FindLayerTabTool(const Layer* layer, const MillTab* tab);
// Whether a nominal TAB of a path, of a layer's elements, of any layer refers to the definition.
bool NcEd_PathUsesTab(const NcElement* path, const MillTab* tab);
bool NcEd_LayerUsesTab(const Layer* layer, const MillTab* tab);
bool NcEd_DesignUsesTab(const Workspace* w, const MillTab* tab);

// ---- Mill path clean-up ---------------------------------------------------------------------

// Collinear middle vertices and arcs continuing arcs of the same circle removed, in place.
void NcEd_SimplifyPath(Workspace* w, SList* points);
// Loops where the path crosses itself, made only of segments shorter than r, cut out.
void NcEd_RemoveSmallLoops(Workspace* w, Layer* layer, SList* points, int32_t r);
// Segments that a tool of radius r on `side` (1 left, 2 right) cannot reach collapsed.
void NcEd_RemoveNarrowFeatures(Workspace* w, Layer* layer, SList* points, int32_t r, int closure, int side);
void NcEd_CleanPath(Workspace* w, Layer* layer, SList* points, int32_t r);
void NcEd_CleanPathForSide(Workspace* w, Layer* layer, int32_t r, SList* points, int side, int closure);
void NcEd_CleanCompensated(Workspace* w, Layer* layer, int32_t r, SList* comp, int elementSide, int closure);
void NcEd_CleanOutput(Workspace* w, Layer* layer, int32_t r, SList* out, int elementSide);
void NcEd_CleanLayerMillPaths(Workspace* w, Layer* layer);
void NcEd_CleanAllMillPaths(Workspace* w); // after a design load: r = 1 mil
// The nominal list offset out by the compensation and back (features the tool cannot follow
// rounded away); false when either offset fails (the list is then left as it was).
bool NcEd_OffsetOutAndBack(Workspace* w, Layer* layer, NcElement* path, int32_t offset);
bool NcEd_TrimMillPathForTool(Workspace* w, Layer* layer, NcElement* path);
// The same trim by a signed offset of the caller's (the tool's compensation offset above).
bool NcEd_TrimMillPathByOffset(Workspace* w, Layer* layer, NcElement* path, int32_t offset);

// ---- Outlines and lengths -------------------------------------------------------------------

// The material an element's tool removes (mill paths by their compensated list); null for stops
// and messages or when a shape cannot be built.
PEGeom NcEd_ElementToPEGeom(Workspace* w, Layer* layer, const NcElement* element);
PEGeom NcEd_MillPointsToPEArea(Workspace* w, Layer* layer, const SList* points, int32_t width);
PEGeom NcEd_HitsToPEArea(Workspace* w, Layer* layer, const SList* points, int32_t size);
// The flash of one drill point of a drill element (a new list); null for other elements or kinds.
PEGeom NcEd_PointToPEFlash(Workspace* w, Layer* layer, const NcElement* element, const NcPoint* point);
PEGeom NcEd_PointToPEFlashAlias(Workspace* w, Layer* layer, const NcElement* element, const NcPoint* point);
// Length of the segment that starts at the point (0 for tabs, extracts and other kinds).
int32_t NcEd_SegmentLength(const NcPoint* point);
// Machining length of an element by type.
int32_t NcEd_ElementLength(Workspace* w, Layer* layer, const NcElement* element);
// Sum of the segment lengths of a list; sum of the straight distances between its points.
int32_t NcEd_ListPathLength(const SList* points);
int32_t NcEd_ListChainLength(const SList* points);

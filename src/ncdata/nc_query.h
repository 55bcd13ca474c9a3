#pragma once
// Questions asked of the NC data without changing it: hit counts and the n-th hit of a tool on a
// layer or over the layers of a tool table, which layers hold drill or mill data, whether placed
// parts carry NC data, the highest tool of a kind, and the owners of points and point lists.
//
// Glossary. A hit of an element is a point of its machined list (Nc_GetElementPointList). The
// hit filter: 0 every element of the tool, 1 plated drill paths, 2 unplated drill paths, drilled
// texts, drill slots and drill circles. Panel mode: the NC editor works on the panel's elements
// (Nc_IsPanelNcMode); the board's elements are those without the panel flag. Placed parts: every
// placed component whose part definition is shared (type 1) adds its part's NC data for the
// layer, once per component. The image count is that of the panel's step images, 1 below 2.
//
// Every function takes missing objects: a null layer, element, list or table answers 0, false,
// null or -1. Counts saturate at INT32_MAX.
#include <cstdint>

struct Layer;
struct NcElement;
struct NcPoint;
struct NcTool;
struct NcToolTable;
struct SList;
struct Workspace;

// Hit counts.
int32_t NcEd_HitCount(const NcElement* element); // drill types 2, 3, 4, 6, 8 only; 0 otherwise
// The hits of the tool on the layer's elements of the current mode, and (outside panel mode) in
// the placed parts' data; no image factor.
int32_t NcEd_CountToolHits(Workspace* w, const Layer* layer, int32_t tool);
int32_t NcEd_CountToolHitsInTable(Workspace* w, int32_t table, int32_t tool);
// Points of the element's list times the image count; 0 for another tool or a type the filter
// does not pass (filter 0 passes every type).
int32_t NcEd_CountElementHits(Workspace* w, const NcElement* element, int32_t tool, int filter);
int32_t NcEd_CountPartHits(Workspace* w, const Layer* layer, int32_t tool, int filter);
int32_t NcEd_CountLayerHits(Workspace* w, const Layer* layer, int32_t tool, int filter); // board and panel
int32_t NcEd_CountLayerBoardHits(Workspace* w, const Layer* layer, int32_t tool, int filter);
int32_t NcEd_CountActiveLayerHits(Workspace* w, int32_t tool, int filter);
int32_t NcEd_CountTableHits(Workspace* w, int32_t table, int32_t tool, int filter);

// The index-th hit (counted from 1; 1 or less is the first). TakeHitOfElement lowers *index by
// the element's hits when it has fewer and answers false. The finders clear both outputs first.
bool NcEd_TakeHitOfElement(const NcElement* element, int32_t* index, const NcElement** outElement,
                           const NcPoint** outPoint);
bool NcEd_FindToolHit(Workspace* w, const Layer* layer, int32_t tool, int32_t index, const NcElement** outElement,
                      const NcPoint** outPoint);
bool NcEd_FindTableToolHit(Workspace* w, int32_t table, int32_t tool, int32_t index, const NcElement** outElement,
                           const NcPoint** outPoint);

// Layers.
int32_t NcEd_FirstNcLayerWith(Workspace* w, int32_t type);              // layer number or -1
int32_t NcEd_FirstLayerOfTable(Workspace* w, const NcToolTable* table); // layer number or -1
bool NcEd_LayerHasMillData(const Layer* layer);
bool NcEd_LayerHasPlatedHits(const Layer* layer);
bool NcEd_LayerHasOtherDrillHits(const Layer* layer);
bool NcEd_LayerHasDrillHits(const Layer* layer);
bool NcEd_LayerHasDrillPaths(const Layer* layer);
bool NcEd_LayerHasCompensatedPath(const Layer* layer);
bool NcEd_LayerToolHasPlatedHits(const Layer* layer, int32_t tool);
bool NcEd_ElementHasHitPoint(const NcElement* element); // a point of kind HIT
bool NcEd_LayerToolHasPlainHits(const Layer* layer, int32_t tool);
bool NcEd_LayerToolHasUnplatedHits(const Layer* layer, int32_t tool);
const NcElement* NcEd_FindDrillPathOfTable(Workspace* w, const NcToolTable* table, int32_t tool, int32_t type);
Layer* NcEd_FirstMillLayer(Workspace* w);
Layer* NcEd_FirstDrillLayer(Workspace* w);

// Tools and tables.
bool NcEd_TableHasToolShape6(const NcToolTable* table);
bool NcEd_AnyTableHasToolShape6(Workspace* w);
// Class 3 drill (types 2, 3, 4, 6, 8), class 2 mill (types 1, 5, 7): a part definition of a
// nonzero type that a placed component refers to keeps such an element on some layer.
bool NcEd_PartsHaveNcData(Workspace* w, int kind);
bool NcEd_PartsHaveDrillData(Workspace* w);
bool NcEd_PartsHaveMillData(Workspace* w);
// Wanted type 1 Either, 2 Mill, 3 Drill: fits when wanted is 1, the tool is Either, or equal.
bool NcEd_ToolTypeMatches(const NcTool* tool, int32_t wanted);
const NcTool* NcEd_FirstToolOfType(const NcToolTable* table, int32_t wanted);
// A tool is used when an element of it with a point lies on a layer of the table or in the
// placed shared parts' data for such a layer.
bool NcTool_IsToolUsed(Workspace* w, const NcToolTable* table, int32_t tool);
// The tool number of the fitting (used) tool with the highest id above 0, the first of equal
// ids; 0 when no table has the number or none qualifies.
int32_t NcEd_HighestUsedTool(Workspace* w, int32_t table, int32_t wanted);
int32_t NcEd_HighestDefinedTool(Workspace* w, int32_t table, int32_t wanted);

// Owners.
bool NcEd_ListHoldsPoint(const SList* list, const NcPoint* point);
// The first element of the layer one of whose lists holds the point (stops and messages skipped).
NcElement* NcEd_FindPointListOwner(const Layer* layer, const NcPoint* point);
// The element of any layer of the current list one of whose point lists is that list.
NcElement* NcEd_FindPointListElement(Workspace* w, const SList* list);

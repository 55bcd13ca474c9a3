#pragma once
// The part-to-part spacing check: placed components that stand closer than a rule of the design's
// part-to-part list allows are recorded as analysis results of the part-to-part kind (9), one box
// around the two closest points grown by a margin, on the top or bottom copper layer.
//
// Matching  a rule matches component A (definition D, rotation R) forwards when its first part is
//           all or D and R lies in its first class; the other side is then its second part and
//           class. Else backwards with the sides exchanged (and kinds 2 and 3 exchanged). Every
//           later component B of the other side's definition (or any), of the same mirror state
//           (unless either has padstack pins), rotated within the other class, is checked.
// Classes   0 any rotation; else bits 1, 2, 4, 8 for 0, 90, 180, 270 degrees, each within 0.001
//           degree (360 and -90 are in no class).
// Test      a clearance at most the rule's distance is a violation (touching counts).
#include <cstdint>

#include "model/geom_types.h"

struct DrcP2PCheck;
struct Layer;
struct LayerList;
struct P2pList;
struct PartDef;
struct PlacedComp;
struct SList;
struct Workspace;

constexpr int32_t kOpCheckPartToPart = 10997;
constexpr int32_t kP2pOutlineMargin = 1270000; // 100 mil around two outlines' closest points

bool P2p_RotationMatches(int32_t angles, double rotation);
bool P2p_PartMatches(const PartDef* rulePart, const PartDef* part);
// The first matching rule from `from` on (null: none); the type and the other side as matched.
const DrcP2PCheck* P2p_FindRule(const DrcP2PCheck* from, const PartDef* part, double rotation, int32_t* type,
                                const PartDef** other, int32_t* otherAngles);
const DrcP2PCheck* P2p_FirstRule(const P2pList* list, const PartDef* part, double rotation, int32_t* type,
                                 const PartDef** other, int32_t* otherAngles);
const DrcP2PCheck* P2p_NextRule(const DrcP2PCheck* rule, const PartDef* part, double rotation, int32_t* type,
                                const PartDef** other, int32_t* otherAngles);
bool P2p_HasPadstackPins(const PlacedComp* c);
bool P2p_SideMatches(const PlacedComp* a, bool aPadstack, const PlacedComp* b, bool bPadstack);

// The layer named "TopPartOutLine"; null when none.
Layer* P2p_OutlineLayer(const LayerList* layers);
// The component's outline in the world: its lines on the outline layer joined, else its extents
// rectangle. The caller frees it (Vtx_FreeList with its header).
SList* P2p_PartOutline(Workspace* w, const PlacedComp* c, const Layer* outlineLayer);

int P2p_AddError(Workspace* w, const Layer* layer, GeomPoint p1, GeomPoint p2, int32_t margin);
int P2p_CheckOutlines(Workspace* w, const PlacedComp* a, const PlacedComp* b, int32_t distance, const Layer* layer);
int P2p_CheckPadToPad(Workspace* w, const PlacedComp* a, const PlacedComp* b, int32_t distance, Layer* layer);
// Pads of d on the layer against the outline of c.
int P2p_CheckPadToOutline(Workspace* w, const PlacedComp* c, const PlacedComp* d, int32_t distance, Layer* layer);
int P2p_CheckPair(Workspace* w, const PlacedComp* a, bool aPadstack, const PlacedComp* b, bool bPadstack,
                  int32_t type, int32_t distance, Layer* top, Layer* bottom);
// The whole check over the design's components; the number of violations recorded.
int P2p_Check(Workspace* w, int clearOld, Layer* top, Layer* bottom);
// "checkpart2part@": the check with the old results cleared, then the message and the panel.
int P2p_CheckCommand(Workspace* w);

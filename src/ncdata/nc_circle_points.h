#pragma once
// The points of circle and slot elements, generated from their bodies and the tool size: drill
// circles and drill slots become rows of overlapping hits, a mill slot one cut, a mill circle a
// cut with lead-in and lead-out moves (outside, or inside in one of two forms chosen by the mill
// machine type: 5 form B, others form A). Each builder replaces the element's point list outside
// the undo journal; false when a point could not be added.
#include <cstdint>

struct NcElement;
struct Workspace;

// Frees the element's points (no undo); the element keeps its empty list.
void NcEd_ClearPoints(NcElement* element);
// The chord on which two neighbouring holes of the tool leave a cusp half a mil high; 25,400 for
// tools too small for one.
int32_t NcEd_DrillHitSpacing(int32_t toolSize);
bool NcEd_DrillCircleHits(Workspace* w, NcElement* element, int32_t toolSize);
bool NcEd_DrillSlotHits(Workspace* w, NcElement* element, int32_t toolSize);
bool NcEd_MillSlotPath(Workspace* w, NcElement* element);
bool NcEd_MillCirclePath(Workspace* w, NcElement* element, int32_t toolSize);
// By the element's type: circles (7, 8) and slots (5, 6); other types are left alone (false).
bool NcEd_RegenerateCircleOrSlot(Workspace* w, NcElement* element, int32_t toolSize);

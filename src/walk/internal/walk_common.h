#pragma once
// What the walkers share: the other-side list, the step-image list of the image forms, aperture
// rotation by image and symbol angles, the pins of a placed component and the allocation of
// walker records.
#include <cstdint>

#include "core/mem_alloc.h"
#include "walk/walk_pad.h"

struct PinList;

// The layers of the current layer list whose paired layer is `layer`, each put in front (so in
// reverse layer-list order). False when a cell could not be had; the cells made are freed then.
bool Walk_BuildOtherSide(Workspace* w, const Layer* layer, WalkCell** out);
void Walk_FreeCells(WalkCell* cell);
bool Walk_CellsHold(const WalkCell* cell, const Layer* layer);

// The panel's step-image list; without panel data a list with no images (so board positions come
// back unplaced).
const PanelImageList* Walk_ImageListOf(Workspace* w);
PanelImage* Walk_FirstImage(const PanelImageList* images);
// The aperture turned by whole degrees of the angle (through the D-code table), when the angle is
// neither about 0 nor about 360.
int32_t Walk_RotateAperture(Workspace* w, int32_t aperture, double angle);

// The next pin of a component: its pins (the part's for a shared part) and then the part's
// mechanical pins. Null starts with the first.
Pin* Walk_NextCompPin(const PlacedComp* c, const Pin* pin, int32_t* mechanical);

template <class T>
T* Walk_NewRecord()
{
    auto* record = static_cast<T*>(Mem_TryAlloc(sizeof(T)));
    if (record)
        *record = T{};
    return record;
}

template <class T>
void Walk_FreeRecord(T* record)
{
    if (record)
        Mem_Free(record, sizeof(T));
}

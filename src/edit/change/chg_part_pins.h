#pragma once
// The pads of a part's pins carried over to every placed component of the part: operation 10998
// "edit_chgpartpins@" over the current selection's first item, a placed component.
//
// A target pin takes the pad of the source pin of the same name (case ignored) and the same kind:
// a single-pad pin its aperture, a padstack pin its padstack, mirrored (found or made) where the
// target component's side differs from the source's. Each target pin's pad is journalled first,
// so the whole update is one undo step.
#include <cstdint>

struct PartDef;
struct PinList;
struct PlacedComp;
struct Workspace;

constexpr int32_t kOpChgPartPins = 10998; // "edit_chgpartpins@" (source)

// Every pin of `source` into the pins of the same name and kind in `target`; padstacks mirrored
// when `mirror` is set. The count of pins changed.
int Chg_CopyPinPads(Workspace* w, PlacedComp* component, const PinList* source, PinList* target, int mirror);
// Chg_CopyPinPads into every placed component of the part but `excluded`: padstacks mirrored for
// the mirrored components when `mirrorFlag` is set, for the unmirrored ones when it is clear.
int Chg_CopyPinPadsToPart(Workspace* w, const PartDef* part, const PlacedComp* excluded, const PinList* source,
                           int mirrorFlag);
// Operation 10998: source 0 the selected component's pins go to the part's other components,
// source 1 the part definition's own pins to all of them. Any other source, or a first selected
// item that is not a placed component with a part definition, changes nothing. The selection is
// drawn normal and emptied. 1 when the update ran.
int Chg_CopyPinPadsOp(Workspace* w, int32_t source);

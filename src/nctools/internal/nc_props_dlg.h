#pragma once
// What the Path Properties dialogs and the selection-change dialogs share beyond nc_path_edit.h.
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

// The index list (1008, 1009, 1010) enabled while a side is chosen.
void NcTools_EnableCompIndex(UiWindow* dialog, bool sided);
// The field shows the rate (enabled) or nothing (disabled); the unit text beside it when given.
void NcTools_ShowFeedRate(UiWindow* dialog, Workspace* w, int control, int unitControl, int32_t rate, bool enabled);
// The rate the field holds; the element's own when the field still shows it. False after the
// number-format or too-large message, with the focus back in the field.
bool NcTools_ReadFeedField(UiWindow* dialog, Workspace* w, int control, int32_t current, int32_t* out);
// Runs the operation when the value changed.
void NcTools_RunOpIf(Workspace* w, bool changed, int32_t op, int32_t a1, int32_t a2 = 0, const char* text = nullptr);
// Path Properties' dialog for the element by its type (an optional stop gets its warning).
void NcTools_ShowPropertiesDialog(Workspace* w, struct Layer* layer, struct NcElement* element);

#pragma once
// The tool bar of the edit commands and the end-of-command reset of their options.
#include <cstdint>

#include "edit/edit_services.h"

struct PickFilter;
struct Workspace;

constexpr int kEditToolBarMax = 24;
constexpr int kEditTbControl = 0;
constexpr int kEditTbSpace = 1;
constexpr int kEditTbIndent = 2;

// The layout of the command's tool bar in the current editor, at most `size` entries; the count.
int Edit_ToolBarLayout(Workspace* w, int32_t command, EditToolBarEntry* out, int size);
// Rebuilds the tool bar for the current command (the layout above, the option fields it shows
// refreshed, the six kind check boxes from the mask).
void Edit_BuildToolBar(Workspace* w);
// The end of an edit command: the free selection items given back, object snap as it was at the
// start, the editor's normal tool bar, the range texts emptied and the masks at their defaults,
// both filters freed and their slots cleared, multiple and group selection off and inside on,
// the selection outline no longer dragged.
void Edit_ResetOptions(Workspace* w, PickFilter** editSlot, PickFilter** snapSlot, int32_t savedSnap);

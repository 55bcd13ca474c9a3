#pragma once
// The current selection of each editor (the view block's per-editor lists) and the workspace
// service that makes, empties and frees them with the workspace.
#include "model/sel_item.h"

struct Workspace;

// The current editor's selection; null without a workspace, a view or the registered service.
SelList* Sel_CurrentList(Workspace* w);
// Unhighlights every item of the current selection and empties it; 1 when it held any.
int Sel_EmptyCurrent(Workspace* w);
// Appends the item to the current selection, highlighted, unless an equal item is there already
// (then the item is released); 1 when it was added.
int Sel_AddCurrentUnique(Workspace* w, SelItem* item);
// Registers the selections slot of the workspace (one empty list per editor).
void Sel_RegisterSelectionsService();

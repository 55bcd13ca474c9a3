#pragma once
// What the interpreter's source files share besides the public interface.
#include <cstdint>

#include "gerber/plot_interp.h"

struct SList;

// The pending layer name given to the current layer, and the data-made flag set.
void Plot_NoteCreated(PlotState* ps, Workspace* w);
// Ends the pending outline as an area with the current area kind.
void Plot_FlushArea(PlotState* ps, Workspace* w, int32_t tag);
// Draws the vertex list as a 1-mil line (the list is taken).
void Plot_ThinLine(PlotState* ps, Workspace* w, SList* vertices, int32_t tag);

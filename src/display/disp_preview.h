#pragma once
// Drawing an item into a frame of a dialog with the current editor's drawing engine: the editor's
// view is saved, the frame filled black, the view set so that the world box enlarged by an eighth
// in width and in height fits the frame and is centred in it, the drawing run against the frame's
// device context, and the view put back. Without a box (or an empty one) only the black frame is
// drawn.
#include <functional>

#include "model/geom_types.h"
#include "platform/gdi/gdi_types.h"

struct GdiDC;
struct Workspace;

void Disp_PreviewInFrame(Workspace* w, GdiDC* dc, const GdiRect& frame, const Box* world,
                         const std::function<void()>& draw);
// The same without filling the frame (a printer cell on paper). 0 when the workspace has no view
// or window to draw through (nothing drawn), else 1.
int Disp_DrawInFrame(Workspace* w, GdiDC* dc, const GdiRect& frame, const Box* world, const std::function<void()>& draw);

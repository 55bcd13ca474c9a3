#pragma once
// The job set-up's figures on the design in the main window: scan shapes with their frames and
// origin, exclusion zones, the step-and-repeat set-up, the registration pin's mark, and what the
// running picking mode shows drawn again after a repaint. Shapes, zones and the set-up are drawn
// in the highlight colour and taken away in the background colour (drawing either twice changes
// nothing); the pin mark is drawn by exclusive or, so a second drawing removes it.
//
// The view is turned while a mode runs so that the layer is seen as the station sees it.
#include <cstdint>

#include "aoi/aoi_job.h"

struct Workspace;

// Each shape's outline and a cross at its origin; with frames every frame's outline and the
// align frame's box in the colour of the layer after the set-up's design layer.
void AoiShape_Draw(Workspace* w, const AoiList<AoiShape>* list, int highlight, int withFrames,
                   const AoiLayerSetup* layer);
// Every zone as a box hatched with a diagonal cross.
void AoiZone_Draw(Workspace* w, const AoiList<AoiExclZone>* list, int highlight);
// Every image's box with a mark at its reference point, the master rectangle and its reference
// point's mark.
void AoiSr_Draw(Workspace* w, const AoiSrSetup* sr, int highlight);
// The zones of every shape, then the shapes without frames.
void AoiPick_DrawWorking(Workspace* w, const AoiList<AoiShape>* list, int on);
// The registration pin's mark shown (1) or taken away (0) at the picking mode's pin point;
// nothing when it already is so.
void AoiPick_ShowPin(Workspace* w, int on);
// After a repaint: the running mode's figures again (the repaint took them away).
void AoiPick_DrawOverlay(Workspace* w);

// How the station sees the layer: the view's rotation (0, 90, 180 or 270 degrees) and whether it
// shows the back side. False for a rotation or mirror code outside 0 to 2 (nothing turned).
bool AoiView_MachineTurn(const AoiLayerSetup* layer, int32_t* degrees, int32_t* backSide);
void AoiView_AsMachine(Workspace* w, const AoiLayerSetup* layer);
// The view unturned, its front side shown.
void AoiView_Reset(Workspace* w);
// The whole view repainted at once, the cursor hidden around it when it is shown (the repaint
// takes its exclusive-or image away, which the next hide would otherwise draw again).
void AoiView_Repaint(Workspace* w);

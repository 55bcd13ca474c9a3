#pragma once
// Filling the analysis database from design layers: whole layers, windows of layers, the layers
// of a composite, NC drill hits; and the follow-up operations on a filled layer (merging,
// growing, inverting within the extents, reading the merged copper back as items).
//
// Every driver needs an open analysis database. A title that is not blank runs the progress
// meter; a cancel stops the walk at once (the objects copied so far stay) and answers -1.
// Copying a layer twice doubles its objects.
#include <cstdint>

#include "model/geom_types.h"

struct Composite;
struct Layer;
struct SList;
struct Workspace;

// The database layer number, or -1 when cancelled. A thermal argument above 0 makes the thermal
// objects of the thermal pads, their templates at that clearance percent.
int32_t Fab_AddLayerWindow(Workspace* w, Layer* layer, const Box& window, int thermals, const char* title);
int32_t Fab_AddLayer(Workspace* w, Layer* layer, int thermals, const char* title, int32_t* count);
// The window of the layer copied into the database layer of `into` (no meter), the pad of the
// aperture `from` within 1 unit of (x, y) drawn with the aperture `to` instead; the database layer
// of `into`, or -1.
int32_t Fab_AddLayerWindowSwapPad(Workspace* w, Layer* layer, Layer* into, const Box& window, int32_t x, int32_t y,
                                  int32_t from, int32_t to, int thermals);
int32_t Fab_AddMaskLayerWindow(Workspace* w, Layer* layer, const Box& window, const char* title);
int32_t Fab_AddMaskLayer(Workspace* w, Layer* layer, const char* title);
// A pad thermal of the aperture at (x, y): 1 made or not asked for, 0 the aperture has no template.
int Fab_AddPadThermal(Workspace* w, Layer* layer, int32_t x, int32_t y, int32_t aperture, int thermals);
// Discs of the tool size at every hit of the NC layer's plated drill paths with the panel flag;
// 1 when a hit was added.
int Fab_AddNcDrills(Workspace* w, Layer* target, Layer* nc, int panel);

// The composite's section id: its number + highest layer number + 100.
int32_t Fab_CompositeId(Workspace* w, int32_t number);
int32_t Fab_CreateCompositeLayer(Workspace* w, int32_t number);
void Fab_AddCompositeBackground(Workspace* w, const Composite* composite, int32_t margin);
void Fab_AddLayerToComposite(Workspace* w, int32_t compositeLayer, int32_t dbLayer, int32_t polarity);
int32_t Fab_AddCompositeWindow(Workspace* w, const Composite* composite, const Box& window, const char* title);
int32_t Fab_AddComposite(Workspace* w, const Composite* composite, int32_t margin, const char* title);

void Fab_MergeLayer(Workspace* w, Layer* layer);
// The notice Fab_MergeLayer shows while it works on the layer, for a caller that unites the
// layer's copper another way; Fab_HideNotice takes it down.
void Fab_NoticeLayer(Workspace* w, const Layer* layer);
void Fab_HideNotice(Workspace* w);
void Fab_ExpandLayer(Layer* layer, int32_t d1, int32_t d2);
// The layer's copper inverted within the extents of the layer and of the NC layers (their plated
// hits added as copper), as polygon items of type 2; null when cancelled or empty.
SList* Fab_LayerAreaWithDrills(Workspace* w, Layer* layer, Layer* ncA, Layer* ncB, const char* title, int panel);
SList* Fab_NetLayerArea(Workspace* w, Layer* layer, Layer* ncA, Layer* ncB, const char* title, int panel);

#pragma once
// Step-image flattening: the panel as plain design data. What the object and pad walkers return
// over the step images (panel objects, vent patterns, placed symbols, the board in every image,
// all placed) becomes new item and node lists, and every rotated aperture the images need is made
// in the D-code table before a writer runs.
//
// The new lists belong to the caller: their items are not entered in the layers' reference lists
// and record no undo entries, except the merged vent polygons (spliced in with undo entries).
#include <vector>

struct ObjHit;
struct ObjWalk;
struct Layer;
struct SList;
struct VentPattern;
struct Workspace;

// A placed copy of every object of every layer of the current layer list; null when no list head
// can be had.
SList* Walk_FlattenImages(Workspace* w);
// The same for one layer.
SList* Walk_FlattenLayerImages(Workspace* w, Layer* layer);
// The panel's own objects of the layer alone (its items, vent patterns and placed symbols), and
// the board's objects of the layer placed into the first image alone: a plotter repeats them.
SList* Walk_FlattenLayerPanel(Workspace* w, Layer* layer);
SList* Walk_FlattenLayerFirstImage(Workspace* w, Layer* layer);
// The same lists without the vent patterns' objects: every image written out, or the panel's own
// objects alone (its items and placed symbols).
SList* Walk_FlattenLayerImagesNoVents(Workspace* w, Layer* layer);
SList* Walk_FlattenLayerPanelNoVents(Workspace* w, Layer* layer);
// The vent patterns' objects of the layer, pattern by pattern in the panel's order: placed copies
// of its vent polygons as they are stored (not merged again: outline, voids, fill draws and
// nodes, polygon type and flags kept), then its outline lines; a clear vent's second list (its
// pattern, to be cleared out of its area) last. The lists belong to the caller and record no
// undo entries.
struct WalkVentObjects {
    const VentPattern* pattern;
    SList* items;
};
std::vector<WalkVentObjects> Walk_FlattenLayerVents(Workspace* w, Layer* layer);
void Walk_FreeVentObjects(std::vector<WalkVentObjects>* vents);
// The patterns of the layer's clear vents whose areas exist (the pattern each clears out of its
// area), as items on the layer marked clear; a new list.
SList* Walk_FlattenLayerVentClearing(Workspace* w, Layer* layer);
// A bare node for every pad position of every layer, the board repeated in every step image,
// apertures turned by image and symbol angles.
SList* Walk_CollectPadsImages(Workspace* w);
SList* Walk_CollectLayerPadsImages(Workspace* w, Layer* layer);
// The same for the panel's own pad positions, and for the board's in the first image.
SList* Walk_CollectLayerPadsPanel(Workspace* w, Layer* layer);
SList* Walk_CollectLayerPadsFirstImage(Workspace* w, Layer* layer);
// A placed copy of the walker's current polygon with its voids, fill draws and nodes; an outline
// of 3 vertices or fewer makes no polygon.
SList* Walk_ObjPolygonToList(Workspace* w, const ObjHit* hit, ObjWalk* walker);
// Runs a rotating image pad walk over the layer to its end: every rotated aperture that the step
// images and placed symbols of the layer need exists and is marked used afterwards.
void Walk_PrepareRotatedApertures(Workspace* w, Layer* layer);
void Walk_PrepareAllRotatedApertures(Workspace* w);

#pragma once
// Netlist extraction: the nets of a design found from its copper. Every object, flash, via and
// pin that lies in one copper region of a layer ends in one net; vias and pins carry their net
// from layer to layer; negative plane layers are split into plane areas that join the pads with
// a thermal connection inside them.
//
// The copper regions come from the analysis database (fab_regions.h). The extraction is not
// undoable: it clears the journals of the editors that share the design first.
//
// Status codes: 0 done, 1 a net or database record cannot be made, 2 memory or database failure,
// 9 cancelled, 12 stopped by the user's answer.
#include <cstdint>

struct FabDb;
struct Layer;
struct Workspace;

constexpr int kExtractDone = 0;
constexpr int kExtractNoRecord = 1;
constexpr int kExtractDbFailure = 2;
constexpr int kExtractCancelled = 9;
constexpr int kExtractStopped = 12;

// Treatment of the nets the design has.
constexpr int kExtractAugment = 0;
constexpr int kExtractExplodeKeepPlanes = 1;
constexpr int kExtractExplode = 2;

// The whole extraction; a1 takes no part. Returns the status (its message has been shown).
int NetEx_Extract(Workspace* w, int32_t a1, int allowNetsWithoutPads, int singlePointNets, int treatment,
                int planesAsOneNet);
// One copper layer (types 0, 1, 3, 14) of a run, with the run's drill-hit caches (null: drill
// holes join nothing).
struct ExtractDrills;
int NetEx_ExtractLayer(Workspace* w, FabDb* db, Layer* layer, ExtractDrills* drills, int showProgress);
// Every unconnected via, flash (on a net-carrying layer) and pin gets a net of its own.
void NetEx_ExtractSingle(Workspace* w);

// The plane's copper areas as new plane-area polygons without owner; 0 done, 1 failed.
int Plane_SplitArea(Workspace* w, FabDb* db, Layer* plane);
// Gives every plane-area polygon of the plane layer a net and joins into it the flashes, vias and
// pins with a thermal connection inside it; a status.
int Plane_AssignAreas(Workspace* w, Layer* plane);
// Computes the plane's areas again: each new area goes to the net of the first old area it
// touches; the old areas are deleted. Inserts and deletes are both journalled under the current
// tag, so an undo never meets an area that was freed. A status.
int Plane_ResplitLayer(Workspace* w, FabDb* db, Layer* plane);
// Plane_ResplitLayer with its own database (the plane commands).
int Plane_ResplitLayerCmd(Workspace* w, Layer* plane);

// 1 when the point lies in the plane area (a polygon item with voids), edges included.
int Plane_AreaHolds(const struct Item* area, int32_t x, int32_t y);
// 1 when the padstack's pad on the negative plane joins the plane area under it: a thermal pad
// (Plane_IsThermalAperture) of a padstack whose drill passes the plane.
int Plane_PadConnects(Workspace* w, const struct Padstack* padstack, const Layer* plane);
// Deletes every plane-area polygon without a net of every layer.
void Plane_DropFreeAreas(Workspace* w);

// 1 when a flash of the aperture on a negative plane joins the plane area under it: an invalid
// or undefined aperture, or a composite shape (thermal, custom).
int Plane_IsThermalAperture(Workspace* w, int32_t aperture);

// The layer whose copper the layer's objects are: for an entry of a composite with a copper
// layer among its entries (a file's polarity runs), the composite's first copper layer, which
// the extraction takes the stack's copper for; else the layer itself.
const Layer* NetEx_CopperLayerFor(Workspace* w, const Layer* layer);

// The macro operations (netextract@ to netextract4@, singlenetextract@, explode_allnets@).
void NetEx_RegisterExtractOps();

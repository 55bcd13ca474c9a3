#pragma once
// Padstacks and apertures for the CAD translators. A translator never edits a padstack or an
// aperture in place: it asks the table for the record with the wanted content and gets an equal
// one, or a new copy in a free record, so equal pads share one record.
//
// Glossary
//   mirror code  0 not mirrored; 1 and 2 mirrored as a component's pin offsets are: 1 negates y
//                (a rotation r becomes -r), 2 negates x (r becomes 180 - r); an asymmetric
//                shape (a custom outline, chamfered corners) is mirrored across the same axis
//   no angle     within 0.001 degree of 0 or of 360
#include <cstdint>

struct CompList;
struct Layer;
struct Padstack;
struct PartLib;
struct PlacedComp;
struct Workspace;

bool Cadx_IsNoAngle(double degrees);

// The D-code of the aperture mirrored by the code (its rotation too) and then turned by the angle,
// the pad as it lies at a pin of a component placed so; found or added in the workspace's table.
// An index outside the table comes back unchanged.
int32_t Cadx_RotateAperture(Workspace* w, int32_t index, double angle, int mirror);
// The padstack whose pads are turned so: itself for no angle and no mirror, or when no pad's
// D-code changed; else an equal padstack of the table or a free record filled with it (named and
// used). Null for a null padstack, and when the table has no free record.
Padstack* Cadx_RotatePadstack(Workspace* w, Padstack* p, double angle, int mirror);
// The component's pins turned so. A pin whose turned padstack finds no free record keeps its
// padstack; that is reported once per *warned flag (225/9), which the import keeps.
void Cadx_RotatePinPads(Workspace* w, PlacedComp* c, double angle, int mirror, int* warned);

// The table's padstack equal to p, else a free record with a copy of it named by name (cut to 15
// characters) or automatically for a null name, marked used. Null when no record is free. p
// stays the caller's.
Padstack* Cadx_FindOrAddPadstack(Workspace* w, const Padstack* p, const char* name);
// The padstack equal to p but with that aperture on the layer (p itself when it has it already;
// p when no record is free; null for null). The copy keeps p's name.
Padstack* Cadx_PadstackWithLayerPad(Workspace* w, Padstack* p, Layer* layer, int32_t aperture);
// The tool table of the padstacks' drills, which importers fill from the padstacks they read.
inline constexpr const char* kCadxPadstackDrillTable = "Pad Stack Drill Tools";
// The drill tool of that size (type 3) in the table "Pad Stack Drill Tools" becomes the padstack's
// first drill reference; nothing for a size of 0 or less.
void Cadx_SetPadstackDrillTool(Workspace* w, int32_t size, Padstack* p);
// The size of the padstack's drill tool in that table; 0 when it has none.
int32_t Cadx_PadstackDrillSize(Workspace* w, const Padstack* p);

// The design's layer set equal to the given one (type, drill layer, member layers by number in
// order), else a new set with the first free number and its default name holding a copy; the
// given set is freed either way. Null when no set can be made.
struct LayerSet;
LayerSet* Cadx_FindOrAddLayerSet(Workspace* w, LayerSet* set);

// 1 when the padstack is a one-sided surface pad: no drill, no pad on inner copper (types 1, 2,
// 14) and a pad on at most one of top (type 0) and bottom (type 3); *top and *bottom get those
// pads' apertures, -1 where there is none. A null padstack gives 1 with both -1.
int Cadx_SurfacePadOfPadstack(const Padstack* p, int32_t* top, int32_t* bottom);
// Pins whose padstack is a surface pad become single-aperture pins (a bottom-only pad on side 1).
// For placed components the padstack's pads on other layers than copper first become free flashes
// at the pin, on the layer the component's mirroring maps them to.
void Cadx_PartPadstackPinsToApertures(PartLib* parts);
void Cadx_ComponentPadstackPinsToApertures(Workspace* w, CompList* comps);

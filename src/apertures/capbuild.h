#pragma once
// Draw To Custom: drawn data of the design turned into a new custom aperture definition. The
// selected objects are copied into a definition of the design's first custom aperture library,
// moved so that the centre of their extents becomes the definition's origin; optionally the
// definition is turned into polygons and a D-code is given the new custom aperture.
//
// Lengths are internal units. The centre is ((xmin + xmax) / 2, (ymin + ymax) / 2), cut toward
// zero. Objects later in a definition are drawn over earlier ones; clear ones erase what lies
// under them, so polygons with voids are copied first.
//
// Names: usable when not empty, at most 31 characters, without a blank, and no definition of
// library 0 has it (compared without regard to case). Generated names are "acap0000" to
// "acap9999"; the generator never answers a name that is taken.
#include <cstdint>

#include "model/geom_types.h"

struct CapDef;
struct Item;
struct PlacedComp;
struct SelItem;
struct SelList;
struct SList;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int kCapNameBuffer = 33;  // a name of up to 32 characters and the terminator
constexpr int kCapNameLimit = 31;   // longer names are not usable


bool CapBuild_NameUsable(Workspace* w, const char* name);
// The first usable generated name into the buffer (kCapNameBuffer bytes): true. When all 10,000
// are taken the buffer is left empty and the answer is false.
bool CapBuild_FreshName(Workspace* w, char* buffer);

// The extents of the selection's items and their centre; false when no item gives extents.
bool CapBuild_SelExtents(Workspace* w, const SelList* selection, Box* box, GeomPoint* centre);
// One design object copied into the definition (placed by the component when given, then moved
// by minus the centre); the number of items added.
int CapBuild_ConvertObject(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre);
// The outline objects of the aperture at the index, copied to (x, y) less the centre; the count.
int CapBuild_AddFlash(Workspace* w, CapDef* def, int32_t index, int32_t x, int32_t y, GeomPoint centre);

// Operations 10451 "add_draw2custom@" (convert 0) and 10709 "add_draw2custom1@": the definition
// from the CAM editor's current selection, which is emptied. 1 when a definition was made.
uint8_t CapBuild_Build(Workspace* w, int convert, const char* name);

// The program-wide choices of the dialog, changed only by its OK.
struct CapBuildSettings {
    int assign = 1;        // "Assign to Dcode"
    int convert = 0;       // "Convert to Polygons"
    int32_t dcode = 0;     // the D-code number shown on its button
};
CapBuildSettings* CapBuild_Settings();

// "AutobuildCustomDlg": 1 (OK, the name in the buffer, the choices stored) or 0.
int CapBuild_Dialog(Workspace* w, char* name);
// "ACChooseDlg": the chosen D-code number, -1 for Cancel.
int CapBuild_ChooseDialog(Workspace* w, UiWindow* owner);
// The D-code the dialog proposes: the first free entry (no aperture, not used), else D70.
int32_t CapBuild_ProposedDcode(Workspace* w);
// Runs operation 10900 making the D-code the custom aperture of the name. A D-code that is in use
// (used by objects or holding an aperture) is only replaced after a Yes to catalogue 997/3; 1 when
// the operation ran.
int CapBuild_AssignDcode(Workspace* w, int32_t number, const char* name);
const UiDlgTemplate* CapBuild_DialogTemplate();
const UiDlgTemplate* CapBuild_ChooseTemplate();
// Registers operations 10451 and 10709.
void CapBuild_RegisterOperations();

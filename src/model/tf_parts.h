#pragma once
// Plates, probe and stiffener definitions, probe holes and the probe lists' plain operations:
// records with their defaults, null-safe accessors, name tables, numbering and the rules of
// which definition may probe which test point from which side. fixture_pin.h keeps the probe
// lists' undo and geometry.
#include <cstdint>

#include "model/fixture_rec.h"

struct Workspace;

constexpr int32_t kTfPlateDefaultThick = 1270000; // 100 mil
constexpr int32_t kTfPlateDefaultBreakout = 76200; // 6 mil

// The numbering of every list of fixture records: the last record's id plus 1, 1 when empty.
int32_t Tf_NextPinId(const TfPin* list);
int32_t Tf_NextPlateId(const TfPlate* list);
int32_t Tf_NextDefId(const TfPinDef* list);

// Plates: id 1, a Spacing plate of material Lexan, 100 mil thick, breakout 6 mil, box all 0.
TfPlate* Tf_PlateNew();
void Tf_PlateFree(TfPlate* plate);
// Type 4 (Spacing) also makes the material Air.
void Tf_PlateSetType(TfPlate* plate, int32_t type);
void Tf_PlateAppend(TfPlate** list, TfPlate* plate);
void Tf_PlateListClear(TfPlate** list);
// Unlinks and frees the plate; the plate that followed (null when it is not in the list).
TfPlate* Tf_PlateRemove(TfPlate** list, TfPlate* plate);
// Id, thickness, type (through Tf_PlateSetType), box, breakout and material; the link stays.
void Tf_PlateCopy(TfPlate* target, const TfPlate* source);
// The target emptied, then a copy of every source plate appended in order. Nothing when the
// source lies in the target list.
void Tf_PlateListCopy(TfPlate** target, const TfPlate* source);
int Tf_PlateCount(const TfPlate* list);
TfPlate* Tf_PlateFindById(const TfPlate* list, int32_t id);
void Tf_PlateListSetBox(TfPlate* list, Box box);
// Null reads: id 0, type 4, thickness 100 mil, breakout 6 mil, material 1, box all 0.
int32_t Tf_PlateGetId(const TfPlate* plate);
int32_t Tf_PlateGetType(const TfPlate* plate);
int32_t Tf_PlateGetThick(const TfPlate* plate);
int32_t Tf_PlateGetBreakout(const TfPlate* plate);
int32_t Tf_PlateGetMaterial(const TfPlate* plate);
Box Tf_PlateGetBox(const TfPlate* plate);
// Names shown to the user ("Board", "Grid", "Guide", "Spacing"; "Lexan", "Mylar", "Air"), empty
// for other numbers; a material name read back (any case), 1 for any other text.
const char* Tf_PlateTypeName(int32_t type);
const char* Tf_PlateMaterialName(int32_t material);
int32_t Tf_PlateMaterialParse(const char* text);

// The plate text of the macro operation and the plate dialog: "type,thick,ymin,xmin,xmax,ymax,
// breakout,material" without the id, written into the caller's buffer (kTfPlateTextSize bytes is
// always enough). FromText applies the type through Tf_PlateSetType, then thickness, box, breakout
// and material; 0 (the plate untouched) unless the text holds all eight whole numbers.
constexpr int kTfPlateTextSize = 96;
const char* Tf_PlateToText(const TfPlate* plate, char* buffer, int size);
int Tf_PlateFromText(TfPlate* plate, const char* text);

// Definitions: id 0, type All, pads 1 mil to 250 mil, shaft 20 mil, tip and taper 2000 units,
// deflection 5 degrees or 100 mil, margin and air gap 200 units, no attribute text.
TfPinDef* Tf_PinDefNew();
void Tf_PinDefFree(TfPinDef* def);
void Tf_PinDefAppend(TfPinDef** list, TfPinDef* def);
void Tf_PinDefListClear(TfPinDef** list);
// Unlinks and frees the definition; the one that followed (null when it is not in the list).
TfPinDef* Tf_PinDefRemove(TfPinDef** list, TfPinDef* def);
int Tf_PinDefCount(const TfPinDef* list);
int Tf_PinDefListNotEmpty(const TfPinDef* list);
// Every field but the link (and the circles, which belong to whoever gave them).
void Tf_PinDefCopy(TfPinDef* target, const TfPinDef* source);
// The target emptied, then a copy of every source definition appended in order (without
// circles). Nothing when the source lies in the target list.
void Tf_PinDefListCopy(TfPinDef** target, const TfPinDef* source);
double Tf_PinDefGetMaxDeflection(const TfPinDef* def); // 5.0 for null
// "Thru", "SMT", "All", "Tool"; empty for other numbers. Parsed back (any case), 1 otherwise.
const char* Tf_PinDefTypeName(int32_t type);
int32_t Tf_PinDefTypeParse(const char* text);
// Whether a definition of the type may probe a test point of the object code (1 through pin,
// 2 SMT pin, 3 via, 4 flash): Thru 1 and 3, SMT 2 and 4, All every one, Tool none.
int Tf_PinDefAccepts(int32_t objectCode, int32_t defType);
// "id - shaft(unit)" with the shaft in the workspace's unit, into out (empty for null); the id at
// the start of such a text (0 for an empty text or none).
const char* Tf_PinDefLabel(const Workspace* w, const TfPinDef* def, char* out, int size);
int32_t Tf_PinDefIdOfLabel(const char* text);
// Whether a test point of the side (1 top, 2 bottom, 3 through) may be probed from the fixture
// of the side.
int Tf_SideCompatible(int32_t fixtureSide, int32_t testPointSide);
// Whether some definition of the list may probe a test point of the object code.
int Tf_PinDefAnyAccepts(const TfPinDef* list, int32_t objectCode);

// Every pin's definition looked up again by its id among the configuration's probe definitions
// (stiffeners: stiffener definitions), after the definitions were replaced.
void Tf_ResolvePinDefs(const FixtureConfig* config, TestFixture* fixture);

// Holes.
TfPinHole* Tf_PinHoleNew();
void Tf_PinHoleAppend(TfPin* pin, TfPinHole* hole);
// Unlinks and frees the hole; the hole that followed (null when it is not the pin's).
TfPinHole* Tf_PinHoleRemove(TfPin* pin, TfPinHole* hole);
void Tf_PinHoleListClear(TfPin* pin);

// Probe lists outside the journal (emptied fixtures): every pin freed, the test points they
// stood on unprobed again.
void Tf_PinListClear(Workspace* w, TfPin** list);
int Tf_PinListCount(const TfPin* list);
TfPin* Tf_PinFindById(const TfPin* list, int32_t id);
// Null reads: side 3, net name empty, test point id 0.
int32_t Tf_PinGetSide(const TfPin* pin);
const char* Tf_PinGetNetName(const TfPin* pin);
int32_t Tf_PinGetTestPointId(const TfPin* pin);
// Cut to 15 characters; nothing for a null pin, empty for a null text.
void Tf_PinSetNetName(TfPin* pin, const char* name);

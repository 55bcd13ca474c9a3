#pragma once
// Renumbering of every aperture index of the design through a remap table (an array over the
// whole capacity of the D-code table: the new index of each old one, -1 for an aperture that no
// longer exists), as the compression of the table needs it.
//
// The walk, in order: the panel's item list and the design's item list, the panel's node list and
// the design's free nodes; every net's objects and nodes; every placed component whose part is not
// of TYPE 1 (its graphics, texts, nodes and pins), and the nodes a TYPE 1 component holds of its
// own (turned or mirrored copies of the part's: the usage count finds them, so they follow their
// apertures too); every part definition of the design's part list
// and the one being edited; the symbols of the first two symbol lists and the one being edited;
// the workspace's padstack table. Other part libraries, the third symbol list and the custom
// aperture definitions are not walked.
//
// Per record: a polygon has its fill items and its nodes remapped (not its own index); any other
// item only when its width is negative, stored back with Item_SetDrawAttr (which also resets its
// layer span); a node its aperture; a kind-1 pin its single aperture (kind-2 pins follow their
// padstacks); a padstack every pad entry. Every change is journalled (items with their span, nodes,
// pins, padstack pads).
#include <cstdint>

struct DcodeTable;
struct Padstack;
struct PadstackList;
struct PartDef;
struct PinList;
struct PlacedComp;
struct SList;
struct SymbolDef;
struct Workspace;

void Ap_RemapDcodes(Workspace* w, const int32_t* remap);
// The index becomes its remap entry when it lies within the table's capacity.
void Ap_RemapIndex(const DcodeTable* table, int32_t* index, const int32_t* remap);
void Ap_RemapItemList(Workspace* w, SList* items, const int32_t* remap);
void Ap_RemapNodeList(Workspace* w, SList* nodes, const int32_t* remap);
void Ap_RemapPinList(Workspace* w, PinList* pins, const int32_t* remap);
void Ap_RemapPadstack(Workspace* w, Padstack* padstack, const int32_t* remap);
void Ap_RemapPadstackTable(Workspace* w, PadstackList* table, const int32_t* remap);
void Ap_RemapPartDef(Workspace* w, PartDef* part, const int32_t* remap);
void Ap_RemapComponent(Workspace* w, PlacedComp* comp, const int32_t* remap);
void Ap_RemapSymbol(Workspace* w, SymbolDef* symbol, const int32_t* remap);


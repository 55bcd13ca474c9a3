#pragma once
// NC data as photoplot data: the elements of an NC layer become flashes (hits, pilot and
// perforation holes) and lines and arcs along the tool path of mill paths, slots and circles,
// drawn with one D-code per tool look. Used by "nc_ncdata_to_gerber@", by the copy and move of
// selected NC data onto a photoplot layer, and by the photoplot export of NC layers, which
// converts a layer onto itself before it writes it and removes the converted data afterwards.
#include <cstdint>
#include <unordered_set>

struct Item;
struct Layer;
struct NcElement;
struct NetNode;
struct NcTool;
struct SelItem;
struct SelList;
struct Workspace;

// The D-code table index of a tool's look (round, or its custom aperture, at its display size),
// found or added; -1 without a tool or when none can be had.
int32_t NcGerber_ToolDcode(Workspace* w, const NcTool* tool);
// One element of the source layer as photoplot data on the target layer, the new objects added
// to `made` when given. 0 done (also when the element's tool is missing from the source layer's
// table and nothing was made), -1 when the tool has no D-code.
int NcGerber_ElementToGerber(Workspace* w, SelList* made, Layer* source, const NcElement* element, Layer* target);
// "nc_ncdata_to_gerber@": every element of the source layer onto the target layer (-1: a new
// layer above the highest), which is shown. 0 in all cases.
int NcGerber_NcDataToGerber(Workspace* w, int32_t source, int32_t target);
// One selected NC element (kind 45) or drill hit (kind 46) onto the target layer, shown first
// when hidden; the new objects go into `made`. Other kinds and points that are not hits make
// nothing. 1 when converted; 0 when the list, the item or the layer is missing, or nothing could be
// converted.
int NcGerber_SelItemToGerber(Workspace* w, SelList* made, SelItem* item, Layer* target);
// Before an NC layer is written as photoplot data: the note that apertures will be made (once per
// export while the setting says so), then every element onto the layer itself. Other layers are
// left alone.
void NcGerber_NcLayerToGerber(Workspace* w, Layer* layer, const char* caption);
// What the NC layer held before the conversion (drawn there by hand, read from a file): the
// clearing after the write leaves it, so an export loses nothing of the design.
struct NcGerberKept {
    std::unordered_set<const Item*> items;
    std::unordered_set<const NetNode*> nodes;
};
NcGerberKept NcGerber_KeptOnLayer(Workspace* w, const Layer* layer);
// After the write: the converted items and flashes of the NC layer go again, and only they.
void NcGerber_ClearNcLayerGerber(Workspace* w, Layer* layer, const NcGerberKept& kept);
// The note of the export (not while a macro plays), unless the user turned it off in it.
void NcGerber_ApertureCreationWarning(Workspace* w, const char* caption);

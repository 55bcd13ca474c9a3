#pragma once
// Upkeep of NC data outside the layers' own lists: the per-layer NC data that part definitions
// and symbol instances carry (a chain {first, last} of PartNcEntry, one entry per layer, each
// owning its element list), merged from one owner into another; and the panel's NC data made
// plain board data when the panel images are flattened.
struct Layer;
struct NcPoint;
struct PartNcEntry;
struct SList;
struct Workspace;

// The chain's entry of the layer; a new entry with an empty list is appended when there is none.
PartNcEntry* NcUpkeep_GetOrAddLayerEntry(PartNcEntry** first, PartNcEntry** last, Layer* layer);
// Every element of every source entry, in order, copied (not journaled) and inserted sorted into
// the target's entry of the same layer (made when missing). Nothing when either chain is missing.
void NcUpkeep_MergeLayerEntries(Workspace* w, PartNcEntry** targetFirst, PartNcEntry** targetLast,
                            const PartNcEntry* source);

// A linked copy (kind 11) becomes a plain HIT at the position its symbol instance gives it, and
// both links are cleared; other kinds are left alone.
void NcUpkeep_UnlinkSymbolDrill(NcPoint* point);
// For a symbol drill (kind 10) with a partner: its linked copy unlinked.
void NcUpkeep_UnlinkSymbolDrillOf(NcPoint* point);

// Flattening, in this order: every board element of every layer copied once per panel image
// (placed by it, in image order) as a panel element appended to the same list; every board
// element deleted; every panel element made a board element, its linked copies unlinked.
void NcUpkeep_CopyElementsToImages(Workspace* w);
void NcUpkeep_DeleteBoardElements(Workspace* w);
void NcUpkeep_UnlinkPanelElements(Workspace* w);
// The three above, then the elements they left stale regenerated.
void NcUpkeep_FlattenPanelNcData(Workspace* w);

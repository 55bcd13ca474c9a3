#pragma once
// The readers of the NC side of the design file: NC paths of the NC layers, of part definitions
// and of symbol instances, the design's marker points, the old tool sections, and the panel
// section with its symbol instances.
//
// Records are held to their form: an element header or body, a point line, a marker or an old
// tool record that does not parse fails the read with its line, and so does a stray token inside
// a section. An element keyword that a symbol instance cannot hold (anything but a drill path)
// is read and dropped, as the format wants.
//
// What a read makes outside the design container is held back in the load's pending records and
// installed by Dsn_FinishPending only when the whole read succeeded: the design's marker lists and
// the panel's records.
#include <string_view>

#include "designfile/internal/dsn_state.h"

struct PartDef;
struct PanelContext;
struct SymbolInst;

// The sections read here: 1 read, 0 not one of them (or nothing here can hold it, and the caller
// keeps it as text), -1 the read failed. *NC_PATHS needs the NC data's freeing service (without
// it nothing could free the elements); *BEGIN_PANEL is read here only while the panel has no read
// hook of its own and the workspace has a panel to take its symbol instances.
int Dsn_ReadNcSection(DsnLoad* L, std::string_view keyword);
bool Dsn_IsNcSection(std::string_view keyword);

bool Dsn_ReadNcPaths(DsnLoad* L);
// A part definition's *NC_PATHS into its per-layer entries; kept as text for the part when the NC
// data's freeing service is missing.
bool Dsn_ReadPartNcPaths(DsnLoad* L, PartDef* part);
// The element list of a part definition's NC data for the layer, its entry made when missing.
struct Layer;
struct SList;
SList* Dsn_PartNcList(PartDef* part, Layer* layer);
// A symbol instance's *NC_PATHS: its drill paths; the other elements are read and dropped, and so
// is every element for a null instance.
bool Dsn_ReadInstanceNcPaths(DsnLoad* L, SymbolInst* inst);
bool Dsn_ReadMarkerPoints(DsnLoad* L, WsMarkerList* list);
// The pad drill holes of older files ("x y layer tool image", with a node id in the newer form)
// through *END_PADDRILLHOLES: each a HIT of the plated (old layer type 9) or unplated (15) drill
// path of its tool and image on its layer, or in the part definition's NC data for the layer.
// Holes on any other layer are dropped with a warning once per layer. Without the NC data's
// freeing service the block is kept as text for its owner (kind and name), as before.
bool Dsn_ReadDrillHoles(DsnLoad* L, PartDef* part, bool withId, int owner, const char* ownerName);
// The pending marker list of the read (made on first use).
WsMarkerList* Dsn_PendingMarkers(DsnLoad* L);
// The form of an old tool section's keyword: 0 *MILLTOOLS, 1 *MILLTOOLS1, 2 *DRILLTOOLS,
// 3 *DRILLTOOLS1; -1 for any other word.
int Dsn_OldToolForm(std::string_view keyword);
// An old tool section of that form (after its keyword) into the design's table "Mill Tools" or
// "Drill Tools".
bool Dsn_ReadOldTools(DsnLoad* L, int form);
// The tool tables of a file's old tool sections, gathered by a scan of the whole file that leaves
// the lexer as it is: *MILLTOOLS and *MILLTOOLS1 fill the mill table, *DRILLTOOLS and *DRILLTOOLS1
// the drill table, a *DRILLTOOLS1 inside *TESTFIXTURE_RULE the test-fixture drill table; a later
// section of a kind replaces the table of an earlier one. The tables are in no list and belong to
// the caller (Dsn_FreeOldToolTables); the drill tools take no look from the D-codes, which are the
// file's. A null table: the file has no such section.
struct NcToolTable;
struct DsnOldToolTables {
    NcToolTable* mill = nullptr;
    NcToolTable* drill = nullptr;
    NcToolTable* fixtureDrill = nullptr;
};
DsnOldToolTables Dsn_ScanOldToolTables(Workspace* w, const DsnLexer* lex);
void Dsn_FreeOldToolTables(DsnOldToolTables* tables);
// A drill tool of an old tool list: the tool of that number (made when missing; null outside
// 1-100 or for a negative size) with id and size; a custom or target aperture at the D-code index
// gives the display its shape (and definition), a round or target one of another width its size.
struct NcTool;
NcTool* Dsn_DrillToolFromDcode(Workspace* w, NcToolTable* table, int32_t number, int32_t size, int32_t dcode);

// *BEGIN_PANEL (after its keyword) kept as text through its *END_PANEL line, except its records
// (settings, *GRAPHIC, the flash sections, *SYMBOLINSTS, placements, images, vents, markers and
// park positions), which are read into the pending ones (the empty lines after them go too: the
// save writes its own).
bool Dsn_KeepPanel(DsnLoad* L);
// *SYMBOLINSTS (after its keyword) into the panel's list. An instance whose symbol library 0 has
// no symbol of its name makes nothing; its records are read and dropped.
bool Dsn_ReadSymbolInstances(DsnLoad* L, PanelContext* panel);

// Whether the panel's items, flashes or vent patterns held back until the read succeeds lie on the
// layer (or span it): a layer table read after them must keep it.
bool Dsn_PendingPanelUsesLayer(const DsnLoad* L, const Layer* layer);
// Installs the pending records when `ok` (the design's markers replace the old ones, the symbol
// instances join the panel's), else frees them. A successful read without markers empties the
// design's marker list.
void Dsn_FinishPending(Workspace* w, DsnLoad* L, bool ok);

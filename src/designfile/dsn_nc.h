#pragma once
// The NC side of the design file: the NC paths of the NC layers, of part definitions and of the
// panel's symbol instances ("*NC_PATHS"), the design's marker points ("*MARKER_POINTS") and the
// symbol instances of the panel ("*SYMBOLINSTS" inside "*BEGIN_PANEL").
//
// An element record is its type keyword with the header values (layer number, tool, feed rate,
// compensation side and index, step number, pilot flag and tool, panel flag, each followed by a
// blank), then its body: a point block ("NC_LOCS", one "NC_LOC" line per point, "END_NC_LOCS")
// for mill and drill paths, the values of its type for the others. A drill path without a point
// that a file can carry (only linked pairs or copies) is not written. A PLUNGE-then-ARC point is
// written as a PLUNGE line and an ARC line at the same position, and read back as one point.
//
// The design's marker list is the CAM editor's (Workspace::markers[kEditorCam]).
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed) and stop at the first
// failure.
#include <cstdint>
#include <string_view>

#include "designfile/dsn_file.h"

class DsnLexer;
struct NcElement;
struct NcTool;
struct NcToolTable;
struct SList;
struct PartNcEntry;
struct SymbolInst;
struct WsMarkerList;

// One element in the current form with the layer number; nothing for an element the file has no
// form for.
int Dsn_WriteNcElement(Workspace* w, DsnOut* out, int32_t layerNumber, const NcElement* element);
// "*NC_PATHS" with the elements of every layer of the current list; nothing when none has one.
// While an old record form is set (the version 6.0 export), elements are written in the older
// form and panel elements are left out.
int Dsn_WriteNcPaths(Workspace* w, DsnOut* out);
// The panel's "*NC_PATHS" in the older form: each panel element as it is and each board element
// once for every step image of the panel, placed by it; nothing when there is nothing to write.
// 1 when a write or a placed copy failed.
int Dsn_WritePanelNcPathsOld(Workspace* w, DsnOut* out);
// Whether a layer of the current or the alternate list holds an NC element.
int Dsn_LayersHoldNcElements(Workspace* w);
// The same for a chain of per-layer NC entries (part definitions, symbol instances).
int Dsn_WritePartNcPaths(Workspace* w, const PartNcEntry* entries, DsnOut* out);
// "*MARKER_POINTS" with one "MARKER_POINT" kind, group, sequence, x, y line per marker; nothing
// for an empty list.
int Dsn_WriteMarkerPoints(DsnOut* out, const WsMarkerList* list);
// "*SYMBOLINSTS" with each instance; nothing for an empty list. An instance without a symbol is
// not written.
int Dsn_WriteSymbolInsts(Workspace* w, DsnOut* out, const SymbolInst* first);
int Dsn_WriteSymbolInst(Workspace* w, DsnOut* out, const SymbolInst* inst);

// The slots of the design save: a subsystem's write hook when it has one, else the text kept
// from the file and then the records.
int Dsn_WriteNcPathsSlot(Workspace* w, DsnOut* out);
int Dsn_WriteMarkersSlot(Workspace* w, DsnOut* out);
// The panel: its kept text with the panel's symbol instances written in their place (before the
// first of its symbol placements, images, vents, markers, park positions or its end line); a
// panel of symbol instances alone when no text was kept.
int Dsn_WritePanelSlot(Workspace* w, DsnOut* out);

// The NC tool tables: the keywords of a table list (the design file's, or a tool table file's).
struct DsnNcTableWords {
    int section;    // "*NC_TOOL_TBLS"
    int sectionEnd; // "*END_NC_TOOL_TBLS"
    int table;      // "NC_TOOL_TBL"
    int tableEnd;   // "END_NC_TOOL_TBL"
    int tool;       // "NC_TOOL"
};
extern const DsnNcTableWords kDsnDesignTableWords;
// The section with every table of the list; nothing for an empty list. A table without a name is
// written with the name a new table of its type would get, as the reader needs one.
int Dsn_WriteNcTableList(DsnOut* out, const SList* list, const DsnNcTableWords& words);
int Dsn_WriteNcTable(DsnOut* out, const SList* list, const NcToolTable* table, const DsnNcTableWords& words);
int Dsn_WriteNcTool(DsnOut* out, const NcTool* tool, int toolKeyword);
// The tables after the section keyword, appended to the list, through the section's end line;
// false with the lexer's error (and line) on a short or malformed record or the end of the file.
// The display aperture names of the tools wait with the lexer's open state.
bool Dsn_ReadNcTableSection(Workspace* w, DsnLexer* lex, SList* list, const DsnNcTableWords& words);
// One table after its keyword, appended to the list (renumbered when its number is taken).
bool Dsn_ReadNcTable(Workspace* w, DsnLexer* lex, SList* list, const DsnNcTableWords& words);
// Gives the tools of the list's tables read through the lexer the display apertures they name
// (once the custom apertures are read).
void Dsn_ResolveNcToolApertures(Workspace* w, DsnLexer* lex, SList* list);
// The slot hooks of "*NC_TOOL_TBLS".
int Dsn_WriteNcTablesHook(Workspace* w, DsnOut* out);
int Dsn_ReadNcTablesHook(Workspace* w, DsnLexer* lex, std::string_view keyword);

// The mill tab definitions ("*MILL_TABS"): written for a non-empty list; read after the section
// keyword through its end line, appended as read (false with the lexer's error and line).
int Dsn_WriteMillTabs(DsnOut* out, const SList* list);
bool Dsn_ReadMillTabs(DsnLexer* lex, SList* list);
int Dsn_WriteMillTabsHook(Workspace* w, DsnOut* out);
int Dsn_ReadMillTabsHook(Workspace* w, DsnLexer* lex, std::string_view keyword);

// The board's park positions ("*PARK_POSITIONS"): written only when some position is set; read
// after the section keyword through its end line (false with the lexer's error and line).
struct GeomPoint;
int Dsn_WriteParkPositions(DsnOut* out, const GeomPoint park[4]);
bool Dsn_ReadParkPositions(DsnLexer* lex, GeomPoint park[4]);
int Dsn_WriteParkPositionsHook(Workspace* w, DsnOut* out);
int Dsn_ReadParkPositionsHook(Workspace* w, DsnLexer* lex, std::string_view keyword);

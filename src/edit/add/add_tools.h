#pragma once
// The Add commands of the markers, tooling origins, vias and panel placement, pad snap, and the
// marker lists they keep.
//
// Design markers  alignment points (type 1, value the side 1 top, 2 bottom, 3 both, numbered per
//                 side from 1) and the mill (type 2) and drill (type 3) tooling origins; they are
//                 the design's marker list (the panel's in the Panel editor and while NC data of a
//                 panel is edited), saved with the design; adding one is one undo step.
// Macro markers   numbered points (type 4, value their size) a macro places and reads back; one
//                 list per editor sorted by number, in memory only.
#include <cstdint>
#include <cstdio>

struct MarkerPoint;
struct WsMarkerList;
struct Workspace;

constexpr int32_t kMarkerAlign = 1;
constexpr int32_t kMarkerMillOrigin = 2;
constexpr int32_t kMarkerDrillOrigin = 3;
constexpr int32_t kMarkerMacro = 4;

// The design's marker list of the current editor (the panel's in panel context); null without one.
WsMarkerList* Edit_MarkerList(Workspace* w);
// The number a new marker of the type gets: 1 + the highest number of the list's alignment points
// of the same side for an alignment point, else 0.
int32_t Marker_NextNumber(const WsMarkerList* list, int32_t type, int32_t side);
// Appends a marker with an undo insert; number -1 chooses it. Null for a null list.
MarkerPoint* Marker_Add(Workspace* w, WsMarkerList* list, int32_t type, int32_t value, int32_t number, int32_t x,
                        int32_t y);
// The next marker of a type after `after` (from the first when null).
MarkerPoint* Marker_FindType(const WsMarkerList* list, int32_t type, const MarkerPoint* after);
// Writes the first `count` alignment points of a side as "x y " pairs in hundredths of a mil
// (truncated toward zero; y negated when asked). 1, or 0 when writing fails; a null file gives 1.
int Marker_WriteAlignPoints(std::FILE* file, const WsMarkerList* list, int32_t side, int32_t count, int negateY);

// Operations.
int Marker_SetAlignSide(Workspace* w, int32_t side);        // "alignpt_side@": 1, 2 or 3
int Marker_AlignSide(Workspace* w);
int Marker_ClearAlignPoints(Workspace* w);                  // "alignpt_clear@"
int Marker_AddMacro(Workspace* w, int32_t number, int32_t x, int32_t y, int32_t size); // "addmarker@"
int Marker_DeleteMacro(Workspace* w, int32_t number);       // "delmarker@": 0 without it
int Marker_ClearMacro(Workspace* w);                        // "clearmarkers@"
int Marker_SetCurrent(Workspace* w, int32_t number);        // "currentmarker@": 0 without it
const WsMarkerList* Marker_MacroList(Workspace* w);         // the current editor's
const MarkerPoint* Marker_CurrentMacro(Workspace* w);
int Marker_HasMacroMarkers(Workspace* w);
void Marker_ClearAllMacro(Workspace* w);
int32_t Marker_MacroSize(const MarkerPoint* marker);

// Interactive commands (events of cmd_command.h): Add Alignment Pins (kind 1), the mill (2) and
// drill (3) origins.
void Add_Alignment(Workspace* w, int32_t x, int32_t y, int32_t event, int kind);

// Add Symbol: the symbol of library 0 that the next placements take (the chooser's answer), and
// the floating symbol's rotation (turned by the view's rotation step, "add_symbinst_turn@").
int AddSym_SetSymbolName(Workspace* w, const char* name);
// "openlibitem@" 3: the symbol of the current symbol library becomes the one Add Symbol places;
// one of the external library is copied into the project library first (placed symbols refer to
// project definitions). 0, nothing changed, when the library has no symbol of the name.
int AddSym_OpenSymbol(Workspace* w, const char* name);
// The symbol chooser (SYMBOL_DLG): the symbols of the current symbol library, or of the other one;
// OK with a listed name runs "openlibitem@" 3. 1 when a symbol was chosen. An empty library shows
// 447/15 and opens nothing.
int AddSym_ChooseSymbol(Workspace* w);
double AddSym_FloatingRotation(Workspace* w);

// Add Wire's net text ("setnetname@"): the name the next wire's net takes (the new-net entry or
// an empty text: a new automatic net); a name given while the command is suspended renames the
// wire's net or merges it into the net of that name. 0 for a text with a blank or longer than 15.
int AddWire_SetNetText(Workspace* w, const char* text);

// The solder-bridge check's run table: each run's layer number and parameter by run id. Add gives
// the new run id, one more than the highest so far (-1 without a workspace); Layer is -1 and
// Parameter 0 for an id not in the table; FreeAll empties it (workspace reset).
int32_t BridgeRun_Add(Workspace* w, int32_t layer, int32_t parameter);
int32_t BridgeRun_Layer(Workspace* w, int32_t id);
int32_t BridgeRun_Parameter(Workspace* w, int32_t id);
void BridgeRun_FreeAll(Workspace* w);

// Registers the commands and operations of this header's files.
void AddTools_RegisterCommands();
// The operations that set the drill rules (ncdata/nc_drill_spec.h) and the edited
// symbol's type.
void AddTools_RegisterDrillSpecOps();
// The drill rules dialogs (SYM_DRILL_SIZE_DLG, or DRILL_SEQ_SIZE_DLG with `sequence`): they show
// the drill rules and on OK check every field and apply it through the recorded
// operations; 1 on OK. Commands 1410 and 1411 open them.
int AddTools_DrillSpecDialog(Workspace* w, int sequence);
void AddTools_RegisterDrillDialogs();
// Entry n of a rank list: the label for 0, else the ordinal of n + 1 and the label ("2nd Largest").
void AddTools_RankEntry(int n, const char* label, char* out, int size);
// Frees the workspace's record (its macro markers and the floating symbol).
void AddTools_FreeRun(Workspace* w);

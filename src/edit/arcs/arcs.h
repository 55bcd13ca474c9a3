#pragma once
// Joining line segments into polylines and fitting arcs into polylines, over design items.
//
// Chain     the pieces (LINE items, and ARC items when allowed) of one layer and one aperture whose
//           ends meet, followed from both ends of a seed; an ARC joins as its chords.
// Tolerance ends meet when they lie within the tolerance; an end within 1,270 units is taken at
//           once, else the nearest (the first found on a tie). Without a fixed tolerance it is the X
//           size of the seed's aperture.
// Net       a chain takes the net of its pieces that have one; pieces of two nets give no net.
//
// Every change goes through the undo journal; the callers close the step around it.
#include <cstdint>

struct Item;
struct Layer;
struct SelList;
struct Workspace;

constexpr int32_t kJoinTakeAtOnce = 1270;
constexpr int32_t kArcsJoinTolerance = 25400; // 2 mils: the ends Segments To Arcs joins

// Joins the LINE items of the selection (lines only, fixed tolerance when `fixed`) into chains,
// replaces each chain's pieces by one LINE, and puts the new LINEs into the selection in place of
// their pieces, under a progress meter. Returns 1, or 0 when the meter was cancelled while the
// chains were sought: then nothing is joined and the selection stays as it was.
int Join_SelectionToLines(Workspace* w, SelList* selection, int fixed, int32_t tolerance);
// Joins the seeds (LINE items of the design) with a fixed tolerance, lines only. 1.
int Join_Segments(Workspace* w, SelList* seeds, int32_t tolerance);

// The pending chains of Join Segments: each pick builds a chain from its seed (lines and arcs, the
// seed aperture's X size as tolerance) that waits for the commit or is dropped.
struct JoinPending;
JoinPending* Join_NewPending(Workspace* w);
void Join_FreePending(JoinPending* pending); // drops what is pending
// 4 when the seed got a chain (mixedNets set when its pieces belong to two nets), 1 otherwise.
int Join_PickChain(JoinPending* pending, Item* seed, int* mixedNets);
int Join_PendingCount(const JoinPending* pending);
int Join_RejectLast(JoinPending* pending);                 // 1 when a chain was dropped
int Join_RejectItem(JoinPending* pending, const Item* item); // the chain holding the item
void Join_CancelAll(JoinPending* pending);
// Replaces every pending chain's pieces by its LINE; the number of LINEs made.
int Join_CommitAll(JoinPending* pending);

// Converts every LINE of the selection: tolerance the fixed one or the larger size of the LINE's
// aperture / 40, under a progress meter. Returns 1 (0 when the meter was cancelled: the items
// converted so far stay). Lines with fewer than 5 vertices stay.
int Arcs_ConvertList(Workspace* w, SelList* selection, int type, int fixed, int32_t tolerance);
// Converts one LINE of the given list; the number of arcs made (0: the LINE is unchanged). New
// items are appended to `made` when it is given.
int Arcs_ConvertLine(Workspace* w, Item* line, int type, int32_t tolerance, SelList* made = nullptr);
// The tolerance a LINE's aperture gives (its larger size / 40); 0 without an aperture.
int32_t Arcs_ApertureTolerance(Workspace* w, const Item* item);

// The whole layer (the NC editor's conversion): its LINEs are joined (2 mils) and fitted, then its
// ARCs of one aperture and container that continue each other within the tolerance are merged, and
// arcs are extended over the vertices of lines that go on along their circle (and merged again).
// The tolerance is the fixed one, or each item's aperture / 40. Always 1.
int Arcs_ConvertLayer(Workspace* w, Layer* layer, int type, int fixed, int32_t tolerance);
int Arcs_ConvertLayerByAperture(Workspace* w, Layer* layer, int type);
int Arcs_ConvertLayerByTolerance(Workspace* w, Layer* layer, int type, int32_t tolerance);

// The arc type of the conversion (0, 1, 2), kept in the workspace while the program runs.
int Arcs_ConvType(Workspace* w);
// Operations: "set_arc_conv_type@" and "edit_segments_to_arcs@" (the current selection, one undo
// step).
int Arcs_SetConvTypeOp(Workspace* w, int32_t type);
int Arcs_ConvertSelectionOp(Workspace* w, int32_t type);
void Arcs_RegisterCommands();
// The command's tool bar: the arc type button (1184, its text by the type) with its label, then
// Filter and SelectAll.
void Arcs_ShowToolbar(Workspace* w);
// Frees the workspace's conversion record.
void Arcs_FreeRun(Workspace* w);

#pragma once
// The design rule checks of one layer and the run that drives them: the candidates of a check,
// the geometry of pads and drawn items, the pair rules that measure two objects against a rule
// value, the recording of a violation (copies of its objects, the error report, the violation
// list), the checks themselves (pad to pad, track to pad, track to track, outline, minimum track
// width, minimum pad size, redundant pads) and the recorded pass operations.
//
// Candidates are found through the check's own candidate index (drc_index.h), whose work grows
// with the number of candidates; each unordered pair of a self-pair search is met once, by the
// earlier of the two in candidate order. Values are internal units; check kinds are the check values 1 << bit of
// model/drc_pass.h.
//
// Pass ids: a pass's id; -1 histogram mode (no pass is touched, no section written, no old
// violation deleted; each close pair is sorted into a histogram band instead of becoming a
// violation); -2 test only (nothing is recorded, the rule still answers).
#include <cstdint>
#include <memory>
#include <string>

#include "core/ws_records.h"
#include "drc/dbq_stats.h"
#include "drc/drc_report.h"
#include "drc/lyr_compare.h"
#include "drc/silk_check.h"
#include "model/geom_types.h"

class Aperture;
struct Item;
struct Layer;
struct Net;
struct NetNode;
struct SelItem;
struct SelList;
struct Workspace;

constexpr int32_t kDrcPassHistogram = -1;
constexpr int32_t kDrcPassTestOnly = -2;

struct DrcErrObject;
struct MeasPrepared;

struct DrcPrepared {
    int32_t measures = 0;
    MeasPrepared* shape = nullptr; // null until made, or when the polygon gains nothing from it
    DrcPrepared() = default;
    DrcPrepared(const DrcPrepared&) = delete;
    DrcPrepared& operator=(const DrcPrepared&) = delete;
    ~DrcPrepared();
};
struct DrcSettings;

// The run's record: the window its checks are given, the error report while the command's run
// writes it, and whether the run extracted the nets itself.
struct DrcRunState {
    Box window{};
    bool hasWindow = false;
    DrcReport report;
    int32_t netsExtracted = 0;
    int32_t histoCount[4] = {0, 0, 0, 0}; // close pairs per histogram band
    LyrCmpState layerCompare;             // the layer compare's settings and command
    SilkSettings silk;                    // the silkscreen and solder-mask dialogs' settings
    DbqState dbq;                         // the database quality figures and their switches
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDrcRun{"DRC run"};

DrcRunState* DrcRun_State(Workspace* w); // made on first use; null without a workspace
// The run's window: the one set, else the design's extents (the window of a script that runs a
// check before any run set one).
Box DrcRun_Window(Workspace* w);
void DrcRun_SetWindow(Workspace* w, Box window);
bool Drc_IsCancelled(Workspace* w);
// Sets the run's cancel flag when it is not set yet and `cancelled` is; answers the flag.
bool Drc_NoteCancel(Workspace* w, bool cancelled);

// One side of a measured pair: a pad (flash of an aperture at a point) or a drawn item (a scratch
// segment of a LINE among them).
struct DrcShape {
    int32_t selKind = 0;      // 1 item, 3 pin, 6 node, 7 via, 46 NC hit
    const Item* item = nullptr;
    GeomPoint at{};           // a pad's position
    int32_t aperture = -1;    // a pad's D-code table index
    Box box{};                // extents with the pen or aperture
    const Net* net = nullptr;
    const Layer* layer = nullptr;
    const Aperture* hole = nullptr; // an NC hit's round aperture of its tool's size
    int32_t holeSize = 0;
    int32_t ncType = 0;             // an NC hit's element type
    // A polygon's pieces, made once at its second measure for the many pairs a check may
    // measure it in (a pour against every pad near it); shared by the shape's copies.
    std::shared_ptr<DrcPrepared> prepared;
};

// The pick filter of a check kind on a layer with its filter text (D-code ranges); the
// objects of the layer in the window (crossing 1: touching the edge counts), null when none.
SelList* Drc_CollectCandidates(Workspace* w, Box window, int32_t layer, int32_t checkKind, int crossing,
                               const char* filterText);
// The geometry of a selected pad on a layer (nodes and vias; pins have none here) or of a drawn
// item; false when it has none (a pad without a pad on the layer).
bool Drc_PadGeometry(Workspace* w, const SelItem* sel, const Layer* layer, DrcShape* out);
bool Drc_ItemGeometry(Workspace* w, const SelItem* sel, DrcShape* out);
// An NC hit (selection kind 46): its position, a round aperture of its tool's size (30 mil when
// the tool is missing) and the box of half that size around it.
bool Drc_DrillHitGeometry(Workspace* w, const SelItem* sel, DrcShape* out);
bool Drc_ObjectGeometry(Workspace* w, const SelItem* sel, const Layer* layer, DrcShape* out);

bool Drc_NetsMayConflict(const Net* a, const Net* b); // false only for one net on both
bool Drc_NetsDiffer(const Net* a, const Net* b);      // two objects without a net do not differ

// Shape classes: 0 pad, 1 LINE, 2 POLYGON, 3 CIRC, 4 ARC, 5 TEXT, 6 NC hit, -1 never measured.
int Drc_ShapeClass(const DrcShape& s);
// The clearance of two shapes with its nearest points (kMeasFar when one cannot be described);
// where they touch or overlap the points are the middle of the two boxes' common part.
int32_t Drc_MeasureShapes(Workspace* w, const DrcShape& a, const DrcShape& b, GeomPoint* p1, GeomPoint* p2);
// Measures the pair by the rule of its two shape classes and records what violates; true when a
// violation was found (in test-only mode: would have been recorded).
bool Drc_CheckPair(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2, int32_t rule,
                   const DrcShape& a, const DrcShape& b);

// Drc_CheckPair of the object with each object of the list in order (read on the layer; the object
// itself is passed over), stopping at the first violation; true then.
bool Drc_CheckAgainstList(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2,
                          int32_t rule, const DrcShape& object, const SelList* list, const Layer* layer);
// Test-only checks of one new object on a layer by the first pass's values; true when it would
// violate. An item is checked against the pads (track-to-pad value) and then the tracks
// (track-to-track value) near it; a flash against the tracks (track-to-pad value) and then the pads
// (pad-to-pad value). Nothing is recorded; false without a pass.
bool Drc_TestNewItem(Workspace* w, const Item* item, int32_t layer);
bool Drc_TestNewNode(Workspace* w, const NetNode* node, int32_t layer);

// A scratch LINE of two vertices with the line's drawing attribute (null for no LINE), freed with
// Item_Free; Drc_SetSegment gives it one segment and its box.
Item* Drc_MakeSegmentItem(const Item* line);
void Drc_SetSegment(Item* scratch, GeomPoint a, GeomPoint b);

// Records one violation: copies of the sides into the rule set's object lists, the violation, its
// line in the open error report. One-object kinds leave side 2 empty.
void Drc_RecordViolation(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2,
                         int32_t rule, int32_t measured, GeomPoint p1, GeomPoint p2, const DrcShape* a,
                         const DrcShape* b);

// The histogram bands' counters (bands 0 to 3; others are ignored and read as 0), the band of a
// distance (the first enabled one holding it, bounds included; -1 none), and the sorting of one
// close pair: both copies moved onto the band's result layer (made when missing, type 4, the
// band's colour) and the band counted, or both copies deleted when no band holds the distance
// (a negative distance counts as 0).
void DrcHisto_ResetCount(Workspace* w);
void DrcHisto_AddCount(Workspace* w, int band);
int32_t DrcHisto_GetCount(Workspace* w, int band);
int DrcHisto_FindRow(const DrcSettings* s, int32_t distance);
void DrcHisto_Record(Workspace* w, int32_t distance, DrcErrObject* a, DrcErrObject* b);

// The checks. Clearance checks store their value into the pass (not in histogram mode).
void Drc_CheckPadToPad(Workspace* w, int32_t passId, int32_t layer, int32_t clearance, const char* filter);
void Drc_CheckTrackToPad(Workspace* w, int32_t passId, int32_t layer, int32_t clearance, const char* filter);
void Drc_CheckTrackToTrack(Workspace* w, int32_t passId, int32_t layer, int32_t clearance, const char* filter);
void Drc_CheckOutline(Workspace* w, int32_t passId, int32_t layer, int32_t outlineLayer, int32_t clearance,
                      const char* filter);
void Drc_CheckMinTrack(Workspace* w, int32_t passId, int32_t layer, int32_t minimum, const char* filter);
void Drc_CheckMinPad(Workspace* w, int32_t passId, int32_t layer, int32_t minimum, const char* filter);
void Drc_CheckRedundantPads(Workspace* w, int32_t passId, int32_t layer, const char* filter);

// The annular rings: pad to mask top and bottom (by the first layers of the pad and mask
// types), drill to mask and drill to pad (by layer number). Their violations carry pass id 0.
// True when the check ran to its end (its layers existed and it was not cancelled).
bool Drc_CheckPadMaskTop(Workspace* w, int32_t minimum, const char* dcodeFilter);
bool Drc_CheckPadMaskBottom(Workspace* w, int32_t minimum, const char* dcodeFilter);
bool Drc_CheckDrillMask(Workspace* w, int32_t minimum, int32_t drillLayer, int32_t maskLayer, const char* dcodeFilter,
                        const char* toolFilter);
bool Drc_CheckDrillPad(Workspace* w, int32_t minimum, int32_t drillLayer, int32_t padLayer, const char* dcodeFilter,
                       const char* toolFilter);
// The drill checks: plated drills without pads, pads that need a drill without one. Both answer
// the run's cancel flag.
bool Drc_CheckDrillsWithoutPads(Workspace* w, int32_t drillLayer, int32_t padLayer);
bool Drc_CheckPadsWithoutDrills(Workspace* w, int32_t padLayer, int32_t drillLayer);

// The drill-to-copper clearances with the meter's title: plated hits not connected to the
// copper layer (by a pad that holds the hole or a copper area around it), and every unplated
// hit, against the nearest copper object. Violations carry pass id 0. Both answer the run's
// cancel flag; the operations title the meter themselves and make missing layers.
bool Drc_CheckPlatedDrillToCopper(Workspace* w, int32_t drillLayer, int32_t copperLayer, int32_t clearance,
                                  const char* meterTitle);
bool Drc_CheckUnplatedDrillToCopper(Workspace* w, int32_t drillLayer, int32_t copperLayer, int32_t clearance,
                                    const char* meterTitle);
bool Drc_PlatedDrillToCopperOp(Workspace* w, int32_t drillLayer, int32_t copperLayer, int32_t clearance);
bool Drc_UnplatedDrillToCopperOp(Workspace* w, int32_t drillLayer, int32_t copperLayer, int32_t clearance);
void DrcRun_RegisterDrills();

// The ring operations of a macro: the checks with the first pass's slots and filters, and the
// settings of those slots and filters (nothing without a pass).
void Drc_AnRingPadMaskOp(Workspace* w, int32_t minimum);
void Drc_AnRingDrillMaskOp(Workspace* w, int32_t minimum);
void Drc_AnRingDrillPadOp(Workspace* w, int32_t minimum);
void Drc_AnRingPadDataOp(Workspace* w, int32_t layer, const char* text);
void Drc_AnRingMaskDataOp(Workspace* w, int32_t layer, const char* text);
void Drc_AnRingDrillDataOp(Workspace* w, int32_t layer, const char* text);
// Runs the pass's ring and drill checks (after its per-layer checks) over its slots.
void Drc_RunPassRingsAndDrills(Workspace* w, int32_t passId);
void DrcRun_RegisterRings();

// The recorded pass operations.
int Drc_OpDeleteAll(Workspace* w);                      // 1 when there were violations to delete
void Drc_OpSetErrorFile(Workspace* w, const char* text); // any length
int Drc_OpDeleteFile(const char* path);                 // 1 deleted or absent
int Drc_OpRunPass(Workspace* w, int32_t passId);        // 0 when no pass has the id
int Drc_NetlistExtractOp(Workspace* w);
// Every copper layer of the drill-to-copper checks' slots of the passes that run them gets its
// negative plane image renewed, each once.
void Drc_RefreshNegPlanesOp(Workspace* w);
// A run begins once its window is picked, interactive or played: the window set, the cancel and
// missing-tool flags cleared, the error report opened (a report a run left open is closed
// first). The checks that follow, issued by the command or carried by the played macro, write
// into it until DrcRun_End closes it. False when the report could not be opened.
bool DrcRun_Begin(Workspace* w, Box window, const char* designName);
// The recorded operations of a run: delete all when the delete flag is on, the net extraction,
// every pass in list order, the end comment, the nets exploded or only recorded as a comment.
void DrcRun_IssueOperations(Workspace* w);
// Closes the run's report into the error file. False when no report was open or the error file
// could not be written (which is reported).
bool DrcRun_End(Workspace* w);
// A whole run (begin, operations, end) over the window. False when the error file could not be
// written.
bool DrcRun_RunRecorded(Workspace* w, Box window, const char* designName);

// Registers the checks' and the run's operations (start-up).
void DrcRun_Register();

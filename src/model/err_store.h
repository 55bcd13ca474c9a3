#pragma once
// The analysis results store: every fabrication check that points at places on a layer records
// its findings here, one list per result kind, and the Error Control Panel browses, deletes,
// repairs and un-repairs them. The lists are saved with the design in its "*ERROR_LISTS" block.
//
// Kinds (ErrKind): 0 acid traps, 1 slivers, 2 solder bridges, 3 layer compare, 4 starved thermals,
// 5 NC drill errors, 6 NC mill errors, 7 silk to solder, 8 solder to trace, 9 part to part,
// 10 pin holes, 11 the working list of the NC mill analysis and of the Gerber-to-NC review (never
// saved). A kind number outside 0 to 11 is ignored by every operation that takes one.
//
// A result is a box on a layer or a composite, named by number (a record never holds a pointer to
// a layer: it outlives a layer the user deletes, and a layer renumbering follows through
// DrcData_RenumberLayers). Within one kind and one layer the numbers are unique and start at 1.
//
// How a check uses the store:
//   Err_SetPanelKind(w, kErrKindSlivers);
//   for each finding: count += Err_AddResult(w, Err_OnLayer(layer), runKey, 1, 0, x1, y1, x2, y2, 0, 0, -1);
//   then open the Error Control Panel on the kind.
// Err_AddResult merges a finding that a record already covers (same parameter, fix object, fix
// object kind and extra, one box inside the other) into that record, so a check run twice keeps
// one record per place; it answers 1 only for a new (or revived) record, which is what the check
// counts.
//
// The store lives in the workspace's analysis record; every function takes the workspace and
// does nothing (answers 0 or null) for a null one. No locking: the user-interface thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;
struct Layer;
struct Composite;
struct UiWindow;

enum ErrKind : int {
    kErrKindAcidTraps = 0,
    kErrKindSlivers = 1,
    kErrKindBridges = 2,
    kErrKindLayerCompare = 3,
    kErrKindStarvedThermals = 4,
    kErrKindDrillErrors = 5,
    kErrKindMillErrors = 6,
    kErrKindSilkToSolder = 7,
    kErrKindSolderToTrace = 8,
    kErrKindPartToPart = 9,
    kErrKindPinHoles = 10,
    kErrKindWorking = 11,
};
constexpr int kErrKindCount = 12;
constexpr int kErrSavedKindCount = 11; // kinds 0 to 10 are saved with the design

// Fix states and fix object kinds.
enum ErrFixState : int32_t { kErrFixNone = 0, kErrFixPossible = 1, kErrFixDone = 2 };
enum ErrFixKind : int32_t {
    kErrFixObjNone = 0,
    kErrFixObjFlash = 1,
    kErrFixObjVia = 2,
    kErrFixObjPinPadstack = 3,
    kErrFixObjPinAperture = 4,
    kErrFixObjItem = 5,
    kErrFixObjPlatedHit = 6,
    kErrFixObjUnplatedHit = 7,
};

// Grown on every side for matching with a tolerance and for the screen marker: 5 mil.
constexpr int32_t kErrMarkerGrow = 63500;
// The empty box the walkers answer when there is no record.
constexpr int32_t kErrNoBox = 715000000;

// Where a result lies: a layer or a composite, by number.
struct ErrPlace {
    int32_t number = -1;
    int32_t composite = 0; // 1: the number names a composite
    bool operator==(const ErrPlace&) const = default;
};
ErrPlace Err_OnLayer(const Layer* layer); // number -1 for null
ErrPlace Err_OnComposite(const Composite* composite);

struct ErrBox {
    int32_t xmin = 0, ymax = 0, xmax = 0, ymin = 0;
    bool operator==(const ErrBox&) const = default;
};
// The centre of a box (64-bit sums: a box over the whole range cannot wrap).
inline int32_t Err_BoxCentreX(const ErrBox& b) { return static_cast<int32_t>((int64_t {b.xmin} + b.xmax) / 2); }
// The box grown by `by` on every side, held to the 32-bit range.
ErrBox Err_GrownBox(const ErrBox& b, int64_t by);
inline int32_t Err_BoxCentreY(const ErrBox& b) { return static_cast<int32_t>((int64_t {b.ymin} + b.ymax) / 2); }

struct AnalysisResult {
    ErrBox box;
    ErrPlace place;
    int32_t number = 0;    // 1-based within the place and kind
    int32_t parameter = 0; // ties the result to the run that found it (the key of its run list entry)
    int32_t deleted = 0;   // 1: invisible to navigation, saving and the live counts until purged
    int32_t fixState = kErrFixNone;
    int32_t fixObject = 0; // id of the object the repair made or changed, 0 none
    int32_t fixKind = kErrFixObjNone;
    int32_t extra = -1; // what the repair needs to undo itself (aperture, padstack, tool)
};

// One kind's list in insertion order. Iterators and record pointers stay valid until the record
// is purged or the store is reset.
struct ErrAddIndex;
// The add index of a list (internal/err_add_index.h), owned by it; a copy of a list starts without
// one and makes its own.
class ErrAddIndexSlot {
public:
    ErrAddIndexSlot() = default;
    ErrAddIndexSlot(const ErrAddIndexSlot&) {}
    ErrAddIndexSlot& operator=(const ErrAddIndexSlot&)
    {
        reset();
        return *this;
    }
    ~ErrAddIndexSlot() { reset(); }
    ErrAddIndex* get() const { return p_; }
    void set(ErrAddIndex* p)
    {
        reset();
        p_ = p;
    }
    void reset();

private:
    ErrAddIndex* p_ = nullptr;
};

struct ResultList {
    std::list<AnalysisResult> records;
    // Bumped by every change to the records other than an add's own: the add index is then made
    // again. Whoever changes a record's box or place, or the list itself, bumps it.
    uint64_t version = 0;
    ErrAddIndexSlot addIndex;
    AnalysisResult* current = nullptr; // the record the panel shows
    ErrPlace currentPlace;             // the layer or composite the panel shows
    int markers = 0;                   // 1 while the panel shows the kind
};

// The Error Control Panel's state, kept beside the store (its commands are drc/err_panel.h).
struct ErrPanel {
    int kind = -1;                    // the kind shown; -1 closed
    std::vector<ErrPlace> places;     // layers, then composites, holding live results of the kind
    int layerEntries = 0;             // how many of the places are layers
    ErrPlace place;                   // the one shown
    int32_t currentNumber = 0;        // 0: whole-layer mode
    bool deleteWithoutAsking = false; // cleared each time the panel opens
    std::vector<std::string> entries; // the error list: the whole-layer label, then "n: x:y"
    int placeholder = -1;             // the entry a deleted result's placeholder took
    UiWindow* window = nullptr;       // the bar, while it is shown
};

struct ErrStore {
    ResultList lists[kErrKindCount];
    ErrPanel panel;
    int currentKind = 0;
    // The run lists of the checks, saved in front of their kinds' results (acid traps, slivers,
    // bridges, layer compare, starved thermals, silk to solder, pin holes): each kept as the text
    // of its sections as read (keyword through end line) until the check that owns it keeps its own.
    std::string runLists[kErrSavedKindCount];
};

// The layer a run was made against, by the key its results keep in their parameter word, read
// from the run lists the design keeps: the copper layer of a solder-bridge run (kind 2), the
// second layer of a layer compare (3), the layer of a silkscreen or solder-mask check (7 and 8
// share one table). Where a key is on several lines, the one a check's own list would find first:
// the last line for bridges and layer compare (their lists are read head first), the first for
// the silkscreen table (looked up from its end). -1 for other kinds and for a key not listed.
int32_t Err_RunListLayer(Workspace* w, int kind, int32_t key);
// The value of the same line (the third number: a bridge distance, a compare accuracy, a
// clearance); 0 where Err_RunListLayer answers -1.
int32_t Err_RunListValue(Workspace* w, int kind, int32_t key);

// The workspace's store, made on first use; null only for a null workspace.
ErrStore* Err_Store(Workspace* w);
ResultList* Err_List(Workspace* w, int kind); // null for a kind out of range

// Kind and counts.
void Err_SetPanelKind(Workspace* w, int kind); // values outside 0 to 11 are ignored
int Err_PanelKind(Workspace* w);               // -1 after the panel was closed from outside
void Err_ClearPanelKind(Workspace* w);         // sets -1
// The counts make no store: a workspace without one holds no results.
int Err_CountResults(Workspace* w, int kind);  // live records
int Err_CountCurrentResults(Workspace* w);
int Err_CountStored(Workspace* w, int kind); // every record, deleted ones included (macro queries)
int Err_AnyResults(Workspace* w);            // 1 when kinds 0 to 10 hold a live record

// Adding to the current kind; each answers 0 and adds nothing when the current kind is out of
// range. x1 becomes xmin, y1 ymax, x2 xmax, y2 ymin, as given. The design is marked modified.
// 1: a new record was appended or a deleted match revived; 0: merged into a live record.
int Err_AddResult(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject, int32_t x1,
                  int32_t y1, int32_t x2, int32_t y2, int32_t tolerance, int32_t fixKind, int32_t extra);
// Fix object kind 5 when a fix object is given (else 0), extra -1.
int Err_AddItemResult(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, int32_t tolerance);
// The layer-compare rule: also matches a record whose box covers more than half the new box.
int Err_AddResultByOverlap(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject,
                           int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance);
// Appends the record as given (its number included), without matching and without marking the
// design modified: for records read back from a file. Null when the kind is out of range.
AnalysisResult* Err_StoreResultOfKind(Workspace* w, int kind, const AnalysisResult& r);
AnalysisResult* Err_StoreResult(Workspace* w, const AnalysisResult& r); // to the current kind

// Deleting. Each marks the place's live records deleted, then purges every deleted record of the
// list (on any place); answers how many were marked.
int Err_DeleteLayerResults(Workspace* w, int kind, ErrPlace place);
int Err_DeleteCurrentKindOnLayer(Workspace* w, ErrPlace place);
int Err_DeleteAllKindsOnLayer(Workspace* w, ErrPlace place);
// "delete_error_list@": the kind's results on the layer of that number, or on every layer of the
// current layer list for -1.
int Err_DeleteErrorListOp(Workspace* w, int kind, int32_t layerNumber);
// Unlinks the deleted records of a kind; the design is marked modified once for each.
int Err_Purge(Workspace* w, int kind);
// Empties every list and run list, clears the current records and places (the current kind and
// the run lists of a workspace reset too). The Error Control Panel is closed first through the
// hook below.
void Err_ResetAll(Workspace* w);

// Walking the current kind.
int32_t Err_HighestNumber(Workspace* w, ErrPlace place); // deleted ones included; 0 none
int32_t Err_HighestParam(Workspace* w, ErrPlace place);
ErrBox Err_GoFirstBox(Workspace* w, ErrPlace place); // the empty box when there is none
ErrBox Err_GoLastBox(Workspace* w, ErrPlace place);
ErrBox Err_GoNextBox(Workspace* w); // around the list on the current record's place
ErrBox Err_GoPrevBox(Workspace* w);
// The next live record of the current kind after the cursor (null: from the first); null at the end.
const AnalysisResult* Err_NextReportResult(Workspace* w, const AnalysisResult* cursor);
// The first, last, next and previous live record of a place in a kind (next and previous go
// round; they answer the record itself when it is the only one). Null when there is none.
AnalysisResult* Err_FirstLive(Workspace* w, int kind, ErrPlace place);
AnalysisResult* Err_LastLive(Workspace* w, int kind, ErrPlace place);
AnalysisResult* Err_NextLiveCircular(Workspace* w, int kind, const AnalysisResult* from);
AnalysisResult* Err_PrevLiveCircular(Workspace* w, int kind, const AnalysisResult* from);
AnalysisResult* Err_FindNumber(Workspace* w, int kind, ErrPlace place, int32_t number); // deleted included
int Err_CountLiveOn(Workspace* w, int kind, ErrPlace place);

// Within a tenth of the largest side of either box on every edge.
bool Err_BoxesNearlyEqual(const ErrBox& a, const ErrBox& b);

// Fix support. The lookups of fix objects belong to the modules that own them (nodes, vias,
// pins, items, NC hits): they register them here. A kind without a lookup counts as present.
struct ErrFixLookups {
    // Whether the object with that id of the fix kind (1 to 5) exists in the design.
    bool (*objectExists)(Workspace* w, int32_t fixKind, int32_t id) = nullptr;
    // Kinds 6 and 7: whether a hit of the tool remains on a plated (6) or unplated (7) drill
    // path of the layer at the point.
    bool (*drillHitExists)(Workspace* w, int32_t layer, int32_t fixKind, int32_t tool, int32_t x, int32_t y) = nullptr;
    // Kinds 6 and 7: whether the layer's NC tool table has the tool.
    bool (*toolExists)(Workspace* w, int32_t layer, int32_t tool) = nullptr;
    // Closes the Error Control Panel (a reset of the store, another result window opening).
    void (*closePanels)(Workspace* w) = nullptr;
};
void Err_RegisterFixLookups(const ErrFixLookups& lookups);
// State 2 with its object gone goes back to 1; state 1 with its object present goes to 2.
void Err_RefreshFixState(Workspace* w, AnalysisResult* r);
// Before a save: a fix object that no longer exists is dropped (state 1); a tool the layer's
// table no longer has becomes 0.
void Err_ValidateFixObjects(Workspace* w);
// Back to "can be fixed" with no fix object.
void Err_ResetFix(AnalysisResult* r);
// Fix undo: a copy of the record goes into the undo journal (operation 2, object kind 42); undo
// makes the record of that number live and fixable again, redo marks it fixed. 1 recorded.
int Err_RecordFixUndo(Workspace* w, const AnalysisResult* r, int kind);
void Err_UndoFix(Workspace* w, const AnalysisResult* copy, int kind);
void Err_RedoFix(Workspace* w, const AnalysisResult* copy, int kind);
// Registers the journal's operations for object kind 42 (done by the model's start-up).
void Err_RegisterUndoKind();
// Carries the from kind's live results of the fix object over into the to kind (the mill
// analysis' working list into the mill errors).
void Err_TransferResults(Workspace* w, ErrPlace place, int32_t object, int fromKind, int toKind);

// The design file's "*ERROR_LISTS" block.
//
// Writing: for each kind 0 to 10, its run list section (when it holds lines), then its result
// section (when it holds live records), records in list order; the caller writes the block's
// "*ERROR_LISTS" and "*ERROR_LISTS_END" lines and calls this only when Err_AnyResults is 1.
// `put` writes text and answers nonzero on a failed write; the first failure stops the writer,
// which then answers 1.
int Err_WriteResults(Workspace* w, const std::function<int(std::string_view)>& put);

// The tokens the reader reads: the design file's lexer behind this face.
class ErrTokens {
public:
    virtual ~ErrTokens() = default;
    // The next token; empty at the end of the file.
    virtual std::string_view next() = 0;
    // The next `count` tokens as whole 32-bit numbers; false (with the error and its line
    // recorded) when the file ends or a token is no number.
    virtual bool readInts(int32_t* values, int count) = 0;
    // The rest of the current line after the last token, trimmed.
    virtual std::string rest() = 0;
    // Where the last token began, and the bytes from such a place through the end of the current
    // line, its line feed included, as they stand in the file (the next token is then the next
    // line's first); empty when they cannot be had.
    virtual size_t tokenStart() = 0;
    virtual std::string throughLineEnd(size_t from) = 0;
    // Records the error at the last token; always false.
    virtual bool failTruncated() = 0;
    virtual bool failMalformed() = 0;
};
// Makes the layer or composite a record names, when missing; false when it cannot be made.
using ErrMakePlace = bool (*)(Workspace* w, ErrPlace place);

// Reads the block after its "*ERROR_LISTS" keyword up to and with "*ERROR_LISTS_END": section
// keywords without regard to case, record keywords exactly; "*BRIDGES1" reads as kind 2 in the
// short form; the run list sections are kept byte for byte; every other token is passed over.
// A record cut short refuses the block with its line (the tokens' error), and so does the end
// of the file before the block's end. True when the block was read whole.
bool Err_ReadResults(Workspace* w, ErrTokens* tokens, ErrMakePlace makePlace);

// The older top-level sections ("*ACID_TRAPS" to "*PART2PART_ERRORS" outside any block): whether
// the keyword is one, and reading one after its keyword (its records up to the first token that
// is not the record keyword, which is consumed). 1 read, 0 not one of them, -1 the read failed.
bool Err_IsOldSection(std::string_view keyword);
int Err_ReadOldSection(Workspace* w, ErrTokens* tokens, std::string_view keyword, ErrMakePlace makePlace);

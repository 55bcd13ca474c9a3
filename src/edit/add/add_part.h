#pragma once
// Add Part: placing copies of a part definition on the design.
//
// Flow       command 203 chooses the part (the library dialog), names it (the names dialog), then
//            places it: the ghost follows the cursor (step 1), a pick drops it, Back parks it
//            (step 0), a pick on a parked ghost moves it again or drags one of its texts (steps 2,
//            3), Back on a parked, dropped ghost commits it and the next ghost follows with the
//            next free reference designator. Command 227 places one part per names dialog.
// Recording  placement runs with the journal's recording off (the editor's journal is cleared):
//            committed parts and what they replaced cannot be undone. Operation 10124 of the
//            one-part flow records its component.
// Anchor     while a part is placed the ghost is made of a working copy of the design's part
//            whose anchor sits on a pin; when placement ends every part placed meanwhile is turned
//            back to the design's part at the same place.
// Matching   a committed part takes the flashes and vias under its pins (their apertures,
//            padstacks and nets) and they are deleted; see AddPart_CreateComponent.
#include <cstdint>

struct GdiDC;
struct GdiRect;
struct PlacedComp;
struct CapDef;
struct PartDef;
struct PinList;
struct Workspace;

// Operations of the interactive placement.
constexpr int32_t kOpOpenLibItem = 10049;     // "openlibitem@" (item type, name)
constexpr int32_t kOpAddPartSetPart = 10363;  // "addcomp_setpart@"
constexpr int32_t kOpAddPartTurn = 10364;     // "addcomp_turn@"
constexpr int32_t kOpAddPartMirror = 10365;   // "addcomp_mirror@"
constexpr int32_t kOpAddPartBegin = 10368;    // "addcomp_makecmp@"

// Steps of command 203.
constexpr int kPartParked = 0;
constexpr int kPartFollows = 1;
constexpr int kPartDragRefdes = 2;
constexpr int kPartDragDevname = 3;

// Answers of the inexact-match question.
constexpr int kMatchYes = 10;
constexpr int kMatchNo = 11;
constexpr int kMatchAlways = 13;

void AddPart_Command(Workspace* w, int32_t x, int32_t y, int32_t event);

// The number inside a designator plus one, in place (U9 -> U10, R2A -> R3A); 0 and the text
// untouched without a digit. AdvanceRefdes repeats it until no placed part has the designator
// (case ignored); a designator without a digit stays as it is.
int AddPart_NextRefdes(char* text, int size);
void AddPart_AdvanceRefdes(Workspace* w, char* text, int size);
// 1 when a placed part has the designator (case ignored; "" never); the warning 306/3 unless a
// macro plays.
int AddPart_RefdesTaken(Workspace* w, const char* text);
// Pin order: the first digit runs as numbers when both have one and they differ, else bytes.
bool AddPart_PinNameLess(const char* a, const char* b);

// Creates a component without undo records at the ghost's place and transform, with copies of
// the ghost's texts and graphics, and connects its pins. Interactive: a pin on nothing, or "No"
// to the inexact-match question, refuses (the component is destroyed, 0 answered, nothing taken);
// otherwise it is marked, appended to the design's parts and drawn (1).
int AddPart_CreateComponent(Workspace* w, const PlacedComp* ghost, const char* refdes, const char* devname,
                            int interactive);
// The drop check: while a macro plays 1. When some pins lie on a flash or via and others do not,
// an OK/Cancel box asks (306/18); Cancel answers 0.
int AddPart_CheckPins(Workspace* w, const PlacedComp* ghost);
// The inexact-match question is asked again (after "Always").
void AddPart_ReArmQuestion(Workspace* w);

// The dialogs (headless: answered by the responder). The library chooser ("LIBITEM_DLG") lists
// the parts of the design and of the current library; OK runs operation 10049 with the name and
// answers 1. The names dialog ("ADD_COMP_DLG") of command 203 runs 10122 and 10123 on OK and
// answers 1; that of command 227 also runs 10124 (10125 on Cancel).
// With `libraryButtons` (the library editors' Open) the dialog also offers Delete Item (a part
// no placed component uses), Merge Lib (a file read into the chosen list) and Save Lib (the list
// written to its file, asking for one when it has none). A preview of the list's selection is
// drawn with the editor's own engine.
int AddPart_LibraryDialog(Workspace* w, int libraryButtons = 0);
// The same chooser over the custom aperture definitions (the Custom Aperture editor's Open): OK
// opens the chosen one through "openlibitem@" kind 1; 1 when it was opened.
int AddPart_CapLibraryDialog(Workspace* w, int libraryButtons = 0);
// The preview: the frame filled black, the part (none: nothing) fitted into it.
void AddPart_PaintLibraryPreview(Workspace* w, GdiDC* dc, const GdiRect& frame, const PartDef* part);
void AddPart_PaintCapPreview(Workspace* w, GdiDC* dc, const GdiRect& frame, const CapDef* def);
int AddPart_NamesDialog(Workspace* w);
int AddComp_NamesDialog(Workspace* w);

// The part in the design's list (copied in from the current library when it is only there); null
// when neither holds it.
PartDef* AddPart_DesignPart(Workspace* w, const char* name);
// Ends a placement: the ghost erased, parts placed meanwhile turned back to the design's part,
// recording restored. Nothing when no placement runs.
void AddPart_End(Workspace* w);
// The ghost Add Part has dropped and waits to commit; null when none (or it follows the cursor).
const PlacedComp* AddPart_PutDown(Workspace* w);
// Frees what a placement holds (the workspace's end).
void AddPart_FreePlacement(Workspace* w);
void AddPart_RegisterOps();

// One object per pick: flashes, pins of the part being edited, its reference-designator and
// device-name texts, and the drill sequences of the symbol being edited.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "display/disp_entries.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_text.h"
#include "edit/add/internal/add_run.h"
#include "picking/sel_current.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "platform/os/svc_table.h"

using namespace add;

namespace {

// Handles the commands that place an object at a pick: flashes, pins and two kinds of text take
// one point, drill sequences two. Each handler hides the cursor, switches on the event, prompts
// unless the command is done or suspended, and shows the cursor again. The first point, the step
// and the done flag are shared through the workspace, while pin type, pin numbering and text
// height stay in AddRun between commands. Suspending takes the band and preview away, and resuming
// sets them up again.
int& stepOf(Workspace* w) { return w->command->step; }
void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

void ghost(Workspace* w, bool on)
{
    if (CursorState* s = Cur_State(w))
        s->flashPreview = on ? 1 : 0;
}

void showText(Workspace* w, int module, int number)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s", Msg_GetText(module, number));
    Add_ShowPrompt(w, text);
}

// The drawing comes first, since the list no longer holds the items once the selection is cleared.
void clearSelectionDrawn(Workspace* w)
{
    if (SelList* s = Sel_CurrentList(w))
        Disp_DrawSelList(w, s, 0);
    EditSel_ClearCurrent(w, 1);
}

void placeEnd(Workspace* w)
{
    clearSelectionDrawn(w);
    bandOff(w);
    restoreEditorToolbar(w);
    ghost(w, false);
    w->command->done = 1;
}

// Creates one flash for each allowed pick and leaves the command running. The first point moves
// even when the pick is refused.
void flashAt(Workspace* w, GeomPoint p)
{
    setFirst(w, p);
    clearSelectionDrawn(w);
    if (!pointAllowed(w))
        return;
    // Closes the step before it, so that each flash can be undone by itself.
    Undo_EndStep(w);
    int isDesign = 0;
    SList* list = Node_EditorList(w, &isDesign);
    NetNode* node = nullptr;
    // The symbol editor has drawing attributes of its own, with a span kind and type to set on the
    // node. Elsewhere, or when that set is missing, the general ones serve; with neither, no node
    // is made and the pick has no effect.
    if (inEditor(w, kEditorSymbol) && w->symbolDrawAttr) {
        const LayerSpan& s = *w->symbolDrawAttr;
        node = Node_Create(w, list, p.x, p.y, s.layer, s.aperture, nullptr, 0);
        if (node) {
            node->spanKind = uint8_t(s.mode);
            node->spanType = Layer_GetType(s.layer);
        }
    } else if (w->drawAttr) {
        node = Node_Create(w, list, p.x, p.y, w->drawAttr->layer, w->drawAttr->aperture, nullptr, isDesign);
    }
    if (!node)
        return;
    App_SetModified(w);
    Disp_DrawNode(w, node, compositeMode(w));
    rubberBand(w, 18, &p);
}

} // namespace

void Add_Flash(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        setFirst(w, p);
        ghost(w, true);
        rubberBand(w, 18, &p);
        Add_ShowToolbar(w);
        warnAtStart(w);
        break;
    case kCmdEventPoint: flashAt(w, p); break;
    case kCmdEventEnd:
    case kCmdEventBack: {
        // Back and End clear the edit state, the four words included, but keep the mirror axis.
        const int32_t none[4] = {};
        WsEditState& e = w->view->editState;
        e = WsEditState{0, 0, 0, 0, 0.0, 0, e.mirrorAxis, {none[0], none[1], none[2], none[3]}};
        placeEnd(w);
        break;
    }
    case kCmdEventSuspend:
        ghost(w, false);
        bandOff(w);
        break;
    case kCmdEventResume: {
        ghost(w, true);
        // The band starts again from the point kept in the workspace, not from the event's own
        // coordinates.
        const GeomPoint f = firstPoint(w);
        rubberBand(w, 18, &f);
        break;
    }
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        showText(w, 309, 1);
    Cur_Show(w);
}

// Adds one to the first number in the name: "U9" becomes "U10". Text after the number is kept when
// the name starts with a digit, so "1A" gives "2A" but "U1A" gives "U2". Leading zeros are lost,
// and the result is cut to size. Returns 0 and leaves the name alone when it has no digit.
int Add_AdvanceName(char* name, int size)
{
    if (!name || size <= 1)
        return 0;
    char* digit = std::strpbrk(name, "0123456789");
    if (!digit)
        return 0;
    char* rest = nullptr;
    const long n = std::strtol(digit, &rest, 10);
    // Made whole before it is written back, as the rest of the name is read from the name itself.
    const std::string number = std::to_string(n + 1);
    const std::string out = digit == name ? number + rest : std::string(name, digit) + number;
    Str_CopyN(name, out.c_str(), size);
    return 1;
}

// Advancing a name without a digit would leave it as it is, so the comparison would never end: such
// a name first gets "0" appended, as Add Pin does to a typed name.
void Add_UniquePinName(const PinList* pins, char* name, int size)
{
    if (!name || size <= 1)
        return;
    char copy[8];
    std::snprintf(copy, sizeof copy, "%s", name);
    if (!std::strpbrk(copy, "0123456789") && std::strlen(copy) < 7)
        std::strcat(copy, "0");
    // A name of seven letters has no room for the "0", so "0" replaces it whole.
    if (!std::strpbrk(copy, "0123456789"))
        std::snprintf(copy, sizeof copy, "0");
    for (const Pin* p = pins ? pins->first : nullptr; p;) {
        if (std::strcmp(p->name, copy) == 0) {
            Add_AdvanceName(copy, sizeof copy);
            // The scan begins again after each change, as a pin already passed may bear the new
            // name. With pins "2" and "1" and the name "1", the second pin forces "2", the new
            // scan meets the first pin, and "3" remains.
            p = pins->first;
            continue;
        }
        p = p->next;
    }
    std::snprintf(name, size_t(size), "%s", copy);
}

namespace {

PartDef* editPart(Workspace* w) { return Dsn_Of(w) ? Dsn_Of(w)->editPart : nullptr; }
SymbolDef* editSymbol(Workspace* w) { return Dsn_Of(w) ? Dsn_Of(w)->editSymbol : nullptr; }

// The first name: "1" when no pin reads as a number of 1 or less, else the first pin's name made
// unique.
void proposeFirstName(Workspace* w)
{
    const PartDef* part = editPart(w);
    const PinList* pins = part ? part->pins : nullptr;
    bool low = false;
    // The cast matters because isdigit is undefined for negative char values. Names that start
    // with a letter don't count, so a part with pins "A1" and "A2" still gets "1" proposed.
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (std::isdigit(static_cast<unsigned char>(p->name[0])) && std::atol(p->name) <= 1)
            low = true;
    char name[8] = "1";
    // Searching starts from the first pin's name: pins "1", "2" lead to "3", while "5", "1" lead
    // to "6".
    if (low && pins && pins->first) {
        Str_CopyN(name, pins->first->name, sizeof name);
        Add_UniquePinName(pins, name, sizeof name);
    }
    std::snprintf(w->settings->pinName, sizeof w->settings->pinName, "%s", name);
}

// Band and preview exclude each other: type 0 shows band 14, the other types the flash preview.
// Start and resume both come here, so a type changed in between takes effect.
void pinBands(Workspace* w)
{
    const GeomPoint f = firstPoint(w);
    if (runOf(w)->pinType == 0) {
        rubberBand(w, 14, &f);
        ghost(w, false);
    } else {
        bandOff(w);
        ghost(w, true);
    }
}

void pinAt(Workspace* w, GeomPoint p)
{
    PartDef* part = editPart(w);
    setFirst(w, p);
    if (!part)
        return;
    // A part gets its pin list with its first pin.
    if (!part->pins)
        part->pins = Pin_NewList();
    Undo_EndStep(w);
    const int type = runOf(w)->pinType;
    const int32_t aperture = w->drawAttr ? w->drawAttr->aperture : 0;
    // Type 0 passes the current padstack and -1 in place of an aperture. Types 1 and 2 pass no
    // padstack but the drawing aperture, and differ in the flag after it, 0 or 1.
    Pin* pin = type == 0 ? Pin_Create(w, part->pins, w->view->currentPadstack, p.x, p.y, 2, -1, 0, w->settings->pinName)
                         : Pin_Create(w, part->pins, nullptr, p.x, p.y, 1, aperture, type == 1 ? 0 : 1,
                                      w->settings->pinName);
    // Runs after the pin has been created so that its name counts as taken: once "4" is placed,
    // the setting moves on to "5" or the next free number.
    Add_UniquePinName(part->pins, w->settings->pinName, sizeof w->settings->pinName);
    if (!pin)
        return;
    App_SetModified(w);
    Disp_DrawPartDef(w, part, 0);
}

} // namespace

void Add_Pin(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    AddRun* r = runOf(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        // A name is proposed at the first start after arming. Later starts go on with the name
        // that the last pin left in the settings, until Add_ArmPinNumbering clears the flag.
        if (!r->pinNumberingDisarmed)
            proposeFirstName(w);
        r->pinNumberingDisarmed = 1;
        w->command->done = 0;
        setFirst(w, p);
        pinBands(w);
        break;
    case kCmdEventPoint: pinAt(w, p); break;
    case kCmdEventEnd:
    case kCmdEventBack: placeEnd(w); break;
    case kCmdEventSuspend:
        ghost(w, false);
        bandOff(w);
        break;
    case kCmdEventResume: pinBands(w); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        showText(w, 310, 1);
    Cur_Show(w);
}

// Takes 0 to 2 and refuses the rest, so pinAt and pinBands need no check. The band on screen
// changes at the next pinBands call.
int Add_SetPinType(Workspace* w, int32_t type)
{
    if (!w || type < 0 || type > 2)
        return 0;
    runOf(w)->pinType = type;
    return 1;
}

int Add_PinType(Workspace* w) { return w ? runOf(w)->pinType : 0; }
void Add_ArmPinNumbering(Workspace* w)
{
    if (w)
        runOf(w)->pinNumberingDisarmed = 0;
}

// Ignores zero and negative heights, which leaves 0 free to mean that none has been remembered.
void Add_RememberTextHeight(Workspace* w, int32_t height)
{
    if (w && height > 0)
        runOf(w)->textHeight = height;
}

int32_t Add_TextHeight(Workspace* w)
{
    // Works out to 635000 units: 50 mils are 1270000 nm, and a unit is 2 nm.
    constexpr int32_t kFirstHeight = 50 * 25400 / 2; // 50 mils in internal units of 2 nm
    const int32_t height = w ? runOf(w)->textHeight : 0;
    return height > 0 ? height : kFirstHeight;
}

namespace {

constexpr int32_t kFiftyMils = 50 * 25400 / 2; // internal units of 2 nm

// Lends the shared text style to the command until textEnd gives it back. The pen is checked
// before anything is changed, so a refusal leaves the style and the step as they were.
bool textStart(Workspace* w, const char* placed)
{
    AddRun* r = runOf(w);
    if (w->drawAttr && !TextCmd_CheckPen(w, w->drawAttr))
        return false;
    // Saved before the reference below starts to write into the same settings.
    r->savedStyle = w->settings->textStyle;
    TextStyle& s = w->settings->textStyle;
    s.justification = kTextJustCentreMarker;
    s.rotation = 0;
    s.slant = 0;
    s.xScale = 1;
    // Doubles as the sign that savedStyle is valid; textEnd and textAt both test it.
    r->placedText = placed;
    w->command->done = 0;
    stepOf(w) = 0;
    ghost(w, true);
    if (!r->textHeight)
        r->textHeight = kFiftyMils;
    s.height = r->textHeight;
    const GeomPoint f = firstPoint(w);
    rubberBand(w, 39, &f);
    return true;
}

void textEnd(Workspace* w)
{
    AddRun* r = runOf(w);
    // Without this test, an end after a refused start would overwrite the user's style with a
    // stale one.
    if (r->placedText) {
        // The height is read before the style is restored, as the restored style has the height
        // from before the command.
        Add_RememberTextHeight(w, w->settings->textStyle.height);
        w->settings->textStyle = r->savedStyle;
    }
    r->placedText = nullptr;
    w->command->done = 1;
    ghost(w, false);
    bandOff(w);
    restoreEditorToolbar(w);
}

// Takes a single pick: textEnd runs whether or not a text was made, so the command is over
// afterwards.
void textAt(Workspace* w, GeomPoint p, bool devname)
{
    PartDef* part = editPart(w);
    AddRun* r = runOf(w);
    if (part && r->placedText) {
        // A reference to the part's own pointer, so a list created here is stored in the part.
        SList*& list = devname ? part->devnameTexts : part->refdesTexts;
        if (!list)
            list = Node_NewList();
        Undo_EndStep(w);
        // Works on a copy, with the justification set again because the settings may have changed
        // since the start.
        TextStyle style = w->settings->textStyle;
        style.justification = kTextJustCentreMarker;
        Item* item = Item_CreateText(w, list, r->placedText, p.x, p.y, p.x, p.y, &style, w->drawAttr, nullptr, 0);
        if (item) {
            App_SetModified(w);
            Disp_DrawObject(w, item, 0);
        }
    }
    textEnd(w);
}

// Serves both text commands; the flag chooses the placed word, the part's list and the prompt.
void textCommand(Workspace* w, int32_t x, int32_t y, int32_t event, bool devname)
{
    if (!w || !w->command || !w->view || !w->settings)
        return;
    Cur_Hide(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        setFirst(w, p);
        textStart(w, devname ? "DEVNAME" : "REF");
        break;
    case kCmdEventPoint: textAt(w, p, devname); break;
    case kCmdEventEnd:
    case kCmdEventBack: textEnd(w); break;
    case kCmdEventSuspend:
        ghost(w, false);
        bandOff(w);
        break;
    case kCmdEventResume:
        // The drawing attributes may differ after a suspension, so the pen is checked again, and a
        // refusal ends the command and restores the style.
        if (w->drawAttr && !TextCmd_CheckPen(w, w->drawAttr)) {
            textEnd(w);
            break;
        }
        rubberBand(w, 39, &p);
        ghost(w, true);
        break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        showText(w, 308, devname ? 1 : 4);
    Cur_Show(w);
}

} // namespace

void Add_RefdesText(Workspace* w, int32_t x, int32_t y, int32_t event) { textCommand(w, x, y, event, false); }
void Add_DevnameText(Workspace* w, int32_t x, int32_t y, int32_t event) { textCommand(w, x, y, event, true); }

namespace {

// Picks come in pairs: the first sets the start and step 1, the second creates the sequence and
// returns to step 0. Picks at (0,0), (100,0) and (50,50) thus give one sequence and the start of
// another.
void drillSeqAt(Workspace* w, GeomPoint p)
{
    ++stepOf(w);
    if (stepOf(w) == 1) {
        setFirst(w, p);
        rubberBand(w, 43, &p);
        return;
    }
    // With no symbol in the editor, the second pick creates nothing but still returns to step 0.
    SymbolDef* symbol = editSymbol(w);
    const GeomPoint a = firstPoint(w);
    if (symbol) {
        // Makes each sequence an undo step of its own.
        Undo_EndStep(w);
        // The sequence carries the first-hit and last-hit drill rules the workspace holds.
        int32_t words[15] = {};
        DrillSpec_SequenceWords(DrillSpec_Of(w), words);
        if (DrillSeq_New(w, symbol, a.x, a.y, p.x, p.y, words))
            App_SetModified(w);
    }
    stepOf(w) = 0;
    rubberBand(w, 43, &p);
}

} // namespace

void Add_DrillSequence(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        setFirst(w, p);
        stepOf(w) = 0;
        rubberBand(w, 43, &p);
        break;
    case kCmdEventPoint: drillSeqAt(w, p); break;
    // After a first pick, Back drops that point and the command goes on; with no point pending it
    // falls through and ends like End.
    case kCmdEventBack:
        if (stepOf(w) == 1) {
            stepOf(w) = 0;
            break;
        }
        [[fallthrough]];
    case kCmdEventEnd:
        bandOff(w);
        restoreEditorToolbar(w);
        w->command->done = 1;
        break;
    case kCmdEventSuspend: bandOff(w); break;
    case kCmdEventResume: rubberBand(w, 43, &p); break;
    default: break;
    }
    // The prompt asks for the start at step 0 and for the second point at step 1, so it is chosen
    // after the event has moved the step.
    if (!w->command->done && event != kCmdEventSuspend)
        showText(w, 862, stepOf(w) == 0 ? 1 : 2);
    Cur_Show(w);
}

// Build Part (command 655): the user places the device-name and reference-designator texts,
// windows the outline, picks the pads and vias that become pins and sets the anchor; the part is
// then made under a name. Between the steps the control dialog asks what comes next; every choice
// it offers runs an operation, so a recorded macro replays the command without the dialogs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/geom_box.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/add/add_frame.h"
#include "edit/select/edit_options.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/text_style.h"
#include "shell/app_part_build.h"
#include "shell/app_pin_labels.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/internal/app_part_build_cmd.h"
#include "shell/internal/app_shell_state.h"
#include "walk/ext_design.h"

using app_shell::BuildPart;

namespace {

constexpr int kMsg = 329;
// Shapes handed to Cur_SetRubberBand by step: the name texts, the pins, the line from the last
// pick, the outline window and the anchor. Where no shape is wanted, 0 is passed.
constexpr int32_t kBandText = 39;
constexpr int32_t kBandPins = 40;
constexpr int32_t kBandLine = 1;
constexpr int32_t kBandBox = 2;
constexpr int32_t kBandAnchor = 20;
constexpr int32_t kRoundTextAperture = 5 * 12700; // 5 mils

BuildPart& stateOf(Workspace* w) { return app_shell::Of(w).buildPart; }
bool macroPlays(const Workspace* w) { return w->interactive == 0; }

// Takes the pointer by reference so that the field itself becomes null. BuildPart's destructor
// frees the same fields, and a stale pointer would be freed twice.
void freeSelection(SelList*& list)
{
    SelList_FreeList(list);
    list = nullptr;
}

void setSnap(Workspace* w, int on) { BPart_SetObjectSnap(w, on); }
int32_t snapNow(const Workspace* w) { return BPart_ObjectSnap(w); }

// Steps 0, 1 and the dialog pick nothing to snap to; the outline and the pins do.
void snapForStep(Workspace* w, int step) { setSnap(w, step >= 2 ? 1 : 0); }

// Strings the catalogue messages together in the order given, with nothing put between them.
std::string joined(std::initializer_list<int> numbers)
{
    std::string text;
    for (int n : numbers)
        text += Msg_GetText(kMsg, n);
    return text;
}

// Chosen from the step and, for the outline, from whether its first corner is set. command() calls
// this after the event is handled, so the pin prompt shows the name the next pick will get.
void prompt(Workspace* w)
{
    const BuildPart& s = stateOf(w);
    std::string text;
    switch (s.step) {
    case 0: text = joined({7, 6, 1}); break;
    case 1: text = joined({8, 6, 1}); break;
    case 2: text = joined({4, s.corners ? 10 : 9}); break;
    case 3: {
        char line[160];
        Str_FormatChecked(line, sizeof line, Msg_GetText(kMsg, 11), w->settings->pinName);
        text = line;
        break;
    }
    default: text = Msg_GetText(kMsg, 12); break;
    }
    Sb_SetPrompt(w, text.c_str());
}

// Callers pass the new name here, and pinPoint and prompt read it back from the setting `pinName`.
void showPinName(Workspace* w, const char* name) { Tb_ShowPinNumber(w, name); }

void pinToolBar(Workspace* w)
{
    Tb_ResetLists(w);
    for (int id : {1120, 1121, 1124})
        Tb_AddControl(w, id);
    Tb_Layout(w);
    Tb_SetInlineCheck(w, stateOf(w).autoIncrement);
    char name[kPinLblTextSize];
    // A local copy, since passing the setting itself would make source and destination the same
    // buffer.
    Str_CopyN(name, w->settings->pinName, sizeof name); // the field and the setting are refreshed from it
    showPinName(w, name);
}

// The pin step from its first pick: counter 1, name "1", labels shown.
void startPins(Workspace* w)
{
    BuildPart& s = stateOf(w);
    s.step = 3;
    // Counter 1 tells pinPoint that there is no previous pick, so no row is named from an older
    // one.
    s.pinCounter = 1;
    // Has to come before pinToolBar, which takes the name it shows from the setting.
    showPinName(w, "1");
    PinLbl_ShowOn(w);
    Cur_SetRubberBand(w, nullptr, nullptr, kBandPins);
    pinToolBar(w);
    snapForStep(w, 3);
}

// The filter of the name texts and the outline: layer objects on every layer but the drill
// drawing, silkscreen and assembly layers (types 4, 7 and 8); only texts for the names.
PickFilter* outlineFilter(Workspace* w, bool textsOnly)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    // Everything is switched off first, kinds here and layers below, so that only what is turned
    // on afterwards can be picked.
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, kPickObject, 1);
    Filt_SetKind(w, f, kPickNetObject, 1);
    if (textsOnly)
        for (int kind : {1, 2, 3, 4, 7, 8, 9, 10})
            Filt_SetKind(w, f, kind, 0);
    Filt_SetAllLayers(w, f, 0);
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        const int32_t type = Layer_GetType(l);
        if (type != 4 && type != 7 && type != 8)
            Filt_SetLayer(f, l, 1);
    }
    return f;
}

// The caller owns the list. Nothing found gives null instead of an empty list, so callers can test
// the pointer alone.
SelList* collect(Workspace* w, Box box, bool textsOnly, int crossing)
{
    SelList* list = SelList_NewList();
    PickFilter* f = outlineFilter(w, textsOnly);
    Pick_CollectObjects(w, box, crossing, 0, f, list);
    // The second pass, over the objects of nets, uses the same filter, so its iterator is put back
    // to the start.
    Filt_ResetIterator(w, f);
    Pick_CollectNetObjects(w, box, crossing, 0, f, list);
    Filt_Free(w, f);
    if (!list->first)
        freeSelection(list);
    return list;
}

// The window of a name text: the placeholder in the kept style, centred on the point (one text
// height a character, the stroke fonts' cell).
Box nameWindow(const char* placeholder, GeomPoint at, int32_t height)
{
    // With a height of 100 and a placeholder of 4 characters, halfWidth is 100 * 4 / 2 = 200.
    // Around the point (1000, 1000) the window runs from 800 to 1200 in x and from 1050 down to
    // 950 in y.
    const int64_t halfWidth = int64_t(height) * int64_t(std::strlen(placeholder)) / 2;
    const int32_t half = Geom_Narrow(std::min<int64_t>(halfWidth, INT32_MAX / 2));
    return Box{Geom_Narrow(int64_t(at.x) - half), Geom_Narrow(int64_t(at.y) + height / 2),
               Geom_Narrow(int64_t(at.x) + half), Geom_Narrow(int64_t(at.y) - height / 2)};
}

// Without a text under the name and without a silkscreen layer the user is asked once whether to
// go on without that text.
void askWithoutSilk(Workspace* w, bool devname)
{
    BuildPart& s = stateOf(w);
    // One flag serves both names: once the question has been put for one, it is not put for the
    // other. A macro is not asked, and the name stays defined.
    if (s.askedNoSilk || macroPlays(w) || Layer_FindByType(w->layers, 7))
        return;
    s.askedNoSilk = 1;
    const std::string text = devname ? joined({42, 43, 44, 45, 46}) : joined({47, 43, 44, 48, 46});
    // Clearing `defined` is what drops the text, because addName skips a name that is not defined.
    if (Ui_AskYesNo(w, text.c_str(), Msg_GetText(kMsg, 5)) != kUiYes)
        (devname ? s.devname : s.refdes).defined = 0;
}

// Whether the part is for the bottom side: every pin a pad on the bottom layer, or every outline
// object on the bottom assembly layer.
int bottomSide(Workspace* w)
{
    if (PinLbl_AllOnLayerType3(w))
        return 1;
    const SelList* outline = stateOf(w).outline;
    // An empty outline must not count as lying wholly on the bottom side, which the loop below
    // would otherwise report.
    if (!outline || !outline->first)
        return 0;
    for (const SelItem* i = outline->first; i; i = i->next) {
        const auto* item = static_cast<const Item*>(i->data[1]);
        if (!item || Layer_GetType(item->layer) != 8)
            return 0;
    }
    return 1;
}

// Ends a step. An unfinished window is dropped, and the side is worked out again because the pins
// or the outline may have changed since the last visit. While a macro plays no dialog opens; the
// recorded operations take its place.
void toDialog(Workspace* w)
{
    BuildPart& s = stateOf(w);
    w->command->step = 0;
    s.corners = 0;
    s.bottom = bottomSide(w);
    snapForStep(w, 0);
    Sb_SetPrompt(w, Msg_GetText(kMsg, 33));
    if (!macroPlays(w))
        BPart_ControlDialog(w);
}

// After a step: back to the dialog in single-step mode, else the next step.
void stepDone(Workspace* w)
{
    BuildPart& s = stateOf(w);
    // BPart_GoToStep sets singleStep, so the steps run on by themselves only until the first
    // choice in the dialog.
    if (s.singleStep) {
        toDialog(w);
        return;
    }
    if (s.step == 2) {
        startPins(w);
        return;
    }
    // The pin step does not come through here: it takes picks until a back event leads to the
    // dialog.
    s.step = s.step == 0 ? 1 : 2;
    Cur_SetRubberBand(w, nullptr, nullptr, s.step == 2 ? 0 : kBandText);
    snapForStep(w, s.step);
}

void namePoint(Workspace* w, GeomPoint p)
{
    BuildPart& s = stateOf(w);
    const bool devname = s.step == 0;
    app_shell::BuildPartName& name = devname ? s.devname : s.refdes;
    name.defined = 1;
    name.at = p;
    // The style is copied at the click, so later changes of the text settings leave a placed name
    // alone. The window below needs its height.
    name.style = w->settings->textStyle;
    SelList*& chosen = devname ? s.devnameSel : s.refdesSel;
    freeSelection(chosen);
    // The texts already lying under the name are kept for their layer and aperture, which textAttr
    // takes over for the new text.
    chosen = collect(w, nameWindow(Msg_GetText(kMsg, devname ? 31 : 32), p, name.style.height), true, 0);
    if (!chosen)
        askWithoutSilk(w, devname);
    Tb_BuildForEditor(w);
    stepDone(w);
}

void outlinePoint(Workspace* w, GeomPoint p)
{
    BuildPart& s = stateOf(w);
    // The first click only stores a corner and keeps the step; the second collects the objects and
    // ends it. A window that catches nothing leaves a null outline, and the command still goes on.
    if (!s.corners) {
        s.corners = 1;
        s.corner = p;
        Cur_SetRubberBand(w, &p, nullptr, kBandBox);
        return;
    }
    s.corners = 0;
    freeSelection(s.outline);
    s.outline = collect(w, Geom_MakeBox(s.corner, p), false, 1);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    stepDone(w);
}

void pinPoint(Workspace* w, GeomPoint p)
{
    BuildPart& s = stateOf(w);
    char name[kPinLblTextSize];
    Str_CopyN(name, w->settings->pinName, sizeof name);
    // A row needs a previous pick, hence a counter above 1. autoIncrement decides about the row
    // alone: the name advances after a pick in either case.
    const bool row = s.pinCounter > 1 && s.autoIncrement;
    GeomPoint at{};
    // A click with nothing in range changes neither the name, the counter nor the last pick, so
    // the user can simply click again.
    if (!BPart_PickAndName(w, p, BPart_PickRange(w), row ? &s.lastPick : nullptr, name, sizeof name,
                           BPart_NextPinName, &at))
        return;
    // The first pin serves as the anchor until the user sets one. It is the pad's own position,
    // not the point clicked.
    if (s.pinCounter == 1 && !s.anchorDefined) {
        s.anchorDefined = 1;
        s.anchor = at;
    }
    ++s.pinCounter;
    // Stores the advanced name for the next pick. If the first pick gave 1 and the second has
    // three pads between, those get 2, 3 and 4, the pick gets 5, and 6 is shown here.
    showPinName(w, name);
    s.lastPick = at;
    if (s.autoIncrement)
        Cur_SetRubberBand(w, &at, nullptr, kBandLine);
    else
        Cur_SetRubberBand(w, nullptr, nullptr, kBandPins);
}

void pointEvent(Workspace* w, GeomPoint p)
{
    BuildPart& s = stateOf(w);
    switch (s.step) {
    case 0:
    case 1: namePoint(w, p); break;
    case 2: outlinePoint(w, p); break;
    case 3: pinPoint(w, p); break;
    default:
        // Step 4: the clicked point becomes the anchor as it is, replacing one taken from the
        // first pin.
        s.anchorDefined = 1;
        s.anchor = p;
        toDialog(w);
        break;
    }
}

void backEvent(Workspace* w)
{
    BuildPart& s = stateOf(w);
    // With one corner set, going back undoes that corner and stays in the outline step; a second
    // back event leads to the dialog.
    if (s.step == 2 && s.corners) {
        s.corners = 0;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        return;
    }
    // The next pick counts as a first one again, so no row is drawn from the old last pick.
    if (s.step == 3)
        s.pinCounter = 1;
    if (s.step <= 1)
        Tb_BuildForEditor(w);
    Cur_SetRubberBand(w, nullptr, nullptr, s.step == 4 ? kBandAnchor : 0);
    toDialog(w);
}

void resumeEvent(Workspace* w)
{
    // Suspending cleared the band and gave the user's snap setting back, so both are set again
    // here for the current step.
    BuildPart& s = stateOf(w);
    snapForStep(w, s.step);
    if (s.step == 3) {
        pinToolBar(w);
        if (s.pinCounter > 1 && s.autoIncrement)
            Cur_SetRubberBand(w, &s.lastPick, nullptr, kBandLine);
        else
            Cur_SetRubberBand(w, nullptr, nullptr, kBandPins);
    } else {
        Cur_SetRubberBand(w, nullptr, nullptr, s.step <= 1 ? kBandText : s.step == 2 && s.corners ? kBandBox : 0);
    }
}

bool start(Workspace* w)
{
    // Asked before anything is touched: a refused start leaves the settings and the state as they
    // were.
    if (!BPart_CanStart(w, kMsg, 40, 41, 5))
        return false;
    BuildPart& s = stateOf(w);
    BPart_Reset(w);
    s.running = 1;
    // The style and the snap must be saved before the lines below overwrite them; BPart_Finish
    // puts them back.
    s.savedStyle = w->settings->textStyle;
    s.savedSnap = snapNow(w);
    TextStyle& t = w->settings->textStyle;
    t.justification = kTextJustCentreMarker;
    t.flags = 0;
    t.rotation = 0;
    t.slant = 0;
    t.xScale = 1.0;
    t.charSpacing = 0;
    t.height = Add_TextHeight(w);
    s.step = 1;
    showPinName(w, "1");
    snapForStep(w, 1);
    Tb_BuildForEditor(w);
    Cur_SetRubberBand(w, nullptr, nullptr, kBandText);
    w->command->done = 0;
    return true;
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->settings)
        return;
    const GeomPoint p{x, y};
    // Marks that a handler is at work. The control dialog opens inside one, and BPart_End then
    // finishes directly and does not deliver another end event into this one.
    stateOf(w).inEvent = 1;
    switch (event) {
    case kCmdEventStart:
        if (!start(w))
            w->command->done = 1;
        break;
    case kCmdEventPoint:
        if (stateOf(w).running)
            pointEvent(w, p);
        break;
    case kCmdEventBack:
        if (stateOf(w).running)
            backEvent(w);
        break;
    // Runs even if the start was refused; BPart_Finish itself checks whether there are settings to
    // restore.
    case kCmdEventEnd: BPart_Finish(w); break;
    case kCmdEventSuspend:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        setSnap(w, stateOf(w).savedSnap);
        break;
    case kCmdEventResume: resumeEvent(w); break;
    default: break;
    }
    stateOf(w).inEvent = 0;
    // A finished command must not write over the prompt that BPart_Finish cleared, and a suspended
    // one leaves the line to others.
    if (stateOf(w).running && !w->command->done && event != kCmdEventSuspend)
        prompt(w);
}

// The drawing attribute of a name text: that of the first object of the selections in turn, else
// the silkscreen layer (shown, or made) without an aperture.
DrawAttr textAttr(Workspace* w, std::initializer_list<const SelList*> lists)
{
    DrawAttr attr{};
    for (const SelList* list : lists)
        if (list && list->first && list->first->data[1]) {
            Item_GetDrawAttr(static_cast<const Item*>(list->first->data[1]), &attr);
            break;
        }
    // Reached when the lists are empty or the object found has no layer. A negative number means
    // that no silkscreen layer could be had, and the layer then stays null.
    if (!attr.layer) {
        const int32_t number = LyrCmd_ShowOrAddLayerOfType(w, 7, 1);
        attr.layer = number >= 0 ? Layer_Find(w->layers, number) : nullptr;
        attr.aperture = -1;
    }
    DcodeTable* table = Dcode_TableOf(w);
    // Applies to an index taken from a picked object as well. The replacement is a round aperture
    // 5 * 12700 = 63500 units wide, found in the table or added; without one the index is -1.
    if (table && !Dcode_IsValidIndex(table, attr.aperture)) {
        Aperture* round = Ap_TempRound(TempAp_Of(w), kRoundTextAperture);
        attr.aperture = round ? Dcode_FindOrAdd(table, round, -1) : -1;
    }
    return attr;
}

void addName(Workspace* w, PartDef* part, const app_shell::BuildPartName& name, bool devname, const DrawAttr& attr)
{
    if (!name.defined)
        return;
    const BuildPart& s = stateOf(w);
    SList*& list = devname ? part->devnameTexts : part->refdesTexts;
    if (!list)
        list = Node_NewList();
    // Texts are stored relative to the anchor: a name placed at (5000, 3000) with the anchor at
    // (4000, 1000) goes to (1000, 2000).
    const GeomPoint at{Geom_Narrow(int64_t(name.at.x) - s.anchor.x), Geom_Narrow(int64_t(name.at.y) - s.anchor.y)};
    TextStyle style = name.style;
    // A bottom part's texts read from the top: the whole part is mirrored when it is stored.
    if (s.bottom)
        style.flags = static_cast<uint8_t>(style.flags & ~kTextMirrored);
    Item_CreateText(w, list, Msg_GetText(kMsg, devname ? 31 : 32), at.x, at.y, at.x, at.y, &style, &attr, nullptr, 0);
}

// A part for the bottom side is stored as seen from the top: mirrored about the y axis, every pin
// on side 0 and its drawing on the silkscreen layer.
void turnToBottom(Workspace* w, PartDef* part)
{
    // Pins are no items, so the list mirroring below does not reach them and x is negated by hand:
    // a pin at (300, 50) moves to (-300, 50). Negating in 64 bits keeps the lowest 32-bit value
    // from overflowing.
    for (Pin* pin = part->pins ? part->pins->first : nullptr; pin; pin = pin->next) {
        pin->x = Geom_Narrow(-int64_t{pin->x});
        pin->side = 0;
    }
    Layer* silk = Layer_FindByType(w->layers, 7);
    for (SList* list : {part->graphics, part->devnameTexts, part->refdesTexts, part->pads}) {
        if (!list)
            continue;
        Item_MirrorListGeometry(list, 2);
        // Without a silkscreen layer the items are mirrored all the same and keep their own
        // layers.
        for (Item* i = Item_First(list); i; i = i->next)
            if (silk && Layer_GetType(i->layer) != 7) {
                DrawAttr attr{};
                Item_GetDrawAttr(i, &attr);
                attr.layer = silk;
                Item_SetDrawAttr(&attr, i);
            }
    }
}

} // namespace

namespace app_shell {

// The state owns its three selections. The items they point to belong to the design.
BuildPart::~BuildPart()
{
    SelList_FreeList(outline);
    SelList_FreeList(devnameSel);
    SelList_FreeList(refdesSel);
}

} // namespace app_shell

void BPart_Reset(Workspace* w)
{
    BuildPart& s = stateOf(w);
    // The lists go first, because the assignment below overwrites the pointers to them.
    freeSelection(s.outline);
    freeSelection(s.devnameSel);
    freeSelection(s.refdesSel);
    // These four outlive the reset: the saved style and snap are still owed to the user, and a
    // reset can happen in the middle of an event of a running command.
    const TextStyle saved = s.savedStyle;
    const int32_t snap = s.savedSnap;
    const int running = s.running;
    const int inEvent = s.inEvent;
    s = BuildPart{};
    s.savedStyle = saved;
    s.savedSnap = snap;
    s.running = running;
    s.inEvent = inEvent;
    PinLbl_ShowOff(w);
    PinLbl_FreeAll(w);
}

void BPart_Finish(Workspace* w)
{
    if (!w || !w->command)
        return;
    BuildPart& s = stateOf(w);
    // Without a successful start nothing was saved for this run, and restoring would overwrite the
    // user's style and snap with stale values.
    if (s.running) {
        w->settings->textStyle = s.savedStyle;
        setSnap(w, s.savedSnap);
    }
    BPart_Reset(w);
    // Cleared by hand, since BPart_Reset carries `running` over.
    s.running = 0;
    Sb_SetPrompt(w, "");
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Tb_BuildForEditor(w);
    w->command->done = 1;
}

void BPart_End(Workspace* w)
{
    // An operation a macro plays outside the command's events ends it as the user's dialog did:
    // through the end event, so that the road finishes the command.
    if (!stateOf(w).inEvent && w->command->commandId == kCmdBuildPart && !w->command->done)
        Cmd_DeliverEvent(w, w->command->point1.x, w->command->point1.y, kCmdEventEnd);
    else
        BPart_Finish(w);
}

void BPart_GoToStep(Workspace* w, int step)
{
    BuildPart& s = stateOf(w);
    // Steps run from 0 to 4: device name, reference designator, outline, pins and anchor. Other
    // numbers, or a command that is not running, are ignored.
    if (!s.running || step < 0 || step > 4)
        return;
    s.singleStep = 1;
    s.corners = 0;
    if (step == 3) {
        // Goes through startPins because this step also needs its counter, its first name, the
        // labels and the tool bar set up.
        startPins(w);
    } else {
        s.step = step;
        snapForStep(w, step);
        Cur_SetRubberBand(w, nullptr, nullptr, step <= 1 ? kBandText : 0);
    }
    prompt(w);
}

PartDef* BPart_MakePart(Workspace* w, const char* name)
{
    BuildPart& s = stateOf(w);
    if (!Dsn_Of(w))
        return nullptr;
    // Each name looks first at the text found under itself, then at the other name's, then at the
    // outline.
    const DrawAttr devAttr = textAttr(w, {s.devnameSel, s.refdesSel, s.outline});
    const DrawAttr refAttr = textAttr(w, {s.refdesSel, s.devnameSel, s.outline});
    // Makes the pins only; the outline is added below from the selection, which is why null is
    // passed. A blank or taken name gives null and leaves the picks as they are, so another name
    // can be tried.
    PartDef* part = BPart_Build(w, name, s.anchor, nullptr);
    if (!part)
        return nullptr;
    s.anchorDefined = 1;
    Undo_PushTag(w, 0);
    if (!part->graphics)
        part->graphics = Node_NewList();
    for (const SelItem* i = s.outline ? s.outline->first : nullptr; i; i = i->next)
        if (const auto* item = static_cast<const Item*>(i->data[1]))
            Item_CopyOffset(w, item, part->graphics, nullptr, s.anchor.x, s.anchor.y, 0);
    addName(w, part, s.devname, true, devAttr);
    addName(w, part, s.refdes, false, refAttr);
    // Comes after the outline and the names, since it mirrors what the lists hold at that moment.
    if (s.bottom)
        turnToBottom(w, part);
    Box box{};
    // BPart_Build measured the pins alone, before any mirroring. Pins from 0 to 300 in x lie
    // between -300 and 0 on a bottom part, so the box is taken again at the end.
    if (Ext_OfPart(w, part, -1, &box))
        Part_SetBox(part, box);
    Undo_PopTag(w);
    return part;
}

int BPart_IsRunning(Workspace* w) { return w && stateOf(w).running; }
int BPart_BottomSide(Workspace* w) { return w ? stateOf(w).bottom : 0; }

void BPart_SetBottomSide(Workspace* w, int bottom)
{
    if (w)
        stateOf(w).bottom = bottom ? 1 : 0;
}

void BPart_ToggleAutoIncrement(Workspace* w)
{
    BuildPart& s = stateOf(w);
    s.autoIncrement = !s.autoIncrement;
    Tb_SetInlineCheck(w, s.autoIncrement);
}

// A null name clears the field, and a longer one is cut to its size.
void BPart_SetName(Workspace* w, const char* name)
{
    Str_CopyN(stateOf(w).partName, name ? name : "", sizeof stateOf(w).partName);
}

const char* BPart_Name(Workspace* w) { return stateOf(w).partName; }

// Changes the style for the next name to be placed; a name already placed keeps its own copy.
// Mirroring flips one flag, so a second call undoes the first.
void BPart_TurnText(Workspace* w, bool mirror)
{
    if (!w || !w->settings)
        return;
    TextStyle& t = w->settings->textStyle;
    if (mirror) {
        t.flags = static_cast<uint8_t>(t.flags ^ kTextMirrored);
        return;
    }
    // fmod keeps the sign of its argument, so negative results are lifted into 0 to 360: 350 + 90
    // gives 80, and 0 - 90 gives -90 and then 270.
    double angle = std::fmod(t.rotation + Edit_TurnAngle(w), 360.0);
    t.rotation = angle < 0 ? angle + 360.0 : angle;
}

// Until this has run, the events of the command do not reach command().
void BPart_RegisterCommand() { Cmd_RegisterInteractive(kCmdBuildPart, command); }

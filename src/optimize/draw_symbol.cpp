// Draw To Symbol: the symbol layers, the filling of the symbol, the command and its operations.
#include "optimize/draw_symbol.h"

#include <algorithm>
#include <memory>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "optimize/conv_pick.h"
#include "optimize/d2f.h"
#include "optimize/opt_services.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"

namespace {

constexpr int32_t kCmdDrawToSymbol = 620;
constexpr int32_t kOpDo = 11111;
constexpr int32_t kOpCancel = 11112;
constexpr int kNcLayerType = 21;
constexpr int kSymbolNameSize = 262;
// The words of a symbol drill: its rule's mode (3: by tool size) and its drill type.
constexpr int32_t kDrillRuleToolSize = 3;
constexpr int32_t kDrillTypePlated = 2;
constexpr int32_t kDrillTypeUnplated = 3;

// Holds only the pick state. The picked objects themselves are in the workspace's current
// selection, which the dialog, the operations and D2s_FillSymbol all share.
struct D2sRun {
    ConvPick pick;
};

D2sRun& runOf(Workspace* w) { return D2f_Record<D2sRun>(D2f_State(w)->drawToSymbol); }

const LayerSet* stackupOf(Workspace* w) { return LSet_FindOfType(LSet_DesignList(w), kLSetStackup); }

// The symbol layer of the type and ordinal, made when missing; null without a symbol layer list.
Layer* symbolLayer(Workspace* w, int32_t type, int32_t ordinal)
{
    if (!w->altLayers)
        return nullptr;
    // Type and ordinal together identify a symbol layer. Searching before appending keeps repeated
    // runs from adding the same pair again.
    for (Layer* l = w->altLayers->head; l; l = l->next)
        if (Layer_GetType(l) == type && Layer_GetOrdinal(l) == ordinal)
            return l;
    Layer* made = Layer_AppendNew(w->altLayers);
    if (made) {
        Layer_SetType(made, type);
        Layer_SetOrdinal(made, ordinal);
    }
    return made;
}

// Maps a design layer to the symbol layer with the same type and ordinal: type 1, ordinal 2 leads
// to the symbol layer 1, 2. A null source gives null.
Layer* symbolLayerFor(Workspace* w, const Layer* source)
{
    return source ? symbolLayer(w, Layer_GetType(source), Layer_GetOrdinal(source)) : nullptr;
}

// The symbol layers the stackup asks for: each member's type and ordinal, a type-0 layer when it
// gives none, and an NC layer. Layers the list holds already are kept (symbols refer to them).
void prepareSymbolLayers(Workspace* w, const LayerSet* stackup)
{
    int made = 0;
    for (const LayerSetMember* m = LSet_FirstMember(stackup); m; m = LSet_NextMember(m))
        if (m->layer && symbolLayerFor(w, m->layer))
            ++made;
    // The count covers layers found as well as layers made, so the type-0 layer is added only when
    // no member led to a layer.
    if (made == 0)
        symbolLayer(w, 0, 0);
    symbolLayer(w, kNcLayerType, 0);
}

void setUpPicking(Workspace* w, D2sRun& r)
{
    PickFilter* f = r.pick.filter;
    Filt_SetDcodesFromText(w, f, Edit_DcodeText(w));
    // All layers go off first, so that of the stackup only the members shown at this moment can be
    // picked; the NC layers then follow the view.
    Filt_SetAllLayers(w, f, 0);
    for (const LayerSetMember* m = LSet_FirstMember(stackupOf(w)); m; m = LSet_NextMember(m))
        if (m->layer && m->layer->state == kLayerShown)
            Filt_SetLayer(f, m->layer, 1);
    Filt_SetNcLayersFromView(w, f);
    Filt_SetAllKinds(w, f, 0);
    Filt_SetDefaultKinds(w, f);
    Filt_SetKind(w, f, kPickObject, 1);
    Filt_SetKind(w, f, kPickNetObject, 1);
    for (int kind : {kPickRefdes, kPickDevname, 10})
        Filt_SetKind(w, f, kind, 0);
    Filt_SetKind(w, f, kPickPad, 1);
    Filt_SetKinds56And66(w, f, 1);
    ConvPick_Resume(w, &r.pick, true);
    Disp_DrawSelList(w, Sel_CurrentList(w), 4);
}

// The dialog; while a macro plays the recorded operation follows instead.
void askSymbol(Workspace* w)
{
    if (!w->interactive)
        return;
    char name[kSymbolNameSize] = "";
    int32_t type = 1, spacing = 0, treatment = 1;
    // The dialog returns 0 when it was accepted. The operation takes treatment, spacing and type
    // in this order, and doOp passes them on in the same order; a change in one place needs the
    // other.
    if (Opt_Services().drawToSymbolDialog(w, name, sizeof name, &type, &spacing, &treatment) == 0)
        Cmd_RunOp(w, kOpDo, treatment, spacing, type, 0, 0, name);
    else
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
}

// Window picks only add to the selection, while a single pick toggles its object, so picking it
// again takes it out.
void point(Workspace* w, D2sRun& r, int32_t x, int32_t y)
{
    SelList* selection = Sel_CurrentList(w);
    const int32_t step = w->command->step;
    GeomPoint a{}, b{};
    if (step == 2 || step == 3) {
        if (ConvPick_WindowPoint(w, x, y, &a, &b)) {
            const uint8_t mode = w->view->cursorMode;
            Pick_AddInWindowEx(w, a.x, a.y, b.x, b.y, (mode & kEditModeCross) != 0, (mode & kEditModeOutside) != 0,
                               r.pick.filter, selection);
            Disp_DrawSelList(w, selection, 4);
        }
        return;
    }
    const bool wasEmpty = SelList_IsEmpty(selection);
    Filt_ResetIterator(w, r.pick.filter);
    if (!Pick_ToggleAtPoint(w, x, y, Snap_RangeWorld(w), 1, 1, r.pick.filter, selection))
        return;
    Sel_DropMarked(selection);
    Disp_DrawSelList(w, selection, 4);
    // The dialog opens by itself only for the pick that fills an empty selection. Later picks just
    // change the selection, and Back asks again.
    if (wasEmpty && !SelList_IsEmpty(selection))
        askSymbol(w);
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->view)
        return;
    D2sRun& r = runOf(w);
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        // Without a stackup the user is asked for one; while a macro plays nobody can answer, and
        // the command ends at once.
        if (!stackupOf(w) && (!w->interactive || !LSet_AskStackup(w))) {
            c.done = 1;
            return;
        }
        // Comes after the stackup check, because the symbol layers are derived from its members.
        prepareSymbolLayers(w, stackupOf(w));
        Edit_SetDcodeText(w, "");
        if (!ConvPick_Begin(w, &r.pick)) {
            c.done = 1;
            return;
        }
        [[fallthrough]];
    case kCmdEventResume: setUpPicking(w, r); break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack:
        if (ConvPick_WindowBack(w))
            break;
        // With objects selected, Back leads to the dialog; with an empty selection it ends the
        // command.
        if (!SelList_IsEmpty(Sel_CurrentList(w)))
            askSymbol(w);
        else
            ConvPick_Finish(w, &r.pick);
        break;
    case kCmdEventEnd: ConvPick_Finish(w, &r.pick); break;
    default: break;
    }
}

// Entries without extents are passed over. When none has any, *any stays false and the returned
// zero box means nothing.
Box commonExtents(Workspace* w, const SelList* selection, bool* any)
{
    Box total{};
    *any = false;
    for (const SelItem* s = selection->first; s; s = s->next) {
        Box b{};
        if (!SelList_ItemExtents(w, s, &b))
            continue;
        // The first box is taken whole. Merging it with the zero box would pull the origin into
        // the result, so that a single box from 100 to 300 would become 0 to 300.
        if (!*any)
            total = b;
        else
            total = Box{std::min(total.xmin, b.xmin), std::max(total.ymax, b.ymax), std::max(total.xmax, b.xmax),
                        std::min(total.ymin, b.ymin)};
        *any = true;
    }
    return total;
}

// The coordinates are already relative to the symbol's centre. The pad goes on the matching symbol
// layer, while spanType keeps the type of the design layer it came from.
void addPad(Workspace* w, SymbolDef* symbol, const Layer* source, int32_t x, int32_t y, int32_t aperture,
            int32_t treatment)
{
    NetNode* n = Node_CreateBare(w, symbol->pads, x, y, symbolLayerFor(w, source), aperture);
    if (n) {
        n->spanKind = static_cast<uint8_t>(treatment);
        n->spanType = Layer_GetType(source);
    }
}

// Each picked kind becomes its counterpart in the symbol: objects become graphics, NC hits drills,
// nodes and the remaining kinds pads. An entry whose data is missing adds nothing.
void copyPicked(Workspace* w, SymbolDef* symbol, const SelItem* s, GeomPoint centre, int32_t treatment)
{
    if (s->kind == kSelObject) {
        const Item* item = static_cast<const Item*>(s->data[1]);
        const Layer* source = Item_GetLayer(item);
        Item* copy = item ? Item_CopyOffset(w, item, symbol->graphics, nullptr, centre.x, centre.y, 0) : nullptr;
        if (!copy)
            return;
        // The copy must not stay on the design's layer, so it is moved to the symbol layer of the
        // same type and ordinal.
        Layer* layer = symbolLayerFor(w, source);
        Item_SetLayer(copy, layer);
        // The span repeats the aperture, fill and width of the original item next to the treatment
        // chosen in the dialog.
        const LayerSpan span{treatment, Layer_GetType(source), layer, item->aperture, item->fill, item->width};
        Item_SetSpan(&span, copy);
    } else if (s->kind == kSelNcPoint) {
        // A hit of an NC layer: a symbol drill of the element's tool size, unplated when the
        // element is an unplated drill.
        const auto* layer = static_cast<const Layer*>(s->data[0]);
        const auto* element = static_cast<const NcElement*>(s->data[1]);
        const auto* hit = static_cast<const NcPoint*>(s->data[2]);
        if (!element || !hit)
            return;
        int32_t words[8] = {};
        // The defaults must be filled in first; words 0, 1 and 6 are then replaced and the others
        // keep what this call gave them.
        DrillSpec_DrillWords(nullptr, words);
        words[0] = kDrillRuleToolSize;
        words[1] = Nc_GetElementToolSize(layer, element);
        words[6] = element->type == kNcUnplatedDrill ? kDrillTypeUnplated : kDrillTypePlated;
        DrillSym_New(w, symbol, hit->x - centre.x, hit->y - centre.y, words);
    } else if (s->kind == kSelNode) {
        const NetNode* node = static_cast<const NetNode*>(s->data[0]);
        if (node)
            addPad(w, symbol, node->layer, node->x - centre.x, node->y - centre.y, node->aperture, treatment);
    } else {
        // Pins, vias and the like: their pads on the shown layers.
        for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
            // The aperture starts at -1 for each layer, so a layer on which the object has no pad
            // adds none. A pin with pads on two shown layers gives two symbol pads.
            int32_t aperture = -1;
            GeomPoint at{};
            if (EditSel_PadOnLayer(w, s, l, &aperture, &at) == 0 && aperture >= 0)
                addPad(w, symbol, l, at.x - centre.x, at.y - centre.y, aperture, treatment);
        }
    }
}

uint8_t doOp(Workspace* w, const CmdOpCall& c)
{
    // A missing text becomes an empty name, which D2s_FillSymbol refuses without changing
    // anything. The operation returns 1 in either case.
    D2s_FillSymbol(w, c.a[0], c.a[1], c.a[2], c.text ? c.text : "");
    return 1;
}

} // namespace

SymbolDef* D2s_FillSymbol(Workspace* w, int32_t treatment, int32_t spacing, int32_t type, const char* name)
{
    SelList* selection = w ? Sel_CurrentList(w) : nullptr;
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    // Everything that is needed is checked before the library is touched, so a refusal leaves an
    // existing symbol of that name as it was.
    if (SelList_IsEmpty(selection) || !d || !d->symbolLibs[0] || !name || !name[0])
        return nullptr;
    SymbolDef* symbol = Sym_Find(d->symbolLibs[0], name);
    if (symbol) {
        // A symbol that already has the name is emptied and filled anew instead of getting a
        // second entry in the library.
        Sym_Clear(w, symbol);
        Sym_SetName(symbol, name);
    } else {
        symbol = Sym_Add(d->symbolLibs[0], name);
    }
    if (!symbol)
        return nullptr;
    bool any = false;
    const Box box = commonExtents(w, selection, &any);
    // The sum is formed in 64 bits, as two large coordinates could overflow 32 bits. The division
    // truncates: 100 and 301 give the centre 200.
    const GeomPoint centre{static_cast<int32_t>((int64_t{box.xmin} + box.xmax) / 2),
                           static_cast<int32_t>((int64_t{box.ymin} + box.ymax) / 2)};
    // The symbol library keeps no undo records (its clearing above has none either), so the
    // copies are made without them too.
    Undo_PushTag(w, 0);
    for (const SelItem* s = selection->first; s; s = s->next)
        copyPicked(w, symbol, s, centre, treatment);
    // Must balance the push above; the loop between them has no way out that would skip it.
    Undo_PopTag(w);
    symbol->type = type;
    // Without extents the outline keeps the value it had.
    if (any) {
        // A negative spacing counts as 0. Extents from 100 to 300 have the centre 200, and with a
        // spacing of 10 the outline runs from -110 to 110 around the symbol's origin.
        const int64_t grow = std::max<int32_t>(spacing, 0);
        // The sums are made in 64 bits and limited before they are narrowed, so a very large
        // spacing ends at the limit instead of wrapping around.
        auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -715000000, 715000000)); };
        symbol->outline = Box{clamp(int64_t{box.xmin} - centre.x - grow), clamp(int64_t{box.ymax} - centre.y + grow),
                              clamp(int64_t{box.xmax} - centre.x + grow), clamp(int64_t{box.ymin} - centre.y - grow)};
    }
    App_SetModified(w);
    // The selection is drawn before it is cleared, while its entries still tell which objects to
    // draw.
    Disp_DrawSelList(w, selection, 0);
    EditSel_ClearCurrent(w, 1);
    return symbol;
}

void D2s_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdDrawToSymbol, command);
    Cmd_RegisterOp(kOpDo, doOp);
    // Cancel uses the operation that the conversion commands share, as all there is to drop is the
    // current selection.
    Cmd_RegisterOp(kOpCancel, ConvPick_DropSelectionOp);
}

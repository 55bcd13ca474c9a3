// Info > Show > Mill Machine Moves (1256) and Drill Machine Moves (1257): the path the machine
// travels for the current tool on the active layer, from its start park position through the
// elements in output order to its end park position, drawn in exclusive-or while the command
// runs. Picking an element of another layer or tool shows that one's moves instead. The running
// command's state is the NC tools' mode slot.
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/add/add_tools.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "nc/files/nc_writer.h"
#include "nctools/internal/nc_tools_mode.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "nctools/nc_util.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr int32_t kCmdMillMoves = 1256;
constexpr int32_t kCmdDrillMoves = 1257;
constexpr int kMill = 2;
constexpr int kDrill = 3;
constexpr int kMsgMoves = 784;

// Any kind other than kMill is treated as drill, so callers pass only kMill or kDrill. Optional
// stops and operator messages belong to neither kind; chainOf handles them apart.
bool ofKind(int32_t type, int kind)
{
    if (kind == kMill)
        return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle;
    return type == kNcPlatedDrill || type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot ||
           type == kNcDrillCircle;
}

bool isMark(int32_t type) { return type == kNcOptionalStop || type == kNcOperatorMessage; }

const NcPoint* lastOf(const SList* list) { return list ? static_cast<const NcPoint*>(list->tail) : nullptr; }

// The first and last point the machine visits in the element; false when it has none.
bool ends(const NcElement* e, GeomPoint* first, GeomPoint* last)
{
    // Stops, messages and drill circles take their position from the first two body values, not
    // from a point list, so first and last are the same point and this branch cannot fail.
    if (isMark(e->type) || e->type == kNcDrillCircle) {
        *first = *last = GeomPoint {e->values.body[0], e->values.body[1]};
        return true;
    }
    const SList* list = Nc_GetElementPointList(e);
    const NcPoint* a = list ? static_cast<const NcPoint*>(list->head) : nullptr;
    // An element with no points leaves both outputs untouched. chainOf drops such elements, which
    // is why later callers can ignore the result.
    if (!a)
        return false;
    *first = Nc_GetPointPos(a);
    *last = Nc_GetPointPos(lastOf(list));
    return true;
}

// The elements of the kind and tool in list order, with the stops and messages that directly
// follow one of them, starting with the run of stops and messages directly before the first.
std::vector<const NcElement*> chainOf(const Layer* layer, int kind, int32_t tool, bool panelMode)
{
    // marksBefore collects stops and messages only until the chain gets its first element. Example
    // for tool 5: stop A, drill 5, stop B, drill 7, stop C, drill 5 gives A, drill 5, B, drill 5.
    // C is left out because it follows another tool's element.
    std::vector<const NcElement*> chain, marksBefore;
    bool following = false;
    GeomPoint a {}, b {};
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        // Skipped before the other tests, so outside panel mode a panel element does not end a run
        // of marks.
        if (e->panel && !panelMode)
            continue;
        if (isMark(e->type)) {
            if (following)
                chain.push_back(e);
            else if (chain.empty())
                marksBefore.push_back(e);
        } else if (ofKind(e->type, kind) && e->tool == tool) {
            // An element without points changes neither the following flag nor the collected
            // marks; the chain goes on as if it were not in the list.
            if (!ends(e, &a, &b))
                continue;
            if (chain.empty())
                chain = marksBefore;
            chain.push_back(e);
            following = true;
        } else {
            // An element of another tool or kind breaks the link in both directions: marks after
            // it no longer follow ours, and marks before it no longer lead directly to our first
            // one.
            following = false;
            marksBefore.clear();
        }
    }
    return chain;
}

bool samePoint(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

bool originMarkerAt(Workspace* w, int kind, GeomPoint at)
{
    const WsMarkerList* list = Edit_MarkerList(w);
    const int32_t wanted = kind == kMill ? kMarkerMillOrigin : kMarkerDrillOrigin;
    for (auto* m = list ? static_cast<const MarkerPoint*>(list->head) : nullptr; m; m = m->next)
        if (m->kind == wanted && m->x == at.x && m->y == at.y)
            return true;
    return false;
}

// Collects the pieces while tracking where the machine stands. Every move starts at the current
// position, so whatever is machined without a drawn line must still update it.
struct Moves {
    std::vector<NcMovePiece> pieces;
    GeomPoint at;
    // Adds exactly one Line and one Arrow per move; NcTools_DrawMachineMoves counts moves by the
    // Line pieces alone.
    void move(GeomPoint to)
    {
        pieces.push_back({NcMovePiece::Line, at, to});
        pieces.push_back({NcMovePiece::Arrow, at, to});
        at = to;
    }
    void element(const NcElement* e)
    {
        GeomPoint first {}, last {};
        ends(e, &first, &last);
        move(first);
        // Plain drills travel from hole to hole, so each step is a move. For the other types only
        // the way to the first point is drawn, and the next move starts at the last point.
        if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && p->next; p = p->next)
                move(Nc_GetPointPos(p->next));
        at = last;
    }
    // A run of board elements once per image: to its first point and on from its last, placed.
    void boardRun(Workspace* w, const std::vector<const NcElement*>& run)
    {
        GeomPoint first {}, last {}, ignored {};
        ends(run.front(), &first, &ignored);
        ends(run.back(), &ignored, &last);
        for (const PanelImage* image : NcExport_ImageOrder(w, w->settings ? w->settings->ncStepRepeat[0] : 1)) {
            GeomPoint a = first, b = last;
            Pnl_ImageMapPoint(w, image, &a);
            Pnl_ImageMapPoint(w, image, &b);
            move(a);
            at = b;
        }
    }
};

// All drawing is exclusive-or, so drawing the same piece a second time removes it.
void drawPiece(Workspace* w, const NcMovePiece& p)
{
    switch (p.kind) {
    case NcMovePiece::Line: Cur_XorLine(w, p.a, p.b); break;
    case NcMovePiece::Arrow: Cur_XorArrow(w, p.b, p.a, kNcMoveArrowPixels); break;
    default: {
        // A square with its diagonals, the size of the views' markers.
        const int32_t h = kMarkerSize / 2;
        const GeomPoint c[4] = {{p.a.x - h, p.a.y - h}, {p.a.x + h, p.a.y - h}, {p.a.x + h, p.a.y + h}, {p.a.x - h, p.a.y + h}};
        for (int i = 0; i < 4; ++i)
            Cur_XorLine(w, c[i], c[(i + 1) % 4]);
        Cur_XorLine(w, c[0], c[2]);
        // The start marker has one diagonal, the end marker both.
        if (p.kind == NcMovePiece::EndMarker)
            Cur_XorLine(w, c[1], c[3]);
        break;
    }
    }
}

// ---- the command ----

struct MovesCmd {
    // The workspace is kept here because freeCmd receives nothing but this state, yet needs it to
    // free the filter.
    int kind = kMill;
    PickFilter* filter = nullptr;
    int32_t layer = -1; // what the drawn moves are of
    int32_t tool = 0;
    int drawn = 0;
    int32_t savedSnap = 0;
    Workspace* w = nullptr;
};

void freeCmd(void* running)
{
    auto* c = static_cast<MovesCmd*>(running);
    Filt_Free(c->w, c->filter);
    delete c;
}

int32_t currentTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTool : 0;
}

// Records layer and tool along with the drawing, since erase repeats the drawing from these two
// values. A layer number that is not found draws nothing and counts 0.
void drawFor(Workspace* w, MovesCmd* c, int32_t layer, int32_t tool)
{
    c->layer = layer;
    c->tool = tool;
    c->drawn = NcTools_DrawMachineMoves(w, Layer_Find(Layer_CurrentList(w), layer), c->kind, tool);
}

void drawCurrent(Workspace* w, MovesCmd* c)
{
    const Layer* active = NcTools_ActiveLayer(w);
    drawFor(w, c, active ? active->number : -1, currentTool(w));
}

// Erases by computing the moves again and drawing them over the old ones. This works only while
// the elements, park positions, origin markers and panel mode are the same as when drawn; erase
// before changing any of them.
void erase(Workspace* w, MovesCmd* c) { NcTools_DrawMachineMoves(w, Layer_Find(Layer_CurrentList(w), c->layer), c->kind, c->tool); }

void buildFilter(Workspace* w, MovesCmd* c)
{
    // Starts from nothing, enables the command's kinds, then only switches kinds off, so the
    // view's switches can never let in a kind of the other command. Example: a cleared bit 3 turns
    // off kind 49.
    Filt_SetAllKinds(w, c->filter, 0);
    if (c->kind == kMill)
        Filt_SetMillKinds(w, c->filter, 1);
    else
        Filt_SetDrillKinds(w, c->filter, 1);
    // The view's NC selection switches: bits 0-2 the mill kinds 46-48, bits 3-7 the drill kinds 49-53.
    const int32_t nc = w->view ? w->view->optionMasks[1] : kEditNcDefault;
    for (int bit = 0; bit < 8; ++bit)
        if (!(nc & (1 << bit)))
            Filt_SetKind(w, c->filter, 46 + bit, 0);
    Filt_SetToolRefsFromText(w, c->filter, Edit_ToolRefText(w));
}

// The saved snap state is read before the mode slot is cleared. The state was handed over with
// freeCmd, so treat c as gone once the slot is null.
void endCommand(Workspace* w, MovesCmd* c)
{
    Nc_EnsureToolSuits(w, Nc_State(w), 1);
    Edit_Services().restoreToolBar(w);
    Snap_SetObjectSnap(w, c->savedSnap);
    NcTools_SetModeState(w, nullptr, nullptr);
    w->command->done = 1;
}

void pickAt(Workspace* w, MovesCmd* c, int32_t x, int32_t y)
{
    SelItem* item = Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), c->filter);
    auto* e = item && item->kind == kSelNcElement ? static_cast<NcElement*>(item->data[1]) : nullptr;
    auto* layer = item && item->kind == kSelNcElement ? static_cast<Layer*>(item->data[0]) : nullptr;
    // Element and layer pointers are taken out of the item before it is released.
    SelList_ReleaseItem(item);
    Filt_ResetIterator(w, c->filter);
    const Layer* active = NcTools_ActiveLayer(w);
    if (!e || !layer || (layer == active && e->tool == currentTool(w)))
        return;
    // Must come before drawFor, which overwrites the layer and tool that the erase needs.
    erase(w, c);
    if (layer != active)
        NcTools_Services().activateLayer(w, layer->number);
    Nc_SetCurrentTool(w, Nc_State(w), e->tool);
    drawFor(w, c, layer->number, e->tool);
}

void prompt(Workspace* w, const MovesCmd* c)
{
    // Entry 3 is for no current tool, 4 for moves drawn, 5 for a tool without moves on the layer.
    const int state = !c->tool ? 3 : (c->drawn ? 4 : 5);
    Edit_Services().showPrompt(w, nct::format(kMsgMoves, c->kind == kMill ? 1 : 2, Msg_GetText(kMsgMoves, state)).c_str());
}

void movesCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (!w->command)
        return;
    auto* c = static_cast<MovesCmd*>(NcTools_ModeState(w));
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        w->command->done = 0;
        c = new MovesCmd;
        c->w = w;
        c->kind = route.id == kCmdMillMoves ? kMill : kDrill;
        NcTools_SetModeState(w, c, freeCmd);
        // Saved before the filter is checked, because endCommand restores it on the failure path
        // as well.
        c->savedSnap = Snap_IsObjectSnapOn(w);
        c->filter = Filt_New(w);
        if (!c->filter || !Filt_OnlyNcLayers(w, c->filter)) {
            endCommand(w, c);
            Cur_Show(w);
            return;
        }
        buildFilter(w, c);
        // May change the current tool, so it has to run before drawCurrent reads it.
        Nc_EnsureToolSuits(w, Nc_State(w), c->kind);
        drawCurrent(w, c);
        Snap_SetObjectSnap(w, 1);
    } else if (c) {
        switch (event) {
        case kCmdEventPoint: pickAt(w, c, x, y); break;
        // Resume draws for the layer and tool current at that moment, which may differ from those
        // erased here.
        case kCmdEventSuspend: erase(w, c); break;
        case kCmdEventResume: drawCurrent(w, c); break;
        case kCmdEventBack:
        case kCmdEventEnd:
            erase(w, c);
            endCommand(w, c);
            break;
        default: break;
        }
    }
    // The slot is read again because endCommand may have cleared it, leaving the local pointer
    // stale.
    if (!w->command->done && (c = static_cast<MovesCmd*>(NcTools_ModeState(w))) != nullptr && event != kCmdEventSuspend)
        prompt(w, c);
    Cur_Show(w);
}

} // namespace

std::vector<NcMovePiece> NcTools_MachineMoves(Workspace* w, const Layer* layer, int kind, int32_t tool)
{
    std::vector<NcMovePiece> out;
    if (!layer || !tool)
        return out;
    const int panelMode = Nc_IsPanelNcMode(w);
    // Park positions 2 and 3 are the mill start and end, 0 and 1 the drill start and end.
    const GeomPoint start = NcEd_GetParkPosition(w, panelMode, kind == kMill ? 2 : 0);
    const GeomPoint end = NcEd_GetParkPosition(w, panelMode, kind == kMill ? 3 : 1);
    // A tool without moves on the layer shows nothing, not even the park marker: the machine
    // does not leave its park for it.
    const std::vector<const NcElement*> chain = chainOf(layer, kind, tool, panelMode != 0);
    if (chain.empty())
        return out;
    if (!originMarkerAt(w, kind, start))
        out.push_back({NcMovePiece::StartMarker, start, start});
    Moves m {out, start};
    for (size_t i = 0; i < chain.size();) {
        if (!panelMode || chain[i]->panel) {
            m.element(chain[i++]);
            continue;
        }
        // In panel mode consecutive board elements form one run, repeated for each image before
        // the next panel element is visited.
        std::vector<const NcElement*> run;
        while (i < chain.size() && !chain[i]->panel)
            run.push_back(chain[i++]);
        m.boardRun(w, run);
    }
    GeomPoint chainFirst {}, ignored {};
    ends(chain.front(), &chainFirst, &ignored);
    // With one park position at (0,0) and a single hole at (50,0), the way back would retrace the
    // way out and the two exclusive-or lines would cancel, so it is left out. With two holes the
    // position differs from the first point and the return is drawn.
    if (!samePoint(start, end) || !samePoint(m.at, chainFirst))
        m.move(end);
    // With a shared park position the start marker is enough; a second square at the same place
    // would cancel the first.
    if (!samePoint(end, start) && !originMarkerAt(w, kind, end))
        m.pieces.push_back({NcMovePiece::EndMarker, end, end});
    return m.pieces;
}

int NcTools_DrawMachineMoves(Workspace* w, const Layer* layer, int kind, int32_t tool)
{
    int moves = 0;
    for (const NcMovePiece& p : NcTools_MachineMoves(w, layer, kind, tool)) {
        drawPiece(w, p);
        moves += p.kind == NcMovePiece::Line ? 1 : 0;
    }
    return moves;
}

void NcTools_RegisterMovesCommands()
{
    // Both commands share one handler, which tells them apart by the route id at the start event.
    Cmd_RegisterInteractive(kCmdMillMoves, movesCommand);
    Cmd_RegisterInteractive(kCmdDrillMoves, movesCommand);
}

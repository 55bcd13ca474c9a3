// The executors of Edit > Undo and Edit > Redo and the two ways of giving up the newest step.
//
// Glossary: the cursor is the cell of the newest entry in force; a step runs from its separator
// to the cell before the next separator; undo walks from the cursor towards the base, redo from
// the separator after the cursor towards the newest cell.
#include "core/ws_blocks.h"
#include "journal/internal/undo_state.h"
#include "journal/undo_services.h"

namespace {

// Kinds whose replay asks for the NC data to be refreshed (NC elements, points, mill tabs), and
// kinds that ask for one repaint at the end (those, placed symbols and panel images).
bool refreshesNc(int kind) { return kind == 45 || kind == 46 || kind == 49; }
// A kind without a drawing of its own (Undo_SetKindDraw) is shown by the one repaint too: else
// the design would change under a view that still shows it as it was.
bool repaintsAll(int kind) { return refreshesNc(kind) || kind == 50 || kind == 58 || !Undo_KindOps(kind)->draw; }

// Beyond this many entries a step is repainted once instead of object by object.
constexpr int kMaxDrawnEntries = 11;

struct StepScan {
    int refreshNc = 0;
    int repaint = 0;
};

StepScan finishScan(StepScan scan, int count)
{
    if (count > kMaxDrawnEntries)
        scan.repaint = 1;
    return scan;
}

StepScan scanOlder(const UndoJournal* j)
{
    StepScan scan;
    int count = 0;
    for (const UndoCell* c = j->cursor; c != &j->base && c->entry.operation != kUndoOpSeparator; c = c->older) {
        ++count;
        if (repaintsAll(c->entry.kind))
            scan.repaint = 1;
        if (refreshesNc(c->entry.kind)) {
            scan.refreshNc = 1;
            break;
        }
    }
    return finishScan(scan, count);
}

StepScan scanNewer(const UndoJournal* j)
{
    StepScan scan;
    const UndoCell* c = j->cursor->newer;
    if (c && c->entry.operation == kUndoOpSeparator)
        c = c->newer;
    int count = 0;
    for (; c && c->entry.operation != kUndoOpSeparator; c = c->newer) {
        ++count;
        if (repaintsAll(c->entry.kind))
            scan.repaint = 1;
        if (refreshesNc(c->entry.kind)) {
            scan.refreshNc = 1;
            break;
        }
    }
    return finishScan(scan, count);
}

void setCommandDone(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
}

bool graphicsOn(const Workspace* w) { return w && w->settings && !w->settings->suppressGraphics; }

void endReplay(Workspace* w, const StepScan& scan)
{
    if (scan.refreshNc)
        Undo_Services().refreshNcData(w);
    Undo_Services().endReplay(w, scan.repaint && graphicsOn(w) ? 1 : 0);
}

bool drawsEachObject(Workspace* w, const StepScan& scan) { return !scan.repaint && graphicsOn(w); }

void draw(Workspace* w, const UndoEntry* e, bool drawn, int mode)
{
    const UndoKindOps* ops = Undo_KindOps(e->kind);
    if (drawn && ops->draw)
        ops->draw(w, e, mode);
}

void linkBack(Workspace* w, const UndoEntry* e, bool drawn)
{
    if (const UndoKindOps* ops = Undo_KindOps(e->kind); ops->link) {
        ops->link(w, e);
        draw(w, e, drawn, kUndoDrawShow);
    }
}

void takeOut(Workspace* w, const UndoEntry* e, bool drawn)
{
    if (const UndoKindOps* ops = Undo_KindOps(e->kind); ops->unlink) {
        draw(w, e, drawn, kUndoDrawErase);
        ops->unlink(w, e);
    }
}

void exchange(Workspace* w, UndoEntry* e, bool drawn)
{
    if (const UndoKindOps* ops = Undo_KindOps(e->kind); ops->exchange) {
        draw(w, e, drawn, kUndoDrawErase);
        ops->exchange(w, e);
        draw(w, e, drawn, kUndoDrawShow);
    }
}

// Undo applies the recorded transform with the offset and the angle negated, the exact inverse
// of the moves, rotations about the centre and mirrors that a step records.
void setEditState(Workspace* w, const UndoEntry* e, bool inverse)
{
    if (!w || !w->view || !e->first)
        return;
    const UndoEditState& state = *static_cast<const UndoEditState*>(e->first);
    WsEditState& view = w->view->editState;
    view.offsetX = inverse ? -state.offsetX : state.offsetX;
    view.offsetY = inverse ? -state.offsetY : state.offsetY;
    view.centreX = state.centreX;
    view.centreY = state.centreY;
    view.angle = inverse ? -state.angle : state.angle;
    view.mirror = state.mirror;
}

// Replays the kind's transform with recording suspended. The state is switched directly rather
// than pushed, so a replay cannot fail for want of a stack cell.
void replayTransform(Workspace* w, const UndoEntry* e, bool drawn)
{
    const UndoKindOps* ops = Undo_KindOps(e->kind);
    if (!ops->transform)
        return;
    draw(w, e, drawn, kUndoDrawErase);
    UndoTag saved = Undo_CurrentTag(w);
    Undo_SetTag(w, 0);
    ops->transform(w, e, e->operation - 10);
    Undo_SetTag(w, saved);
    draw(w, e, drawn, kUndoDrawShow);
}

void replay(Workspace* w, UndoEntry* e, bool backwards, bool drawn)
{
    switch (e->operation) {
    case kUndoOpRemoved:
        backwards ? linkBack(w, e, drawn) : takeOut(w, e, drawn);
        break;
    case kUndoOpInserted:
        backwards ? takeOut(w, e, drawn) : linkBack(w, e, drawn);
        break;
    case kUndoOpChanged:
        exchange(w, e, drawn);
        break;
    case kUndoOpEditState:
        setEditState(w, e, backwards);
        break;
    case kUndoOpMove:
    case kUndoOpRotate:
    case kUndoOpMirror1:
    case kUndoOpMirror2:
        replayTransform(w, e, drawn);
        break;
    default:
        break;
    }
}

bool replayAllowed(const Workspace* w, const UndoJournal* j)
{
    return j && Undo_CurrentTag(w) && undo_detail::enabledSetting(w);
}

} // namespace

void Undo_UndoStep(Workspace* w)
{
    UndoJournal* j = undo_detail::currentJournal(w);
    if (!replayAllowed(w, j)) {
        setCommandDone(w);
        return;
    }
    StepScan scan = scanOlder(j);
    Undo_Services().beginReplay(w);
    bool drawn = drawsEachObject(w, scan);
    bool first = true;
    while (true) {
        if (j->cursor == &j->base) {
            j->undoAvailable = 0;
            break;
        }
        UndoCell* cell = j->cursor;
        j->cursor = cell->older;
        if (cell->entry.operation == kUndoOpSeparator) {
            if (!j->cursor->older)
                j->undoAvailable = 0;
            break;
        }
        if (first)
            j->redoAvailable = 1;
        first = false;
        replay(w, &cell->entry, true, drawn);
    }
    setCommandDone(w);
    endReplay(w, scan);
}

void Undo_RedoStep(Workspace* w)
{
    UndoJournal* j = undo_detail::currentJournal(w);
    if (!replayAllowed(w, j)) {
        setCommandDone(w);
        return;
    }
    StepScan scan = scanNewer(j);
    Undo_Services().beginReplay(w);
    UndoCell* next = j->cursor->newer;
    if (!next) {
        setCommandDone(w);
        endReplay(w, StepScan{});
        return;
    }
    if (next->entry.operation == kUndoOpSeparator)
        j->cursor = next;
    bool drawn = drawsEachObject(w, scan);
    bool first = true;
    while (true) {
        UndoCell* cell = j->cursor->newer;
        if (!cell) {
            j->redoAvailable = 0;
            break;
        }
        j->cursor = cell;
        if (cell->entry.operation == kUndoOpSeparator) {
            j->cursor = cell->older;
            break;
        }
        if (first)
            j->undoAvailable = 1;
        first = false;
        replay(w, &cell->entry, false, drawn);
    }
    setCommandDone(w);
    endReplay(w, scan);
}

void Undo_UndoAndForget(Workspace* w)
{
    Undo_UndoStep(w);
    if (UndoJournal* j = undo_detail::currentJournal(w)) {
        undo_detail::releaseNewer(w, j, UndoPart::Redo);
        j->redoAvailable = 0;
    }
}

void Undo_DropLastStep(Workspace* w)
{
    UndoJournal* j = undo_detail::currentJournal(w);
    if (!j)
        return;
    // A redo part left over would otherwise be discarded later by the undo rules, which would
    // free the objects it holds in the design and keep those it took out.
    undo_detail::releaseNewer(w, j, UndoPart::Redo);
    UndoCell* cell = j->cursor;
    while (cell != &j->base && cell->entry.operation != kUndoOpSeparator)
        cell = cell->older;
    j->cursor = cell == &j->base ? cell : cell->older;
    undo_detail::releaseNewer(w, j, UndoPart::Undo);
    j->redoAvailable = 0;
    if (j->cursor == &j->base)
        j->undoAvailable = 0;
}

int Undo_CanUndo(const Workspace* w)
{
    const UndoJournal* j = undo_detail::existingJournal(w);
    return replayAllowed(w, j) && j->undoAvailable ? 1 : 0;
}

int Undo_CanRedo(const Workspace* w)
{
    const UndoJournal* j = undo_detail::existingJournal(w);
    return replayAllowed(w, j) && j->redoAvailable ? 1 : 0;
}

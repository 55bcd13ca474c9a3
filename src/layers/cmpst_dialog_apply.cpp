// The Composites dialog's OK: the differences between the working composites and the design's
// applied as macro operations, one undo step that keeps the design's composites as they were.
#include <cstring>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "journal/undo_journal.h"
#include "layers/internal/cmpst_run.h"
#include "model/layer.h"
#include "model/model_undo.h"

namespace {

constexpr int32_t kOpSetEntry = 10037;
constexpr int32_t kOpSetCurrent = 10038;
constexpr int32_t kOpSetBackground = 10039;
constexpr int32_t kOpDelete = 10177;
constexpr int32_t kUnchanged = -2; // an index, layer or polarity "edit_compo@" leaves alone
constexpr int32_t kNoLayer = -1;

struct Applier {
    Workspace* w;
    int ran = 0;
    void op(int32_t id, int32_t a1, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, const char* text = nullptr)
    {
        if (!ran) {
            Undo_EndStep(w);
            Cmpst_RecordUndo(w);
        }
        ran = 1;
        Cmd_RunOp(w, id, a1, a2, a3, a4, 0, text);
    }
    void entry(int32_t number, const CompositeEntry* e)
    {
        if (e->layer)
            op(kOpSetEntry, number, e->index, Layer_GetNumber(e->layer), e->polarity);
        else
            op(kOpSetEntry, number, e->index, kNoLayer, kUnchanged);
    }
};

void addWhole(Applier& a, const Composite* c)
{
    a.op(kOpSetEntry, c->number, kUnchanged, kUnchanged, kUnchanged, c->name);
    a.op(kOpSetBackground, c->number, c->background);
    for (const CompositeEntry* e = c->first; e; e = e->next)
        if (e->layer)
            a.entry(c->number, e);
}

bool sameEntry(const CompositeEntry* was, const CompositeEntry* now)
{
    return was->layer == now->layer && (!now->layer || was->polarity == now->polarity);
}

// Entries by index: both lists are in ascending index order.
void applyEntries(Applier& a, const Composite* was, const Composite* now)
{
    const CompositeEntry* e = was->first;
    const CompositeEntry* f = now->first;
    while (e || f) {
        if (e && (!f || e->index < f->index)) {
            a.op(kOpSetEntry, now->number, e->index, kNoLayer, kUnchanged);
            e = e->next;
            continue;
        }
        if (!e || f->index < e->index)
            a.entry(now->number, f);
        else if (!sameEntry(e, f))
            a.entry(now->number, f);
        if (e && e->index == f->index)
            e = e->next;
        f = f->next;
    }
}

void applyChanged(Applier& a, const Composite* was, const Composite* now)
{
    if (std::strcmp(was->name, now->name) != 0)
        a.op(kOpSetEntry, now->number, kUnchanged, kUnchanged, kUnchanged, now->name);
    if (was->background != now->background)
        a.op(kOpSetBackground, now->number, now->background);
    applyEntries(a, was, now);
}

} // namespace

namespace cmpstdlg {

int applyComposites(CmpstRun& run)
{
    Applier a{run.w};
    const CompositeList* design = Cmpst_DesignList(run.w);
    if (!design)
        return 0;
    // Both lists are in ascending number order: one merge walk. An operation may change the
    // design composite it handles, so its successor is taken first.
    const Composite* was = design->first;
    const Composite* now = run.work.first;
    while (was || now) {
        if (was && (!now || was->number < now->number)) {
            const Composite* next = was->next;
            a.op(kOpDelete, was->number);
            was = next;
            continue;
        }
        if (!was || now->number < was->number) {
            addWhole(a, now);
        } else {
            const Composite* next = was->next;
            applyChanged(a, was, now);
            was = next;
        }
        now = now->next;
    }
    const int32_t chosen = run.current ? run.current->number : -1;
    if (chosen != run.w->settings->compositeId)
        a.op(kOpSetCurrent, chosen);
    return a.ran;
}

} // namespace cmpstdlg

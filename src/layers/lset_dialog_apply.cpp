// The layer-set dialog's Check and OK: the consistency messages over the working sets, and the
// differences between the working sets and the design's applied as macro operations.
#include <cstring>
#include <set>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "layers/internal/lset_run.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgSets = 676;
// The first argument of these operations is the set's number, except for kOpSetThruDrill, which
// takes a layer number there. A layer argument of -1 means no layer.
constexpr int32_t kOpSetName = 10569;
constexpr int32_t kOpSetType = 10570;
constexpr int32_t kOpAdd = 10571;
constexpr int32_t kOpDelete = 10572;
constexpr int32_t kOpSetLayer = 10573;
constexpr int32_t kOpSetDrill = 10574;
constexpr int32_t kOpSetThruDrill = 10576;
constexpr int32_t kLayerTypeSignalPlane = 14;
constexpr int32_t kLayerTypeMixedPlane = 18;

// The same types that the dialog's offered() accepts for every set type; the mixed plane, type 18,
// is not among them.
bool isCopper(const Layer* l)
{
    const int32_t t = Layer_GetType(l);
    return (t >= 0 && t <= 3) || t == kLayerTypeSignalPlane;
}

// A warning whose text names a layer or a set by its label.
void warnAbout(Workspace* w, int text, const char* label)
{
    char message[512];
    Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgSets, text), label);
    // The title is the catalogue text after the message: message 33 goes with title 34.
    Ui_WarningBox(w, message, Msg_GetText(kMsgSets, text + 1));
}

void warnAboutLayer(Workspace* w, int text, const Layer* l)
{
    char label[kLayerLabelSize];
    warnAbout(w, text, Layer_FormatLabel(l, label, sizeof label));
}

// The marks of the check: the layers some set (or the through-hole drill) accounts for.
struct Marks {
    // Kept by layer number, so marking a layer twice changes nothing.
    std::set<int32_t> numbers;
    bool marked(const Layer* l) const { return numbers.count(Layer_GetNumber(l)) > 0; }
    void mark(const Layer* l) { numbers.insert(Layer_GetNumber(l)); }
};

// Two copper layers in a row are reported at the second one, and only if the design has a mixed
// plane layer. Copper, copper, mixed, copper gives one warning, for the second member. Neighbours
// in the list count, even if their positions leave a gap.
void checkMcm(const LSetRun& run, const LayerSet* s, bool hasMixedPlane, Marks& marks)
{
    const Layer* previous = nullptr;
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m)) {
        if (hasMixedPlane && previous && isCopper(previous) && isCopper(m->layer))
            warnAboutLayer(run.w, 33, m->layer);
        previous = m->layer;
        marks.mark(m->layer);
    }
}

// The marks carry over from the through drill and the sets checked earlier. If sets 1 and 2 both
// hold layer 4, set 1 marks it and the warning comes with set 2.
void checkBlindBuried(const LSetRun& run, const LayerSet* s, Marks& marks)
{
    if (!s->drillLayer) {
        char label[64];
        warnAbout(run.w, 42, LSet_FormatLabel(s, label, sizeof label));
    } else if (marks.marked(s->drillLayer)) {
        warnAboutLayer(run.w, 25, s->drillLayer);
    } else {
        marks.mark(s->drillLayer);
    }
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m)) {
        if (marks.marked(m->layer))
            warnAboutLayer(run.w, 31, m->layer);
        else
            marks.mark(m->layer);
    }
}

// ran becomes 1 as soon as an operation is issued, whatever its outcome, and is what applySets
// returns.
struct Applier {
    Workspace* w;
    int ran = 0;
    void op(int32_t id, int32_t a1, int32_t a2 = 0, int32_t a3 = 0, const char* text = nullptr)
    {
        Cmd_RunOp(w, id, a1, a2, a3, 0, 0, text);
        ran = 1;
    }
};

// The set is added first, since the operations that follow refer to it by number. The drill is
// sent even when there is none, as -1.
void addWhole(Applier& a, const LayerSet* s)
{
    a.op(kOpAdd, s->number, s->type, 0, s->name);
    a.op(kOpSetDrill, s->number, s->drillLayer ? Layer_GetNumber(s->drillLayer) : -1);
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
        a.op(kOpSetLayer, s->number, m->position, Layer_GetNumber(m->layer));
}

void applyMembers(Applier& a, const LayerSet* was, const LayerSet* now)
{
    for (const LayerSetMember* m = LSet_FirstMember(was); m; m = LSet_NextMember(m))
        if (!lsetdlg::memberAt(now, m->position))
            a.op(kOpSetLayer, now->number, m->position, -1);
    for (const LayerSetMember* m = LSet_FirstMember(now); m; m = LSet_NextMember(m)) {
        const LayerSetMember* old = lsetdlg::memberAt(was, m->position);
        // Members are paired by position and compared by layer number, so an unchanged position
        // sends no operation.
        if (!old || Layer_GetNumber(old->layer) != Layer_GetNumber(m->layer))
            a.op(kOpSetLayer, now->number, m->position, Layer_GetNumber(m->layer));
    }
}

// One operation for each property that differs; an unchanged set sends none. The name comparison
// here respects case.
void applyChanged(Applier& a, const LayerSet* was, const LayerSet* now)
{
    if (std::strcmp(was->name, now->name) != 0)
        a.op(kOpSetName, now->number, 0, 0, now->name);
    if (was->type != now->type)
        a.op(kOpSetType, now->number, now->type);
    if (was->drillLayer != now->drillLayer)
        a.op(kOpSetDrill, now->number, now->drillLayer ? Layer_GetNumber(now->drillLayer) : -1);
    applyMembers(a, was, now);
}

} // namespace

namespace lsetdlg {

// Walks the members from the first; null means that the position is empty.
const LayerSetMember* memberAt(const LayerSet* s, int32_t position)
{
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
        if (m->position == position)
            return m;
    return nullptr;
}

// Reports and changes nothing. Used sets of every type in the working list are walked, not just
// the dialog's type, but user and stackup sets are passed over.
void checkSets(const LSetRun& run)
{
    LayerList* layers = Layer_CurrentList(run.w);
    Marks marks;
    // Marked before the sets are walked, so a blind and buried set that names the same layer as
    // its own drill gets warning 25.
    if (run.work.thruDrill)
        marks.mark(run.work.thruDrill);
    const bool hasMixedPlane = Layer_FindByType(layers, kLayerTypeMixedPlane) != nullptr;
    bool sawMcm = false, sawBlind = false;
    for (const LayerSet* s = LSet_FirstUsed(&run.work); s; s = LSet_NextUsed(s)) {
        if (s->type == kLSetMcm) {
            if (sawMcm)
                Ui_WarningBox(run.w, Msg_GetText(kMsgSets, 23), Msg_GetText(kMsgSets, 24));
            sawMcm = true;
            checkMcm(run, s, hasMixedPlane, marks);
        } else if (s->type == kLSetBlindBuried) {
            sawBlind = true;
            checkBlindBuried(run, s, marks);
        }
    }
    // Copper outside the sets is reported if there is an MCM set, or if there are blind and buried
    // sets but no through drill.
    const bool copperMustBeSet = sawMcm || (sawBlind && !run.work.thruDrill);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (copperMustBeSet && isCopper(l) && !marks.marked(l))
            warnAboutLayer(run.w, 27, l);
        if (sawMcm && Layer_GetType(l) == kLayerTypeMixedPlane && !marks.marked(l))
            warnAboutLayer(run.w, 29, l);
    }
    // Closes the check whether or not warnings came before it.
    Ui_MessageBoxFlags(run.w, Msg_GetText(kMsgSets, 41), Msg_GetText(kMsgSets, 40), kMbOk | kMbIconInformation);
}

int applySets(const LSetRun& run)
{
    Applier a{run.w};
    const LayerSetHead* design = LSet_DesignList(run.w);
    if (!design)
        return 0;
    if (design->thruDrill != run.work.thruDrill)
        a.op(kOpSetThruDrill, run.work.thruDrill ? Layer_GetNumber(run.work.thruDrill) : -1);
    // Both lists are in ascending number order: one merge walk over the used sets. The design's
    // sets change under the operations, so the next one is taken before each step.
    const LayerSet* was = LSet_FirstUsed(design);
    const LayerSet* now = LSet_FirstUsed(&run.work);
    while (was || now) {
        // Moves on only if this step uses up the design's set; when a new set is to be added
        // before it, was stays. With design sets 1 and 3 and working sets 1 and 2, the steps are:
        // compare 1, add 2, delete 3.
        const LayerSet* wasNext = was && (!now || was->number <= now->number) ? LSet_NextUsed(was) : was;
        if (was && (!now || was->number < now->number)) {
            a.op(kOpDelete, was->number);
            was = wasNext;
            continue;
        }
        if (!was || now->number < was->number) {
            addWhole(a, now);
        } else {
            applyChanged(a, was, now);
            was = wasNext;
        }
        // Reached after an addition and after a comparison; a deletion has already gone back to
        // the top, as it uses up no working set.
        now = LSet_NextUsed(now);
    }
    return a.ran;
}

} // namespace lsetdlg

// The padstack editor's working copy, list lines, Add, Delete and the commit of OK.
#include "model/pstk_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/attr.h"
#include "model/layer.h"
#include "model/padstack.h"

namespace {

constexpr int32_t kOpCurrentPadstack = 10002;
constexpr int32_t kOpPad = 10025;
constexpr int32_t kOpName = 10026;
constexpr int32_t kOpTools = 10110;
constexpr int32_t kOpPadByDcode = 10468;
constexpr int32_t kOpToolsNonPlated = 10494;
constexpr int32_t kOpPurgeUnused = 10577;

// Table B holds the working records and table A the real ones; the same index in both names the
// same padstack, which is what lets the commit compare them pairwise.
Padstack* working(Workspace* w, int32_t index) { return Pstk_GetByIndex(w->padstacksB, index); }
Padstack* real(Workspace* w, int32_t index) { return Pstk_GetByIndex(w->padstacksA, index); }

uint8_t selectCurrent(Workspace* w, const CmdOpCall& c)
{
    Pstk_SelectCurrentOp(w, c.a[0]);
    return 1;
}
uint8_t setPad(Workspace* w, const CmdOpCall& c)
{
    Pstk_SetPadByIndex(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}
uint8_t setPadByDcode(Workspace* w, const CmdOpCall& c)
{
    Pstk_SetPadByDcodeOp(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}
uint8_t setName(Workspace* w, const CmdOpCall& c)
{
    Pstk_SetNameOp(w, c.a[0], c.text ? c.text : "");
    return 1;
}
// Serves two operation numbers with the same arguments; the number in the call picks the plated or
// the non-plated setter.
uint8_t setTools(Workspace* w, const CmdOpCall& c)
{
    if (c.op == kOpTools)
        Pstk_SetDrillPlated(w, c.a[0], c.a[1], c.a[2]);
    else
        Pstk_SetToolsNonPlated(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}

// The highest index the editor needs to look at: the records made in either table.
int32_t lastIndex(Workspace* w) { return std::max(w->padstacksA->made, w->padstacksB->made) - 1; }

} // namespace

int Pstk_EditBegin(Workspace* w)
{
    if (!w || !w->padstacksA || !w->padstacksB)
        return 0;
    Pstk_MarkUsed(w);
    // Clearing first matters because the loop below fills only the indexes made in the real table;
    // a working record beyond them would otherwise keep its old contents.
    Pstk_ClearAll(w->padstacksB);
    for (int32_t i = 0; i < w->padstacksA->made; ++i)
        if (Padstack* p = working(w, i))
            Pstk_Copy(p, real(w, i));
    return 1;
}

void Pstk_EditEnd(Workspace* w)
{
    if (w && w->padstacksB)
        Pstk_ClearAll(w->padstacksB);
}

// The current index is accepted before any other test, so a newly added, still empty padstack has
// a line. Passing -1 as current switches that exception off for real indexes.
int Pstk_EditIsShown(Workspace* w, int32_t index, int32_t current)
{
    if (index == current)
        return 1;
    if (!w || index < 0 || index >= w->padstacksB->made)
        return 0;
    const Padstack* p = working(w, index);
    return p && (!Pstk_IsEmpty(p) || Pstk_IsUsed(p)) ? 1 : 0;
}

// Building a line can change the working record: one with pads but no name is given a name first,
// and the commit then treats that name like any other difference. Index 4 is shown as 5, and a
// line longer than size is cut.
void Pstk_EditListLine(Workspace* w, int32_t index, char* out, int size)
{
    Padstack* p = working(w, index);
    if (p && !p->name[0] && !Pstk_IsEmpty(p))
        Pstk_AutoName(w, p);
    const char* name = p && p->name[0] ? p->name : "[Undefined]";
    std::snprintf(out, static_cast<size_t>(size), "%c %d: %s", p && Pstk_IsUsed(p) ? '*' : ' ', index + 1, name);
}

// Creates nothing: it only picks an index, which gains its line once the caller makes it current.
// The present current index counts as shown, so it is not handed out again even when empty.
int32_t Pstk_EditAdd(Workspace* w, int32_t current)
{
    for (int32_t i = 0; i < kPadstackTableSize; ++i)
        if (!Pstk_EditIsShown(w, i, current))
            return i;
    return -1;
}

int32_t Pstk_EditDelete(Workspace* w, int32_t index, int usedConfirmed)
{
    Padstack* p = working(w, index);
    if (!p)
        return index;
    // A used record keeps its index in either case. Without confirmation nothing is changed at
    // all.
    if (Pstk_IsUsed(p)) {
        if (usedConfirmed) {
            Pstk_Clear(p);
            // Must follow the clear, so that the mark holds whatever the clear does to it.
            Pstk_SetUsed(p, 1); // keeps its line with the star
        }
        return index;
    }
    Pstk_Clear(p);
    // With -1 as current, only records with pads or in use qualify. If 1, 3 and 6 have lines,
    // deleting 3 moves to 6, and deleting 6 moves to 3.
    for (int32_t i = index + 1; i <= lastIndex(w); ++i)
        if (Pstk_EditIsShown(w, i, -1))
            return i;
    // Stops at 1 because index 0 is the fallback below, whether or not it has a line.
    for (int32_t i = index - 1; i > 0; --i)
        if (Pstk_EditIsShown(w, i, -1))
            return i;
    return 0;
}

int32_t Pstk_EditDeleteUnused(Workspace* w, int32_t current)
{
    int32_t firstUsed = -1;
    for (int32_t i = 0; i <= lastIndex(w); ++i) {
        Padstack* p = working(w, i);
        if (!p)
            continue;
        if (!Pstk_IsUsed(p) && !Pstk_IsEmpty(p))
            Pstk_Clear(p);
        if (Pstk_IsUsed(p) && firstUsed < 0)
            firstUsed = i;
    }
    // A current index without a record falls through to the first used one, just like an unused
    // current padstack.
    const Padstack* c = working(w, current);
    if (c && Pstk_IsUsed(c))
        return current;
    return firstUsed < 0 ? 0 : firstUsed;
}

int Pstk_EditCommit(Workspace* w, int32_t current)
{
    if (!w)
        return 0;
    // The current padstack is switched before the record edits, and only when the view has one and
    // its index differs. This switch does not count towards the returned change flag.
    const Padstack* now = w->view ? w->view->currentPadstack : nullptr;
    if (now && now->index != current)
        Cmd_RunOp(w, kOpCurrentPadstack, current, 0, 0, 0, 0, nullptr);
    int changed = 0;
    LayerList* layers = Layer_CurrentList(w);
    for (int32_t k = 0; k <= lastIndex(w); ++k) {
        Padstack* r = real(w, k);
        Padstack* p = working(w, k);
        if (!r || !p)
            continue;
        // Pads are compared layer by layer and each difference becomes its own operation: a
        // padstack that differs on two layers runs 10025 twice. Without a layer list the pads are
        // skipped, but tools, name and attributes are still compared.
        for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
            int32_t ap = Pstk_PadAperture(p, layer);
            if (Pstk_PadAperture(r, layer) != ap) {
                Cmd_RunOp(w, kOpPad, k, layer->number, ap, 0, 0, nullptr);
                changed = 1;
            }
        }
        if (r->tool1 != p->tool1 || r->tool2 != p->tool2) {
            Cmd_RunOp(w, kOpTools, k, p->tool1, p->tool2, 0, 0, nullptr);
            changed = 1;
        }
        if (std::strcmp(r->name, p->name) != 0) {
            // The operation is given a local copy of the name, so it works on its own buffer and
            // not on the working record.
            char name[kPadstackNameSize];
            Str_CopyN(name, p->name, kPadstackNameSize);
            Cmd_RunOp(w, kOpName, k, 0, 0, 0, 0, name);
            changed = 1;
        }
        Attr_ApplyAsOps(w, r->attrs, p->attrs, kAttrPadstackOps, k); // attribute changes alone redraw nothing
    }
    return changed;
}

namespace {

// "padstack_remunused@": every record no via or pin uses is emptied.
uint8_t purgeUnused(Workspace* w, const CmdOpCall&)
{
    Pstk_PurgeUnused(w);
    return 1;
}

} // namespace

void Pstk_RegisterOps()
{
    // The commit reaches the real table through these operation numbers, so registration has to
    // come before the first OK in the editor.
    Cmd_RegisterOp(kOpPurgeUnused, purgeUnused);
    Cmd_RegisterOp(kOpCurrentPadstack, selectCurrent);
    Cmd_RegisterOp(kOpPad, setPad);
    Cmd_RegisterOp(kOpPadByDcode, setPadByDcode);
    Cmd_RegisterOp(kOpName, setName);
    Cmd_RegisterOp(kOpTools, setTools);
    Cmd_RegisterOp(kOpToolsNonPlated, setTools);
    Attr_RegisterOps();
}

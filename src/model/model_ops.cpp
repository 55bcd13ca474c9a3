// The numbered operations of composites and layer sets: the macro statements that replay what the
// Composites and Layer Sets dialogs change. Each handler passes the statement's integers and text
// on to the workspace operation of the same meaning and answers 1.
#include "dispatch/cmd_registry.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/note.h"
#include "model/pstk_edit.h"
#include "model/cmpst.h"
#include "model/device.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_ops.h"

namespace {

// Adapters from a statement to a workspace operation taking its first one, two or three integers.
template <auto Op>
uint8_t ints1(Workspace* w, const CmdOpCall& c)
{
    Op(w, c.a[0]);
    return 1;
}

template <auto Op>
uint8_t ints2(Workspace* w, const CmdOpCall& c)
{
    Op(w, c.a[0], c.a[1]);
    return 1;
}

template <auto Op>
uint8_t ints3(Workspace* w, const CmdOpCall& c)
{
    Op(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}

uint8_t editCompo(Workspace* w, const CmdOpCall& c)
{
    Cmpst_SetEntry(w, c.a[0], c.a[1], c.a[2], c.a[3], c.text);
    return 1;
}

uint8_t setName(Workspace* w, const CmdOpCall& c)
{
    LSet_SetNameOp(w, c.a[0], c.text);
    return 1;
}

uint8_t addSet(Workspace* w, const CmdOpCall& c)
{
    LSet_AddOp(w, c.a[0], c.a[1], c.text);
    return 1;
}

// The export dialog's layer switches: a1 the layer number, a2 the value; no such layer, no change.
uint8_t setLayerMirror(Workspace* w, const CmdOpCall& c)
{
    Layer* layer = w && w->layers ? Layer_Find(w->layers, c.a[0]) : nullptr;
    if (layer)
        Layer_SetMirrored(layer, c.a[1]);
    return layer ? 1 : 0;
}
uint8_t setLayerPolarity(Workspace* w, const CmdOpCall& c)
{
    Layer* layer = w && w->layers ? Layer_Find(w->layers, c.a[0]) : nullptr;
    if (layer)
        Layer_SetNegative(layer, c.a[1]);
    return layer ? 1 : 0;
}
// "set_undostat@": the design's undo setting (saved with it) and the journals' recording.
uint8_t setUndo(Workspace* w, const CmdOpCall& c)
{
    if (!w)
        return 0;
    Undo_SetEnabled(w, c.a[0] ? 1 : 0);
    return 1;
}
uint8_t deviceOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Dev_RunOp(w, c.op, c.text)); }

struct OpEntry {
    int32_t op;
    CmdOpFn fn;
};

constexpr OpEntry kOps[] = {
    {10037, editCompo},
    {10038, ints1<Cmpst_SetCurrentOp>},
    {10039, ints2<Cmpst_SetBackgroundOp>},
    {10177, ints1<Cmpst_DeleteOp>},
    {10901, ints2<Cmpst_MirrorStateOp>},
    {10905, ints2<Cmpst_NegativeStateOp>},
    {10175, setUndo},
    {10488, setLayerMirror},   // "set_layermirrorstate@"
    {10513, setLayerPolarity}, // "layer_setimagepolarity@"
    {10569, setName},
    {10570, ints2<LSet_SetTypeOp>},
    {10571, addSet},
    {10572, ints1<LSet_DeleteOp>},
    {10573, ints3<LSet_SetLayerOp>},
    {10574, ints2<LSet_SetDrillOp>},
    {10575, ints1<LSet_ViewOp>},
    {10576, ints1<LSet_SetThruDrillOp>},
};

} // namespace

int Model_RegisterOps()
{
    int registered = 0;
    for (const OpEntry& e : kOps)
        registered += Cmd_RegisterOp(e.op, e.fn);
    for (int32_t op = kOpAddDevice; op <= kOpChangeDeviceAttrValue; ++op)
        registered += Cmd_RegisterOp(op, deviceOp);
    Pstk_RegisterOps();
    Note_RegisterOps();
    return registered;
}

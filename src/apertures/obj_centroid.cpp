/*
 * Adds a layer that marks component centres: a target aperture is flashed at the middle of a
 * component's extents and, on request, at its step-and-repeat offsets too. The registered
 * operation passes its first argument to the creation routine, which secures the aperture's table
 * index, appends the layer and then walks the design's components. A mark bit on the components,
 * cleared before and after the walk, records which ones have been handled.
 */
#include "apertures/obj_centroid.h"

#include <cstdio>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kModule = 704;
constexpr int32_t kOpCentroidLayer = 10623;
constexpr int32_t kTargetType = 4;
constexpr int32_t kCentroidLayerType = 4;

// Changes the kCompMark bit alone, so other flags held in the same byte survive; without a design
// the loop has nothing to visit.
void setMarks(Workspace* w, bool on)
{
    for (PlacedComp* c = w->design ? w->design->comps.head : nullptr; c; c = c->next)
        c->mark = static_cast<uint8_t>(on ? c->mark | kCompMark : c->mark & ~kCompMark);
}

// The target's table index; -1 when the table or the aperture cannot be had.
int32_t targetIndex(Workspace* w)
{
    Aperture* target = Ap_NewOfType(kTargetType);
    if (!target)
        return -1;
    // A refused size gives -1 without touching the table. The local target is deleted on both
    // paths, so only the index leaves.
    int32_t index = target->SetSizeX(kCentroidTargetSize) ? Dcode_FindOrAdd(Dcode_TableOf(w), target, -1) : -1;
    Ap_Delete(target);
    return index;
}

void report(Workspace* w, Layer* layer, int stepRepeat)
{
    char label[64] = "";
    Layer_FormatLabel(layer, label, sizeof label);
    char remark[512] = "";
    // The remark stays empty when no step-and-repeat is in use.
    if (StepRpt_CountUsed(w) > 0) {
        const char* which = Msg_GetText(kModule, stepRepeat ? 5 : 6);
        Str_FormatChecked(remark, sizeof remark, Msg_GetText(kModule, 4), which ? which : "");
    }
    char text[1024] = "";
    Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 3), label, remark);
    if (UiWindow* main = w->window ? w->window->mainWindow : nullptr)
        Ui_InvalidateRect(main, nullptr, true);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kModule, 2), kMbOk | kMbIconInformation);
}

uint8_t centroidOp(Workspace* w, const CmdOpCall& call)
{
    return Ap_CreateCentroidLayer(w, call.a[0]) ? 1 : 0;
}

} // namespace

Layer* Ap_CreateCentroidLayer(Workspace* w, int stepRepeat)
{
    if (!w || !w->layers || !w->design)
        return nullptr;
    // Looked up before the layer is appended, so a failure here leaves no empty layer behind.
    int32_t aperture = targetIndex(w);
    if (aperture < 0)
        return nullptr;
    Layer* layer = Layer_AppendNew(w->layers);
    if (!layer)
        return nullptr;
    Layer_SetType(layer, kCentroidLayerType);
    Layer_SetName(layer, Msg_GetText(kModule, 1));
    Layer_SetState(layer, 0);

    int isDesign = 0;
    SList* nodes = Node_EditorList(w, &isDesign);
    setMarks(w, false);
    for (PlacedComp* c = w->design->comps.head; c; c = c->next) {
        if (c->mark & kCompMark)
            continue;
        c->mark |= kCompMark;
        Box box {};
        Comp_Extents(&box, w, c);
        // Summed in 64 bits because two valid coordinates can exceed 32: 2,000,000,000 and
        // 2,100,000,000 add to 4,100,000,000, while their middle, 2,050,000,000, fits again.
        int32_t cx = static_cast<int32_t>((static_cast<int64_t>(box.xmin) + box.xmax) / 2);
        int32_t cy = static_cast<int32_t>((static_cast<int64_t>(box.ymin) + box.ymax) / 2);
        Node_Create(w, nodes, cx, cy, layer, aperture, nullptr, isDesign);
        if (!stepRepeat)
            continue;
        int32_t dx = 0, dy = 0;
        // Passing null starts the walk and passing the previous entry continues it. These copies
        // go to the design's own list, whereas the first flash went to the editor's list.
        for (const StepRptOffset* o = StepRpt_NextOffset(w, Comp_GetStepRepeat(c), &dx, &dy, nullptr); o;
             o = StepRpt_NextOffset(w, Comp_GetStepRepeat(c), &dx, &dy, o))
            Node_Create(w, Node_DesignList(w), cx + dx, cy + dy, layer, aperture, nullptr, 1);
    }
    setMarks(w, false);
    // No message box appears while a command is busy.
    if (!(w->command && w->command->busy))
        report(w, layer, stepRepeat);
    return layer;
}

void Ap_RegisterCentroidOp() { Cmd_RegisterOp(kOpCentroidLayer, centroidOp); }

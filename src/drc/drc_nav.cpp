// Browsing the DRC violations and copying them onto a layer.
#include "drc/drc_nav.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_report.h"
#include "drc/drc_viol_copy.h"
#include "drc/err_panel_services.h"
#include "layers/lyr_remove.h"
#include "edit/shape/xf_item_shape.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/layer.h"

namespace {

// Walks the violation list kept in the workspace's DRC settings, steered by two values held there:
// the browsed type and the current index. One shown test decides which violations take part, and
// the movers, zoom-all, delete-all and the layer copy all go through it. A mover erases the
// current marker first, then searches and stores the new index, because the marker is found
// through the index. The small handlers adapt these functions to the dispatcher, and registration
// ties them to the operation numbers.
constexpr int kModule = 358;
constexpr int32_t kMadeLayerType = 4;
enum : int { kMarkNormal = 0, kMarkErase = 6, kMarkBackToNormal = 15 };

// A number that names no layer counts as not hidden, so a violation whose layer is not in the list
// still takes part in browsing.
bool hidden(LayerList* layers, int32_t number)
{
    const Layer* layer = Layer_Find(layers, number);
    return layer && Layer_GetState(layer) == kLayerHidden;
}

// The checks whose second layer must show too.
bool needsSecondLayer(int32_t type) { return type == 128 || type == 256 || type == 512 || type == 1024; }

bool macroRuns(const Workspace* w) { return w->interactive == 0; }

// This helper and the two after it use the settings without a null check; callers first check the
// settings or obtain a valid current index.
int32_t count(Workspace* w) { return static_cast<int32_t>(DrcData_Settings(w)->violations.size()); }

const DrcViolation& at(Workspace* w, int32_t i) { return DrcData_Settings(w)->violations[static_cast<size_t>(i)]; }

void setCurrent(Workspace* w, int32_t index) { DrcData_Settings(w)->current = index; }

// The current violation's marker in the mode (nothing without one).
void markCurrent(Workspace* w, int mode)
{
    const int32_t i = DrcNav_CurrentIndex(w);
    if (i >= 0)
        Edit_DrawViolation(w, i, mode);
}

// The nearest shown violation after (step 1) or before (step -1) the index, -1 none; from the
// head or the tail when the index is -1.
int32_t seek(Workspace* w, int32_t from, int step)
{
    // With no start the scan begins at index 0 going forward or at n - 1 going back; otherwise it
    // begins at the neighbour, so the start itself is not returned. In a list of 5, from 2 with
    // step -1, it tries 1, then 0, then gives -1. It does not wrap; next and previous do that with
    // a second call.
    const int32_t n = count(w);
    for (int32_t i = from < 0 ? (step > 0 ? 0 : n - 1) : from + step; i >= 0 && i < n; i += step)
        if (DrcNav_IsShown(w, at(w, i)))
            return i;
    return -1;
}

// A box grown by the amounts each way, then shown.
void zoomTo(Workspace* w, const Box& b, int64_t dx, int64_t dy)
{
    // The sums are made in 64 bits and then held to the 32-bit range: an xmax of 2000000000 grown
    // by 1000000000 becomes 2147483647 instead of overflowing.
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    ErrPanel_Services().zoomToRect(w, clamp(b.xmin - dx), clamp(b.ymin - dy), clamp(b.xmax + dx), clamp(b.ymax + dy));
}

Box normalised(const Box& b)
{
    // Sides given the wrong way round, such as xmin 30 and xmax 10, come out as 10 and 30, so
    // widths and unions work on ordered sides. The initialisers must stay in the order the struct
    // declares its fields.
    return Box{.xmin = std::min(b.xmin, b.xmax),
               .ymax = std::max(b.ymin, b.ymax),
               .xmax = std::max(b.xmin, b.xmax),
               .ymin = std::min(b.ymin, b.ymax)};
}

uint8_t findTypeOp(Workspace* w, const CmdOpCall& c)
{
    DrcNav_FindTypeOp(w, c.a[0]);
    return 1;
}

// Taking the function as a template argument gives each operation a handler of its own with the
// signature the dispatcher takes; the call's arguments are ignored and the answer is 1 even when
// nothing moved.
template <void (*Fn)(Workspace*)>
uint8_t plainOp(Workspace* w, const CmdOpCall&)
{
    Fn(w);
    return 1;
}

uint8_t makeLayerOp(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(DrcNav_MakeLayerOp(w, call.text));
}

} // namespace

bool DrcNav_IsShownOfType(Workspace* w, const DrcViolation& v, int32_t kind)
{
    if (kind != 0 && v.type != kind)
        return false;
    LayerList* layers = Layer_CurrentList(w);
    // The second layer matters only for the four types that compare two layers; for other types it
    // may be hidden and the violation still counts as shown.
    return !hidden(layers, v.objects[0].layer) && !(needsSecondLayer(v.type) && hidden(layers, v.objects[1].layer));
}

bool DrcNav_IsShown(Workspace* w, const DrcViolation& v)
{
    const DrcSettings* s = DrcData_Settings(w);
    return s && DrcNav_IsShownOfType(w, v, s->browseType);
}

int DrcNav_CountShown(Workspace* w, int32_t kind)
{
    const DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return 0;
    return static_cast<int>(std::count_if(s->violations.begin(), s->violations.end(),
                                           [&](const DrcViolation& v) { return DrcNav_IsShownOfType(w, v, kind); }));
}

int DrcNav_CountOfType(Workspace* w, int32_t kind)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s)
        return 0;
    return static_cast<int>(std::count_if(s->violations.begin(), s->violations.end(),
                                           [&](const DrcViolation& v) { return kind == 0 || v.type == kind; }));
}

const DrcViolation* DrcNav_GetCurrent(Workspace* w)
{
    const int32_t i = DrcNav_CurrentIndex(w);
    // The pointer leads into the violation vector, so it must not be kept across a deletion or
    // anything else that changes the list.
    return i >= 0 ? &at(w, i) : nullptr;
}

int32_t DrcNav_CurrentIndex(Workspace* w)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    // An index outside the list reads as -1, so callers may use any result that is not negative
    // without a range check of their own.
    return s && s->current >= 0 && s->current < static_cast<int32_t>(s->violations.size()) ? s->current : -1;
}

void DrcNav_ClearCurrent(Workspace* w)
{
    if (DrcSettings* s = w ? w->drcSettings : nullptr)
        s->current = -1;
}

void DrcNav_SetType(Workspace* w, int32_t kind)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    // The marker has to go while the index still names it; once current is -1 there is nothing
    // left to erase.
    markCurrent(w, kMarkErase);
    s->browseType = kind;
    DrcData_SetMarkerType(w, kind);
    s->current = -1;
}

void DrcNav_FindTypeOp(Workspace* w, int32_t kind)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    markCurrent(w, kMarkBackToNormal);
    // Asking for the type already browsed keeps the current violation and the markers, and does
    // not jump back to the first one.
    if (kind == s->browseType) {
        if (macroRuns(w))
            DrcNav_ShowCurrent(w);
        return;
    }
    // The markers are erased under the old type and drawn again after the switch; erasing after it
    // would work from the new type.
    Edit_DrawErrorMarkers(w, kMarkErase);
    s->browseType = kind;
    DrcData_SetMarkerType(w, kind);
    s->current = -1;
    Edit_DrawErrorMarkers(w, kMarkNormal);
    // This count includes violations on hidden layers. If all of the kind are hidden, the
    // first-operation finds none, the zoom does nothing and no message appears.
    if (DrcNav_CountOfType(w, kind) > 0) {
        DrcNav_FirstOp(w);
        DrcNav_ZoomOp(w);
    } else if (!macroRuns(w)) {
        char text[512];
        if (Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 16), DrcRpt_KindName(kind).c_str()) < 0)
            text[0] = '\0';
        Ui_WarningBox(w, text, Msg_GetText(kModule, 14));
    }
}

void DrcNav_FirstOp(Workspace* w)
{
    if (!DrcData_Settings(w))
        return;
    markCurrent(w, kMarkErase);
    setCurrent(w, seek(w, -1, 1));
}

void DrcNav_Last(Workspace* w)
{
    if (!DrcData_Settings(w))
        return;
    markCurrent(w, kMarkErase);
    setCurrent(w, seek(w, -1, -1));
}

void DrcNav_NextOp(Workspace* w)
{
    if (!DrcData_Settings(w))
        return;
    markCurrent(w, kMarkErase);
    const int32_t from = DrcNav_CurrentIndex(w);
    int32_t next = seek(w, from, 1);
    // The second search starts from the head and may come back to the violation just left when it
    // is the only one shown. With no start the first search already covered the whole list.
    if (next < 0 && from >= 0)
        next = seek(w, -1, 1);
    setCurrent(w, next);
}

void DrcNav_PrevOp(Workspace* w)
{
    if (!DrcData_Settings(w))
        return;
    markCurrent(w, kMarkErase);
    const int32_t from = DrcNav_CurrentIndex(w);
    int32_t prev = seek(w, from, -1);
    if (prev < 0 && from >= 0)
        prev = seek(w, -1, -1);
    setCurrent(w, prev);
}

void DrcNav_ZoomOp(Workspace* w)
{
    const DrcViolation* v = DrcNav_GetCurrent(w);
    Box b{};
    if (!v || DrcViol_Extents(w, *v, &b) != 0)
        return;
    b = normalised(b);
    // Half the size is added on each side, so the view is twice the box: x from 0 to 100 is shown
    // as -50 to 150.
    zoomTo(w, b, Geom_BoxWidth(b) / 2, Geom_BoxHeight(b) / 2);
}

void DrcNav_ZoomAll(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    s->current = -1;
    Box all{};
    int boxes = 0;
    for (const DrcViolation& v : s->violations) {
        Box b{};
        if (!DrcNav_IsShown(w, v) || DrcViol_Extents(w, v, &b) != 0)
            continue;
        b = normalised(b);
        // The first box is taken as it is; a union with the zeroed start value would pull the
        // origin into the view.
        all = boxes++ == 0 ? b : Geom_BoxesUnion(all, b);
    }
    if (boxes == 0) {
        Edit_DrawErrorMarkers(w, kMarkErase);
    } else if (boxes == 1) {
        zoomTo(w, all, Geom_BoxWidth(all) / 2, Geom_BoxHeight(all) / 2);
    } else {
        // Several boxes get a twentieth of the shorter side as margin: 2000 by 1000 grows by 50
        // each way.
        const int64_t grow = std::min(Geom_BoxWidth(all), Geom_BoxHeight(all)) / 20;
        zoomTo(w, all, grow, grow);
    }
}

void DrcNav_DeleteOp(Workspace* w)
{
    const int32_t old = DrcNav_CurrentIndex(w);
    if (old < 0)
        return;
    // Moving on comes first, while the old index still holds its place in the list. Coming back to
    // the same index means no other violation is shown, so none stays current.
    DrcNav_NextOp(w);
    if (DrcNav_CurrentIndex(w) == old)
        setCurrent(w, -1);
    Edit_DrawViolation(w, old, kMarkErase);
    DrcViol_Delete(w, static_cast<size_t>(old)); // the current index follows the list
}

void DrcNav_DeleteAllOp(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    if (macroRuns(w))
        markCurrent(w, kMarkBackToNormal);
    Edit_DrawErrorMarkers(w, kMarkErase);
    s->current = -1;
    // Going from the end down, a deletion shifts only entries already visited, so no violation is
    // skipped.
    for (int32_t i = count(w); i-- > 0;)
        if (DrcNav_IsShown(w, at(w, i)))
            DrcViol_Delete(w, static_cast<size_t>(i));
    if (macroRuns(w))
        DrcNav_ShowCurrent(w);
}

void DrcNav_ShowViolationLayers(Workspace* w, int32_t kind)
{
    LayerList* layers = Layer_CurrentList(w);
    DrcSettings* s = DrcData_Settings(w);
    if (!layers || !s)
        return;
    for (Layer* l = layers->head; l; l = l->next)
        Layer_SetState(l, kLayerHidden);
    auto show = [&](int32_t number) {
        if (Layer* l = Layer_Find(layers, number))
            Layer_SetState(l, kLayerShown);
    };
    for (const DrcViolation& v : s->violations)
        if (kind == 0 || v.type == kind) {
            // Both layers are shown for every type here, not just for the four that need the
            // second; numbers not in the list are passed over.
            show(v.objects[0].layer);
            show(v.objects[1].layer);
        }
    if (w->drawAttr && w->drawAttr->layer)
        Layer_SetState(w->drawAttr->layer, kLayerShown);
}

void DrcNav_ShowCurrent(Workspace* w)
{
    // Runs after changes that may have hidden the current violation, and hands the panel either a
    // violation that takes part or null.
    const DrcViolation* v = DrcNav_GetCurrent(w);
    if (v && !DrcNav_IsShown(w, *v)) {
        DrcNav_ClearCurrent(w);
        v = nullptr;
    }
    ErrPanel_Services().showViolation(w, v);
}

int DrcNav_MakeLayerOp(Workspace* w, const char* name)
{
    char cleaned[kLayerNameSize] = "";
    // The name is cleaned before it is tested, so one that cleaning leaves empty also ends with 1
    // and touches no layer.
    Layer_CleanName(name ? name : "", cleaned);
    DrcSettings* s = DrcData_Settings(w);
    LayerList* layers = Layer_CurrentList(w);
    if (cleaned[0] == '\0')
        return 1;
    if (!s || !layers)
        return 0;
    Layer* layer = Layer_FindByName(layers, cleaned);
    if (layer) {
        // The layer keeps its number; only what it held goes (not undoable, as every removal).
        Lyr_RemoveLayer(w, layer->number, 1);
    } else {
        layer = LyrCmd_FindOrAddLayerOfType(w, layers, 2, nullptr);
        if (!layer) {
            Ui_WarningBox(w, Msg_GetText(kModule, 11), Msg_GetText(kModule, 12));
            return 0;
        }
        Layer_SetName(layer, cleaned);
        Layer_SetType(layer, kMadeLayerType);
    }
    // Recording on, whatever the caller's state, and a step of its own.
    Undo_PushTag(w, 1);
    Undo_EndStep(w);
    for (const DrcViolation& v : s->violations)
        if (DrcNav_IsShown(w, v))
            DrcMake_ViolationToLayer(w, v, layer);
    // Matches the push above; no path returns between the two, so the tag cannot be left behind.
    Undo_PopTag(w);
    Layer_SetState(layer, kLayerShown);
    LyrCmd_UpdateLayerBar(w);
    App_Redraw(w);
    DrcNav_ShowCurrent(w);
    return 1;
}

void DrcNav_Register()
{
    Cmd_RegisterOp(kOpDrcFindType, findTypeOp);
    Cmd_RegisterOp(kOpDrcFirst, plainOp<DrcNav_FirstOp>);
    Cmd_RegisterOp(kOpDrcNext, plainOp<DrcNav_NextOp>);
    Cmd_RegisterOp(kOpDrcPrev, plainOp<DrcNav_PrevOp>);
    Cmd_RegisterOp(kOpDrcDelete, plainOp<DrcNav_DeleteOp>);
    Cmd_RegisterOp(kOpDrcDeleteAll, plainOp<DrcNav_DeleteAllOp>);
    Cmd_RegisterOp(kOpDrcMakeLayer, makeLayerOp);
    Cmd_RegisterOp(kOpDrcZoom, plainOp<DrcNav_ZoomOp>);
}

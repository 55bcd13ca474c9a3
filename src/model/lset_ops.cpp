// Layer sets: labels, the operations of the macro language on the design's sets, showing the
// layers of a set, and the workspace service of the list.
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"

namespace {

// Turns layer sets into display text and back, and applies numbered edits to the current design's
// sets. The edits reach the shared list through LSet_DesignList, and layer numbers become layer
// pointers in the current layer list. Edits to a single set's fields or members create a missing
// set first and mark the data modified only when they got one. Viewing a set changes layer states
// first, then activates the set's first layer and refreshes the layer bar.
constexpr int kMsgLabels = 664;

// A negative number means "no layer", which is how the operations clear a member or a drill layer.
Layer* layerByNumber(Workspace* w, int32_t number)
{
    return number < 0 ? nullptr : Layer_Find(Layer_CurrentList(w), number);
}

} // namespace

void LSet_SetName(LayerSet* set, const char* text)
{
    if (set && text)
        Str_CopyN(set->name, text, kLSetNameSize);
}

int32_t LSet_GetType(const LayerSet* set) { return set ? set->type : kLSetNoType; }
int32_t LSet_GetNumber(const LayerSet* set) { return set ? set->number : -1; }

char* LSet_FormatLabel(const LayerSet* set, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    if (set)
        std::snprintf(buffer, static_cast<size_t>(size), "LS%d: %s", set->number, set->name);
    else
        Str_CopyN(buffer, Msg_GetText(kMsgLabels, 43), size);
    return buffer;
}

// Only sets 1 to 10 get the text with a digit. The remainder maps set 3 to 3 and set 10 to 0; set
// 11 gets the other text.
char* LSet_FormatKeyText(const LayerSet* set, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    if (!set)
        Str_CopyN(buffer, Msg_GetText(kMsgLabels, 43), size);
    else if (set->number >= 1 && set->number <= 10)
        Str_FormatChecked(buffer, static_cast<size_t>(size), Msg_GetText(kMsgLabels, 231), set->number % 10);
    else
        Str_CopyN(buffer, Msg_GetText(kMsgLabels, 232), size);
    return buffer;
}

char* LSet_FormatLabelWithKey(const LayerSet* set, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    LSet_FormatLabel(set, buffer, size);
    // The key text overwrites the label's terminator and gets only the room left: with size 40,
    // "LS3: TOP" uses 8 characters and leaves 32.
    size_t used = std::strlen(buffer);
    LSet_FormatKeyText(set, buffer + used, size - static_cast<int>(used));
    return buffer;
}

// Reads back what LSet_FormatLabel writes: "LS12: TOP" gives 12, while text that does not start
// with "LS" and a number gives -1.
int32_t LSet_ParseLabel(const char* label)
{
    int number = -1;
    if (!label || std::sscanf(label, "LS%d:", &number) != 1)
        return -1;
    return number;
}

// The result points into the design data, so the list is the design's own and must not be freed by
// the caller.
LayerSetHead* LSet_DesignList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? &d->layerSets : nullptr;
}

int32_t LSet_ShowOnly(Workspace* w, LayerList* layers, const LayerSet* set)
{
    if (!set)
        return -1;
    // Hiding comes first; run after the loop below, it would switch the set's own layers off
    // again.
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        Layer_SetState(l, kLayerHidden);
    if (w && w->drawAttr && !LSet_FindMember(set, Layer_GetNumber(w->drawAttr->layer)))
        w->drawAttr->layer = nullptr;
    int32_t first = -1;
    for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m)) {
        // The layer is looked up by number in the given list, and created there when missing,
        // rather than taken from the member's pointer.
        Layer* layer = Layer_GetOrCreate(layers, Layer_GetNumber(m->layer));
        Layer_SetState(layer, kLayerShown);
        // Members come in ascending position, so this keeps the lowest position's layer. It stays
        // -1 when no member names a layer.
        if (first < 0)
            first = Layer_GetNumber(layer);
    }
    return first;
}

void LSet_DeleteAll(Workspace* w)
{
    LayerSetHead* list = LSet_DesignList(w);
    if (!list)
        return;
    LSet_FreeList(list);
    // LSet_FreeList leaves this field alone, so it is cleared separately.
    list->thruDrill = nullptr;
}

int LSet_Contains(Workspace* w, int32_t number, const Layer* layer)
{
    const LayerSet* set = LSet_Find(LSet_DesignList(w), number);
    return layer && LSet_PositionOfLayer(set, layer) >= 1 ? 1 : 0;
}

int32_t LSet_NumberOfTypeWithLayer(Workspace* w, const Layer* layer, int32_t type)
{
    if (!layer)
        return -1;
    const LayerSet* set = LSet_FindOfTypeWithLayer(LSet_DesignList(w), type, Layer_GetNumber(layer));
    return set ? set->number : -1;
}

// Has to run while the layer pointer is still valid, since members and drill fields are matched
// against it.
void LSet_ForgetLayer(Workspace* w, const Layer* layer)
{
    LayerSetHead* list = LSet_DesignList(w);
    if (!list || !layer)
        return;
    for (LayerSet* s = list->first; s; s = s->next) {
        // Only sets that held the layer are renumbered; position gaps in other sets stay.
        if (LSet_PositionOfLayer(s, layer) >= 1) {
            LSet_RemoveLayer(s, layer);
            LSet_Renumber(s);
        }
        // Tested outside the membership check because a set's drill layer need not be one of its
        // members.
        if (s->drillLayer == layer)
            s->drillLayer = nullptr;
    }
    if (list->thruDrill == layer)
        list->thruDrill = nullptr;
}

void LSet_SetNameOp(Workspace* w, int32_t number, const char* name)
{
    if (LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), number)) {
        LSet_SetName(set, name);
        App_SetModified(w);
    }
}

void LSet_SetTypeOp(Workspace* w, int32_t number, int32_t type)
{
    if (LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), number)) {
        set->type = type;
        App_SetModified(w);
    }
}

void LSet_AddOp(Workspace* w, int32_t number, int32_t type, const char* name)
{
    LayerSetHead* list = LSet_DesignList(w);
    // Removing first gives a fresh set; otherwise LSet_GetOrCreate would return the existing one
    // with its old members and drill layer.
    LSet_Remove(list, number);
    LayerSet* set = LSet_GetOrCreate(list, number);
    if (!set)
        return;
    set->type = type;
    // A blank name keeps the "LyrSet_<number>" given at creation.
    if (!Str_IsBlank(name))
        LSet_SetName(set, name);
    App_SetModified(w);
}

void LSet_DeleteOp(Workspace* w, int32_t number)
{
    LSet_Remove(LSet_DesignList(w), number);
    App_SetModified(w);
}

void LSet_SetLayerOp(Workspace* w, int32_t number, int32_t position, int32_t layerNumber)
{
    if (LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), number)) {
        LSet_SetMember(set, position, layerByNumber(w, layerNumber));
        App_SetModified(w);
    }
}

void LSet_SetDrillOp(Workspace* w, int32_t number, int32_t layerNumber)
{
    if (LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), number)) {
        set->drillLayer = layerByNumber(w, layerNumber);
        App_SetModified(w);
    }
}

void LSet_ViewOp(Workspace* w, int32_t number)
{
    const LayerSet* set = LSet_Find(LSet_DesignList(w), number);
    if (!set)
        return;
    // For a set without layers this is -1, layerByNumber then gives null, and no layer is
    // activated, but the bar is still refreshed.
    int32_t first = LSet_ShowOnly(w, Layer_CurrentList(w), set);
    Layer* layer = layerByNumber(w, first);
    if (layer)
        Model_Services().activateLayer(w, layer);
    Model_Services().updateLayerBar(w);
}

void LSet_SetThruDrillOp(Workspace* w, int32_t layerNumber)
{
    if (LayerSetHead* list = LSet_DesignList(w)) {
        list->thruDrill = layerByNumber(w, layerNumber);
        App_SetModified(w);
    }
}

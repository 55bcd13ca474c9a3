// The layer commands' operations on the current layer list: the active and the top layer, one
// layer's attributes, the Symbol editor's layer type and ordinal, the stackup ordinals, and the
// searches for a free layer or a layer of a type.
#include "layers/lyr_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "layers/lyr_services.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"

namespace {

// Carries out the numbered layer operations on the workspace's current layer list. The operation
// handlers unpack their arguments and pass them to the LyrCmd functions, which find or create a
// layer by number, change it and then refresh the bars. The active layer is a pointer kept in one
// of two drawing attributes, chosen by activeSlot according to the editor, and
// LyrCmd_RefreshActiveLayer renews it after the list was rebuilt. LyrCmd_RegisterOps has to run
// before the operations and the two model callbacks can reach this code.
constexpr int kMsgLayerOrder = 455;
constexpr int kMsgDialogFields = 625;

constexpr int kMsgTable = 440;

bool inSymbolEditor(const Workspace* w) { return w && w->editorMode == kEditorSymbol; }

LayerList* currentList(Workspace* w) { return Layer_CurrentList(w); }

// The symbol editor keeps its active layer in its span record, the others in the drawing attribute.
Layer** activeSlot(Workspace* w)
{
    // The result is the address of the pointer, so that callers can replace the active layer as
    // well as read it. It is null when the editor's drawing attribute does not exist, which
    // callers have to check.
    if (!w)
        return nullptr;
    if (inSymbolEditor(w))
        return w->symbolDrawAttr ? &w->symbolDrawAttr->layer : nullptr;
    return w->drawAttr ? &w->drawAttr->layer : nullptr;
}

// Null counts as blank; callers that want no renaming pass a null name to LyrCmd_EditLayer.
bool isBlank(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// Unlike isBlank this needs a non-null text. The cast keeps isspace defined for bytes above 127
// where char is signed.
bool hasSpace(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

// Names are kept whole or not at all: a name a layer cannot hold is refused with a message.
bool nameFits(Workspace* w, const char* name)
{
    if (hasSpace(name)) {
        Ui_WarningBox(w, Msg_GetText(kMsgDialogFields, 4), Msg_GetText(kMsgTable, 5));
        return false;
    }
    // Strictly less, because the size includes the terminating zero.
    if (std::strlen(name) < static_cast<size_t>(kLayerNameSize))
        return true;
    char message[256];
    std::snprintf(message, sizeof message, Msg_GetText(kMsgTable, 21), name, kLayerNameSize - 1);
    Ui_WarningBox(w, message, Msg_GetText(kMsgTable, 5));
    return false;
}

// A negative type leaves the layer's as it is; one beyond the layer types is refused with an
// error before anything changes (a batch run fails the statement by it).
bool typeFits(Workspace* w, int32_t type)
{
    if (type < kLayerTypeCount)
        return true;
    char text[160];
    Layer_TypeRangeText(type, text, sizeof text);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgTable, 2), kMbOk | kMbIconStop);
    return false;
}

// A negative state leaves the layer as it is, and a request to hide the active layer is dropped
// without a message. After a layer is hidden it also stops being the top layer, so the top layer
// is not left pointing at something switched off.
void setState(Workspace* w, Layer* layer, int32_t state)
{
    if (state < 0)
        return;
    if (state == kLayerHidden && layer == LyrCmd_CurrentLayer(w))
        return;
    Layer_SetState(layer, state);
    if (state == kLayerHidden && LyrCmd_Services().topLayer(w) == layer)
        LyrCmd_Services().setTopLayer(w, nullptr);
}

// A layer qualifies for the free-layer search by mode: 0 default name, 1 empty, else both.
bool qualifies(Workspace* w, const Layer* layer, int mode)
{
    // Only the prefix is compared, so "Layer_top" passes here too, whereas LyrCmd_HasDefaultName
    // compares the whole name.
    const bool defaultName = std::strncmp(Layer_GetName(layer), "Layer_", 6) == 0;
    if (mode == 0)
        return defaultName;
    const bool empty = Layer_IsUnusedInEditor(w, layer) != 0;
    return mode == 1 ? empty : empty && defaultName;
}

uint8_t opSetLayer(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(LyrCmd_SetLayer(w, c.a[0])); }
uint8_t opEditLayer(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(LyrCmd_EditLayer(w, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.text));
}
uint8_t opSetTopLayer(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(LyrCmd_SetTopLayer(w, c.a[0])); }
uint8_t opUpdateLayerBar(Workspace* w, const CmdOpCall&)
{
    LyrCmd_UpdateLayerBar(w);
    return 1;
}
uint8_t opEditSymLayer(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(LyrCmd_SetSymbolLayer(w, c.a[0], c.a[1], c.a[2]));
}
uint8_t opSetLayerOrds(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrCmd_SetLayerOrdinals(w)); }
uint8_t opLayerSet(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrCmd_SetLayers(w)); }
uint8_t opLayerKill(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrCmd_KillLayers(w)); }

// Goes by number, not by pointer: the layer that becomes active is the one with this number in the
// current list.
void activateFromModel(Workspace* w, Layer* layer)
{
    if (layer)
        LyrCmd_ActivateLayer(w, Layer_GetNumber(layer));
}

} // namespace

// Both ends are included: 0 and 99999 pass, while -1 and 100000 bring up the warning. Callers that
// treat a negative number as "nothing to do" test for it first, to keep the box from appearing.
int LyrCmd_NumberInRange(Workspace* w, int32_t number)
{
    if (number >= 0 && number <= kLyrCmdMaxNumber)
        return 1;
    char text[128];
    std::snprintf(text, sizeof text, Msg_GetText(kMsgLayerOrder, 6), static_cast<int>(number), static_cast<int>(kLyrCmdMaxNumber + 1));
    Ui_WarningBox(w, text, Msg_GetText(kMsgLayerOrder, 4));
    return 0;
}

Layer* LyrCmd_CurrentLayer(Workspace* w)
{
    Layer** slot = activeSlot(w);
    return slot ? *slot : nullptr;
}

int32_t LyrCmd_ActiveLayerNumber(Workspace* w)
{
    Layer* layer = LyrCmd_CurrentLayer(w);
    return layer ? Layer_GetNumber(layer) : -1;
}

Layer* LyrCmd_ActivateLayer(Workspace* w, int32_t number)
{
    Layer** slot = activeSlot(w);
    // Without a slot nothing is created, so a failed call does not leave a stray layer in the
    // list.
    Layer* layer = slot ? Layer_GetOrCreate(currentList(w), number) : nullptr;
    // The old active layer is returned on failure, so a non-null result does not prove that the
    // requested number became active.
    if (!layer)
        return LyrCmd_CurrentLayer(w);
    *slot = layer;
    // The active layer must not stay hidden; setState keeps the same rule from the other side by
    // refusing to hide it.
    if (Layer_GetState(layer) == kLayerHidden)
        Layer_SetState(layer, kLayerShown);
    if (!inSymbolEditor(w)) {
        LyrCmd_Services().clearNegateActive(w);
        Model_Services().ncSetCurrentTable(w, layer->ncTable);
    }
    return layer;
}

int LyrCmd_SetLayer(Workspace* w, int32_t number)
{
    // The sign is tested before the range, so a negative number is ignored silently and only one
    // that is too high warns.
    if (!w || number < 0 || !LyrCmd_NumberInRange(w, number))
        return 0;
    LyrCmd_ActivateLayer(w, number);
    LyrCmd_UpdateLayerBar(w);
    if (w->interactive)
        LyrCmd_SelectActiveInToolBar(w);
    return 1;
}

int LyrCmd_EditLayer(Workspace* w, int32_t number, int32_t draw, int32_t flash, int32_t type, int32_t state,
                     const char* name)
{
    // Checked before the layer is looked up, so that a refused type neither creates a layer nor
    // changes a colour.
    if (!typeFits(w, type))
        return 0;
    Layer* layer = number >= 0 && LyrCmd_NumberInRange(w, number) ? Layer_GetOrCreate(currentList(w), number) : nullptr;
    if (!layer)
        return 0;
    if (draw >= 0)
        Layer_SetColor(layer, draw);
    if (flash >= 0)
        Layer_SetAltColor(layer, flash);
    if (type >= 0)
        Layer_SetType(layer, type);
    // Goes through the local setState and not straight to Layer_SetState, for its rules on the
    // active and the top layer.
    setState(w, layer, state);
    int result = 1;
    if (!isBlank(name)) {
        result = 0;
        // An unchanged name is neither checked nor stored again, so it raises no warning.
        if (std::strcmp(name, Layer_GetName(layer)) != 0 && nameFits(w, name))
            Layer_SetName(layer, name);
    }
    // Reached after a refused name as well, because the colours, type and state before it may
    // already have been changed.
    App_SetModified(w);
    LyrCmd_UpdateLayerBar(w);
    Model_Services().redrawAll(w);
    return result;
}

int LyrCmd_SetTopLayer(Workspace* w, int32_t number)
{
    Layer* layer = w ? Layer_Find(currentList(w), number) : nullptr;
    if (!layer) {
        LyrCmd_Services().setTopLayer(w, nullptr);
        return 0;
    }
    if (Layer_GetState(layer) == kLayerHidden)
        layer->state = kLayerShown;
    LyrCmd_Services().setTopLayer(w, layer);
    // When the negate display is on and the new top layer is also the active one, the display is
    // switched off, which affects the whole picture and needs a full redraw. Otherwise redrawing
    // the one layer is enough.
    if (LyrCmd_Services().negateActive(w) && layer == LyrCmd_CurrentLayer(w)) {
        LyrCmd_Services().clearNegateActive(w);
        Model_Services().redrawAll(w);
    } else {
        LyrCmd_Services().redrawLayer(w, layer);
    }
    return 1;
}

void LyrCmd_UpdateLayerBar(Workspace* w)
{
    if (!w)
        return;
    Model_Services().updateLayerBar(w);
    LyrCmd_Services().refillToolBarLayers(w);
}

int LyrCmd_SetSymbolLayer(Workspace* w, int32_t number, int32_t type, int32_t ordinal)
{
    if (!typeFits(w, type))
        return 0;
    Layer* layer = number >= 0 && LyrCmd_NumberInRange(w, number) ? Layer_GetOrCreate(currentList(w), number) : nullptr;
    if (!layer)
        return 0;
    if (type >= 0)
        Layer_SetType(layer, type);
    // Stored without a sign test, unlike the type: -1 is a real ordinal value, the one
    // LyrCmd_SetLayerOrdinals gives to layers outside the stackup.
    Layer_SetOrdinal(layer, ordinal);
    LyrCmd_UpdateLayerBar(w);
    return 1;
}

int LyrCmd_SetLayerOrdinals(Workspace* w)
{
    LayerSet* stackup = LSet_FindOfType(LSet_DesignList(w), kLSetStackup);
    if (!stackup || !w)
        return 0;
    // Every main layer is reset first, so that one which has left the stackup does not keep its
    // former ordinal.
    for (Layer* layer = w->mainLayers ? w->mainLayers->head : nullptr; layer; layer = layer->next)
        Layer_SetOrdinal(layer, -1);
    // Each type is counted on its own, in the order of the stackup: members of types 1, 2, 1 get
    // the ordinals 0, 0, 1. A layer listed twice ends with its later count.
    for (int32_t type = 0; type <= 23; ++type) {
        int32_t next = 0;
        for (LayerSetMember* m = stackup->first; m; m = m->next)
            if (m->layer && Layer_GetType(m->layer) == type)
                Layer_SetOrdinal(m->layer, next++);
    }
    return 0;
}

int LyrCmd_HasDefaultName(Workspace* w, int32_t number)
{
    const Layer* layer = Layer_Find(currentList(w), number);
    return layer && std::strcmp(Layer_GetName(layer), Layer_DefaultName(number).text) == 0 ? 1 : 0;
}

Layer* LyrCmd_FindLayerOfType(Workspace* w, LayerList* list, int mode, Layer* start)
{
    // The search begins behind start, so passing the previous result back in finds the next match.
    // The list is looked at only when start is null.
    for (Layer* layer = start ? start->next : list ? list->head : nullptr; layer; layer = layer->next)
        if (qualifies(w, layer, mode))
            return layer;
    return nullptr;
}

Layer* LyrCmd_FindOrAddLayerOfType(Workspace* w, LayerList* list, int mode, Layer* start)
{
    Layer* found = LyrCmd_FindLayerOfType(w, list, mode, start);
    return found ? found : Layer_AppendNew(list);
}

int32_t LyrCmd_ShowOrAddLayerOfType(Workspace* w, int32_t type, int create)
{
    LayerList* list = currentList(w);
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next) {
        if (Layer_GetType(layer) == type) {
            // The -2 arguments and the null name leave colours, type and name alone, so this only
            // switches the layer on.
            LyrCmd_EditLayer(w, layer->number, -2, -2, -2, kLayerShown, nullptr);
            return layer->number;
        }
    }
    // Mode 2 asks for a layer that is both empty and still named by default, so that one with
    // content or a name of its own is not given a new type.
    Layer* layer = create ? LyrCmd_FindOrAddLayerOfType(w, list, 2, nullptr) : nullptr;
    if (!layer)
        return -1;
    LyrCmd_EditLayer(w, layer->number, -2, -2, type, kLayerShown, nullptr);
    return layer->number;
}

// Calls Layer_SetState directly, so the active and the top layer are hidden like the others.
// Layers in the dim state keep it.
void LyrCmd_HideAllLayers(LayerList* list)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (Layer_GetState(layer) != kLayerDim)
            Layer_SetState(layer, kLayerHidden);
}

int LyrCmd_RemoveEmptyLayers(Workspace* w) { return Layer_RemoveUnused(w, nullptr); }

void LyrCmd_MarkUsedDcodes(Workspace* w, int32_t layerNumber, int32_t compositeNumber)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!w || !table)
        return;
    if (compositeNumber < 0) {
        // Looked up in the workspace's own layers, not in the current list that most functions
        // here use. A number without a layer marks nothing.
        if (Layer* layer = Layer_Find(w->layers, layerNumber))
            Dcode_MarkUsedByLayer(w, table, layer);
        return;
    }
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), compositeNumber);
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        if (e->layer)
            Dcode_MarkUsedByLayer(w, table, e->layer);
}

void LyrCmd_SelectActiveInToolBar(Workspace* w) { LyrCmd_Services().selectActiveInToolBar(w); }

void LyrCmd_RefreshActiveLayer(Workspace* w, int32_t number)
{
    // For a number other than the active layer's, both the active pointer and the tool bar stay
    // untouched.
    if (number != LyrCmd_ActiveLayerNumber(w))
        return;
    Layer** slot = activeSlot(w);
    Layer* again = Layer_Find(currentList(w), number);
    if (slot && again)
        *slot = again;
    LyrCmd_Services().refillToolBarLayers(w);
}

void LyrCmd_RegisterOps()
{
    Cmd_RegisterOp(kOpSetLayer, opSetLayer);
    // It answers 0 once a name was given, stored or not; a refused name is a warning box.
    Cmd_RegisterOpOwnAnswer(kOpEditLayer, opEditLayer);
    Cmd_RegisterOp(kOpLayerSet, opLayerSet);
    Cmd_RegisterOp(kOpLayerKill, opLayerKill);
    Cmd_RegisterOp(kOpUpdateLayerBar, opUpdateLayerBar);
    Cmd_RegisterOp(kOpSetTopLayer, opSetTopLayer);
    Cmd_RegisterOp(kOpEditSymLayer, opEditSymLayer);
    Cmd_RegisterOpOwnAnswer(kOpSetLayerOrds, opSetLayerOrds); // answers 0 whatever it did
    // These callbacks let the model activate a layer or obtain a free one without calling the
    // layer commands by name.
    Model_Services().activateLayer = activateFromModel;
    Model_Services().findOrAddLayerOfType = LyrCmd_FindOrAddLayerOfType;
}

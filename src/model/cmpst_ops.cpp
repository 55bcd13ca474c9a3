// Composites: the operations on the design's composites that the macro language and the tables
// run, the composite display mode, and the workspace service of the list.
#include <cstdint>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/os/os_path.h"

// Carries out the composite commands on the design's list: an operation finds or makes a composite
// by number, changes it and, for edits of the design, marks the data modified. What the user sees
// is kept apart, in compositeView and compositeId of the settings and in the layer states that
// Cmpst_ShowLayers sets from the current composite. Menu, title, redraw, layer bar and dialog are
// reached through the model services. The last function renumbers a layer that an import made, so
// that its number becomes free for another file.
constexpr int kRunMovedModule = 903; // layers
constexpr int kRunMovedAside = 2;

namespace {

constexpr int kCmdCompositeView = 408;
constexpr int kFileTypeGerberOut = 1001;

void menuItem(Workspace* w, int state)
{
    Model_Services().menuItemState(w, kCmdCompositeView, state);
}

void updateLayerBar(Workspace* w)
{
    Model_Services().updateLayerBar(w);
}

// The Gerber output extension in effect (the shell's file types).
const char* gerberExtension(Workspace* w)
{
    return Model_Services().fileTypeExtension(w, kFileTypeGerberOut);
}

void activate(Workspace* w, Layer* layer)
{
    Model_Services().activateLayer(w, layer);
}

void setNameAndPlotFile(Workspace* w, Composite* c, const char* text)
{
    Cmpst_SetName(c, text);
    // One text feeds both fields: the name is cleaned and cut to 18 characters, while the path
    // keeps the text as given and gains the extension in this buffer, which is as large as the
    // field.
    char path[kCmpstPlotFileSize];
    Str_CopyN(path, text, sizeof path);
    Path_AddExtension(path, gerberExtension(w), sizeof path);
    Cmpst_SetPlotFile(c, path);
}

void setEntryFields(Workspace* w, Composite* c, int32_t index, int32_t layerNumber, int32_t polarity)
{
    CompositeEntry* e = Cmpst_GetOrCreateEntry(c, index);
    if (!e)
        return;
    // -2 keeps the layer, -1 clears it, and another number names a layer that is made when
    // missing. With layer 4 and polarity -2, the entry gets layer 4 and keeps its polarity.
    if (layerNumber != -2)
        e->layer = layerNumber == -1 ? nullptr : Layer_GetOrCreate(Layer_CurrentList(w), layerNumber);
    if (layerNumber != -1 && polarity != -2)
        e->polarity = polarity;
}

} // namespace

CompositeList* Cmpst_DesignList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->composites : nullptr;
}

void Cmpst_DeleteAll(Workspace* w)
{
    Cmpst_FreeList(Cmpst_DesignList(w));
    menuItem(w, kModelMenuUnchecked);
    menuItem(w, kModelMenuGreyed);
}

int Cmpst_ModeActive(const Workspace* w)
{
    // The setting alone is not enough: with compositeView on in another editor mode the answer is
    // still 0.
    if (!w || !w->settings || !w->settings->compositeView)
        return 0;
    return w->editorMode == kEditorCam || w->editorMode == kEditorPanel ? 1 : 0;
}

int Cmpst_SetEntry(Workspace* w, int32_t number, int32_t index, int32_t layerNumber, int32_t polarity,
                   const char* text)
{
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), number);
    if (!c)
        return 0;
    // A negative index leaves the entries alone, so a call can make or rename a composite only.
    if (index >= 0)
        setEntryFields(w, c, index, layerNumber, polarity);
    App_SetModified(w);
    if (!Str_IsBlank(text))
        setNameAndPlotFile(w, c, text);
    menuItem(w, kModelMenuEnabled);
    return 1;
}

void Cmpst_SetCurrentOp(Workspace* w, int32_t number)
{
    if (!w || !w->settings)
        return;
    // A number is just stored, without a redraw or switching the view on. -1 turns the view off
    // and goes back to composite 0.
    if (number != -1) {
        w->settings->compositeId = number;
        return;
    }
    w->settings->compositeView = 0;
    w->settings->compositeId = 0;
    menuItem(w, kModelMenuUnchecked);
    menuItem(w, kModelMenuGreyed);
    Model_Services().updateTitle(w);
    Model_Services().redrawAll(w);
    updateLayerBar(w);
}

void Cmpst_SetBackgroundOp(Workspace* w, int32_t number, int32_t polarity)
{
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), number);
    if (!c)
        return;
    c->background = polarity;
    App_SetModified(w);
}

void Cmpst_DeleteOp(Workspace* w, int32_t number)
{
    CompositeList* list = Cmpst_DesignList(w);
    // Cmpst_Find is used because Cmpst_GetOrCreate would make a missing composite just to delete
    // it.
    Composite* c = number < 0 ? nullptr : Cmpst_Find(list, number);
    if (!c)
        return;
    Composite* before = nullptr;
    for (Composite* p = list->first; p != c; p = p->next)
        before = p;
    (before ? before->next : list->first) = c->next;
    // Ordered insertion starts from the last element, so it must not stay on the freed record. For
    // a single composite both ends become null.
    if (list->last == c)
        list->last = before;
    // The errors are found by the composite's pointer, so they go while the record still exists.
    Model_Services().dropCompositeErrors(w, c);
    Cmpst_Free(c);
    App_SetModified(w);
}

void Cmpst_MirrorStateOp(Workspace* w, int32_t number, int flag)
{
    Cmpst_SetMirrored(Cmpst_GetOrCreate(Cmpst_DesignList(w), number), flag);
}

void Cmpst_NegativeStateOp(Workspace* w, int32_t number, int flag)
{
    Cmpst_SetInverted(Cmpst_GetOrCreate(Cmpst_DesignList(w), number), flag);
}

void Cmpst_ShowLayers(Workspace* w)
{
    if (!w || !w->settings)
        return;
    LayerList* layers = Layer_CurrentList(w);
    // Hiding comes first, so that the loop over the entries can show its layers again. Dim layers
    // stay dim unless an entry names them.
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (Layer_GetState(l) != kLayerDim)
            Layer_SetState(l, kLayerHidden);
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), w->settings->compositeId);
    Layer* first = nullptr;
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next) {
        if (!e->layer)
            continue;
        Layer_SetState(e->layer, kLayerShown);
        // The layer with the lowest index becomes the active one; if no entry names a layer, the
        // active layer stays.
        if (!first)
            first = e->layer;
    }
    if (first)
        activate(w, first);
    updateLayerBar(w);
}

int Cmpst_TableCommand(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    const int wasOn = Cmpst_ModeActive(w);
    const int changed = Model_Services().compositeDialog(w);
    // A change with the mode on needs the view redrawn as well as the bar. Otherwise the bar alone
    // is refreshed, provided the mode was off before the dialog.
    if (changed && Cmpst_ModeActive(w)) {
        Model_Services().redrawAll(w);
        updateLayerBar(w);
    } else if (!wasOn) {
        updateLayerBar(w);
    }
    return changed;
}

int32_t Cmpst_MoveRunLayerAside(Workspace* w, int32_t number, const char* file)
{
    LayerList* list = w ? w->layers : nullptr;
    Layer* layer = list ? Layer_Find(list, number) : nullptr;
    const CompositeList* composites = Cmpst_DesignList(w);
    // A run's layer holds what the run drew (a run that drew nothing loses its layer at the end of
    // the read); an empty entry is a composite set up beforehand, whose numbers stay.
    if (!layer || Layer_GetFileName(layer)[0] || !composites || Layer_IsUnused(w, layer))
        return -1;
    bool entry = false;
    for (const Composite* c = composites->first; c && !entry; c = c->next)
        entry = Cmpst_IndexOfLayer(c, layer) >= 0;
    const int32_t highest = Layer_MaxNumber(list);
    if (!entry || highest == INT32_MAX)
        return -1;
    // Unlinking comes before list->tail is read, since the layer may itself be the tail. Entries
    // point to the record, so the new number does not take it out of its composite.
    Layer_Unlink(list, layer);
    Layer_SetNumber(layer, highest + 1);
    Layer_InsertAfter(list, list->tail, layer);
    // Messages count layers from 1. With number 2 and highest 7 the layer becomes 8, and the text
    // shows 3, 9 and 3.
    Msg_ReportMessage(kSevWarning, kRunMovedModule, kRunMovedAside, number + 1, highest + 2, number + 1,
                      file ? file : "");
    return highest + 1;
}

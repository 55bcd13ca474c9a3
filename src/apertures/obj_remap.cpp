/*
 * Rewrites the aperture indices stored in a design's records by looking them up in a remap array.
 * Ap_RemapDcodes walks the containers and hands their lists to the list functions, which journal
 * the old state before they store a new index; a record whose index stays the same adds nothing to
 * the journal. The lookup must not be repeated: with remap[3] = 2 and remap[2] = 1, an index 3
 * visited twice ends as 1 instead of 2, so a run may reach a list only once.
 */
#include "apertures/obj_remap.h"

#include "core/app_workspace.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/dcode_undo.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

const DcodeTable* tableOf(Workspace* w) { return Dcode_TableOf(w); }

// Works on a copy, so callers can compare the result with the stored index and journal before
// changing it. An index outside the table comes back unchanged and so counts as no change.
int32_t remapped(Workspace* w, int32_t index, const int32_t* remap)
{
    Ap_RemapIndex(tableOf(w), &index, remap);
    return index;
}

void remapItem(Workspace* w, SList* list, Item* item, const int32_t* remap)
{
    int32_t index = remapped(w, item->aperture, remap);
    if (index == item->aperture)
        return;
    // Item_SetDrawAttr below drops the span, so without this record undo could not bring it back.
    if (Item_HasSpan(item))
        ModelUndo_RecordItemSpan(w, item);
    ModelUndo_RecordDrawAttr(w, list, item);
    DrawAttr attr;
    Item_GetDrawAttr(item, &attr);
    attr.aperture = index;
    Item_SetDrawAttr(&attr, item);
}

} // namespace

void Ap_RemapIndex(const DcodeTable* table, int32_t* index, const int32_t* remap)
{
    // The range check comes before the array read, so an index of -1 never reaches remap[-1].
    if (table && index && remap && table->IsValidIndex(*index))
        *index = remap[*index];
}

void Ap_RemapItemList(Workspace* w, SList* items, const int32_t* remap)
{
    for (Item* item = Item_First(items); item; item = item->next) {
        if (Item_GetKind(item) == kItemPolygon) {
            // The fills are items themselves, so a polygon among them is opened in turn.
            Ap_RemapItemList(w, item->poly.fills, remap);
            Ap_RemapNodeList(w, item->poly.nodes, remap);
        } else if (item->width < 0) {
            remapItem(w, items, item, remap);
        }
    }
}

void Ap_RemapNodeList(Workspace* w, SList* nodes, const int32_t* remap)
{
    for (NetNode* node = Node_First(nodes); node; node = node->next) {
        int32_t index = remapped(w, node->aperture, remap);
        if (index == node->aperture)
            continue;
        Node_RecordApertureUndo(w, node);
        node->aperture = index;
    }
}

void Ap_RemapPinList(Workspace* w, PinList* pins, const int32_t* remap)
{
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        if (pin->kind != kPinSinglePad)
            continue;
        int32_t index = remapped(w, pin->aperture, remap);
        if (index == pin->aperture)
            continue;
        Pin_RecordPadUndo(w, pins, pin);
        Pin_SetSingleAperture(pin, index);
    }
}

void Ap_RemapPadstack(Workspace* w, Padstack* padstack, const int32_t* remap)
{
    for (PadstackPad* pad = padstack ? padstack->firstPad : nullptr; pad; pad = pad->next) {
        int32_t index = remapped(w, pad->aperture, remap);
        if (index == pad->aperture)
            continue;
        // The entry names the pad by padstack and layer, and must be made while the pad still
        // holds its old index.
        DcodeUndo_RecordPad(w, padstack, pad->layer);
        pad->aperture = index;
    }
}

void Ap_RemapPadstackTable(Workspace* w, PadstackList* table, const int32_t* remap)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        Ap_RemapPadstack(w, p, remap);
}

void Ap_RemapPartDef(Workspace* w, PartDef* part, const int32_t* remap)
{
    // Lets Ap_RemapDcodes pass d->editPart unchecked.
    if (!part)
        return;
    Ap_RemapItemList(w, part->graphics, remap);
    Ap_RemapItemList(w, part->refdesTexts, remap);
    Ap_RemapItemList(w, part->devnameTexts, remap);
    Ap_RemapNodeList(w, part->pads, remap);
    Ap_RemapPinList(w, part->pins, remap);
}

void Ap_RemapComponent(Workspace* w, PlacedComp* comp, const int32_t* remap)
{
    if (!comp)
        return;
    Ap_RemapItemList(w, Comp_GetItems(comp), remap);
    Ap_RemapItemList(w, Comp_GetRefdesTexts(comp), remap);
    Ap_RemapItemList(w, Comp_GetDevnameTexts(comp), remap);
    Ap_RemapNodeList(w, Comp_GetNodes(comp), remap);
    Ap_RemapPinList(w, Comp_GetPins(comp), remap);
}

void Ap_RemapSymbol(Workspace* w, SymbolDef* symbol, const int32_t* remap)
{
    if (!symbol)
        return;
    Ap_RemapItemList(w, symbol->graphics, remap);
    Ap_RemapNodeList(w, symbol->pads, remap);
}

void Ap_RemapDcodes(Workspace* w, const int32_t* remap)
{
    DesignData* d = Dsn_Of(w);
    // Without a design or a remap array nothing is changed, not even the padstack table, which
    // hangs on the workspace.
    if (!d || !remap)
        return;
    ModelServices& s = Model_Services();
    Ap_RemapItemList(w, s.panelItems(w), remap);
    Ap_RemapItemList(w, d->items, remap);
    Ap_RemapNodeList(w, s.panelNodes(w), remap);
    Ap_RemapNodeList(w, d->freeNodes, remap);
    for (Net* net = d->nets.head; net; net = net->next) {
        Ap_RemapItemList(w, net->objects, remap);
        Ap_RemapNodeList(w, net->nodes, remap);
    }
    for (PlacedComp* c = d->comps.head; c; c = c->next) {
        // For a shared part, Comp_GetNodes equals c->nodes only when the component's own list is
        // in use. Any other list it returns may serve several components, and walking it here
        // would remap it once for each of them.
        if (Part_Type(c->part) != kPartShared)
            Ap_RemapComponent(w, c, remap);
        else if (Comp_GetNodes(c) == c->nodes)
            Ap_RemapNodeList(w, c->nodes, remap); // a shared part's component with nodes of its own
    }
    for (PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
        Ap_RemapPartDef(w, p, remap);
    Ap_RemapPartDef(w, d->editPart, remap);
    for (int lib = 0; lib < 2; ++lib)
        for (SymbolDef* sym = d->symbolLibs[lib] ? d->symbolLibs[lib]->first : nullptr; sym; sym = sym->next)
            Ap_RemapSymbol(w, sym, remap);
    Ap_RemapSymbol(w, d->editSymbol, remap);
    Ap_RemapPadstackTable(w, w->padstacksA, remap);
}

// ObjWalk: the state handlers, the step with its step-image repetition, the start forms, free and
// the getters.
#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "walk/internal/walk_common.h"
#include "walk/internal/walk_obj_place.h"
#include "paneldata/pnl_data.h"

namespace {

// Steps through the drawn objects of a layer as a state machine, returning one placed hit per
// call. A start form picks the first state and the options, and start then takes the first step
// through the same stepAny that serves the later calls. step tries the panel states first, then
// any step images still due for the last board object, and then the board states. Each handler
// resumes from the cursor in ObjWalk and, once it runs out, moves the walker to the next state, so
// one call can cross several empty states. The walker is freed when the walk ends, and start hands
// it out only with a first hit.
enum ObjState : int32_t {
    kRefs = 0,
    kPanelItems = 1,
    kVents = 2,
    kSymbols = 3,
    kComps = 4,
    kDone = 5,
};

constexpr int kCompLists = 3;

// Clears the current object because the handlers read a null object as "start at the first item".
// The vent, symbol, ref and comp cursors are left to their own handlers.
void moveTo(ObjWalk* k, int32_t state)
{
    k->state = state;
    k->object = nullptr;
    k->subObject = nullptr;
    k->node = nullptr;
    k->vertex = nullptr;
}

// Fills the hit with the item's stored coordinates; symbols, comps and step place it afterwards.
// Dropping the sub-object, node and vertex keeps a sub-walk from carrying on inside the previous
// object.
void found(Workspace* w, ObjWalk* k, Item* item, ObjHit* hit)
{
    k->object = item;
    k->subObject = nullptr;
    k->node = nullptr;
    k->vertex = nullptr;
    Walk_FillHit(w, item, hit);
}

bool panelItems(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    Item* item = k->object ? k->object->next : Item_First(k->list);
    for (; item; item = item->next) {
        if (Item_LiesOnLayer(item, k->layer)) {
            found(w, k, item, hit);
            return true;
        }
    }
    // The no-vents forms differ from their counterparts only at this point.
    moveTo(k, k->skipVents ? kSymbols : kVents);
    return false;
}

// The vent items of the current pattern and then its outline items.
SList* ventList(Workspace* w, ObjWalk* k)
{
    return k->ventOutline ? Vent_OutlineItems(k->vent) : Pnl_VentItems(Pnl_Of(w), k->vent);
}

VentPattern* nextVent(const ObjWalk* k, VentPattern* v)
{
    while (v && !Vent_HasLayer(v, k->layer))
        v = v->next;
    return v;
}

bool vents(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    // When the walk is inside a pattern, this continues the list that held the last object. A null
    // result sends the loop below on to the outline list or to the next pattern.
    Item* item = k->object ? k->object->next : nullptr;
    if (!k->vent) {
        k->vent = nextVent(k, Pnl_GetFirstVentPattern(Pnl_Of(w)));
        k->ventOutline = 0;
        k->list = k->vent ? ventList(w, k) : nullptr;
        item = Item_First(k->list);
    }
    while (k->vent) {
        if (item) {
            // This writes to the stored item itself, not to a copy: after the step the item
            // carries the walked layer.
            item->layer = k->layer;
            found(w, k, item, hit);
            return true;
        }
        // Each pattern is read twice, first with ventOutline 0 for its vent items and then with 1
        // for its outline. Only after the second list does the walk go on to the next pattern that
        // has the layer.
        if (!k->ventOutline) {
            k->ventOutline = 1;
        } else {
            k->vent = nextVent(k, k->vent->next);
            k->ventOutline = 0;
        }
        k->list = k->vent ? ventList(w, k) : nullptr;
        item = Item_First(k->list);
    }
    k->list = nullptr;
    moveTo(k, kSymbols);
    return false;
}

bool symbolItemShows(const Item* item, const Layer* layer)
{
    return Layer_SpanIncludes(item->spanMode, item->layer, item->spanType, layer) != 0;
}

// Accepts null because the loop in symbols calls it once more after the last instance.
Item* firstSymbolItem(const SymbolInst* inst) { return inst && inst->symbol ? Item_First(inst->symbol->graphics) : nullptr; }

bool symbols(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    SymbolInst* inst = k->symbol;
    Item* item = inst && k->object ? k->object->next : nullptr;
    if (!inst) {
        inst = Pnl_GetFirstSymbolInst(Pnl_Of(w));
        item = firstSymbolItem(inst);
    }
    for (; inst; inst = inst->next, item = firstSymbolItem(inst)) {
        for (; item; item = item->next) {
            if (!symbolItemShows(item, k->layer))
                continue;
            // The instance is stored along with the hit, since Walk_PlaceObjPoint and
            // Walk_ObjGetSymbolInst read it between steps.
            k->symbol = inst;
            found(w, k, item, hit);
            Walk_PlaceHitBySymbol(inst, hit);
            return true;
        }
    }
    k->symbol = nullptr;
    // With an image list the walk still has the board to repeat, so it goes back to state 0
    // although that number is lower. Without one, the panel walk ends here.
    moveTo(k, k->images ? kRefs : kDone);
    return false;
}

bool itemRefs(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    // Resumes from the reference, not from the item: item->next would follow the list the item
    // itself lies in, and the reference is also what gives the owning net.
    ItemRef* ref = k->ref ? k->ref->next : Item_FirstRef(k->layer->itemRefs);
    k->ref = ref;
    if (ref) {
        found(w, k, ref->item, hit);
        return true;
    }
    moveTo(k, kComps);
    return false;
}

SList* compList(const PlacedComp* c, int which)
{
    return which == 0 ? Comp_GetRefdesTexts(c) : which == 1 ? Comp_GetDevnameTexts(c) : Comp_GetItems(c);
}

// An unmirrored component shows the items that lie on the walked layer. For a mirrored one, the
// item's layer must be among the other-side cells that start built for the walked layer.
bool compItemShows(const ObjWalk* k, const Item* item)
{
    return k->mirror == 0 ? item->layer == k->layer : Walk_CellsHold(k->otherSide, item->layer);
}

// The next item to show of the current component from `item` on, moving through its three lists.
Item* nextCompItem(ObjWalk* k, Item* item)
{
    for (;;) {
        for (; item; item = item->next)
            if (compItemShows(k, item))
                return item;
        // With compList at 0, an empty rest of the list moves on to 1 and then 2; the next
        // increment gives 3, and null tells comps to take the next component. startComp must set
        // compList back to 0 before this is called again.
        if (++k->compList >= kCompLists)
            return nullptr;
        item = Item_First(compList(k->comp, k->compList));
    }
}

void startComp(ObjWalk* k, PlacedComp* c)
{
    k->comp = c;
    k->mirror = c ? c->mirror : 0;
    k->compList = 0;
}

bool comps(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    Item* item = k->comp && k->object ? k->object->next : nullptr;
    if (!k->comp) {
        CompList* list = Comp_DesignList(w);
        startComp(k, list ? list->head : nullptr);
        item = Item_First(compList(k->comp, 0));
    }
    while (k->comp) {
        // The search starts at the item after the last hit, or at the first reference-designator
        // text of a new component. A component with nothing to show is passed over within the same
        // call.
        if (Item* next = nextCompItem(k, item)) {
            found(w, k, next, hit);
            Walk_PlaceHitByComp(k->comp, hit);
            return true;
        }
        startComp(k, k->comp->next);
        item = Item_First(compList(k->comp, 0));
    }
    moveTo(k, kDone);
    return false;
}

// When itemRefs runs out it has set the state to kComps, so the second test goes straight on to
// the components in the same call. panelStep chains its three states in the same way.
bool boardStep(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    if (k->state == kRefs && itemRefs(w, k, hit))
        return true;
    return k->state == kComps && comps(w, k, hit);
}

bool panelStep(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    if (k->state == kPanelItems && panelItems(w, k, hit))
        return true;
    if (k->state == kVents && vents(w, k, hit))
        return true;
    return k->state == kSymbols && symbols(w, k, hit);
}

void freeWalker(ObjWalk* k)
{
    Walk_FreeCells(k->otherSide);
    Walk_FreeRecord(k);
}

int step(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    if (panelStep(w, k, hit))
        return kWalkFound;
    // Images still due come before the next board object. With images 1 and 2 and objects A and B,
    // the hits are A in 1, A in 2, B in 1, B in 2. The image is null throughout the panel states,
    // as it is first set after a board hit, so panel objects are not repeated.
    if (k->image && !k->firstImageOnly && k->image->next) {
        k->image = k->image->next;
        *hit = k->saved;
        Walk_PlaceHitByImage(w, k->image, hit);
        // The object stays the same but its placement has changed, so vertices, nodes and
        // sub-objects must be read again from the start for this image.
        k->vertex = nullptr;
        k->node = nullptr;
        k->subObject = nullptr;
        return kWalkFound;
    }
    if (!boardStep(w, k, hit)) {
        freeWalker(k);
        return kWalkEnd;
    }
    if (!k->images)
        return kWalkFound;
    // Saved before the image placement, so that each further image starts from the board position
    // and the offsets do not add up. If there is no first image, the hit goes out in board
    // coordinates.
    k->saved = *hit;
    k->image = Walk_FirstImage(k->images);
    if (k->image)
        Walk_PlaceHitByImage(w, k->image, hit);
    return kWalkFound;
}

int stepAny(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    if (!k || !hit)
        return kWalkEnd;
    for (;;) {
        int result = step(w, k, hit);
        // The result must be tested first: at the end of the walk step has already freed k, and
        // reading k->windowed would touch released memory. The box compared is the placed one, so
        // the window is in the same coordinates as the hits.
        if (result != kWalkFound || !k->windowed || Geom_BoxesOverlap(hit->box, k->window))
            return result;
    }
}

// What sets one start form apart from another; start copies it into the walker, so later steps
// need no form of their own.
struct StartForm {
    int32_t state;
    bool images;
    bool firstImageOnly;
    bool skipVents;
};

int start(Workspace* w, Layer* layer, ObjWalk** out, ObjHit* hit, const StartForm& form, const Box* window)
{
    if (!out)
        return kWalkEnd;
    *out = nullptr;
    if (!layer || !hit)
        return kWalkEnd;
    ObjWalk* k = Walk_NewRecord<ObjWalk>();
    if (!k || !Walk_BuildOtherSide(w, layer, &k->otherSide)) {
        Walk_FreeRecord(k);
        return kWalkNoMemory;
    }
    // These fields must be in place before the first step below. Those not set here depend on
    // Walk_NewRecord returning zeroed memory, which makes every handler begin at its first entry.
    k->state = form.state;
    k->layer = layer;
    k->workspace = w;
    k->list = form.state == kPanelItems ? Pnl_GetItemList(w) : nullptr;
    k->images = form.images ? Walk_ImageListOf(w) : nullptr;
    k->firstImageOnly = form.firstImageOnly ? 1 : 0;
    k->skipVents = form.skipVents ? 1 : 0;
    if (window) {
        k->window = *window;
        k->windowed = 1;
    }
    int result = stepAny(w, k, hit);
    *out = result == kWalkFound ? k : nullptr;
    return result;
}

constexpr StartForm kPlain = {kRefs, false, false, false};
constexpr StartForm kPanel = {kPanelItems, false, false, false};
constexpr StartForm kPanelNoVents = {kPanelItems, false, false, true};
constexpr StartForm kImages = {kPanelItems, true, false, false};
constexpr StartForm kImagesNoVents = {kPanelItems, true, false, true};
// Starts at the board's references, so the panel's items, vents and symbols are left out, and each
// board object appears only in the first image.
constexpr StartForm kFirstImage = {kRefs, true, true, false};

} // namespace

int Walk_ObjFirst(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kPlain, nullptr);
}

int Walk_ObjFirstPanel(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kPanel, nullptr);
}

int Walk_ObjFirstPanelNoVents(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kPanelNoVents, nullptr);
}

int Walk_ObjFirstImages(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kImages, nullptr);
}

int Walk_ObjFirstImagesNoVents(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kImagesNoVents, nullptr);
}

int Walk_ObjFirstAtFirstImage(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return start(w, layer, walker, hit, kFirstImage, nullptr);
}

int Walk_ObjFirstInWindow(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit, int32_t xmin, int32_t ymax,
                          int32_t xmax, int32_t ymin)
{
    // A local is enough here because start copies the window into the walker, where later steps
    // read it.
    const Box window{xmin, ymax, xmax, ymin};
    return start(w, layer, walker, hit, kPlain, &window);
}

// A null workspace counts as not being in the panel editor and gets the plain board walk.
int Walk_ObjFirstByMode(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return w && w->editorMode == kEditorPanel ? Walk_ObjFirstPanel(w, layer, walker, hit)
                                              : Walk_ObjFirst(w, layer, walker, hit);
}

// Outside the panel editor this is the plain walk, with neither panel objects nor repetition.
int Walk_ObjFirstImagesByMode(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit)
{
    return w && w->editorMode == kEditorPanel ? Walk_ObjFirstImages(w, layer, walker, hit)
                                              : Walk_ObjFirst(w, layer, walker, hit);
}

// The Next functions are all the same call: form and window are kept in the walker, so the start
// function alone decides what is visited.
int Walk_ObjNext(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextPanel(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextImages(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextAtFirstImage(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextInWindow(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextByMode(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }
int Walk_ObjNextImagesByMode(Workspace* w, ObjWalk* walker, ObjHit* hit) { return stepAny(w, walker, hit); }

// For a walk given up before its end. After kWalkEnd the walker is already gone and must not be
// passed here.
void Walk_ObjFree(ObjWalk* walker)
{
    if (walker)
        freeWalker(walker);
}

Item* Walk_ObjGetCurrent(const ObjWalk* k) { return k ? k->object : nullptr; }
Item* Walk_ObjGetSubObject(const ObjWalk* k) { return k ? k->subObject : nullptr; }
// This getter and the three below answer only in the state their cursor belongs to, and otherwise
// return null.
Net* Walk_ObjGetNet(const ObjWalk* k) { return k && k->state == kRefs && k->ref ? k->ref->owner : nullptr; }
PlacedComp* Walk_ObjGetComp(const ObjWalk* k) { return k && k->state == kComps ? k->comp : nullptr; }
VentPattern* Walk_ObjGetVentPattern(const ObjWalk* k) { return k && k->state == kVents ? k->vent : nullptr; }
SymbolInst* Walk_ObjGetSymbolInst(const ObjWalk* k) { return k && k->state == kSymbols ? k->symbol : nullptr; }

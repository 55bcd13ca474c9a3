// PadWalk: the state handlers, the step with its step-image repetition, and the start, free and
// getter operations.
#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "walk/internal/walk_common.h"
#include "paneldata/pnl_data.h"

namespace {

// Runs a pad walk as a state machine whose handlers share one contract: return true with the hit
// filled and the cursors outer and inner on the position, or move to the next state and return
// false. A start function picks a StartForm, makeWalker builds the record and the first step runs
// at once. Each step tries the panel states, then repeats the last board position on the next step
// image, and only then asks boardStep for a new position. The values index the handler table in
// boardStep, so the two must change together. The getters read the cursors according to the state.
enum PadState : int32_t {
    kRefs = 0,
    kPanelNodes = 1,
    kSymbolNodes = 2,
    kFreeVias = 3,
    kNetVias = 4,
    kPins = 5,
    kCompNodes = 6,
    kDone = 7,
};

void setHit(PadHit* hit, GeomPoint p, int32_t aperture, int32_t id)
{
    hit->x = p.x;
    hit->y = p.y;
    hit->aperture = aperture;
    hit->id = id;
}

// Handlers take null cursors to mean "start at the head of my list". Both must be cleared on a
// change of state, because the next handler casts them to other types.
void moveTo(PadWalk* k, int32_t state)
{
    k->state = state;
    k->outer = k->inner = nullptr;
}

// The first pad entry of the via's padstack for the layer; its aperture may be -1.
bool viaPad(const Via* via, const Layer* layer, int32_t* aperture)
{
    for (const PadstackPad* pad = via->padstack ? via->padstack->firstPad : nullptr; pad; pad = pad->next) {
        if (pad->layer == layer) {
            *aperture = pad->aperture;
            return true;
        }
    }
    return false;
}

// Leaves the via in inner for free vias and net vias alike, which lets Walk_PadGetVia read one
// field in both states. An aperture of -1 is passed on to the caller here, whereas the node
// handlers skip such entries.
bool nextVia(PadWalk* k, Via* from, PadHit* hit)
{
    int32_t aperture = -1;
    for (Via* v = from; v; v = v->next) {
        if (viaPad(v, k->layer, &aperture)) {
            k->inner = v;
            setHit(hit, GeomPoint{v->x, v->y}, aperture, v->id);
            return true;
        }
    }
    return false;
}

// Resumes after the node in outer, or at the head of the list when outer is null.
bool panelNodes(Workspace*, PadWalk* k, PadHit* hit)
{
    auto* n = k->outer ? static_cast<NetNode*>(k->outer)->next : Node_First(k->panelNodes);
    for (; n; n = n->next) {
        if (!n->deleted && n->aperture != -1 && Node_LiesOnLayer(n, k->layer)) {
            k->outer = n;
            setHit(hit, GeomPoint{n->x, n->y}, n->aperture, n->id);
            return true;
        }
    }
    moveTo(k, kSymbolNodes);
    return false;
}

bool symbolNodeShows(const NetNode* n, const Layer* layer)
{
    return !n->deleted && n->aperture != -1 && Layer_SpanIncludes(n->spanKind, n->layer, Layer_GetType(n->layer), layer);
}

// Tolerates a null instance because the loop in symbolNodes calls it right after advancing, when
// the instances may have run out.
NetNode* firstSymbolNode(const SymbolInst* inst) { return inst && inst->symbol ? Node_First(inst->symbol->pads) : nullptr; }

bool symbolNodes(Workspace* w, PadWalk* k, PadHit* hit)
{
    auto* inst = static_cast<SymbolInst*>(k->outer);
    // A set outer means that inner holds the node returned last, so the walk resumes behind it. If
    // that was the symbol's last node, n is null and the outer loop goes on to the next instance.
    NetNode* n = inst ? static_cast<NetNode*>(k->inner)->next : nullptr;
    if (!inst) {
        inst = Pnl_GetFirstSymbolInst(Pnl_Of(w));
        n = firstSymbolNode(inst);
    }
    for (; inst; inst = inst->next, n = firstSymbolNode(inst)) {
        for (; n; n = n->next) {
            if (!symbolNodeShows(n, k->layer))
                continue;
            k->outer = inst;
            k->inner = n;
            GeomPoint p{n->x, n->y};
            PnlData_SymbolPointToWorld(inst, &p);
            // The aperture is turned by the instance's rotation only in the rotating form;
            // otherwise the node's own index is returned.
            int32_t aperture = k->rotateApertures ? Walk_RotateAperture(w, n->aperture, inst->rotation) : n->aperture;
            setHit(hit, p, aperture, n->id);
            return true;
        }
    }
    // The board is visited after the panel only if there is an image list to repeat it over.
    // Without one, the walk ends with the symbols.
    moveTo(k, k->images ? kRefs : kDone);
    return false;
}

bool nodeRefs(Workspace*, PadWalk* k, PadHit* hit)
{
    auto* r = k->outer ? Node_RefNext(static_cast<NodeRef*>(k->outer)) : Node_RefFirst(k->layer->nodeRefs);
    for (; r; r = Node_RefNext(r)) {
        const NetNode* n = r->node;
        if (n->aperture != -1) {
            k->outer = r;
            setHit(hit, GeomPoint{n->x, n->y}, n->aperture, n->id);
            return true;
        }
    }
    moveTo(k, kFreeVias);
    return false;
}

// Uses inner alone and leaves outer null, so a null inner marks the first call.
bool freeVias(Workspace* w, PadWalk* k, PadHit* hit)
{
    Via* from = k->inner ? static_cast<Via*>(k->inner)->next : Via_First(Via_DesignList(w));
    if (nextVia(k, from, hit))
        return true;
    moveTo(k, kNetVias);
    return false;
}

// Outer holds the net and inner its via. Outer is written only on a hit, when nextVia has just set
// inner, so the two always belong together on resuming.
bool netVias(Workspace* w, PadWalk* k, PadHit* hit)
{
    auto* net = static_cast<Net*>(k->outer);
    Via* from = net ? static_cast<Via*>(k->inner)->next : nullptr;
    if (!net) {
        NetList* nets = Net_DesignList(w);
        net = nets ? nets->head : nullptr;
        from = net ? Via_First(net->vias) : nullptr;
    }
    // The via list is restarted for each further net; the check on net covers the advance past the
    // last one.
    for (; net; net = net->next, from = net ? Via_First(net->vias) : nullptr) {
        if (nextVia(k, from, hit)) {
            k->outer = net;
            return true;
        }
    }
    moveTo(k, kPins);
    return false;
}

// The next position of the current pin: once on the walked layer for an unmirrored component,
// once per answering layer of the other-side list for a mirrored one.
bool nextPinPosition(PadWalk* k, const PlacedComp* c, const Pin* pin, PadHit* hit)
{
    int32_t aperture = -1;
    if (c->mirror == 0) {
        if (!k->pinPending)
            return false;
        // Clearing the mark makes the next call for this pin answer false, which sends compPins on
        // to the next pin.
        k->pinPending = 0;
        aperture = Pin_PadApertureOnLayer(pin, k->layer);
    } else {
        while (k->cell && aperture == -1) {
            aperture = Pin_PadApertureOnLayer(pin, k->cell->layer);
            // The cell advances before the aperture is tested, so the next call resumes behind the
            // layer that answered. With three cells answering -1, 12 and 7, the first call returns
            // 12, the second 7 and the third finds no cell left.
            k->cell = k->cell->next;
        }
    }
    if (aperture == -1)
        return false;
    GeomPoint p{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &p);
    setHit(hit, p, aperture, pin->id);
    return true;
}

// Rearms the per-pin state and has to run for each new pin; otherwise nextPinPosition would find
// the mark cleared or the cells used up and skip the pin. Only the component is needed, so the
// call is harmless when the pins have run out.
void startPin(PadWalk* k, const PlacedComp* c)
{
    k->restartCell = c->mirror != 0 ? k->otherSide : nullptr;
    k->cell = k->restartCell;
    k->pinPending = 1;
}

// Resumes on the same pin, not behind it, because a mirrored component's pin can have more
// positions. An unmirrored pin is asked again too, answers false at once and gives way to the
// next.
bool compPins(Workspace* w, PadWalk* k, PadHit* hit)
{
    auto* c = static_cast<PlacedComp*>(k->outer);
    auto* pin = static_cast<Pin*>(k->inner);
    if (!c) {
        CompList* comps = Comp_DesignList(w);
        c = comps ? comps->head : nullptr;
    }
    for (; c; c = c->next, pin = nullptr) {
        // Null here means a component just entered, so its first pin is fetched and armed. A
        // resumed pin skips this and keeps its remaining cells.
        if (!pin) {
            pin = Walk_NextCompPin(c, nullptr, &k->mechanical);
            startPin(k, c);
        }
        for (; pin; pin = Walk_NextCompPin(c, pin, &k->mechanical), startPin(k, c)) {
            if (nextPinPosition(k, c, pin, hit)) {
                k->outer = c;
                k->inner = pin;
                return true;
            }
        }
    }
    moveTo(k, kCompNodes);
    return false;
}

// A mirrored component's node shows on the layer paired with its own. A node without a layer never
// shows for a mirrored component.
bool compNodeShows(const PlacedComp* c, const NetNode* n, const Layer* layer)
{
    if (n->deleted || n->aperture == -1)
        return false;
    return c->mirror == 0 ? n->layer == layer : n->layer && n->layer->paired == layer;
}

// Each node gives at most one position, so resuming goes straight to the node behind inner, unlike
// the pins.
bool compNodes(Workspace* w, PadWalk* k, PadHit* hit)
{
    auto* c = static_cast<PlacedComp*>(k->outer);
    NetNode* n = c ? static_cast<NetNode*>(k->inner)->next : nullptr;
    if (!c) {
        CompList* comps = Comp_DesignList(w);
        c = comps ? comps->head : nullptr;
        n = Node_First(Comp_GetNodes(c));
    }
    for (; c; c = c->next, n = Node_First(Comp_GetNodes(c))) {
        for (; n; n = n->next) {
            if (!compNodeShows(c, n, k->layer))
                continue;
            k->outer = c;
            k->inner = n;
            GeomPoint p{n->x, n->y};
            XfPoint_ComponentPointToWorld(c, &p);
            setHit(hit, p, n->aperture, n->id);
            return true;
        }
    }
    moveTo(k, kDone);
    return false;
}

// Loops because a handler that finds nothing has already moved the state on, and several empty
// states may follow each other. A handler that returned false without calling moveTo would loop
// forever.
bool boardStep(Workspace* w, PadWalk* k, PadHit* hit)
{
    using Handler = bool (*)(Workspace*, PadWalk*, PadHit*);
    // The two panel slots are null because step runs those handlers itself; reaching one here, or
    // a state out of range, ends the walk.
    static constexpr Handler handlers[kDone] = {nodeRefs, nullptr, nullptr, freeVias, netVias, compPins, compNodes};
    while (k->state != kDone) {
        if (k->state < 0 || k->state > kCompNodes || !handlers[k->state])
            return false;
        if (handlers[k->state](w, k, hit))
            return true;
    }
    return false;
}

void placeByImage(Workspace* w, PadWalk* k, PadHit* hit)
{
    GeomPoint p{hit->x, hit->y};
    Pnl_ImageMapPoint(w, k->image, &p);
    hit->x = p.x;
    hit->y = p.y;
    if (k->rotateApertures)
        hit->aperture = Walk_RotateAperture(w, hit->aperture, k->image->angle);
}

// Releases only what the walker made itself: the other-side cells and the record. The panel node
// and image lists are merely referenced.
void freeWalker(PadWalk* k)
{
    Walk_FreeCells(k->otherSide);
    Walk_FreeRecord(k);
}

// Panel positions are returned without image mapping. When panelNodes runs out it sets the symbol
// state, so the second test takes over within the same call.
int step(Workspace* w, PadWalk* k, PadHit* hit)
{
    if (k->state == kPanelNodes && panelNodes(w, k, hit))
        return kWalkFound;
    if (k->state == kSymbolNodes && symbolNodes(w, k, hit))
        return kWalkFound;
    // With three images, a board position is returned by three calls in a row, one per image, and
    // the fourth call fetches a new position. The cursors stay put meanwhile, so the getters still
    // answer for that position.
    if (k->image && !k->firstImageOnly && k->image->next) {
        k->image = k->image->next;
        // Only aperture and coordinates are restored. The id is still in the hit from the call
        // that found the position, so the caller has to pass the same hit throughout.
        hit->aperture = k->savedAperture;
        hit->x = k->savedX;
        hit->y = k->savedY;
        placeByImage(w, k, hit);
        return kWalkFound;
    }
    if (!boardStep(w, k, hit)) {
        freeWalker(k);
        return kWalkEnd;
    }
    if (!k->images)
        return kWalkFound;
    // Saved before mapping, because every image has to map the board position itself; mapping an
    // already mapped point would add up the placements.
    k->savedAperture = hit->aperture;
    k->savedX = hit->x;
    k->savedY = hit->y;
    k->image = Walk_FirstImage(k->images);
    // An empty image list leaves the position unmapped and returns it once.
    if (k->image)
        placeByImage(w, k, hit);
    return kWalkFound;
}

int stepInWindow(Workspace* w, PadWalk* k, PadHit* hit)
{
    for (;;) {
        int result = step(w, k, hit);
        // The result must be tested first: at the end the walker is already freed, and reading its
        // window would touch released memory. The window applies to the final coordinates, after
        // any image mapping.
        if (result != kWalkFound || Geom_PointInBox(hit->x, hit->y, k->window))
            return result;
    }
}

int stepAny(Workspace* w, PadWalk* k, PadHit* hit)
{
    if (!k || !hit)
        return kWalkEnd;
    return k->windowed ? stepInWindow(w, k, hit) : step(w, k, hit);
}

struct StartForm {
    int32_t state;
    bool images;
    bool firstImageOnly;
    bool rotate;
};

// Writes the result only on failure. Fields not set here, such as the cursors, image and windowed,
// are read by the first step, so the walk relies on Walk_NewRecord delivering them zeroed.
PadWalk* makeWalker(Workspace* w, Layer* layer, const StartForm& form, int* result)
{
    PadWalk* k = Walk_NewRecord<PadWalk>();
    if (!k || !Walk_BuildOtherSide(w, layer, &k->otherSide)) {
        Walk_FreeRecord(k);
        *result = kWalkNoMemory;
        return nullptr;
    }
    k->state = form.state;
    k->layer = layer;
    k->panelNodes = Pnl_GetNodeList(w);
    k->images = form.images ? Walk_ImageListOf(w) : nullptr;
    k->firstImageOnly = form.firstImageOnly ? 1 : 0;
    k->rotateApertures = form.rotate ? 1 : 0;
    return k;
}

// The handle is cleared before the other arguments are checked, so every later failure leaves it
// null. It is set only if the first step finds something, since otherwise the walker is already
// gone.
int start(Workspace* w, Layer* layer, PadWalk** out, PadHit* hit, const StartForm& form, const Box* window)
{
    if (!out)
        return kWalkEnd;
    *out = nullptr;
    if (!layer || !hit)
        return kWalkEnd;
    int result = kWalkFound;
    PadWalk* k = makeWalker(w, layer, form, &result);
    if (!k)
        return result;
    // The window has to be in place before the first step, which already filters by it.
    if (window) {
        k->window = *window;
        k->windowed = 1;
    }
    result = stepAny(w, k, hit);
    *out = result == kWalkFound ? k : nullptr;
    return result;
}

constexpr StartForm kPlain = {kRefs, false, false, false};
constexpr StartForm kPanel = {kPanelNodes, false, false, false};
constexpr StartForm kImages = {kPanelNodes, true, false, false};
constexpr StartForm kImagesRot = {kPanelNodes, true, false, true};
// Starts at the board, so the panel's own nodes and symbols are left out although an image list is
// used.
constexpr StartForm kFirstImage = {kRefs, true, true, false};

} // namespace

int Walk_PadFirst(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return start(w, layer, walker, hit, kPlain, nullptr);
}

int Walk_PadFirstPanel(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return start(w, layer, walker, hit, kPanel, nullptr);
}

int Walk_PadFirstImages(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return start(w, layer, walker, hit, kImages, nullptr);
}

int Walk_PadFirstImagesRot(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return start(w, layer, walker, hit, kImagesRot, nullptr);
}

int Walk_PadFirstAtFirstImage(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return start(w, layer, walker, hit, kFirstImage, nullptr);
}

int Walk_PadFirstInWindow(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit, int32_t xmin, int32_t ymax,
                          int32_t xmax, int32_t ymin)
{
    const Box window{xmin, ymax, xmax, ymin};
    return start(w, layer, walker, hit, kPlain, &window);
}

int Walk_PadFirstByMode(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    // Without a workspace the mode cannot be read and the plain form is used.
    return w && w->editorMode == kEditorPanel ? Walk_PadFirstPanel(w, layer, walker, hit)
                                              : Walk_PadFirst(w, layer, walker, hit);
}

int Walk_PadFirstImagesByMode(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit)
{
    return w && w->editorMode == kEditorPanel ? Walk_PadFirstImages(w, layer, walker, hit)
                                              : Walk_PadFirst(w, layer, walker, hit);
}

// The form is recorded in the walker, so all the Next operations are the same step and the one
// called has no influence on the walk.
int Walk_PadNext(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextPanel(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextImages(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextAtFirstImage(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextInWindow(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextByMode(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }
int Walk_PadNextImagesByMode(Workspace* w, PadWalk* walker, PadHit* hit) { return stepAny(w, walker, hit); }

void Walk_PadFree(PadWalk* walker)
{
    if (walker)
        freeWalker(walker);
}

// The state test guards the cast: outer is a NodeRef only in this state, while for panel nodes it
// is the NetNode itself.
NetNode* Walk_PadGetNode(const PadWalk* k)
{
    return k && k->state == kRefs && k->outer ? static_cast<NodeRef*>(k->outer)->node : nullptr;
}

Via* Walk_PadGetVia(const PadWalk* k)
{
    return k && (k->state == kFreeVias || k->state == kNetVias) ? static_cast<Via*>(k->inner) : nullptr;
}

Pin* Walk_PadGetPin(const PadWalk* k) { return k && k->state == kPins ? static_cast<Pin*>(k->inner) : nullptr; }

// Free vias, panel positions and component nodes give null. For a net via the net is the outer
// cursor; node references and pins are asked for theirs.
Net* Walk_PadGetNet(const PadWalk* k)
{
    if (!k)
        return nullptr;
    if (k->state == kRefs) {
        NetNode* n = Walk_PadGetNode(k);
        return n ? n->net : nullptr;
    }
    if (k->state == kNetVias)
        return static_cast<Net*>(k->outer);
    if (k->state == kPins)
        return k->inner ? Pin_GetNet(static_cast<Pin*>(k->inner)) : nullptr;
    return nullptr;
}

PlacedComp* Walk_PadGetComp(const PadWalk* k)
{
    return k && (k->state == kPins || k->state == kCompNodes) ? static_cast<PlacedComp*>(k->outer) : nullptr;
}

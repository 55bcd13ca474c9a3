// PadObjWalk: the pads of a layer followed by the nodes held by its polygons.
#include "core/app_workspace.h"
#include "model/item.h"
#include "walk/internal/walk_common.h"
#include "walk/walk_obj.h"

namespace {

// Chains two walks into one: first the pads of a layer, then the nodes held by the layer's
// polygons. The record's phase tells which walk inner points to, a PadWalk in phase 0 and an
// ObjWalk in phase 1, and the switch happens inside whichever call finds the pads used up. The
// form chosen at the start is kept in the record because the object walk is started much later and
// must match the pad walk. Its values index kStarts, so both have to keep the same order.
enum Form : int32_t {
    kPlain = 0,
    kPanel = 1,
    kImages = 2,
    kImagesRot = 3,
    kFirstImage = 4,
};

using PadStart = int (*)(Workspace*, Layer*, PadWalk**, PadHit*);
using ObjStart = int (*)(Workspace*, Layer*, ObjWalk**, ObjHit*);

struct FormStarts {
    PadStart pads;
    ObjStart objects;
};

// One row per Form value. The rotating form differs only in its pads; its objects use the same
// start as kImages.
const FormStarts kStarts[] = {
    {Walk_PadFirst, Walk_ObjFirst},
    {Walk_PadFirstPanel, Walk_ObjFirstPanel},
    {Walk_PadFirstImages, Walk_ObjFirstImages},
    {Walk_PadFirstImagesRot, Walk_ObjFirstImages},
    {Walk_PadFirstAtFirstImage, Walk_ObjFirstAtFirstImage},
};

// Steps the object walk (which has just returned `result`) to the first polygon node; the record
// is freed at its end.
int nodesFrom(Workspace* w, PadObjWalk* k, int result, PadHit* hit)
{
    auto* objects = static_cast<ObjWalk*>(k->inner);
    // Objects that are not polygons, and polygons without a usable node, are passed over until a
    // node turns up or the object walk ends.
    while (result == kWalkFound) {
        if (k->objHit.kind == kItemPolygon && Walk_ObjNodeFirst(w, objects, hit) == kWalkFound)
            return kWalkFound;
        result = Walk_ObjNext(w, objects, &k->objHit);
    }
    // The object walk has freed itself by now or was never made, so only the record is left to
    // release. Callers must not touch k after a result other than kWalkFound.
    Walk_FreeRecord(k);
    return result == kWalkNoMemory ? kWalkNoMemory : kWalkEnd;
}

// Runs only after the pad walk has ended and freed itself, so overwriting inner loses nothing.
// Phase and inner have to change together, or Walk_PadObjFree would cast inner to the wrong type.
int startObjects(Workspace* w, PadObjWalk* k, PadHit* hit)
{
    k->phase = 1;
    ObjWalk* objects = nullptr;
    int result = kStarts[k->form].objects(w, k->layer, &objects, &k->objHit);
    // Null if the start failed, but nodesFrom uses the pointer only after kWalkFound.
    k->inner = objects;
    return nodesFrom(w, k, result, hit);
}

int step(Workspace* w, PadObjWalk* k, PadHit* hit)
{
    if (!k || !hit)
        return kWalkEnd;
    if (k->phase == 0) {
        if (Walk_PadNext(w, static_cast<PadWalk*>(k->inner), hit) == kWalkFound)
            return kWalkFound;
        // The end of the pads is not reported; the same call goes on to the first polygon node.
        return startObjects(w, k, hit);
    }
    auto* objects = static_cast<ObjWalk*>(k->inner);
    // The current polygon's remaining nodes come first, and only then does the object walk
    // advance.
    if (Walk_ObjNodeNext(w, objects, hit) == kWalkFound)
        return kWalkFound;
    return nodesFrom(w, k, Walk_ObjNext(w, objects, &k->objHit), hit);
}

int start(Workspace* w, Layer* layer, PadObjWalk** out, PadHit* hit, int32_t form)
{
    if (!out)
        return kWalkEnd;
    *out = nullptr;
    if (!layer || !hit)
        return kWalkEnd;
    PadObjWalk* k = Walk_NewRecord<PadObjWalk>();
    if (!k)
        return kWalkNoMemory;
    k->layer = layer;
    k->form = form;
    PadWalk* pads = nullptr;
    int result = kStarts[form].pads(w, layer, &pads, hit);
    // Running out of memory stops the start, while kWalkEnd only means that the layer has no pads
    // and the polygons still get their turn. The record is freed here because startObjects, which
    // otherwise does so, is not reached.
    if (result == kWalkNoMemory) {
        Walk_FreeRecord(k);
        return kWalkNoMemory;
    }
    k->inner = pads;
    // On a layer without pads, the first hit is therefore already a polygon node. If there is none
    // either, k has been freed and the handle stays null.
    if (result != kWalkFound)
        result = startObjects(w, k, hit);
    *out = result == kWalkFound ? k : nullptr;
    return result;
}

// A null workspace counts as not being in the Panel editor, which selects the plain form below.
bool inPanel(const Workspace* w) { return w && w->editorMode == kEditorPanel; }

} // namespace

int Walk_PadObjFirst(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit) { return start(w, layer, k, hit, kPlain); }

int Walk_PadObjFirstPanel(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, kPanel);
}

int Walk_PadObjFirstImages(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, kImages);
}

int Walk_PadObjFirstImagesRot(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, kImagesRot);
}

int Walk_PadObjFirstAtFirstImage(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, kFirstImage);
}

int Walk_PadObjFirstPanelByMode(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, inPanel(w) ? kPanel : kPlain);
}

int Walk_PadObjFirstImagesByMode(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, inPanel(w) ? kImages : kPlain);
}

int Walk_PadObjFirstImagesRotByMode(Workspace* w, Layer* layer, PadObjWalk** k, PadHit* hit)
{
    return start(w, layer, k, hit, inPanel(w) ? kImagesRot : kPlain);
}

// One step serves all forms, since the record's form matters only when the object walk is started.
int Walk_PadObjNext(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }
int Walk_PadObjNextPanel(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }
int Walk_PadObjNextImages(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }
int Walk_PadObjNextAtFirstImage(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }
int Walk_PadObjNextPanelByMode(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }
int Walk_PadObjNextByMode(Workspace* w, PadObjWalk* k, PadHit* hit) { return step(w, k, hit); }

// For a walk stopped early. The phase selects the free operation for inner, which has to run
// before the record holding that pointer is released.
void Walk_PadObjFree(PadObjWalk* k)
{
    if (!k)
        return;
    if (k->phase == 0)
        Walk_PadFree(static_cast<PadWalk*>(k->inner));
    else
        Walk_ObjFree(static_cast<ObjWalk*>(k->inner));
    Walk_FreeRecord(k);
}

// Answers only during the pads; in phase 1 inner is an ObjWalk and must not be read as a PadWalk,
// so polygon nodes give null.
Net* Walk_PadObjGetNet(const PadObjWalk* k)
{
    return k && k->phase == 0 ? Walk_PadGetNet(static_cast<const PadWalk*>(k->inner)) : nullptr;
}

// The counterpart for phase 1: null as long as pads are being returned.
VentPattern* Walk_PadObjGetVentPattern(const PadObjWalk* k)
{
    return k && k->phase == 1 ? Walk_ObjGetVentPattern(static_cast<const ObjWalk*>(k->inner)) : nullptr;
}

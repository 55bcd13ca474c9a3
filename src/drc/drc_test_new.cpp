// The test-only checks of one new object, for the commands that vet an object before they keep
// it: the object against the pads and tracks of its layer near it, by the first pass's values,
// recording nothing.
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "drc/drc_check.h"
#include "drc/drc_frame.h"
#include "journal/undo_journal.h"
#include "model/drc_pass.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "drc/drc_touch.h"
#include "model/net_node.h"
#include "model/sel_item.h"

namespace {

using namespace drc_frame;

// The largest X or Y size of the D-code table: what any object's pen can add to its reach.
int32_t largestSize(Workspace* w)
{
    int32_t x = 0, y = 0;
    Dcode_MaxSizes(Dcode_TableOf(w), &x, &y);
    return x > y ? x : y;
}

// The objects of the layer that the check kind collects in the box (crossing ones too), checked
// against the shape with the rule; true at the first violation.
bool againstBox(Workspace* w, const DrcShape& shape, int32_t layerNumber, int32_t collectKind, int32_t checkKind,
                int32_t rule, Box box)
{
    SelList* list = Drc_CollectCandidates(w, box, layerNumber, collectKind, 1, "");
    const bool found = Drc_CheckAgainstList(w, checkKind, kDrcPassTestOnly, layerNumber, layerNumber, rule, shape,
                                            list, layerOf(w, layerNumber));
    SelList_FreeList(list);
    return found;
}

} // namespace

bool Drc_CheckAgainstList(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2,
                          int32_t rule, const DrcShape& object, const SelList* list, const Layer* layer)
{
    for (const SelItem* s = list ? list->first : nullptr; s; s = s->next) {
        DrcShape other;
        if (!Drc_ObjectGeometry(w, s, layer, &other))
            continue;
        const bool itself = (object.item && other.item == object.item) ||
                            (!object.item && object.selKind == other.selKind && !other.item &&
                             object.at.x == other.at.x && object.at.y == other.at.y && object.aperture == other.aperture &&
                             object.net == other.net);
        if (!itself && Drc_CheckPair(w, checkKind, passId, layer1, layer2, rule, object, other))
            return true;
    }
    return false;
}

namespace {

struct Stage {
    int32_t collectKind, checkKind, rule;
};

// The shape against the objects of the first stage in its box grown by the rule and the largest
// D-code size, then against those of the second in that box grown again; in an unnamed undo tag.
bool twoStages(Workspace* w, const DrcShape& shape, int32_t layer, Stage first, Stage second)
{
    const int32_t m = largestSize(w);
    Undo_PushTag(w, 0);
    const Box box = Geom_BoxGrown(shape.box, first.rule + m);
    bool found = againstBox(w, shape, layer, first.collectKind, first.checkKind, first.rule, box);
    if (!found)
        found = againstBox(w, shape, layer, second.collectKind, second.checkKind, second.rule,
                           Geom_BoxGrown(box, second.rule + m));
    Undo_PopTag(w);
    return found;
}

const DrcPass* firstPass(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    return s && !s->passes.empty() ? &s->passes.front() : nullptr;
}

} // namespace

bool Drc_TestNewItem(Workspace* w, const Item* item, int32_t layer)
{
    const DrcPass* p = firstPass(w);
    if (!item || !p)
        return false;
    DrcShape shape;
    shape.selKind = 1;
    shape.item = item;
    shape.net = Item_GetOwner(item);
    shape.layer = item->layer;
    Item_Extents(&shape.box, w, item);
    return twoStages(w, shape, layer, Stage{1, 2, p->values[kDrcTrackToPad]}, Stage{4, 4, p->values[kDrcTrackToTrack]});
}

bool Drc_TestNewNode(Workspace* w, const NetNode* node, int32_t layer)
{
    const DrcPass* p = firstPass(w);
    if (!node || !p)
        return false;
    DrcShape shape;
    shape.selKind = kSelNode;
    shape.at = GeomPoint{node->x, node->y};
    shape.aperture = node->aperture;
    shape.net = node->net;
    shape.layer = node->layer;
    shape.box = Drc_FlashExtents(w, node->x, node->y, node->aperture);
    return twoStages(w, shape, layer, Stage{4, 2, p->values[kDrcTrackToPad]}, Stage{1, 1, p->values[kDrcPadToPad]});
}

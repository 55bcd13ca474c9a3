// The Voltrace export's free flashes: each a part of a one-terminal decal of its aperture and
// layer, so that pads that belong to no pin and no via are not lost.
#include <cstdio>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "translators/voltrace/vtr_export.h"

namespace {

// The number is an index into e->flashDecals, and parts, decals and part types all build the name
// from it, so the three agree: index 0 gives "PD0 ".
std::string decalName(size_t number) { return "PD" + std::to_string(number) + " "; }

size_t decalOf(VtrExport* e, const NetNode* n)
{
    // A linear search on the aperture and layer pair. Entries are only appended, so an index
    // handed out once stays valid. The list is filled while the flash parts are written, so
    // Vtr_WriteFlashParts has to run before the decals and part types.
    for (size_t i = 0; i < e->flashDecals.size(); ++i)
        if (e->flashDecals[i].aperture == n->aperture && e->flashDecals[i].layer == n->layer)
            return i;
    e->flashDecals.push_back({n->aperture, n->layer});
    return e->flashDecals.size() - 1;
}

int flashParts(VtrExport* e, const SList* nodes, int* counter)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n)) {
        // A node already marked on entry is skipped. The mark set below keeps a flash that is
        // reached through two lists from being written twice.
        if (n->deleted || (n->flags & kNodeMark) || Vtr_LayerDrawNumber(e, n->layer) <= 0)
            continue;
        Node_SetMark(n);
        const std::string name = Cadx_UniqueRefdes(&e->model, "P", counter);
        if (Vtr_WritePartLine(e, name, decalName(decalOf(e, n)), n->x, n->y))
            return 1;
    }
    return 0;
}

int padLine(VtrExport* e, int32_t layer, int32_t aperture)
{
    const DcodeTable* t = Dcode_TableOf(e->w);
    // The pad writers use their own stream pointer, so it has to follow e->f before each shape.
    e->pads.f = e->f;
    if (Vtr_PutInt(e, layer))
        return 1;
    // An index outside the aperture table still gets a pad, a 254000 by 254000 rectangle, so the
    // line stays complete.
    const int shape = Dcode_IsValidIndex(t, aperture) ? Ap_WriteVoltrace(Dcode_GetAperture(t, aperture), &e->pads, 0.0, 0, nullptr)
                                                      : Vtr_WriteRectPad(&e->pads, 254000, 254000);
    // Carries a pad writer's failure into the export, so that later field writers stop too.
    if (shape)
        e->failed = true;
    return shape || Vtr_PutLong(e, 0) || Vtr_PutNewline(e);
}

} // namespace

int Vtr_WriteFlashParts(VtrExport* e)
{
    // One counter runs through the editor's list and every net.
    int counter = 0;
    if (flashParts(e, Node_EditorList(e->w, nullptr), &counter))
        return 1;
    for (const Net* n = Net_DesignList(e->w)->head; n; n = n->next)
        if (flashParts(e, n->nodes, &counter))
            return 1;
    return 0;
}

int Vtr_WriteFlashDecals(VtrExport* e)
{
    for (size_t i = 0; i < e->flashDecals.size(); ++i) {
        const int32_t layer = Vtr_PadLayerNumber(e, e->flashDecals[i].layer);
        // A stack needs a top and a bottom line besides the flash's own. An inner flash gives -1,
        // -2 and 0, three lines; a top flash is itself the -2 line, leaving two. The count must
        // match the conditions on the filler lines below.
        const bool outer = layer == -2 || layer == 0;
        if (Vtr_WriteOneTerminalHeader(e, decalName(i)) || Vtr_PutInt(e, outer ? 2 : 3) || Vtr_PutNewline(e) ||
            padLine(e, layer, e->flashDecals[i].aperture) ||
            (layer != -2 && Vtr_PutLine(e, " -2  0 R 0 ")) || (layer != 0 && Vtr_PutLine(e, " 0  0 R 0 ")))
            return 1;
    }
    return 0;
}

int Vtr_WriteFlashPartTypes(VtrExport* e)
{
    for (size_t i = 0; i < e->flashDecals.size(); ++i)
        if (Vtr_PutTwo(e, decalName(i).c_str(), decalName(i).c_str()) || Vtr_PutLine(e, " I UND 0 0 0 0"))
            return 1;
    return 0;
}

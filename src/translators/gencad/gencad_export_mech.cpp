// The GenCAD export of drilled holes: the board's own drill hits as $MECH HOLE records.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/gencad/gencad_export.h"
#include "translators/gencad/gencad_reader.h"
#include "translators/gencad_pads.h"

namespace {

constexpr int kModule = 753;
constexpr int kWriteFailed = 1;

bool isDrill(const NcElement* e) { return e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill; }

bool isHit(const NcPoint* p) { return p->kind == kNcHit || p->kind == kNcSymbolDrill || p->kind == kNcLinkedCopy; }

// The hits of the padstack drill table are the padstacks' own holes, which the import drills
// again from the padstacks: written here too, they would come back twice.
bool holdsHoles(const Layer* l)
{
    return (l->type == 13 || l->type == kLayerTypeNc) && l->ncTable &&
           std::strcmp(l->ncTable->name, kCadxPadstackDrillTable) != 0;
}

std::string hole(const GencadPadOut* out, const NcPoint* p, int32_t size)
{
    char x[64], y[64], d[64];
    return std::string("HOLE ") + Gencad_FormatLength(out, p->x, x, sizeof x) + " " +
           Gencad_FormatLength(out, p->y, y, sizeof y) + " " + Gencad_FormatLength(out, size, d, sizeof d) + "\n";
}

bool put(GencadPadOut* out, const std::string& text) { return out->f && std::fputs(text.c_str(), out->f) >= 0; }

void layerHoles(const GencadPadOut* out, const Layer* l, std::string* holes)
{
    for (const NcElement* e = l->ncElements ? static_cast<const NcElement*>(l->ncElements->head) : nullptr; e;
         e = e->next) {
        const NcTool* tool = isDrill(e) && !e->panel ? NcTool_FindTool(l->ncTable, e->tool) : nullptr;
        for (const NcPoint* p = tool && e->points ? static_cast<const NcPoint*>(e->points->head) : nullptr; p;
             p = p->next)
            if (isHit(p))
                *holes += hole(out, p, tool->size);
    }
}

} // namespace

int Gencad_WriteMech(const LayerList* layers, GencadPadOut* out)
{
    std::string holes;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (holdsHoles(l))
            layerHoles(out, l, &holes);
    if (holes.empty())
        return 0; // a board without holes has no $MECH, as before
    if (put(out, std::string(Gencad_SectionName(kGcMech)) + "\n" + holes + Gencad_SectionEndName(kGcMech) + "\n"))
        return 0;
    Msg_ReportMessage(kSevError, kModule, kWriteFailed);
    return 1;
}

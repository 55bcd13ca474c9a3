// The chain of vent files of a Fire 9XXX layer: a Fire file has one merge polarity, so the panel's
// vents, whose voids and clear fills need the other one, go into files of their own that the
// layer's file set runs through before the layer's own data.
#include <cstdio>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_fire_write.h"
#include "model/item.h"
#include "model/net_node.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "walk/walk_flatten.h"

namespace {

GbrFireVentFile* appendFile(GbrFireVentChain* chain, int polarity)
{
    GbrFireVentFile file;
    file.path = Gbr_FireVentFileName(chain->base, polarity, ++chain->counter);
    file.polarity = polarity;
    chain->files.push_back(std::move(file));
    return &chain->files.back();
}

// The last file when it is in the polarity, else a new one.
GbrFireVentFile* fileIn(GbrFireVentChain* chain, int polarity)
{
    if (!chain->files.empty() && chain->files.back().polarity == polarity)
        return &chain->files.back();
    return appendFile(chain, polarity);
}

// A vent polygon: a solid one's outline, a patterned one's fill draws and flashes (a clear
// pattern's outline first, its fill then scratched from it in a file of the opposite polarity),
// then its voids in the opposite polarity.
void addPolygon(GbrFireVentChain* chain, const Item* polygon, bool inverted, int polarity)
{
    GbrFireVentFile* file = fileIn(chain, polarity);
    const ItemPolygonTail& p = polygon->poly;
    if (p.polyType == kPolyPlain)
        file->items.push_back(polygon);
    if (p.polyType == kPolyFilled) {
        if (inverted) {
            file->items.push_back(polygon);
            if (Item_First(p.fills) || Node_First(p.nodes))
                file = appendFile(chain, -polarity);
        }
        for (const Item* fill = Item_First(p.fills); fill; fill = fill->next)
            file->items.push_back(fill);
        for (const NetNode* n = Node_First(p.nodes); n; n = Node_Next(n))
            file->nodes.push_back(n);
    }
    if (!Item_First(p.voids))
        return;
    if (file->polarity != -polarity)
        file = appendFile(chain, -polarity);
    for (const Item* v = Item_First(p.voids); v; v = v->next)
        file->items.push_back(v);
}

// A pattern's outline lines: in the polarity of its fill (the opposite for a clear pattern).
void addLine(GbrFireVentChain* chain, const Item* line, bool inverted, int polarity)
{
    fileIn(chain, inverted ? -polarity : polarity)->items.push_back(line);
}

} // namespace

std::string Gbr_FireVentFileName(const std::string& base, int polarity, int counter)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%c.v%02d", polarity == 1 ? 'S' : 'P', counter);
    return base + suffix;
}

void Gbr_FireCollectVents(GbrFireVentChain* chain, const std::string& mainPath,
                          const std::vector<WalkVentObjects>& vents, int drawingPolarity)
{
    char base[kPathMax];
    Str_CopyN(base, mainPath.c_str(), sizeof base);
    Path_StripExtension(base);
    chain->base = base;
    chain->counter = 0;
    chain->files.clear();
    for (const WalkVentObjects& v : vents) {
        const bool inverted = Vent_IsClear(v.pattern) != 0;
        for (const Item* it = Item_First(v.items); it; it = it->next) {
            const int kind = it->kind & kItemKindMask;
            if (kind == kItemPolygon)
                addPolygon(chain, it, inverted, drawingPolarity);
            else if (kind == kItemLine)
                addLine(chain, it, inverted, drawingPolarity);
        }
    }
}

void Gbr_FireEndChain(GbrFireVentChain* chain, const std::string& next, int drawingPolarity)
{
    if (chain->files.empty())
        return;
    if (chain->files.back().polarity != drawingPolarity) {
        GbrFireVentFile end;
        end.polarity = drawingPolarity;
        chain->files.push_back(std::move(end));
    }
    chain->files.back().path = next;
}

int Gbr_FireWriteVents(GbrWriter* g, const GbrFireVentFile& file)
{
    g->currentDcode = -1;
    g->firstCoord = true;
    g->bothCoords = true;
    for (const NetNode* n : file.nodes) {
        if (g->error)
            break;
        Gbr_WriteFlash(g, n->x, n->y, n->aperture);
    }
    for (const Item* it : file.items) {
        if (g->error)
            break;
        if ((it->kind & kItemKindMask) == kItemPolygon)
            Gbr_WriteRegion(g, it->poly.outline);
        else
            Gbr_WriteObject(g, it);
    }
    return g->error;
}

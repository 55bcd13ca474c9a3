// The Voltrace export read back by our import: the input draws lines, arcs and vias on a 10-mil
// grid into two nets of two parts' pins and a third net of one pin, in one of the four flavours.
// The export must write, our import must read what it wrote, and every stretch of line and every
// via of the two nets of pins must come back in its net, on its layer, with its width.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "cad_write_board.h"
#include "core/pref_settings.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace {

using cadfuzz::Board;
using cadfuzz::Input;

int32_t widthOf(Workspace* w, const Item* i)
{
    return i->width >= 0 ? i->width : ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), i->aperture));
}

// A stretch of a named net's line (its ends in the lesser-first order, either way round), or a
// via at its place (layer and width 0).
struct Stretch {
    std::string net;
    bool via;
    int32_t layer, width, x0, y0, x1, y1;
    auto operator<=>(const Stretch&) const = default;
};

// The named nets' lines' stretches and their vias, sorted: equal lists are equal multisets of
// them. Kept as records, not texts: the texts were two allocations each, a tenth of an input's.
std::vector<Stretch> copper(Workspace* w, const std::set<std::string>& names)
{
    std::vector<Stretch> out;
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next) {
        if (!names.count(n->name))
            continue;
        for (const Item* i = Item_First(n->objects); i; i = i->next) {
            if ((i->kind & kItemKindMask) != kItemLine)
                continue;
            const int32_t layer = i->layer ? i->layer->type : -1;
            const int32_t width = widthOf(w, i);
            for (const Vertex* a = Vtx_First(i->line.vertices); a && Vtx_Next(a); a = Vtx_Next(a)) {
                const Vertex* c = Vtx_Next(a);
                if (a->x == c->x && a->y == c->y)
                    continue;
                const bool turned = std::pair {c->x, c->y} < std::pair {a->x, a->y};
                const Vertex* p = turned ? c : a;
                const Vertex* q = turned ? a : c;
                out.push_back(Stretch {n->name, false, layer, width, p->x, p->y, q->x, q->y});
            }
        }
        for (const Via* v = Via_First(n->vias); v; v = v->next)
            out.push_back(Stretch {n->name, true, 0, 0, v->x, v->y, v->x, v->y});
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run and the program folder, and the run's record of
    // what every input takes the same (the nets compared, the file written), made once.
    struct Run {
        std::set<std::string> pinned;
        std::string path;
    };
    static const Run run = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
            Pref_InitStartup(self); // ROMANSIM.FNT is in the program folder
        return Run {{"A", "B"}, Fuzz_TempFolder("voltrace_write") + "/out.asc"};
    }();
    if (size < 2)
        return 0;
    Input in {data, size};
    const int flavour = in.byte() % 4;
    Workspace* w = Fuzz_DesignWorkspace();
    Board b = cadfuzz::build(w);
    cadfuzz::draw(b, in);
    const std::vector<Stretch> before = copper(w, run.pinned);
    if (Vtr_ExportFile(w, flavour, run.path.c_str()) != 1)
        std::abort(); // a design of top and bottom and few layers always goes out
    if (Vtr_ImportFile(w, 0, 2, run.path.c_str()) != 1)
        std::abort(); // our import takes what our export writes
    if (copper(w, run.pinned) != before)
        std::abort();
    // The file stays: the next input's export replaces it whole.
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}

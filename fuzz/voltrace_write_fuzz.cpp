// The Voltrace export read back by our import: the input draws lines, arcs and vias on a 10-mil
// grid into two nets of two parts' pins and a third net of one pin, in one of the four flavours.
// The export must write, our import must read what it wrote, and every stretch of line and every
// via of the two nets of pins must come back in its net, on its layer, with its width.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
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

// The named nets' lines' stretches (either way round) and their vias.
std::multiset<std::string> copper(Workspace* w, const std::set<std::string>& names)
{
    std::multiset<std::string> out;
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next) {
        if (!names.count(n->name))
            continue;
        for (const Item* i = Item_First(n->objects); i; i = i->next) {
            if ((i->kind & kItemKindMask) != kItemLine)
                continue;
            const std::string at = std::string(n->name) + " " + std::to_string(i->layer ? i->layer->type : -1) +
                                   " " + std::to_string(widthOf(w, i)) + " ";
            for (const Vertex* a = Vtx_First(i->line.vertices); a && Vtx_Next(a); a = Vtx_Next(a)) {
                const Vertex* c = Vtx_Next(a);
                if (a->x == c->x && a->y == c->y)
                    continue;
                const std::string p = std::to_string(a->x) + "," + std::to_string(a->y);
                const std::string q = std::to_string(c->x) + "," + std::to_string(c->y);
                out.insert(at + std::min(p + " " + q, q + " " + p));
            }
        }
        for (const Via* v = Via_First(n->vias); v; v = v->next)
            out.insert(std::string(n->name) + " via " + std::to_string(v->x) + "," + std::to_string(v->y));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run and the program folder, once.
    static const bool ready = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
            Pref_InitStartup(self); // ROMANSIM.FNT is in the program folder
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    Input in {data, size};
    const int flavour = in.byte() % 4;
    Workspace* w = Fuzz_DesignWorkspace();
    Board b = cadfuzz::build(w);
    cadfuzz::draw(b, in);
    const std::set<std::string> pinned {"A", "B"};
    const std::multiset<std::string> before = copper(w, pinned);
    const std::string path = Fuzz_TempFolder("voltrace_write") + "/out.asc";
    if (Vtr_ExportFile(w, flavour, path.c_str()) != 1)
        std::abort(); // a design of top and bottom and few layers always goes out
    if (Vtr_ImportFile(w, 0, 2, path.c_str()) != 1)
        std::abort(); // our import takes what our export writes
    if (copper(w, pinned) != before)
        std::abort();
    ::unlink(path.c_str());
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}

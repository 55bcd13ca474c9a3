// GenCAD export: the small design's pins moved, their pad chosen among the aperture shapes (at
// any rotation and size), the component turned and mirrored, a net track moved and the net's name,
// the unit and the stored INTERTRACK taken from the input. The file must hold every section in
// order, and our reader takes every line of it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/ws_blocks.h"
#include "fuzz_boxes.h"
#include "model/aperture_base.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "translators/gencad/gencad_export.h"
#include "translators/gencad/gencad_reader.h"
#include "translators/trx_services.h"
#include "netlist_common.h"

namespace {

constexpr int kShapes[] = {kApTypeRound, kApTypeSquare, kApTypeRectangle, kApTypeOblong, 7, 5, 8, 18};
constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];

int32_t word(const uint8_t*& data, size_t& size)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && size; ++i, --size)
        v = v << 8 | *data++;
    return static_cast<int32_t>(v) % 715000001;
}

uint8_t byte(const uint8_t*& data, size_t& size)
{
    if (!size)
        return 0;
    --size;
    return *data++;
}

struct Design {
    Workspace* w;
    int32_t first = -1; // the first of the shapes' D-codes
    Item* track = nullptr;
};

Workspace* workspaceWithApertures()
{
    // The D-code table is made with the workspace, the services after the netlist design reset
    // them.
    Ap_RegisterModule();
    Workspace* w = NetlistFuzz_Workspace();
    Ap_RegisterModule();
    Trx_RegisterApertureWriters();
    return w;
}

Design& design()
{
    static Design d {workspaceWithApertures()};
    if (d.first >= 0)
        return d;
    for (int i = 0; i < kShapeCount; ++i) {
        Aperture* ap = Ap_NewOfType(kShapes[i]);
        ap->SetSizeX(254000);
        ap->SetSizeY(127000);
        const int32_t index = Dcode_Add(Dcode_TableOf(d.w), ap);
        d.first = d.first < 0 ? index : d.first;
        Ap_Delete(ap);
    }
    Net* net = Net_DesignList(d.w)->head;
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 1000, 0, 0);
    DrawAttr attr {Layer_Find(d.w->layers, 0), d.first, 0, -1};
    d.track = Item_CreateLine(d.w, net->objects, v, &attr, net, 1);
    return d;
}

void checkFile(FILE* f)
{
    std::rewind(f);
    GencadReader* r = Gencad_NewReader(nullptr, f);
    if (!r)
        std::abort();
    r->quiet = 1;
    static const int kOrder[] = {kGcHeader, kGcBoard, kGcPads, kGcPadstacks, kGcShapes, kGcComponents,
                                 kGcDevices, kGcSignals, kGcTracks, kGcLayers, kGcRoutes};
    int section = kGcNoSection;
    int seen = 0;
    GencadRecord rec;
    while (Gencad_NextLine(r)) {
        // Net names come from the input: only their SIGNAL and ROUTE lines may not parse.
        const bool named = std::strcmp(r->texts[0], "SIGNAL") == 0 || std::strcmp(r->texts[0], "ROUTE") == 0;
        if (Gencad_ParseRecord(r, section, &rec) != 0 && !named)
            std::abort();
        if (rec.kind == 1) {
            if (seen >= 11 || rec.section != kOrder[seen])
                std::abort();
            section = rec.section;
            ++seen;
        } else if (rec.kind == 2) {
            if (rec.sectionEnd != section)
                std::abort();
            section = kGcNoSection;
        } else if (rec.kind == 3 && rec.keyword == kGkUnits) {
            Gencad_SetUnits(r, rec.textA, rec.integer);
        }
    }
    if (seen != 11 || section != kGcNoSection)
        std::abort();
    Gencad_FreeReader(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Design& d = design();
    if (size < 4)
        return 0;
    const uint8_t options = byte(data, size);
    const uint8_t shape = byte(data, size);
    const uint8_t turn = byte(data, size);
    d.w->settings->unit = options & 3;
    PlacedComp* c = Comp_DesignList(d.w)->head;
    c->rotation = turn * 1.5;
    c->mirror = (options >> 2) % 3;
    Aperture* ap = Dcode_GetAperture(Dcode_TableOf(d.w), d.first + shape % kShapeCount);
    // One rebuild of the shape for the three changes, as a maker of an aperture holds it.
    ApBase_HoldRebuild(ap);
    ap->SetRotation((shape >> 3) * 15.0);
    ap->SetSizeX(word(data, size) & 0xffffff);
    ap->SetSizeY(word(data, size) & 0xffffff);
    ApBase_ReleaseRebuild(ap);
    const int32_t pad = shape & 0x80 ? 9999 : d.first + shape % kShapeCount; // 9999: no such D-code
    for (Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next) {
        pin->x = word(data, size);
        pin->y = word(data, size);
        pin->aperture = pad;
    }
    Vertex* v = Vtx_First(d.track->line.vertices);
    v->x = word(data, size);
    v->y = word(data, size);
    AttrList* board = Dsn_Of(d.w)->boardAttrs;
    Attr_ClearList(board);
    std::string rest(reinterpret_cast<const char*>(data), size);
    rest = rest.substr(0, std::strlen(rest.c_str()));
    const size_t cut = rest.find('|');
    Attr_Add(board, "GENCAD", "INTERTRACK", rest.substr(0, cut).c_str());
    for (char& ch : rest)
        ch = static_cast<unsigned char>(ch) < ' ' ? '_' : ch; // a name is one line
    Net* net = Net_DesignList(d.w)->head;
    std::snprintf(net->name, sizeof net->name, "%s", cut == std::string::npos ? "" : rest.substr(cut + 1).c_str());
    // The file is written to memory and read from there: a scratch file on the disk (made for each
    // input, or kept for the run and emptied) took a tenth of an input's time in system calls.
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    if (!out)
        std::abort();
    const int written = Gencad_WriteDesign(d.w, out);
    if (std::fclose(out) != 0 || written != 0 || length == 0)
        std::abort();
    FILE* in = fmemopen(text, length, "r");
    if (!in)
        std::abort();
    checkFile(in);
    std::fclose(in);
    std::free(text);
    return 0;
}

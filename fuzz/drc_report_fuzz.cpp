// Fuzz target of the DRC violation report: the input is a run of violations, 24 bytes each (the
// check kind, the two points, the tolerance and the distance, and for each side its layer and
// object: an item, a pad, a drill mark or none), made in a fresh design's DRC results with a few
// layers, pads and drill marks. The report is built, every kind selected under each layer filter
// and its lines made, and Save All writes one kind's file in the harness's temporary folder for
// one input in eight. Nothing may crash, overflow or leak, whatever the values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "reports/rpt_drc.h"

namespace {

constexpr size_t kRecord = 24;
constexpr int32_t kKindBits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 0x4000, 0x8000};

int32_t word(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

// A side of a violation: the byte's low bits choose the object's kind, the rest its index.
DrcErrObject side(uint8_t how, uint8_t layer, const std::vector<NetNode*>& nodes)
{
    DrcErrObject o;
    o.layer = layer % 7 == 6 ? -1 : layer % 7;
    switch (how & 3) {
    case 0: o.type = 6, o.node = nodes.empty() ? nullptr : nodes[(how >> 2) % nodes.size()]; break;
    case 1: o.type = 46, o.drill = int32_t(how >> 2) - 8; break; // some out of range
    case 2: o.type = 1; break;                                   // an item side without an item
    default: o.type = how >> 2; break;                           // a kind the report does not know
    }
    return o;
}

void makeViolations(Workspace* w, DrcSettings* s, const uint8_t* data, size_t size)
{
    LayerList* list = Layer_CurrentList(w);
    for (int32_t n = 0; n < 6; ++n)
        Layer_GetOrCreate(list, n);
    if (!s->nodes)
        s->nodes = Node_NewList();
    std::vector<NetNode*> nodes;
    for (int i = 0; i < 4; ++i)
        nodes.push_back(Node_Create(w, s->nodes, i * 1000000, -i * 2000000, nullptr, i - 1, nullptr, 0));
    for (int i = 0; i < 40; ++i) {
        DrcDrillMark mark;
        mark.x = i * 12700, mark.y = -i * 25400, mark.size[0] = i * 1270, mark.size[1] = (40 - i) * 1270;
        DrcData_AddDrillMark(w, mark);
    }
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        const uint8_t* r = data + at;
        DrcViolation v;
        v.type = r[0] < 240 ? kKindBits[r[0] % 15] : word(r + 20);
        v.point1[0] = word(r + 4), v.point1[1] = word(r + 8);
        v.point2[0] = ~v.point1[1], v.point2[1] = word(r + 12);
        v.tolerance = word(r + 16), v.distance = word(r + 20);
        v.objects[0] = side(r[1], r[2], nodes);
        v.objects[1] = side(r[3], uint8_t(r[2] >> 3), nodes);
        DrcData_AddViolation(w, v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the catalogue gives the report its formats, opened once for the run.
    static const bool opened = Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision,
                                                   kMsgMinorRevision) == 0;
    (void)opened;
    Workspace* w = Fuzz_DesignWorkspace();
    DrcSettings* s = DrcData_Settings(w);
    if (s && size > 0) {
        makeViolations(w, s, data + 1, size - 1);
        DrcViolationReport r;
        if (Rpt_BuildDrc(w, &r)) {
            std::vector<std::string> lines;
            for (int filter = 0; filter < 3; ++filter)
                for (int kind = 0; kind < kDrcReportKinds; ++kind) {
                    Rpt_SelectDrc(w, &r, kind, filter, data[0] % 7);
                    Rpt_DrcKindLines(r, kind, &lines);
                }
        }
        if ((data[0] & 7) == 0) {
            const std::string& folder = Fuzz_TempFolder("drc_report_");
            const std::string path = folder + "/drc.rpt";
            if (!folder.empty()) {
                Rpt_SaveDrcAll(w, data[0] >> 6, data[0] % 7, path.c_str());
                Rpt_SaveDrc(w, (data[0] >> 3) % kDrcReportKinds, 0, -1, path.c_str());
                std::remove(path.c_str());
            }
        }
        DrcData_ClearViolations(w);
        s->drills.clear();
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}

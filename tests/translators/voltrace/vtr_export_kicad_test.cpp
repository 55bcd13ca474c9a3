// KiCad demo boards through our Voltrace export: each board as pcbnew writes it in GenCAD
// (tools/kicad-gencad.py) comes in by our GenCAD import with pcbnew's components, pins and nets;
// our Voltrace export of it names, in the signal records of each net of two or more pins, the pins
// pcbnew gives that net; and our Voltrace import of the export gives every track, arc and via of
// those nets back in the net of the same name, to the unit, with pcbnew's footprints where the
// GenCAD import placed them and pcbnew's nets. Skipped without KiCad, Xvfb or
// xdotool.
#include <map>
#include <set>
#include <sstream>

#include "model/layer.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

// The pins each SIGNAL names, by net.
std::map<std::string, std::set<std::string>> signalPins(const std::string& text)
{
    std::map<std::string, std::set<std::string>> pins;
    std::istringstream in(text);
    std::string line, net;
    bool connection = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "*SIGNAL*") {
            net = second;
            connection = true;
        } else if (connection) {
            pins[net].insert(first);
            pins[net].insert(second);
            connection = false;
        }
    }
    return pins;
}

class VtrExportKicad : public VtrExportTest, public testing::WithParamInterface<std::string> {
protected:
    // The nets of two or more pins: name -> "refdes.pin" set.
    std::map<std::string, std::set<std::string>> designNets()
    {
        std::map<std::string, std::set<std::string>> nets;
        for (Net* n = Net_DesignList(w())->head; n; n = n->next) {
            if (Vtr_NetPinCount(n) < 2)
                continue;
            for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next) {
                const auto* c = static_cast<const PlacedComp*>(e->aux);
                nets[n->name].insert(std::string(c && c->refdes ? c->refdes : "") + "." +
                                     static_cast<const Pin*>(e->data)->name);
            }
        }
        return nets;
    }
    // The placed parts other than the file's parts of vias and free pads ("VIPS" and "PD" decals),
    // with their pins, nets and pads.
    std::multiset<std::string> parts()
    {
        std::multiset<std::string> out;
        for (const PlacedComp* c = Comp_DesignList(w())->head; c; c = c->next) {
            const PartDef* part = Comp_GetPartDef(c);
            const std::string type = part ? part->name : "";
            if (type.rfind("VIPS", 0) == 0 || type.rfind("PD", 0) == 0)
                continue;
            out.insert(componentRow(c));
        }
        return out;
    }
    // Every two-point stretch of the lines, every arc and via of the named nets, by layer name.
    std::multiset<std::string> segments(const std::set<std::string>& names)
    {
        std::multiset<std::string> out;
        for (Net* n = Net_DesignList(w())->head; n; n = n->next) {
            if (!names.count(n->name))
                continue;
            const std::string net = std::string(n->name) + " ";
            for (const Item* i = Item_First(n->objects); i; i = i->next) {
                const std::string at = net + (i->layer ? i->layer->name : "-") + " w" +
                                       std::to_string(widthOf(w(), i));
                if ((i->kind & kItemKindMask) == kItemArc) {
                    out.insert(at + " arc " + std::to_string(i->arc.cx) + "," + std::to_string(i->arc.cy) + " " +
                               std::to_string(i->arc.sx) + "," + std::to_string(i->arc.sy));
                    continue;
                }
                if ((i->kind & kItemKindMask) != kItemLine)
                    continue;
                for (const Vertex* a = Vtx_First(i->line.vertices); a && Vtx_Next(a); a = Vtx_Next(a)) {
                    const Vertex* b = Vtx_Next(a);
                    if (a->x == b->x && a->y == b->y)
                        continue;
                    SList* pair = Node_NewList();
                    Vtx_Append(pair, a->x, a->y, 0);
                    Vtx_Append(pair, b->x, b->y, 0);
                    out.insert(at + pathOf(pair));
                    Vtx_FreeList(pair, 1);
                }
            }
            for (const Via* v = Via_First(n->vias); v; v = v->next)
                out.insert(net + "via " + std::to_string(v->x) + "," + std::to_string(v->y) + padsOf(v->padstack));
        }
        return out;
    }
};

TEST_P(VtrExportKicad, ExportNamesPcbnewsPinsAndReadsBackEveryTrack)
{
    if (GetParam() == "no-kicad-demos")
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    TempDir dir;
    std::string errors;
    const int written = kicad::writeGencad(GetParam(), dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    const kicad::GencadBoard kicad = kicad::readGencadReport(dir.file("board.txt"));
    testing::internal::CaptureStderr();
    ASSERT_EQ(Gencad_ImportFile(w(), dir.file("board.cad").c_str()), 1);
    testing::internal::GetCapturedStderr();

    // pcbnew's nets of two or more pins, by their pin sets.
    std::map<std::string, std::set<std::string>> byNet;
    std::map<std::string, int> padCount; // pads may share a name
    for (const kicad::GencadPin& p : kicad.pins)
        if (p.net != "-" && p.pad != "-") {
            byNet[p.net].insert(p.refdes + "." + p.pad);
            ++padCount[p.net];
        }
    std::multiset<std::set<std::string>> pcbnew;
    for (const auto& [name, pins] : byNet)
        if (padCount[name] >= 2)
            pcbnew.insert(pins);
    const std::map<std::string, std::set<std::string>> nets = designNets();
    std::set<std::string> names;
    for (const auto& [name, pins] : nets)
        names.insert(name);
    const std::multiset<std::string> before = segments(names);
    testing::internal::CaptureStderr();
    const std::string text = exported(2);
    const std::string exportLog = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(text.empty()) << exportLog;

    std::multiset<std::set<std::string>> written2;
    for (const auto& [name, pins] : signalPins(text))
        written2.insert(pins);
    EXPECT_EQ(written2, pcbnew) << "every net of two or more pins names pcbnew's pins";

    const std::multiset<std::string> placed = parts();
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    // Read back: pcbnew's footprints where the GenCAD import placed them, with their pins' pads,
    // and pcbnew's nets of two or more pins.
    std::multiset<std::string> footprints;
    for (const kicad::GencadComponent& c : kicad.placed)
        footprints.insert(c.refdes);
    std::multiset<std::string> backRefdes;
    const std::multiset<std::string> back = parts();
    for (const std::string& row : back)
        backRefdes.insert(row.substr(0, row.find(' ')));
    EXPECT_EQ(backRefdes, footprints);
    EXPECT_EQ(back, placed);
    std::multiset<std::set<std::string>> backNets;
    for (const auto& [name, pins] : designNets())
        backNets.insert(pins);
    EXPECT_EQ(backNets, pcbnew) << "the nets read back are pcbnew's";
    const std::multiset<std::string> after = segments(names);
    std::vector<std::string> lost, gained;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    EXPECT_GT(before.size(), 20u);
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << before.size() << " lost, first " << lost.front();
    EXPECT_TRUE(gained.empty()) << gained.size() << " gained, first " << (gained.empty() ? "" : gained.front());
}

std::vector<std::string> boards()
{
    std::vector<std::string> out;
    for (const char* name : {"pic_programmer/pic_programmer", "stickhub/StickHub", "video/video"}) {
        const std::string path = std::string("/usr/share/kicad/demos/") + name + ".kicad_pcb";
        for (const auto& b : kicad::demoBoards())
            if (b.string() == path)
                out.push_back(path);
    }
    if (out.empty())
        out.push_back("no-kicad-demos");
    return out;
}

INSTANTIATE_TEST_SUITE_P(Demos, VtrExportKicad, testing::ValuesIn(boards()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return kicad::nameOf(info.param.substr(info.param.rfind('/') + 1));
                         });

} // namespace

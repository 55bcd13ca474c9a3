// KiCad's four-layer demo board with some of its vias made blind and buried
// (tools/kicad-buried-vias.py), brought in through KiCad's GenCAD export as the GenCAD peer test
// brings its boards: our IPC-D-356 export writes every via of every net, the blind and buried
// ones as 307 records with their layer span, a blind one followed by its 027 pad record, and each
// via record agrees with KiCad's record of that via. Skipped without KiCad, Xvfb or xdotool.
//
// KiCad's documented differences, allowed for:
//   - KiCad writes every via as 317, with access 01 (reached from the top), 02 (from the bottom)
//     or 03 (buried) and no span; ours follow the record form for blind and buried vias;
//   - KiCad's GenCAD file numbers the inner layers from the bottom (In1.Cu is INNER2 of a
//     four-layer board), so a via from the top to In1.Cu spans three copper layers here;
//   - the GenCAD import lists BOTTOM first, so our design numbers its copper layers from the
//     bottom (the span's numbers count from the head of the layer list);
//   - positions: KiCad's netlist counts from the auxiliary origin, the GenCAD file from the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/via.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/ipc356_lines.h"
#include "translators/ipc356_records.h"
#include "translators/ipc356_write.h"
#include "translators/trx_services.h"

namespace {

using ipc356_records::Record;

struct Span {
    long x, y;         // tenths of a mil from the page origin
    std::string span;  // columns 75-80 as our design numbers its copper layers
    bool top, bottom;  // whether it reaches the top or the bottom layer
};

long tenths(long long nm) { return nm >= 0 ? long((nm + 1270) / 2540) : -long((-nm + 1270) / 2540); }

// The changed vias, their KiCad layers (1 top to 4 bottom) turned into the GenCAD file's layers
// and numbered as our design counts its copper layers, from the head of its layer list.
std::vector<Span> readSpans(const std::string& path, Workspace* w)
{
    static const char* gencadName[] = {"", "TOP", "INNER2", "INNER1", "BOTTOM"};
    auto number = [w](const char* name) {
        int n = 0;
        for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
            if (Ipc356_IsCopperType(l->type) && (++n, std::string(l->name) == name))
                return n;
        return 0;
    };
    std::vector<Span> out;
    std::ifstream in(path);
    long long x, y;
    int first, last;
    while (in >> x >> y >> first >> last) {
        int a = number(gencadName[first]), b = number(gencadName[last]);
        if (a > b)
            std::swap(a, b);
        char span[16];
        std::snprintf(span, sizeof span, "L%02dL%02d", a, b);
        out.push_back({tenths(x), tenths(y), span, first == 1, last == 4});
    }
    return out;
}

const Record* viaAt(const std::vector<Record>& records, long x, long y)
{
    for (const Record& r : records)
        if (r.refdes == "VIA" && std::labs(r.x - x) <= 1 && std::labs(r.y - y) <= 1)
            return &r;
    return nullptr;
}

int countLines(const std::string& text, const std::string& code)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        n += line.compare(0, code.size(), code) == 0 ? 1 : 0;
    return n;
}

// GenCAD carries no layer span: every via padstack without a pad on the top or the bottom layer
// gets the span its pads describe, the copper layers from its first pad to its last.
void spansFromPads(Workspace* w)
{
    std::vector<Layer*> copper;
    for (Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (Ipc356_IsCopperType(l->type))
            copper.push_back(l);
    std::map<std::pair<int, int>, int32_t> sets;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        for (Via* v = Via_First(Net_GetVias(n)); v; v = v->next) {
            int first = -1, last = -1;
            for (int i = 0; i < int(copper.size()); ++i)
                if (Pstk_PadAperture(v->padstack, copper[i]) >= 0)
                    first = first < 0 ? i : first, last = i;
            if (first < 0 || (first == 0 && last == int(copper.size()) - 1))
                continue;
            auto [at, added] = sets.try_emplace({first, last}, 0);
            if (added) {
                at->second = LSet_FirstFreeNumber(LSet_DesignList(w));
                LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), at->second);
                set->type = kLSetBlindBuried;
                for (int i = first; i <= last; ++i)
                    LSet_SetMember(set, i - first + 1, copper[i]);
            }
            v->padstack->layerSpan = at->second;
        }
}

using Ipc356BuriedKicad = CadBoardTest<::testing::Test>;

TEST_F(Ipc356BuriedKicad, BlindAndBuriedViasOfANetAreWrittenWithTheirLayerSpan)
{
    std::string demo;
    for (const auto& b : kicad::demoBoards())
        if (b.filename().string().rfind("kit-dev-coldfire", 0) == 0)
            demo = b.string();
    if (demo.empty())
        GTEST_SKIP() << "KiCad's four-layer demo board is not installed";
    TempDir dir;
    const std::string board = dir.file("buried.kicad_pcb"), spansFile = dir.file("buried.spans");
    const std::string make = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-buried-vias.py") + "' '" + demo +
                             "' 3 '" + board + "' '" + spansFile + "' > /dev/null 2>&1";
    const int made = std::system(make.c_str());
    if (WIFEXITED(made) && WEXITSTATUS(made) == 2)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    ASSERT_EQ(made, 0) << make;
    std::string errors;
    const int written = kicad::writeGencad(board, dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    ASSERT_EQ(Gencad_ImportFile(f_.w, dir.file("board.cad").c_str()), 1);
    spansFromPads(f_.w);

    const std::string d356 = dir.file("kicad.d356");
    const std::string ipc = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-ipc356.py") + "' '" + board + "' '" +
                            d356 + "' '" + dir.file("kicad.points") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(ipc.c_str()), 0);
    std::string exported;
    ASSERT_EQ(Ipc356_ExportNetlist(f_.w, &exported, 0, 0, 0, "", 2), 0);
    std::ofstream(testing::TempDir() + "ipc356_buried_kicad.ours.d356") << exported;
    const std::vector<Record> theirs = ipc356_records::records(kicad::readText(d356));
    const std::vector<Record> mine = ipc356_records::records(exported);

    // The positions differ by the auxiliary origin: taken from a pin both files have.
    long dx = 0, dy = 0;
    bool offset = false;
    for (const Record& r : mine)
        for (const Record& k : theirs)
            if (!offset && r.refdes != "VIA" && r.refdes == k.refdes && r.pin == k.pin)
                dx = k.x - r.x, dy = k.y - r.y, offset = true;
    ASSERT_TRUE(offset) << "no pin in both files";

    const std::vector<Span> spans = readSpans(spansFile, f_.w);
    ASSERT_EQ(spans.size(), 9u);
    int blind = 0;
    for (const Span& s : spans) {
        SCOPED_TRACE(s.span + " at " + std::to_string(s.x) + "," + std::to_string(s.y));
        const Record* ours = viaAt(mine, s.x, s.y);
        const Record* k = viaAt(theirs, s.x + dx, s.y + dy);
        ASSERT_NE(k, nullptr) << "KiCad writes the via";
        ASSERT_NE(ours, nullptr) << "the via of the net is written";
        EXPECT_EQ(ours->code, "307");
        EXPECT_EQ(ours->span, s.span);
        EXPECT_EQ(ours->hole, k->hole);
        EXPECT_EQ(ours->plated, k->plated);
        EXPECT_NEAR(ours->width, k->width, 1);
        blind += s.top || s.bottom ? 1 : 0;
        // Access: the top, the bottom layer's code (the copper layer count), else the span's first.
        EXPECT_EQ(ours->access, s.top ? "A01" : s.bottom ? "A04" : "A" + s.span.substr(1, 2));
    }
    EXPECT_EQ(countLines(exported, "027"), blind) << "a pad record after every blind via";

    // No via of a net is lost: ours are KiCad's, through vias as 317 in KiCad's form.
    int ourVias = 0, kicadVias = 0;
    for (const Record& r : mine)
        if (r.refdes == "VIA") {
            ++ourVias;
            const Record* k = viaAt(theirs, r.x + dx, r.y + dy);
            EXPECT_NE(k, nullptr) << "ours only: " << r.text();
            if (k && r.code == "317") {
                EXPECT_EQ(r.access + " D" + std::to_string(r.hole) + r.plated, k->access + " D" + std::to_string(k->hole) + k->plated);
            }
        }
    for (const Record& r : theirs)
        kicadVias += r.refdes == "VIA" ? 1 : 0;
    EXPECT_EQ(ourVias, kicadVias);
}

} // namespace

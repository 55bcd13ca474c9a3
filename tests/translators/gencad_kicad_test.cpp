// KiCad's GenCAD 1.4 export of its demo boards (written by KiCad's own board
// editor, driven by tools/kicad-gencad.py) imported by our GenCAD import: the
// components, their pins, the pins' nets and the vias are those pcbnew's Python
// module reports. Then our IPC-D-356 export of the imported board is compared
// with KiCad's own IPC-D-356 file of the board (tools/kicad-ipc356.py), record
// for record in columns 1 to 71, and the pins' solder-mask digit. Skipped without KiCad, Xvfb or
// xdotool.
//
// KiCad's documented differences, allowed for:
//   - its IPC-D-356 positions are measured from the board's auxiliary origin,
//   its GenCAD from the
//     page's origin: the two are offset by one vector, taken from the first
//     matching record;
//   - a net name longer than 14 characters keeps its last 14 characters, in
//   capitals, and
//     colliding names get "#n": nets are compared by their members, not their
//     names;
//   - KiCad writes unconnected pads as net "N/C" records and drops pads without
//   a number: those
//     are not in a netlist made from nets, and are left out of the comparison;
//   - it puts the solder-mask field one column to the left of ours (73-74), and
//     tents its vias by a board setting that GenCAD does not carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/ipc356_points.h"
#include "translators/ipc356_records.h"
#include "translators/ipc356_write.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/trx_services.h"

namespace gencad_kicad {

using kicad::kUnitsPerNm;
using KicadPin = kicad::GencadPin;
using KicadBoard = kicad::GencadBoard;

using ipc356_records::Record;
using ipc356_records::records;

// KiCad's record and ours agree but for the documented differences: we cut the
// hole and the pad size to a tenth of a mil where KiCad rounds; a round pad has
// a blank height with us and 0 with KiCad; KiCad writes every pad's turn, we
// only an aperture's own turn, which for a rectangle or an oval is the same
// modulo half a turn (and means nothing for a round pad); positions carry the
// GenCAD file's six significant digits.
bool agree(const Record& ours, const Record& kicad)
{
    auto near = [](long a, long b) { return std::labs(a - b) <= 1; };
    const bool round = ours.height < 0;
    const bool turned = round || std::fmod(std::fabs(ours.rotation - kicad.rotation), 180.0) < 0.5;
    return ours.code == kicad.code && ours.plated == kicad.plated && ours.access == kicad.access &&
           (ours.hole < 0) == (kicad.hole < 0) && near(ours.hole, kicad.hole) && near(ours.x, kicad.x) &&
           near(ours.y, kicad.y) && near(ours.width, kicad.width) &&
           (round ? kicad.height <= 0 : near(ours.height, kicad.height)) && turned;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using GencadKicad = CadBoardTest<::testing::TestWithParam<std::string>>;

TEST_P(GencadKicad, ImportHasPcbnewsPartsAndNetsAndExportsKicadsNetlist)
{
    if (GetParam() == "no-kicad-demos")
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    TempDir dir;
    std::string errors;
    const int written = kicad::writeGencad(GetParam(), dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    const KicadBoard kicad = kicad::readGencadReport(dir.file("board.txt"));
    if (kicad.components.empty())
        GTEST_SKIP() << "the board has no footprints";

    ASSERT_EQ(Gencad_ImportFile(f_.w, dir.file("board.cad").c_str()), 1);

    // Components by reference designator, at pcbnew's place (GenCAD writes inches
    // to 1e-6).
    std::map<std::string, PlacedComp*> ours;
    for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
        ours[c->refdes ? c->refdes : ""] = c;
    std::set<std::string> kicadNames, ourNames;
    for (const auto& [name, at] : kicad.components)
        kicadNames.insert(name);
    for (const auto& [name, c] : ours)
        ourNames.insert(name);
    EXPECT_EQ(ourNames, kicadNames);
    // KiCad writes a bottom part's turn as it holds it, with "MIRRORX": the part keeps that turn
    // on both sides (the centroid report shows it), mirrored about the x axis on the bottom.
    for (const auto& [name, at] : kicad.components) {
        const auto c = ours.find(name);
        if (c == ours.end())
            continue;
        const double turn = std::fmod(std::fabs(c->second->rotation - at.rotation), 360.0);
        EXPECT_LT(std::min(turn, 360.0 - turn), 0.01) << name << " " << at.side << " at " << at.rotation;
        EXPECT_EQ(c->second->mirror, at.side == "bottom" ? 1 : 0) << name;
    }

    // Every numbered pad a pin of its component, at pcbnew's place, and the nets'
    // members equal.
    const auto tolerance = kicad::gencadTolerance;
    std::map<std::string, std::set<std::string>> kicadNets, ourNets;
    int checked = 0;
    for (const KicadPin& p : kicad.pins) {
        if (p.pad == "-")
            continue;
        auto c = ours.find(p.refdes);
        if (c == ours.end())
            continue;
        // Pads may share a name (mounting holes): the nearest of that name.
        const Pin* found = nullptr;
        double best = 0;
        GeomPoint near{};
        for (const Pin* pin = Comp_GetPins(c->second)->first; pin; pin = pin->next) {
            if (p.pad != pin->name)
                continue;
            const GeomPoint at = Nl_PinLocation(c->second, pin);
            const double d = std::hypot(at.x / kUnitsPerNm - double(p.x), at.y / kUnitsPerNm - double(p.y));
            if (!found || d < best)
                found = pin, best = d, near = at;
        }
        if (!found) {
            ADD_FAILURE() << p.refdes << "." << p.pad << " is not a pin";
            continue;
        }
        ++checked;
        const auto place = kicad.components.at(p.refdes);
        EXPECT_NEAR(near.x / kUnitsPerNm, double(p.x), tolerance(place.x)) << p.refdes << "." << p.pad;
        EXPECT_NEAR(near.y / kUnitsPerNm, double(p.y), tolerance(place.y)) << p.refdes << "." << p.pad;
        if (p.net != "-")
            kicadNets[p.net].insert(p.refdes + "." + p.pad);
    }
    EXPECT_GT(checked, 0);
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next) {
            const Pin* pin = static_cast<const Pin*>(e->data);
            const PlacedComp* c = static_cast<const PlacedComp*>(e->aux);
            ourNets[n->name].insert(std::string(c && c->refdes ? c->refdes : "?") + "." + pin->name);
        }
    std::multiset<std::set<std::string>> kicadPartition, ourPartition;
    for (const auto& [name, members] : kicadNets)
        kicadPartition.insert(members);
    for (const auto& [name, members] : ourNets)
        ourPartition.insert(members);
    EXPECT_EQ(ourPartition, kicadPartition);
    for (const auto& members : kicadPartition)
        if (!ourPartition.count(members))
            ADD_FAILURE() << "KiCad's net not ours: " << *members.begin() << " and " << members.size() - 1 << " more";
    for (const auto& members : ourPartition)
        if (!kicadPartition.count(members))
            ADD_FAILURE() << "our net not KiCad's: " << *members.begin() << " and " << members.size() - 1 << " more";

    size_t ourVias = 0;
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
        for (const Via* v = Via_First(Net_GetVias(n)); v; v = v->next)
            ++ourVias;
    EXPECT_EQ(ourVias, kicad.vias.size());

    // Our IPC-D-356 of the imported board beside KiCad's, record for record.
    const std::string d356 = dir.file("kicad.d356");
    const std::string points = dir.file("kicad.points");
    const std::string ipc = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-ipc356.py") + "' '" + GetParam() +
                            "' '" + d356 + "' '" + points + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(ipc.c_str()), 0);
    std::string exported;
    ASSERT_EQ(Ipc356_ExportNetlist(f_.w, &exported, 0, 0, 0, "", 2), 0);
    std::vector<Record> theirs = records(readText(d356)), mine = records(exported);
    std::ofstream(testing::TempDir() + "gencad_kicad_" + kicad::nameOf(GetParam()) + ".ours.d356") << exported;
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(mine.size(), theirs.size());
    std::set<std::string> custom, slots;
    for (const KicadPin& p : kicad.pins) {
        // Cut as the records cut them.
        const std::string key = p.refdes.substr(0, 6) + "-" + p.pad.substr(0, 4);
        if (p.shape == "custom")
            custom.insert(key);
        if (p.shape == "slot")
            slots.insert(key);
    }
    // Pins are matched by designator and pin, vias (all "VIA") by position; the
    // positions differ by the auxiliary origin, taken from the first pin both
    // files have.
    auto pinKey = [](const Record& r) { return r.code + " " + r.refdes + "-" + r.pin; };
    std::multimap<std::string, const Record*> theirPins;
    for (const Record& r : theirs)
        if (r.refdes != "VIA")
            theirPins.emplace(pinKey(r), &r);
    long dx = 0, dy = 0;
    bool offset = false;
    for (const Record& r : mine) {
        auto found = theirPins.find(pinKey(r));
        if (r.refdes != "VIA" && found != theirPins.end()) {
            dx = found->second->x - r.x, dy = found->second->y - r.y, offset = true;
            break;
        }
    }
    ASSERT_TRUE(offset) << "no pin in both files";
    std::multimap<std::pair<long, long>, const Record*> theirVias;
    for (const Record& r : theirs)
        if (r.refdes == "VIA")
            theirVias.emplace(std::pair{r.x, r.y}, &r);
    int differing = 0, compared = 0, maskDiffering = 0;
    for (const Record& r : mine) {
        Record moved = r;
        moved.x += dx, moved.y += dy;
        const Record* k = nullptr;
        if (r.refdes == "VIA") {
            // Within a tenth of a mil each way (the GenCAD file's rounding).
            for (long ex = -1; ex <= 1 && !k; ++ex)
                for (long ey = -1; ey <= 1 && !k; ++ey)
                    if (auto v = theirVias.find({moved.x + ex, moved.y + ey}); v != theirVias.end()) {
                        k = v->second;
                        theirVias.erase(v);
                    }
        } else {
            // Designators are cut to 6 characters and pin names to 4, so a key may
            // repeat: the nearest record of the key.
            auto [first, last] = theirPins.equal_range(pinKey(r));
            auto best = last;
            for (auto p = first; p != last; ++p)
                if (best == last || std::labs(p->second->x - moved.x) + std::labs(p->second->y - moved.y) <
                                        std::labs(best->second->x - moved.x) + std::labs(best->second->y - moved.y))
                    best = p;
            if (best != last) {
                k = best->second;
                theirPins.erase(best);
            }
        }
        if (!k) {
            if (++differing <= 10)
                ADD_FAILURE() << "ours only: " << moved.text();
            continue;
        }
        ++compared;
        Record expected = *k;
        if (custom.count(r.refdes + "-" + r.pin)) {
            // KiCad writes a custom pad's anchor size and turn; we the whole shape's.
            expected.width = moved.width, expected.height = std::max(moved.height, 0L);
            expected.rotation = moved.rotation;
        }
        if (slots.count(r.refdes + "-" + r.pin)) {
            // KiCad writes an oblong hole's width; GenCAD carries one drill size, its
            // length.
            expected.hole = moved.hole;
        }
        if (!agree(moved, expected) && ++differing <= 10)
            ADD_FAILURE() << "ours   " << moved.text() << "\nKiCad's " << k->text();
        // The GenCAD file carries no solder mask, so every pad of ours is open on its side(s):
        // KiCad's pads are open too, but its vias are tented by its board setting.
        if (r.refdes != "VIA" && moved.mask != k->mask && ++maskDiffering <= 10)
            ADD_FAILURE() << "mask " << moved.mask << " KiCad's " << k->mask << ": " << moved.text();
    }
    EXPECT_GT(compared, 0);
    int kicadOnly = 0;
    for (const auto& [key, r] : theirPins)
        if (++kicadOnly <= 10)
            ADD_FAILURE() << "KiCad's only: " << r->text();
    for (const auto& [key, r] : theirVias)
        if (++kicadOnly <= 10)
            ADD_FAILURE() << "KiCad's only: " << r->text();
    EXPECT_EQ(kicadOnly, 0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(maskDiffering, 0);

    ipc356_points::expectExportReadsBack(f_.w, dir.path());
}

INSTANTIATE_TEST_SUITE_P(Demos, GencadKicad,
                         ::testing::ValuesIn(kicad::boardParams([](const std::string& name) {
                             // Three boards keep the run short: each needs KiCad's editor started once.
                             return name == "pic_programmer.kicad_pcb" || name == "video.kicad_pcb" ||
                                    name.rfind("kit-dev-coldfire", 0) == 0;
                         })),
                         [](const ::testing::TestParamInfo<std::string>& info) { return kicad::boardTestName(info.param); });

} // namespace gencad_kicad

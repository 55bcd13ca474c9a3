// Queries from a macro in the headless workstation on a real board: KiCad's interf_u demo brought
// in through KiCad's own GenCAD export (tools/kicad-gencad.py). The pins of its DSUB25 connector
// queried where pcbnew puts them, each pick beside the one before it, and a pad, a track and a
// via each queried inside, at the pick distance from its edge and just beyond. Skipped without
// KiCad, Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kBoard = "/usr/share/kicad/demos/interf_u/interf_u.kicad_pcb";

// The blocks of a data log: each query's lines, the title first.
std::vector<std::vector<std::string>> queries(const std::string& log)
{
    std::vector<std::vector<std::string>> blocks;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Query ", 0) == 0)
            blocks.emplace_back();
        if (!blocks.empty() && !line.empty() && line[0] != '\'')
            blocks.back().push_back(line);
    }
    return blocks;
}

std::string valueOf(const std::vector<std::string>& block, const std::string& label)
{
    for (const std::string& line : block)
        if (line.rfind(label + ":", 0) == 0)
            return line.size() > label.size() + 2 ? line.substr(label.size() + 2) : "";
    return "<none>";
}

std::string mm(double nm)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", nm / 1e6);
    return text;
}

// KiCad's GenCAD file of the board, written once for the tests (its editor takes a while).
struct Written {
    TempDir dir;
    int status = -1;
    std::string errors;
};
const Written& written()
{
    static Written w;
    if (w.status < 0)
        w.status = kicad::writeGencad(kBoard, w.dir.path(), &w.errors);
    return w;
}

class E2eQueryKicad : public ProgramSessionTest {
protected:
    void SetUp() override
    {
        ProgramSessionTest::SetUp();
        std::error_code ec;
        if (!fs::is_regular_file(kBoard, ec))
            GTEST_SKIP() << "KiCad's demo boards are not installed";
        const Written& w = written();
        if (w.status == 2)
            GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
        ASSERT_EQ(w.status, 0) << w.errors;
        cad_ = w.dir.file("board.cad");
        board_ = kicad::readGencadReport(w.dir.file("board.txt"));
    }
    // The query blocks the macro's statements leave in the data log, millimetres to 4 decimals.
    std::vector<std::vector<std::string>> run(const std::string& statements)
    {
        const std::string log = dir_.file("query.log");
        fs::remove(log);
        const std::string macro = "import_cad@ 11,0,\"" + cad_ +
                                  "\"\nsetunit@ 1\nsetresolution@ 10000\ndatalogging_on@ \"" + log + "\"\n" +
                                  statements + "datalogging_off@\n";
        EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
        return queries(readFile(log));
    }
    std::string cad_;
    kicad::GencadBoard board_;
};

// The connector's pins where pcbnew places them, rounded to a micrometre as the netlist report
// gives them: the GenCAD file's six decimals of an inch put them up to a few tenths of a
// micrometre off, which an exact-point pick missed. With object snap on (a pick distance of ten
// pixels, more than half the pins' pitch) picks going down the pins and back name each pin's own
// net, not a neighbour's or the one picked before.
TEST_F(E2eQueryKicad, EveryDsubPinGivesItsNetWithAndWithoutObjectSnap)
{
    std::vector<kicad::GencadPin> pins;
    for (const kicad::GencadPin& p : board_.pins)
        if (p.refdes == "P1" && p.net != "-")
            pins.push_back(p);
    ASSERT_EQ(pins.size(), 25u);
    std::vector<kicad::GencadPin> order = pins;
    order.insert(order.end(), pins.rbegin(), pins.rend());
    std::string picks;
    for (const kicad::GencadPin& p : order) {
        char point[64];
        std::snprintf(point, sizeof point, "axy@ %.3f,%.3f\n", std::round(p.x / 1000.0) / 1000.0,
                      std::round(p.y / 1000.0) / 1000.0);
        picks += point;
    }
    for (const char* snap : {"0", "1"}) {
        const auto blocks = run(std::string("setsnap@ ") + snap + "\nquery_net@\n" + picks + "end@\n");
        ASSERT_EQ(blocks.size(), order.size()) << "snap " << snap;
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(valueOf(blocks[i], "Net Name"), order[i].net)
                << "snap " << snap << ", pick " << i << ": P1." << order[i].pad;
    }
}

// With a pick distance of 0.1 mm: a round pad of the connector (P1.2, 1.6 mm across), a track of
// net /8MH-OUT (0.4318 mm wide, along y = -90.17 mm) and the via of net /BIT7 (1.397 mm across),
// each picked inside, 1 um short of the pick distance from its edge and 2 um beyond it, on the
// side (below the pad and the via, above the track) where nothing else of a net lies near.
TEST_F(E2eQueryKicad, PadTrackAndViaAreFoundInsideAndWithinThePickDistance)
{
    const kicad::GencadPin* pin2 = nullptr;
    for (const kicad::GencadPin& p : board_.pins)
        if (p.refdes == "P1" && p.pad == "2")
            pin2 = &p;
    ASSERT_NE(pin2, nullptr);
    ASSERT_FALSE(board_.vias.empty());
    const auto via = board_.vias.front(); // KiCad's first via, at (178.435, -83.82) mm
    struct Case {
        const char* what;
        double x, y; // nm
        const char* net;
    };
    const double pad = 800000, track = 215900, viaPad = 698500, reach = 100000;
    const double trackX = 135890000, trackY = -90170000;
    const Case cases[] = {
        {"pad, inside", double(pin2->x), pin2->y - pad + 1000, "/BIT0"},
        {"pad, at the pick distance", double(pin2->x), pin2->y - pad - reach + 1000, "/BIT0"},
        {"pad, beyond", double(pin2->x), pin2->y - pad - reach - 2000, "<none>"},
        {"track, inside off its centre line", trackX, trackY + track - 1000, "/8MH-OUT"},
        {"track, at the pick distance", trackX, trackY + track + reach - 1000, "/8MH-OUT"},
        {"track, beyond", trackX, trackY + track + reach + 2000, "<none>"},
        {"via, inside", double(via.first), via.second - viaPad + 1000, "/BIT7"},
        {"via, at the pick distance", double(via.first), via.second - viaPad - reach + 1000, "/BIT7"},
        {"via, beyond", double(via.first), via.second - viaPad - reach - 2000, "<none>"},
    };
    std::string picks;
    for (const Case& c : cases)
        picks += "axy@ " + mm(c.x) + "," + mm(c.y) + "\n";
    const auto blocks = run("setsnap@ 1\nsetsnapdistdb@ 0.1\nquery_net@\n" + picks + "end@\n");
    ASSERT_EQ(blocks.size(), std::size(cases));
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(valueOf(blocks[i], "Net Name"), cases[i].net) << cases[i].what;
}

// The track of /8MH-OUT picked at the vertex where its two segments meet and off its centre line
// on the long segment: the picked segment's two ends, and the track's length as pcbnew gives it
// (13.97 mm and 1.27 mm times the root of 2).
TEST_F(E2eQueryKicad, ATrackPickedAtAVertexShowsTheSegmentsEndsAndTheTracksLength)
{
    const auto blocks = run("query_all@\naxy@ 128.905,-90.17\naxy@ 135.89,-90.0\nend@\n");
    ASSERT_EQ(blocks.size(), 2u);
    const std::vector<std::vector<std::string>> ends = {{"127.6350:-91.4400", "128.9050:-90.1700"},
                                                        {"128.9050:-90.1700", "142.8750:-90.1700"}};
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::vector<std::string> shown;
        for (const std::string& line : blocks[i])
            if (line.rfind("Segment End: ", 0) == 0)
                shown.push_back(line.substr(13));
        EXPECT_EQ(valueOf(blocks[i], "Type"), "Line") << i;
        EXPECT_EQ(shown, ends[i]) << i;
        // pcbnew: 15.76605 mm; the GenCAD file's inches round it either way in the fourth decimal.
        EXPECT_NEAR(std::atof(valueOf(blocks[i], "Length").c_str()), 15.76605, 1.5e-4) << i;
        EXPECT_EQ(valueOf(blocks[i], "Net Name"), "/8MH-OUT") << i;
    }
}

} // namespace

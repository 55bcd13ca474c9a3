// Save, open, save in the workstation itself: a design holding one object of each Add command
// (flash, line, rectangle, the circles and arcs of each construction, polygon and its voids,
// filled ellipse, border, text), a via with the padstack it takes and two composites, saved,
// opened and saved again gives the first file byte for byte but for its own name. One row per
// command, so that a loss names the object that lost it, and one design with them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/test_paths.h"

namespace e2e_round_trip {

struct AddRow {
    const char* name;
    const char* lines; // after the set-up, in millimetres
};

const std::vector<AddRow>& rows()
{
    static const std::vector<AddRow> list = {
        {"flash", "add_flash@\naxy@ 40,10\nend@\n"},
        {"line", "add_line@\naxy@ 40,20\naxy@ 50,20\naxy@ 50,25\nback@\nend@\n"},
        {"rectangle", "add_rectangle@\naxy@ 40,30\naxy@ 46,34\nend@\n"},
        {"circle", "add_circle@\naxy@ 60,10\naxy@ 63,10\nend@\n"},
        {"circle_3_points", "add_circle3pts@\naxy@ 60,20\naxy@ 64,20\naxy@ 62,22\nend@\n"},
        {"arc_centre_angle", "add_arc@\naxy@ 60,30\naxy@ 63,30\naxy@ 60,33\nend@\n"},
        {"arc_3_points", "add_arc3pts@\naxy@ 70,10\naxy@ 76,10\naxy@ 73,13\nend@\n"},
        {"arc_2_points", "add_line@\naxy@ 70,20\naxy@ 74,20\nend@\nadd_arctang@\naxy@ 74,20\naxy@ 78,24\nend@\n"},
        {"polygon_and_voids", "add_gr_poly@\naxy@ 80,10\naxy@ 100,10\naxy@ 100,30\naxy@ 80,30\nend@\n"
                              "add_polyvoid@\naxy@ 90,20\naxy@ 84,14\naxy@ 88,14\naxy@ 88,18\naxy@ 84,18\nback@\nend@\n"
                              "add_polyvoid_cir@\naxy@ 90,20\naxy@ 95,25\naxy@ 96,25\nend@\n"},
        {"filled_ellipse", "set_filledellipsesize@ 4,2,30\nadd_filledellipse@\naxy@ 110,10\nend@\n"},
        {"border", "add_border@\naxy@ 0,-10\naxy@ 130,-10\naxy@ 130,50\naxy@ 0,50\nback@\nend@\n"},
        {"text", "addtext@ 110, 30, 0, 0, \"ROUND TRIP\"\n"},
        // A layer renamed: the layer bar widens, the view area narrows, and the view keeps its
        // scale, so the reopened view is the saved one.
        {"renamed_layer", "edit_layer@ 0,-2,-2,0,0,\"Top\"\n"},
        // A wire needs a copper layer: the imported layer becomes one first.
        {"wire", "edit_layer@ 0,-2,-2,0,0,\"Top\"\nadd_wire@\naxy@ 40,20\naxy@ 50,20\naxy@ 50,30\nend@\n"},
        {"via_and_padstack", "edit_padstack@ 1,0,10\nsetpadstack@ 1\nadd_via@\naxy@ 40,40\nend@\n"},
        // Not an Add command's object, but kept with the design the same way: two composites of
        // dark and clear layers, one of them mirrored.
        {"composites", "edit_compo@ 0,-2,-2,-2,\"Top film\"\nedit_compo_bkg@ 0,-1\nedit_compo@ 0,0,0,1\n"
                       "edit_compo@ 0,1,1,-1\nedit_compo@ 2,-2,-2,-2,\"Second\"\nedit_compo_bkg@ 2,1\n"
                       "edit_compo@ 2,3,0,-1\nset_compositemirrorstate@ 2,1\n"},
    };
    return list;
}

class SaveRoundTrip : public ProgramSessionTest, public testing::WithParamInterface<size_t> {
protected:
    // The first and the second save of a design made by the lines, each without its own name.
    std::pair<std::string, std::string> saves(const std::string& lines)
    {
        const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
        const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" +
                                  Test_DataPath("/gerber/rs274x_features.gbr") + "\"\nsetunit@ 1\n" + lines +
                                  "setsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first +
                                  "\"\nsetsaveasfile@ \"" + second + "\"\n";
        EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
        return {withoutName(readFile(first)), withoutName(readFile(second))};
    }
    static std::string withoutName(std::string text)
    {
        const size_t at = text.find("DATABASE ");
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }
    // The first line where the two differ, with its neighbours, for the failure message.
    static std::string firstDifference(const std::string& a, const std::string& b)
    {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const size_t from = a.rfind('\n', at > 200 ? at - 200 : 0);
        const size_t start = from == std::string::npos ? 0 : from;
        return "first save:\n" + a.substr(start, 400) + "\nsecond save:\n" + b.substr(start, 400);
    }
};

TEST_P(SaveRoundTrip, TheSecondSaveIsTheFirst)
{
    const AddRow& row = rows()[GetParam()];
    const auto [empty, unused] = saves("");
    const auto [first, second] = saves(row.lines);
    ASSERT_TRUE(first != empty) << row.name << ": the command added nothing";
    EXPECT_TRUE(first == second) << row.name << "\n" << firstDifference(first, second);
    const std::string output = readFile(dir_.file("output.txt"));
    EXPECT_EQ(output.find("not available"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Adds, SaveRoundTrip, testing::Range<size_t>(0, rows().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(rows()[info.param].name); });

TEST_F(ProgramSessionTest, EveryAddCommandsObjectTogetherSurvivesSaveOpenSave)
{
    std::string lines;
    for (const AddRow& row : rows())
        lines += row.lines;
    const std::string first = dir_.file("all1.cam"), second = dir_.file("all2.cam");
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/rs274x_features.gbr") +
                              "\"\nsetunit@ 1\n" + lines + "setsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first +
                              "\"\nsetsaveasfile@ \"" + second + "\"\n";
    EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    std::string a = readFile(first), b = readFile(second);
    const size_t at = a.find("all1.cam");
    ASSERT_NE(at, std::string::npos);
    a.replace(at, 8, "all2.cam");
    EXPECT_TRUE(a == b) << "the second save of the design with every object is the first";
}

} // namespace e2e_round_trip

namespace e2e_round_trip {

// A drill file read onto the design's first, still empty layer (the row the import dialog offers
// first) comes back byte for byte. Read onto a layer of its own, it leaves the first layer empty,
// and the open's repair removes empty layers: then only that layer's line and the renumbered
// file record differ.
TEST_F(ProgramSessionTest, ADrillFileOnTheFirstFreeLayerSurvivesSaveOpenSave)
{
    for (const char* layer : {"0", "3"}) {
        const std::string first = dir_.file("drill1.cam"), second = dir_.file("drill2.cam");
        const std::string macro = std::string("nc_import_drill_pl@ ") + layer + ",0,\"" +
                                  Test_DataPath("/nc/rout_slot_and_t0.drl") + "\"\nsetsaveasfile@ \"" + first +
                                  "\"\nsetopenfile@ \"" + first + "\"\nsetsaveasfile@ \"" + second + "\"\n";
        ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
        std::string a = readFile(first), b = readFile(second);
        const size_t at = a.find("drill1.cam");
        ASSERT_NE(at, std::string::npos);
        a.replace(at, 10, "drill2.cam");
        const bool emptyFirstLayer = a.find("\n0 Layer_1 ") != std::string::npos;
        if (std::string(layer) == "0") {
            EXPECT_FALSE(emptyFirstLayer) << "the drill data went onto the first layer";
            EXPECT_TRUE(a == b) << "the second save of the drill design is the first";
        } else {
            EXPECT_TRUE(emptyFirstLayer);
            EXPECT_EQ(b.find("\n0 Layer_1 "), std::string::npos) << "the reopened design dropped the empty layer";
            EXPECT_NE(b.find("rout_slot_and_t0.drl"), std::string::npos) << "the drill layer stays";
        }
    }
}

} // namespace e2e_round_trip

namespace e2e_round_trip {

// The statements of a 300 x 250 panel with 10 mm borders and 2 x 3 images computed from the
// copies, over the imported board (in millimetres).
std::string panelLayout()
{
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/rs274x_features.gbr") +
           "\"\nsetunit@ 1\nset_panel_dimensions@ 300,250\nset_panel_border_spacing@ 10,10,10,10\n"
           "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\n"
           "set_panel_image_copies@ 2,3\ndo_panel_autocalc@\n";
}

// The second save is the first but for its own name, and no statement was missing.
void expectSecondSaveIsFirst(std::string first, const std::string& second, const char* firstName,
                             const char* secondName, const std::string& output)
{
    const size_t at = first.find(firstName);
    ASSERT_NE(at, std::string::npos);
    first.replace(at, std::string(firstName).size(), secondName);
    EXPECT_TRUE(first == second) << "the second save is not the first";
    EXPECT_EQ(output.find("not available"), std::string::npos) << output;
}

// A panel laid out by its statements (the panel above, a hatch vent on the first layer) is saved
// with the design and comes back byte for byte.
TEST_F(ProgramSessionTest, APanelLaidOutByItsStatementsSurvivesSaveOpenSave)
{
    const std::string first = dir_.file("panel1.cam"), second = dir_.file("panel2.cam");
    const std::string macro = panelLayout() + "add_panel_vent@ \"Hatch\"\n"
                              "set_panel_vent_pattern@ 2\nadd_panel_vent_layer@ 0\n"
                              "set_panel_hatchpatternline@ 0,1,0.2,5,4500\nset_panel_vent_offsetfromedge@ 3\n"
                              "setsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first + "\"\nsetsaveasfile@ \"" +
                              second + "\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    std::string a = readFile(first), b = readFile(second);
    EXPECT_NE(a.find("PANELDIMENSION 150000000 125000000\nBORDERSPACING 5000000 5000000 5000000 5000000\n"),
              std::string::npos)
        << a.substr(a.find("*BEGIN_PANEL") == std::string::npos ? 0 : a.find("*BEGIN_PANEL"), 600);
    EXPECT_NE(a.find("IMAGECOPIES 2 3\n"), std::string::npos);
    EXPECT_NE(a.find("*PE_IMAGE 6\n"), std::string::npos);
    EXPECT_EQ(a.find("*PE_IMAGE 7\n"), std::string::npos);
    EXPECT_NE(a.find("VENTHATCHPATLINE 1 1 100000 2500000 45.000000 -1\n"), std::string::npos);
    EXPECT_NE(a.find("VENTPANELOFFSET 1500000\n"), std::string::npos);
    EXPECT_NE(a.find("*PE_VENTLAYERS\nVENTLAYER 1\n*END_PE_VENTLAYERS\n"), std::string::npos);
    expectSecondSaveIsFirst(a, b, "panel1.cam", "panel2.cam", readFile(dir_.file("output.txt")));
}

} // namespace e2e_round_trip

namespace e2e_round_trip {

// What was drawn in the Panel editor (a line, a flash, a text and a polygon on the panel itself)
// vanished on save. It is saved in the panel's section, not the board's, and comes back byte for
// byte.
TEST_F(ProgramSessionTest, ObjectsDrawnInThePanelEditorSurviveSaveOpenSave)
{
    const std::string first = dir_.file("drawn1.cam"), second = dir_.file("drawn2.cam");
    const std::string macro = panelLayout() + "util_paneled@\nadd_line@\naxy@ 5,5\naxy@ 120,5\nend@\n"
                              "add_flash@\naxy@ 5,240\nend@\n"
                              "addtext@ 20, 240, 0, 0, \"PANEL TEXT\"\n"
                              "add_gr_poly@\naxy@ 280,5\naxy@ 295,5\naxy@ 295,20\naxy@ 280,20\nend@\n"
                              "util_camed@\nsetsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first +
                              "\"\nsetsaveasfile@ \"" + second + "\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string a = readFile(first), b = readFile(second);
    const size_t panel = a.find("*BEGIN_PANEL\n");
    ASSERT_NE(panel, std::string::npos);
    const std::string section = a.substr(panel);
    for (const char* record : {"\n*GRAPHIC\n", "\nLINE ", "\"PANEL TEXT\"", "\nPOLYGON ", "\n*PADS1 1\n"})
        EXPECT_NE(section.find(record), std::string::npos) << record << " missing from the panel:\n" << section;
    EXPECT_EQ(a.find("PANEL TEXT"), panel + section.find("PANEL TEXT")) << "the text is the panel's alone";
    expectSecondSaveIsFirst(a, b, "drawn1.cam", "drawn2.cam", readFile(dir_.file("output.txt")));
}

} // namespace e2e_round_trip

namespace e2e_round_trip {

// The objects of a saved design: the item records of its own graphics and the count of its pad
// records.
struct Saved {
    std::map<std::string, size_t> items;
    long pads = -1;
};

Saved savedObjects(const std::string& text)
{
    Saved s;
    const size_t from = text.find("*END_PADSTKS\n");
    const size_t to = text.find("*FP_LIBRARY", from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos)
        return s;
    std::istringstream in(text.substr(from, to - from));
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find(' '));
        for (const char* kind : {"LINE", "ARC", "CIRC", "RECT", "POLYGON", "TEXT"})
            if (word == kind)
                ++s.items[word];
    }
    const size_t pads = text.find("*PADS1 ");
    if (pads != std::string::npos)
        s.pads = std::strtol(text.c_str() + pads + 7, nullptr, 10);
    return s;
}

// A board laid out 2 x 3 by the panel's statements and flattened by "explode_flattenpanel@" in the
// Panel editor: the saved design holds six times the board's items of every kind and six times its
// pads. The board is KiCad's demo "pic_programmer" (its top copper written by KiCad's own module),
// or, without KiCad, a file of every kind of object.
TEST_F(ProgramSessionTest, AFlattenedTwoByThreePanelHoldsSixTimesTheBoardsItems)
{
    std::string board = Test_DataPath("/gerber/rs274x_features.gbr");
    const char* demo = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";
    std::error_code ec;
    if (std::filesystem::is_regular_file(demo, ec) && std::filesystem::is_regular_file("/usr/bin/python3", ec)) {
        const std::string out = dir_.file("kicad");
        const std::string job = Test_SourcePath("/tools/kicad-job.py");
        const char* argv[] = {"/usr/bin/python3", job.c_str(), demo, out.c_str(), nullptr};
        if (Os_RunProgram(argv, dir_.path().c_str(), dir_.file("kicad.txt").c_str()) == 0)
            for (const auto& entry : std::filesystem::directory_iterator(out, ec))
                for (const char* top : {"-top_layer.", "-top_copper.", "-F_Cu."})
                    if (entry.path().filename().string().find(top) != std::string::npos)
                        board = entry.path().string();
    }
    printf("[suite] board %s\n", board.c_str());
    const std::string one = dir_.file("board.cam"), flat = dir_.file("flat.cam");
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + board + "\"\nsetunit@ 1\nsetsaveasfile@ \"" +
                              one + "\"\nset_panel_dimensions@ 600,600\nset_panel_border_spacing@ 10,10,10,10\n"
                              "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\n"
                              "set_panel_image_copies@ 2,3\ndo_panel_autocalc@\nutil_paneled@\nexplode_flattenpanel@\n"
                              "util_camed@\nsetsaveasfile@ \"" + flat + "\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const Saved before = savedObjects(readFile(one)), after = savedObjects(readFile(flat));
    ASSERT_FALSE(before.items.empty()) << readFile(one).substr(0, 400);
    for (const auto& [kind, n] : before.items)
        EXPECT_EQ(after.items.count(kind) ? after.items.at(kind) : 0u, 6 * n) << kind;
    EXPECT_EQ(after.items.size(), before.items.size());
    EXPECT_GE(before.pads, 0);
    EXPECT_EQ(after.pads, 6 * before.pads);
    EXPECT_EQ(readFile(flat).find("*PE_IMAGE"), std::string::npos) << "the images are gone";
}

} // namespace e2e_round_trip

namespace e2e_round_trip {

// The statements of a 2 x 2 panel of a KiCad board's copper (millimetres) laid out in the Panel
// editor, with a vent on layer 0: the vent's own statements follow.
std::string ventedPanel(const std::string& vent)
{
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/cad_kicad_copper.gbr") +
           "\"\nsetunit@ 1\nutil_paneled@\nset_panel_dimensions@ 300,250\nset_panel_border_spacing@ 10,10,10,10\n"
           "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\nset_panel_image_copies@ 2,2\n"
           "do_panel_autocalc@\nadd_panel_vent@ \"Vent\"\nadd_panel_vent_layer@ 0\n"
           "set_panel_vent_offsetfromedge@ 3\nset_panel_vent_offsetfromimages@ 2\n" + vent;
}

size_t countOf(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// A panel with a hatch vent flattened in the Panel editor: the Gerber file of the flattened layer
// pictures as the panel's own export did (gerbv's pictures of both agree), vent lines and all, and
// the flattened design holds no vent.
TEST_F(ProgramSessionTest, AFlattenedPanelWithAVentWritesTheVentAsThePanelDid)
{
    const std::string panel = dir_.file("panel.gbr"), flat = dir_.file("flat.gbr"), design = dir_.file("flat.cam");
    const std::string macro = ventedPanel("set_panel_vent_pattern@ 2\nset_panel_hatchpatternline@ 0,1,0.5,5,4500\n") +
                              "do_panel_rendervents@\nexportgbrfile@ 0,-1,0,\"" + panel + "\"\nexplode_flattenpanel@\n"
                              "util_camed@\nexportgbrfile@ 0,-1,0,\"" + flat + "\"\nsetsaveasfile@ \"" + design + "\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string written = readFile(flat), saved = readFile(design);
    EXPECT_GT(countOf(written, "D01*"), 40u) << "the hatch lines of the vent";
    EXPECT_EQ(countOf(written, "G36*"), 4u) << "the board's area in every image";
    EXPECT_EQ(saved.find("*PE_VENT"), std::string::npos) << "the vent is plain data now";
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(design, box)) << saved.substr(0, 300);
    gerbv::Agreement agreement;
    ASSERT_TRUE(gerbv::compareGerbvPictures(panel, flat, gerbv::windowOf(box), dir_, &agreement));
    printf("[suite] flattened vented panel: %.3f %% of %lld dark pixels agree\n", agreement.share(),
           static_cast<long long>(agreement.dark));
    EXPECT_GE(agreement.share(), gerbv::kRequiredShare);
}

// A panel with a clear dot vent, its pattern shifted, saved, opened and saved again: the second
// file is the first, vent records and all.
TEST_F(ProgramSessionTest, APanelWithAClearDotVentSurvivesSaveOpenSave)
{
    const std::string first = dir_.file("vent1.cam"), second = dir_.file("vent2.cam");
    const std::string macro = ventedPanel("set_panel_vent_pattern@ 1\nset_panel_vent_polarity@ 1\n"
                                          "set_panel_dotpatternline@ 0,1,1,3,0\nset_panel_dotpatternystep@ 3\n"
                                          "set_panel_vent_offsetpattern@ 1\nset_panel_vent_patternoffsets@ 1,2\n") +
                              "do_panel_rendervents@\nutil_camed@\nsetsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first +
                              "\"\nsetsaveasfile@ \"" + second + "\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    std::string a = readFile(first);
    const std::string b = readFile(second);
    EXPECT_NE(a.find("VENTPOLARITY 1\n"), std::string::npos) << a.substr(a.find("*PE_VENTS"), 400);
    EXPECT_NE(a.find("VENTPATTERNOFFSET 500000 1000000\n"), std::string::npos);
    EXPECT_NE(a.find("VENTDOTPATLINE 1 1 Round 500000 1500000 0 "), std::string::npos);
    const size_t at = a.find("vent1.cam");
    ASSERT_NE(at, std::string::npos);
    a.replace(at, 9, "vent2.cam");
    EXPECT_TRUE(a == b) << "the second save of the vented panel is the first";
}

} // namespace e2e_round_trip

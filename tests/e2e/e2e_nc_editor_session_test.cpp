// One NC editor session from a macro in the headless workstation: path properties of every kind
// of element, a drill hit moved to another tool and plating, mill tabs added, moved and deleted,
// vertex edits, a moved plunge point, a reversed path and vertices added where two paths cross. Replayed on a fresh design it saves the same file byte for byte, and an Undo then
// Redo after each of its steps leaves that file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/test_paths.h"

namespace {

class NcEditorSession : public ProgramSessionTest {
protected:
    // Layer 5: the drill file's message, hits, slot, circle and text; layer 6: the rout file's
    // closed square and open path; layer 7: two crossing paths. Millimetres, snap range 0.5 mm.
    static std::string opened()
    {
        return "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/edit_session.drl") + "\"\n"
               "nc_import_mill@ 6,0,\"" + Test_DataPath("/nc/vertex_paths.rout") + "\"\n"
               "nc_import_mill@ 7,0,\"" + Test_DataPath("/nc/crossing_paths.rout") + "\"\n"
               "setlayer@ 5\nutil_nced@\nsetunit@ 1\nsetsnapdistdb@ 0.5\n";
    }
    static std::vector<std::string> steps()
    {
        return {
            "nc_change_path_properties@\naxy@ 10.0,10.0\nnc_set_path_toolref@ 2\nnc_set_path_type@ 3\nend@\n",
            "nc_edit_change_drill_hit@\naxy@ 20.0,10.0\nnc_change_drill_hit@ 1,1\nend@\n",
            "nc_change_path_properties@\naxy@ 50.0,52.5\nnc_set_path_circle_radius@ 3.0\n"
            "nc_set_path_circle_side@ 1\nend@\n",
            "nc_change_path_properties@\naxy@ 70.0,10.0\nnc_set_path_text@ \"XY\"\n"
            "nc_set_path_text_direction@ 1\nend@\n",
            "nc_change_path_properties@\naxy@ 0.0,0.0\nnc_set_path_msg_text@ \"LOOK\"\nend@\n",
            "setlayer@ 6\nset_current_toolref@ 1\nset_tab@ 1,1.0,2.0,0,0,\"One\"\nset_current_tabid@ 1\n"
            "nc_change_path_properties@\naxy@ 320.0,110.0\nnc_set_path_pilottoolref@ 1\n"
            "nc_set_path_compensation@ 1,0\nnc_set_path_feedrate@ 2.5\nend@\n",
            "nc_add_mill_tab@\naxy@ 210.0,100.0\naxy@ 220.0,110.0\nend@\n",
            "nc_edit_move_milltab@\naxy@ 210.0,100.0\naxy@ 205.0,100.0\nend@\n",
            "nc_edit_delete_mill_tab@\naxy@ 220.0,110.0\nend@\n",
            "nc_edit_move_millvtx@\naxy@ 320.0,120.0\naxy@ 330.0,120.0\nend@\n",
            "nc_edit_add_millvtx@\naxy@ 310.0,100.0\naxy@ 310.0,95.0\nend@\n",
            "nc_edit_delete_millvtx@\naxy@ 300.0,120.0\nend@\n",
            "nc_edit_move_plunge_extract@\naxy@ 210.0,120.0\nend@\n",
            "nc_edit_change_path_dir@\naxy@ 200.0,110.0\nend@\n",
            "setlayer@ 7\nnc_edit_addvtxatintersection@\naxy@ 405.0,105.0\nend@\n",
        };
    }
    // The steps, each followed by the text.
    static std::string session(const std::string& afterEach = "")
    {
        std::string s;
        for (const std::string& step : steps())
            s += step + afterEach;
        return s;
    }
    static std::string paths(const std::string& design)
    {
        const size_t from = design.find("*NC_PATHS"), to = design.find("*END_NC_PATHS");
        return from == std::string::npos || to == std::string::npos ? "<none>" : design.substr(from, to - from);
    }
    // The design saved after the macro (always under one name: the file holds it).
    std::string saved(const std::string& body)
    {
        const std::string file = dir_.file("design.cam");
        EXPECT_EQ(play(opened() + body + "setsaveasfile@ \"" + file + "\"\n"), 0) << readFile(dir_.file("output.txt"));
        return readFile(file);
    }
};

TEST_F(NcEditorSession, ReplaySavesTheSameDesignAndUndoRedoOfEachStepGivesItBack)
{
    const std::string before = saved("");
    const std::string first = saved(session());
    ASSERT_NE(first, "<missing>");
    const std::string edited = paths(first);
    ASSERT_NE(edited, paths(before)) << "the session changed the design";
    for (const char* expected : {
             "OPERATOR_MSG1 5 1 0 0 0 0 0 0 0 0 0 LOOK\n",                       // 10825
             "UNPLATED_DRILL_PATH1 5 2 ",                                       // 10757, 10761
             // The hit at (20, 10) back on a plated path of tool 1 (10773).
             "PLATED_DRILL_PATH1 5 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 10000000 5000000 \nEND_NC_LOCS\n",
             "DRILL_CIRCLE1 5 1 0 0 0 0 0 0 0 25000000 25000000 1500000 1 0\n", // 10762, 10763
             "DRILL_TEXT1 5 1 0 0 0 0 0 0 0 35000000 5000000 1 XY\n",           // 10764, 10765
             "MILL_PATH1 6 2 1250000 1 0 0 1 1 0 \n",                           // 10760, 10759, 10758
             // The square reversed after its plunge point moved to the middle of its top edge,
             // with the tab moved to (205, 100) and the other one deleted.
             "NC_LOC PLUNGE 105000000 60000000 \nNC_LOC POINT 110000000 60000000 \nNC_LOC POINT 110000000 50000000 \n"
             "NC_LOC TAB 102500000 50000000 1\nNC_LOC POINT 100000000 50000000 \n",
             // The open path's vertex edits.
             "NC_LOC PLUNGE 150000000 50000000 \nNC_LOC POINT 155000000 47500000 \nNC_LOC POINT 160000000 50000000 \n"
             "NC_LOC EXTRACT 165000000 60000000 \n",
             // Both crossing paths with a vertex where they cross.
             "NC_LOC PLUNGE 200000000 50000000 \nNC_LOC POINT 210000000 60000000 \nNC_LOC EXTRACT 220000000 70000000 \n",
             "NC_LOC PLUNGE 200000000 70000000 \nNC_LOC POINT 210000000 60000000 \nNC_LOC EXTRACT 220000000 50000000 \n",
         })
        EXPECT_NE(edited.find(expected), std::string::npos) << expected << "\nin\n" << edited;
    EXPECT_TRUE(saved(session()) == first) << "a replay on a fresh design saves the same file";
    EXPECT_NE(paths(saved(session() + "undo@\n")), edited) << "Undo changes the design";
    EXPECT_TRUE(saved(session("undo@\nredo@\n")) == first) << "Undo then Redo after every step";
}

// Blanks the pixels of the picture over a box in millimetres (left, bottom, right, top).
void blank(gerbv::Picture& p, const gerbv::Window& w, double x0, double y0, double x1, double y1)
{
    const double perMm = w.dpi / 25.4;
    for (int64_t y = std::llround(y0 * perMm) - w.bottom; y <= std::llround(y1 * perMm) - w.bottom; ++y)
        for (int64_t x = std::llround(x0 * perMm) - w.left; x <= std::llround(x1 * perMm) - w.left; ++x)
            if (p.at(x, p.height - 1 - y))
                p.dark[static_cast<size_t>((p.height - 1 - y) * p.width + x)] = 0;
}

// The edited drill layer written as Excellon: gerbv's picture of the file is our picture of the
// layer. gerbv drills neither a canned circle (G84) nor a canned text (M97, M98) and marks no
// operator message: those places are left out of both pictures, the hits and the slot are compared.
TEST_F(NcEditorSession, TheEditedDrillLayerWrittenAsExcellonIsPicturedByGerbvAsByUs)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    const std::string design = dir_.file("drill.cam"), excellon = dir_.file("drill.drl");
    ASSERT_EQ(play(opened() + session() + "setsaveasfile@ \"" + design + "\"\ndrill_out@ 5,\"" + excellon + "\"\n"), 0)
        << readFile(dir_.file("output.txt"));
    // The drill layer's own corner of the design (0 to 75 mm by 0 to 60 mm), pictured finely
    // enough that a 1 mm hole is more than a few pixels.
    const int64_t box[4] = {0, 0, 37500000, 30000000};
    const gerbv::Window w = gerbv::windowOf(box);
    TempDir pictures;
    gerbv::Picture ours, theirs;
    std::string why;
    ASSERT_TRUE(gerbv::renderLayerBoth(design, 5, excellon, w, pictures, &ours, &theirs, &why)) << why;
    for (gerbv::Picture* p : {&ours, &theirs}) {
        blank(*p, w, -5, -5, 5, 5);   // the message at the origin
        blank(*p, w, 45, 45, 55, 55); // the circle of radius 3 round (50, 50)
        blank(*p, w, 55, 5, 75, 25);  // the text ending at (70, 10)
    }
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << a.agree << " of " << a.dark << " dark pixels agree";
}

// The NC editor's query of everything with the data log on: a hit of the plated path shows the
// hit, a pick on the drilled slot shows the slot, and the message at the origin its element.
TEST_F(NcEditorSession, TheQueryOfAllShowsTheNcElementsAndTheDataLogHoldsEachBox)
{
    const std::string log = dir_.file("query.log");
    ASSERT_EQ(play(opened() + "datalogging_on@ \"" + log + "\"\nquery_all@\naxy@ 20.0,10.0\naxy@ 35.0,30.0\n"
                   "axy@ 0.0,0.0\nend@\ndatalogging_off@\n"),
              0)
        << readFile(dir_.file("output.txt"));
    const std::string logged = readFile(log);
    const size_t first = logged.find("Query All\n");
    ASSERT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.substr(first),
              "Query All\nType: Drill Hit\nLayer: L6:edit_session.dr\nLayer Type: NC Drill\nTool: 1:T1:1.0\n"
              "Position: 20.0:10.0\n\n"
              "Query All\nType: Drill Slot\nLayer: L6:edit_session.dr\nLayer Type: NC Drill\nTool: 1:T1:1.0\n"
              "Start Point: 30.0:30.0\nEnd Point: 40.0:30.0\nLength: 10.0\nPoints: 46\n\n"
              "Query All\nType: Operator Message\nLayer: L6:edit_session.dr\nLayer Type: NC Drill\n"
              "Message Position: 0.0:0.0\nMessage: CHECK\n\n");
}

// Entering the NC editor makes an NC layer active: the copper layer active in the CAM editor is
// no NC layer, and every NC command would refuse it. The first shown NC layer is taken; without
// an NC layer the active layer stays.
TEST_F(ProgramSessionTest, EnteringTheNcEditorMakesAnNcLayerActive)
{
    const std::string copper = Test_DataPath("/gerber/rs274x_features.gbr"), out = dir_.file("active.txt");
    const std::string report = "OPEN \"" + out + "\" FOR APPEND AS #1\nPRINT #1, activelayer!\nCLOSE #1\n";
    ASSERT_EQ(play("setup_fmtype@ 0,1\nimportgbrfile@ 0,2,0,\"" + copper + "\"\nsetlayer@ 2\nutil_nced@\n" + report + "util_camed@\n" +
                   "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/edit_session.drl") + "\"\n"
                   "nc_import_drill_pl@ 7,0,\"" + Test_DataPath("/nc/edit_session.drl") + "\"\nsetlayer@ 2\n" + report +
                   "util_nced@\n" + report + "util_camed@\nsetlayer@ 2\nedit_layer@ 5,-1,-1,-1,1,\" \"\nutil_nced@\n" +
                   report),
              0)
        << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(out), "2\n2\n5\n7\n") << "no NC layer: 2 stays; then the first NC layer, 5; with 5 hidden, 7";
}

} // namespace

// The NC editor's slots, drilled texts and mill tabs from macros in the headless workstation: a
// session replayed on a fresh design saves the same design every time, Undo then Redo of each
// step gives it back byte for byte, and the edited drill layer written as Excellon is pictured by
// gerbv as we picture the layer.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/test_paths.h"

namespace {

class NcSlotsTabsSession : public ProgramSessionTest {
protected:
    // Layer 5: the drill file's holes, drill slots (one from two equal clicks) and drilled texts;
    // layer 6: the mill file's paths, with tabs added, moved and deleted.
    static std::string drills()
    {
        return "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/hit_on_end_line.drl") + "\"\n"
               "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\n"
               "nc_add_drilled_slot@\naxy@ 5.0,5.0\naxy@ 25.0,5.0\naxy@ 40.0,40.0\naxy@ 40.0,40.0\nend@\n";
    }
    static std::string session()
    {
        return drills() + "nc_import_mill@ 6,0,\"" + Test_DataPath("/nc/mill_checks.rout") + "\"\n"
               "nc_add_drilled_text@ 5.0,60.0,5,1,0,\"ab-12\"\n"
               "nc_add_drilled_text@ 70.0,10.0,5,1,1,\"Z/9\"\n"
               "set_tab@ 1,1.0,2.0,0,0,\"One\"\nset_tab_perforation1@ 1,0,0,0.1\nset_tab_angle@ 1,0,0,0\n"
               "setlayer@ 6\nset_current_tabid@ 1\n"
               "nc_add_mill_tab@\naxy@ 110.0,45.0\naxy@ 5.0,0.0\nend@\n"
               "nc_edit_move_milltab@\naxy@ 110.0,45.0\naxy@ 115.0,50.0\nend@\n"
               "nc_edit_delete_mill_tab@\naxy@ 5.0,0.0\nend@\n";
    }
    // The design saved after the session and the tail (always under one name: the file holds it).
    std::string saved(const std::string& tail)
    {
        const std::string file = dir_.file("design.cam");
        EXPECT_EQ(play(session() + tail + "setsaveasfile@ \"" + file + "\"\n"), 0) << readFile(dir_.file("output.txt"));
        return readFile(file);
    }
};

TEST_F(NcSlotsTabsSession, ReplaySavesTheSameDesignAndUndoRedoGivesItBack)
{
    const std::string first = saved("");
    ASSERT_NE(first, "<missing>");
    EXPECT_NE(first.find("DRILL_SLOT"), std::string::npos) << first;
    EXPECT_NE(first.find("AB-12"), std::string::npos) << "the text was drilled in capitals";
    EXPECT_NE(first.find("NC_LOC TAB 57500000 25000000"), std::string::npos) << "the moved tab" << first;
    EXPECT_EQ(first.find("NC_LOC TAB 2500000 0"), std::string::npos) << "the deleted tab" << first;
    EXPECT_TRUE(saved("") == first) << "a replay on a fresh design saves the same file";
    EXPECT_NE(saved("undo@\n").find("NC_LOC TAB 2500000 0"), std::string::npos) << "Undo brings the deleted tab back";
    for (int k = 1; k <= 4; ++k) {
        std::string undo, redo;
        for (int i = 0; i < k; ++i)
            undo += "undo@\n", redo += "redo@\n";
        EXPECT_TRUE(saved(undo + redo) == first) << k << " steps undone and redone";
    }
}

// gerbv drills a canned text (M97, M98) as one hole at its position: the layer pictured is the
// one with the slots.
TEST_F(NcSlotsTabsSession, TheEditedDrillLayerWrittenAsExcellonIsPicturedByGerbvAsByUs)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    const std::string design = dir_.file("drill.cam"), excellon = dir_.file("drill.drl");
    ASSERT_EQ(play(drills() + "setsaveasfile@ \"" + design + "\"\ndrill_out@ 5,\"" + excellon + "\"\n"), 0)
        << readFile(dir_.file("output.txt"));
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(design, box));
    const gerbv::Window w = gerbv::windowOf(box);
    TempDir pictures;
    gerbv::Picture ours, theirs;
    std::string why;
    ASSERT_TRUE(gerbv::renderLayerBoth(design, 5, excellon, w, pictures, &ours, &theirs, &why)) << why;
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << a.agree << " of " << a.dark << " dark pixels agree";
}

} // namespace

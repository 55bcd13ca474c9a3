// The NC editor's drill hits, optional stops and operator messages from macros in the headless
// workstation: a session replayed on a fresh design saves the same design every time, Undo then
// Redo of each step gives it back byte for byte, and the layer written as Excellon carries the
// stop and the message while its hits are pictured by gerbv as we picture the layer's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

class NcMarksSession : public ProgramSessionTest {
protected:
    // Layer 5: the drill file's hits and three added hits (the last unplated); then a stop after
    // the plated path and a message before the unplated one.
    static std::string session() { return hits() + marks(); }
    static std::string hits()
    {
        return "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/hit_on_end_line.drl") + "\"\n"
               "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\n"
               "nc_add_drill_hit@\naxy@ 20.0,20.0\naxy@ 30.0,20.0\nend@\n"
               "set_nc_plated_add_drill@ 0\n"
               "nc_add_drill_hit@\naxy@ 40.0,20.0\nend@\n";
    }
    static std::string marks()
    {
        return "nc_add_optional_stop@\naxy@ 20.0,20.0\naxy@ 25.0,30.0\nend@\n"
               "nc_set_operator_msg_text@ \"TURN BOARD\"\nnc_set_operator_msg_pos@ 1\n"
               "nc_add_operator_msg@\naxy@ 40.0,20.0\naxy@ 45.0,30.0\nend@\n";
    }
    std::string saved(const std::string& tail)
    {
        const std::string file = dir_.file("design.cam");
        EXPECT_EQ(play(session() + tail + "setsaveasfile@ \"" + file + "\"\n"), 0) << readFile(dir_.file("output.txt"));
        return readFile(file);
    }
};

TEST_F(NcMarksSession, ReplaySavesTheSameDesignAndUndoRedoGivesItBack)
{
    const std::string first = saved("");
    ASSERT_NE(first, "<missing>");
    EXPECT_NE(first.find("UNPLATED_DRILL_PATH"), std::string::npos) << first;
    EXPECT_NE(first.find("OPTIONAL_STOP"), std::string::npos) << first;
    EXPECT_NE(first.find("TURN BOARD"), std::string::npos) << first;
    EXPECT_TRUE(saved("") == first) << "a replay on a fresh design saves the same file";
    EXPECT_EQ(saved("undo@\n").find("TURN BOARD"), std::string::npos) << "Undo takes the message away";
    for (int k = 1; k <= 4; ++k) {
        std::string undo, redo;
        for (int i = 0; i < k; ++i)
            undo += "undo@\n", redo += "redo@\n";
        EXPECT_TRUE(saved(undo + redo) == first) << k << " steps undone and redone";
    }
}

TEST_F(NcMarksSession, TheLayerWrittenAsExcellonCarriesTheMarksAndIsPicturedByGerbvAsByUs)
{
    const std::string design = dir_.file("drill.cam"), excellon = dir_.file("drill.drl");
    ASSERT_EQ(play(session() + "drill_out@ 5,\"" + excellon + "\"\n"), 0) << readFile(dir_.file("output.txt"));
    // The hits are what the two pictures show: our picture of the layer before its marks.
    ASSERT_EQ(play(hits() + "setsaveasfile@ \"" + design + "\"\n"), 0) << readFile(dir_.file("output.txt"));
    const std::string text = readFile(excellon);
    EXPECT_NE(text.find("M06X"), std::string::npos) << text;
    EXPECT_NE(text.find("M47,\"TURN BOARD\""), std::string::npos) << text;
    EXPECT_LT(text.find("M06X"), text.find("M47,")) << "the stop after the plated path, the message before the unplated";
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(design, box));
    const gerbv::Window w = gerbv::windowOf(box);
    TempDir pictures;
    gerbv::Picture ours, theirs;
    std::string why;
    // gerbv drills a hole at a stop's position, which is no hit: it sees the file without them.
    const std::string hitsFile = dir_.file("hits.drl");
    std::ofstream(hitsFile, std::ios::binary) << Test_DropLines(text, "M06");
    ASSERT_TRUE(gerbv::renderLayerBoth(design, 5, hitsFile, w, pictures, &ours, &theirs, &why)) << why;
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << a.agree << " of " << a.dark << " dark pixels agree";
}

} // namespace

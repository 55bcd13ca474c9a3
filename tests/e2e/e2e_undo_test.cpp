// Undo and redo in the workstation itself: the headless trazel32 imports three layers, moves a
// pad, turns a line, mirrors a pad and deletes one, then takes the edits back one by one with
// "undo@" and puts them back with "redo@". A design saved after k undos is the design saved after
// the first 4 - k edits alone, byte for byte but for its own name; after k redos, the first k.
// The program registers Undo and Redo itself: no test set-up does it here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

const std::vector<std::string> kEdits = {
    "edit_move@\naxy@ 10,10\naxy@ 10,15\nend@\n",
    "setrotationangle@ 90\nedit_rotate@\naxy@ 5,20\naxy@ 10,20\nend@\n",
    "setmirroraxis@ 1\nedit_mirv@\naxy@ 30,10\naxy@ 35,10\nend@\n",
    "edit_delete@\naxy@ 10,40\nend@\n",
};

class UndoSession : public ProgramSessionTest {
protected:
    // The design after the lines, saved, without the line that names the file.
    std::string saved(const std::string& lines)
    {
        const std::string data = Test_DataPath("/e2e/");
        const std::string out = dir_.file("design.cam");
        std::string macro = "setup_fmtype@ 0,1\n"
                            "importgbrfile@ 0,0,0,\"" + data + "three_top.gbr\"\n"
                            "importgbrfile@ 1,0,0,\"" + data + "three_mid.gbr\"\n"
                            "importgbrfile@ 2,0,0,\"" + data + "three_bot.gbr\"\n"
                            "setunit@ 1\n" + lines + "setsaveasfile@ \"" + out + "\"\n";
        EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
        std::string text = readFile(out);
        size_t at = text.find("DATABASE ");
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }
    static std::string edits(size_t count)
    {
        std::string lines;
        for (size_t i = 0; i < count; ++i)
            lines += kEdits[i];
        return lines;
    }
    static std::string repeated(const char* line, size_t count)
    {
        std::string lines;
        for (size_t i = 0; i < count; ++i)
            lines += line;
        return lines;
    }
};

TEST_F(UndoSession, EachUndoTakesOneEditBackAndEachRedoPutsItBack)
{
    std::vector<std::string> after; // after the first n edits
    for (size_t n = 0; n <= kEdits.size(); ++n)
        after.push_back(saved(edits(n)));
    EXPECT_NE(after[0], after[1]) << "the move moved the pad";
    EXPECT_NE(after[1], after[2]) << "the rotation turned the line";
    EXPECT_NE(after[2], after[3]) << "the mirror moved the pad";
    EXPECT_NE(after[3], after[4]) << "the delete took the pad";
    const size_t all = kEdits.size();
    for (size_t k = 1; k <= all; ++k)
        EXPECT_TRUE(saved(edits(all) + repeated("undo@\n", k)) == after[all - k]) << k << " undos";
    for (size_t k = 1; k <= all; ++k)
        EXPECT_TRUE(saved(edits(all) + repeated("undo@\n", all) + repeated("redo@\n", k)) == after[k]) << k << " redos";
    const std::string output = readFile(dir_.file("output.txt"));
    EXPECT_EQ(output.find("not available"), std::string::npos) << output;
}

// Undo while Add Line holds points takes the last point back (the command's own event) and leaves
// the journal alone: the line drawn afterwards has the points that were kept.
TEST_F(UndoSession, UndoInsideAddLineTakesBackItsLastPoint)
{
    const std::string kept = saved("add_line@\naxy@ 0,50\naxy@ 20,50\nback@\nend@\n");
    const std::string undone = saved("add_line@\naxy@ 0,50\naxy@ 20,50\naxy@ 20,70\nundo@\nback@\nend@\n");
    EXPECT_NE(kept, saved(""));
    EXPECT_TRUE(undone == kept);
}

// A window selection takes the objects of the layers the pick filter holds, the layers shown:
// with the middle layer dimmed or hidden, a window over both pads moves the top layer's pad only.
TEST_F(UndoSession, WindowSelectionTakesTheShownLayersOnly)
{
    const std::string window = "edit_move@\nedit_group@\naxy@ 5,5\naxy@ 35,15\nback@\naxy@ 0,0\naxy@ 0,1\nend@\n";
    const std::string both = saved(window);
    EXPECT_EQ(both.find("\n5000000 5000000 0 "), std::string::npos) << "the top pad moved";
    EXPECT_EQ(both.find("\n15000000 5000000 1 "), std::string::npos) << "the middle pad moved";
    for (const char* state : {"1", "2"}) {
        const std::string one = saved(std::string("edit_layer@ 1,-2,-2,-2,") + state + ",\"\"\n" + window);
        EXPECT_NE(one.find("\n5000000 5500000 0 "), std::string::npos) << state << ": the top pad moved";
        EXPECT_NE(one.find("\n15000000 5000000 1 "), std::string::npos) << state << ": the middle pad stayed";
    }
}

} // namespace

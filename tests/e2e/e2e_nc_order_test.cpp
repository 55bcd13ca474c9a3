// The NC order edits and the drill sort between a first and a last hit from macros in the headless
// workstation: Drill Order and Drill First/Last replayed move the picked hits as recorded, Undo and
// Redo of each move give back the designs before and after, and the replayed sort operations put
// the picked first and last hits at the ends of their tool.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

class NcOrderSession : public ProgramSessionTest {
protected:
    // Layer 5: tool 1's hits at x 10, 20, 30, 40 and tool 2's at 10, 20 (millimetres).
    static std::string opened()
    {
        return "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/order_edits.drl") +
               "\"\nsetlayer@ 5\nutil_nced@\nsetunit@ 1\nsetsnapdistdb@ 0.5\n";
    }
    // The hit at 40 before the one at 10; then the one at 20 last of its tool.
    static std::string edits()
    {
        return "nc_set_operator_msg_pos@ 1\nnc_change_drill_order@\naxy@ 40.0,10.0\naxy@ 10.0,10.0\nend@\n"
               "nc_set_FirstOrLast@ 0\nnc_change_drill_first_last@\naxy@ 20.0,10.0\nend@\n";
    }
    // The hits of the saved design in order, as "x,y" in millimetres.
    static std::string hits(const std::string& design)
    {
        std::string out;
        const size_t from = design.find("*NC_PATHS"), to = design.find("*END_NC_PATHS");
        if (from == std::string::npos || to == std::string::npos)
            return "<none>";
        for (size_t at = design.find("NC_LOC HIT ", from); at < to; at = design.find("NC_LOC HIT ", at + 1)) {
            long x = 0, y = 0;
            std::sscanf(design.c_str() + at, "NC_LOC HIT %ld %ld", &x, &y);
            out += std::to_string(x / 500000) + "," + std::to_string(y / 500000) + " ";
        }
        return out;
    }
    std::string saved(const std::string& body, const char* name)
    {
        const std::string file = dir_.file(name);
        EXPECT_EQ(play(opened() + body + "setsaveasfile@ \"" + file + "\"\n"), 0) << readFile(dir_.file("output.txt"));
        return hits(readFile(file));
    }
};

TEST_F(NcOrderSession, ReplayedOrderEditsMoveTheHitsAndUndoRedoRestoreThem)
{
    ASSERT_EQ(saved("", "before.cam"), "10,10 20,10 30,10 40,10 10,30 20,30 ");
    const std::string after = saved(edits(), "after.cam");
    EXPECT_EQ(after, "40,10 10,10 30,10 20,10 10,30 20,30 ");
    EXPECT_EQ(saved(edits() + "undo@\n", "one.cam"), "40,10 10,10 20,10 30,10 10,30 20,30 ") << "the last move undone";
    EXPECT_EQ(saved(edits() + "undo@\nundo@\n", "two.cam"), saved("", "before2.cam")) << "both undone";
    EXPECT_EQ(saved(edits() + "undo@\nundo@\nredo@\nredo@\n", "redone.cam"), after) << "and redone";
}

TEST_F(NcOrderSession, ReplayedFirstLastSortPutsThePickedHitsAtTheToolsEnds)
{
    // Closest from the drill start park position (the origin): first 30, last 10, the rest between.
    EXPECT_EQ(saved("drill_firstlast@ 1\ndrill_sort_set@ 2,0,0.0,5\ndrill_sort@ 30.0,10.0,10.0,10.0\n", "sorted.cam"),
              "30,10 20,10 40,10 10,10 10,30 20,30 ");
    EXPECT_EQ(saved("drill_firstlast@ 1\ndrill_sort_set@ 2,0,0.0,5\ndrill_sort@ 20.0,30.0,10.0,30.0\n", "tool2.cam"),
              "10,10 20,10 30,10 40,10 20,30 10,30 ")
        << "the tool of the hit nearest the first position";
}

} // namespace

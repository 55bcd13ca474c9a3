// The mill path vertex commands from macros in the headless workstation: a session of vertex
// moves, added and deleted vertices and a moved plunge point replays into the same design file
// every time, and undoing and redoing its last steps leaves the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

class NcVertexSession : public ProgramSessionTest {
protected:
    // An NC layer with a 2 mm mill tool (from the rout file), a closed square and an open path
    // drawn on it, then edited by the vertex commands.
    std::string session(const std::string& saveAs, const std::string& tail = "")
    {
        const std::string rout = Test_DataPath("/nc/mill_checks.rout");
        return "nc_import_mill@ 5,0,\"" + rout + "\"\n"
               "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\nsetsnapdistdb@ 250000\n"
               "nc_add_mill_path@\naxy@ 200.0,100.0\naxy@ 220.0,100.0\naxy@ 220.0,120.0\naxy@ 200.0,120.0\n"
               "axy@ 200.0,100.0\nback@\nend@\n"
               "nc_add_mill_path@\naxy@ 300.0,100.0\naxy@ 320.0,100.0\naxy@ 320.0,120.0\naxy@ 300.0,120.0\n"
               "back@\nend@\n"
               "nc_edit_move_millvtx@\naxy@ 320.0,120.0\naxy@ 330.0,120.0\nend@\n"
               "nc_edit_add_millvtx@\naxy@ 310.0,100.0\naxy@ 310.0,95.0\nend@\n"
               "nc_edit_delete_millvtx@\naxy@ 300.0,120.0\nend@\n"
               "nc_edit_move_plunge_extract@\naxy@ 210.0,120.0\nend@\n" +
               tail + "setsaveasfile@ \"" + saveAs + "\"\n";
    }
    // The nominal points of the saved mill path that plunges at the position, one line each.
    static std::string pathAt(const std::string& design, const std::string& plunge)
    {
        const size_t from = design.find("NC_LOC PLUNGE " + plunge + " \n");
        const size_t to = design.find("END_NC_LOCS", from);
        return from == std::string::npos || to == std::string::npos ? "<none>" : design.substr(from, to - from);
    }
};

TEST_F(NcVertexSession, AVertexSessionReplaysIntoTheSameDesignFile)
{
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    ASSERT_EQ(play(session(first)), 0) << readFile(dir_.file("output.txt"));
    ASSERT_EQ(play(session(second)), 0) << readFile(dir_.file("output.txt"));
    const std::string design = readFile(first);
    EXPECT_EQ(readFile(second), design) << "the replay gives the same file";
    // The square plunges and extracts in the middle of its top edge, its old start an ordinary vertex.
    EXPECT_EQ(pathAt(design, "105000000 60000000"),
              "NC_LOC PLUNGE 105000000 60000000 \nNC_LOC POINT 100000000 60000000 \nNC_LOC POINT 100000000 50000000 \n"
              "NC_LOC POINT 110000000 50000000 \nNC_LOC POINT 110000000 60000000 \nNC_LOC EXTRACT 105000000 60000000 \n")
        << design;
    // The open path: a vertex added at (310, 100) and moved to (310, 95), the corner moved to
    // (330, 120), the last vertex deleted.
    EXPECT_EQ(pathAt(design, "150000000 50000000"),
              "NC_LOC PLUNGE 150000000 50000000 \nNC_LOC POINT 155000000 47500000 \nNC_LOC POINT 160000000 50000000 \n"
              "NC_LOC EXTRACT 165000000 60000000 \n")
        << design;
}

TEST_F(NcVertexSession, UndoThenRedoOfTheLastStepsLeavesTheSameFile)
{
    const std::string plain = dir_.file("plain.cam"), again = dir_.file("again.cam"), undone = dir_.file("undone.cam");
    ASSERT_EQ(play(session(plain)), 0) << readFile(dir_.file("output.txt"));
    ASSERT_EQ(play(session(again, "undo@\nundo@\nredo@\nredo@\n")), 0) << readFile(dir_.file("output.txt"));
    ASSERT_EQ(play(session(undone, "undo@\n")), 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(again), readFile(plain));
    EXPECT_NE(readFile(undone), readFile(plain)) << "undo took the plunge point back";
    EXPECT_NE(readFile(undone).find("NC_LOC PLUNGE 100000000 50000000 \n"), std::string::npos) << readFile(undone);
}

} // namespace

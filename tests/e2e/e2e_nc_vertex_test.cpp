// The mill path vertex commands from macros in the headless workstation: a session of vertex
// moves, added and deleted vertices and a moved plunge point replays into the same design file
// every time, and undoing and redoing its last steps leaves the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "support/test_paths.h"

namespace {

class NcVertexSession : public ProgramSessionTest {
protected:
    // An NC layer with a 2 mm mill tool, a closed square and an open path (from the rout file),
    // edited by the vertex commands.
    std::string session(const std::string& saveAs, const std::string& tail = "")
    {
        const std::string rout = Test_DataPath("/nc/vertex_paths.rout");
        return "nc_import_mill@ 5,0,\"" + rout + "\"\n"
               "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\nsetsnapdistdb@ 0.5\n"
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
    static std::string ncPaths(const std::string& design)
    {
        const size_t from = design.find("*NC_PATHS");
        const size_t to = design.find("*END_NC_PATHS", from);
        return from == std::string::npos || to == std::string::npos ? "<none>" : design.substr(from, to - from);
    }
    // The design file of a session saved under one name in a folder of its own, so that the
    // files may be compared byte for byte.
    std::string saved(const std::string& folder, const std::string& tail = "")
    {
        const std::string dir = dir_.file(folder);
        Path_MakeDirectory(dir.c_str());
        const std::string file = dir + "/design.cam";
        EXPECT_EQ(play(session(file, tail)), 0) << readFile(dir_.file("output.txt"));
        return readFile(file);
    }
};

TEST_F(NcVertexSession, AVertexSessionReplaysIntoTheSameDesignFile)
{
    const std::string design = saved("first");
    const std::string again = saved("second");
    EXPECT_TRUE(again == design) << "the replay gives the same file:\n" << ncPaths(again) << "\n" << ncPaths(design);
    // The square plunges and extracts in the middle of its top edge, its old start an ordinary vertex.
    EXPECT_EQ(pathAt(design, "105000000 60000000"),
              "NC_LOC PLUNGE 105000000 60000000 \nNC_LOC POINT 100000000 60000000 \nNC_LOC POINT 100000000 50000000 \n"
              "NC_LOC POINT 110000000 50000000 \nNC_LOC POINT 110000000 60000000 \nNC_LOC EXTRACT 105000000 60000000 \n")
        << ncPaths(design);
    // The open path: a vertex added at (310, 100) and moved to (310, 95), the corner moved to
    // (330, 120), the last vertex deleted.
    EXPECT_EQ(pathAt(design, "150000000 50000000"),
              "NC_LOC PLUNGE 150000000 50000000 \nNC_LOC POINT 155000000 47500000 \nNC_LOC POINT 160000000 50000000 \n"
              "NC_LOC EXTRACT 165000000 60000000 \n")
        << ncPaths(design);
}

TEST_F(NcVertexSession, UndoThenRedoOfTheLastStepsLeavesTheSameFile)
{
    const std::string plain = saved("plain");
    const std::string again = saved("again", "undo@\nundo@\nredo@\nredo@\n");
    const std::string undone = saved("undone", "undo@\n");
    EXPECT_TRUE(again == plain) << ncPaths(again) << "\n" << ncPaths(plain);
    EXPECT_EQ(pathAt(undone, "100000000 50000000"),
              "NC_LOC PLUNGE 100000000 50000000 \nNC_LOC POINT 110000000 50000000 \nNC_LOC POINT 110000000 60000000 \n"
              "NC_LOC POINT 100000000 60000000 \nNC_LOC EXTRACT 100000000 50000000 \n")
        << "undo took the plunge point back\n" << ncPaths(undone);
}

} // namespace

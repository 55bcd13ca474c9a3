// The NC path edits from macros in the headless workstation: a recorded session of Path Direction
// and Path Properties replays into the same design file every time, and Undo and Redo of its steps
// give back the designs before and after.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

class NcPathEditSession : public ProgramSessionTest {
protected:
    // The rout file's two paths on layer 5 in the NC editor, millimetres.
    std::string opened() const
    {
        return "nc_import_mill@ 5,0,\"" + Test_DataPath("/nc/mill_checks.rout") +
               "\"\nsetlayer@ 5\nutil_nced@\nsetunit@ 1\n";
    }
    // The first path reversed, the second's compensation and feed rate changed through its pick.
    static std::string edits()
    {
        return "nc_edit_change_path_dir@\naxy@ 5.0,0.0\nend@\n"
               "nc_change_path_properties@\naxy@ 110.0,40.0\n"
               "nc_set_path_compensation@ 2,0\nnc_set_path_feedrate@ 2.5\nend@\n";
    }
    static std::string withoutLine(std::string text, const char* key)
    {
        const size_t at = text.find(key);
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }
    // The first line where the two differ, both ways; "" when they are equal.
    static std::string firstDifference(const std::string& a, const std::string& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        if (i == a.size() && i == b.size())
            return "";
        const size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
        return a.substr(from, a.find('\n', i) - from) + " | " + b.substr(from, b.find('\n', i) - from);
    }
    static std::string paths(const std::string& design)
    {
        const size_t from = design.find("*NC_PATHS"), to = design.find("*END_NC_PATHS");
        return from == std::string::npos || to == std::string::npos ? "<none>" : design.substr(from, to - from);
    }
    std::string saved(const std::string& body, const char* name)
    {
        const std::string file = dir_.file(name);
        EXPECT_EQ(play(opened() + body + "setsaveasfile@ \"" + file + "\"\n"), 0) << readFile(dir_.file("output.txt"));
        // The file names itself: that line is left out of the comparisons.
        return withoutLine(readFile(file), "DATABASE ");
    }
};

TEST_F(NcPathEditSession, ReplayedEditsGiveTheSameDesignFileAndUndoRedoRestoreIt)
{
    const std::string before = saved("", "before.cam");
    const std::string after = saved(edits(), "after.cam");
    ASSERT_NE(after, before) << "the edits changed the design";
    EXPECT_TRUE(saved(edits(), "again.cam") == after) << "a replay gives the same bytes";
    EXPECT_EQ(paths(saved(edits() + "undo@\nundo@\n", "undone.cam")), paths(before)) << "two steps undone";
    // The view's data extents only grow (the compensated path reached farther): the rest of the
    // file is as before.
    EXPECT_EQ(firstDifference(withoutLine(saved(edits() + "undo@\nundo@\n", "undone.cam"), "DB_EXT "),
                              withoutLine(before, "DB_EXT ")),
              "");
    EXPECT_TRUE(saved(edits() + "undo@\nundo@\nredo@\nredo@\n", "redone.cam") == after) << "and redone";
    // The first path now starts where it ended, its arc turned round; the second is compensated
    // right with a feed rate of 2.5 mm/s.
    const std::string edited = paths(after);
    EXPECT_NE(edited.find("NC_LOC PLUNGE 0 500000 \nNC_LOC ARC 5000000 500000 5000000 250000 250000 1\n"),
              std::string::npos) << edited;
    EXPECT_NE(edited.find("MILL_PATH1 5 1 1250000 2 0"), std::string::npos) << edited;
}

} // namespace

// Notes text files and note printing as pages.
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/note.h"
#include "model/note_test_fixture.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "support/temp_dir.h"

namespace note_file_test {

class NoteFileTest : public NoteTest {};

struct FileRow {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(NoteFileTest, FileLinesBecomeNoteLines)
{
    const std::string long600(600, 'x');
    const std::string exact511(511, 'y');
    const FileRow rows[] = {
        {"last line without a break is kept", "one\ntwo", {"one", "two"}},
        {"CR LF and LF both end a line", "a\r\nb\n\nc\r\n", {"a", "b", "", "c"}},
        {"600 characters make 511 and 89", long600 + "\n", {std::string(511, 'x'), std::string(89, 'x')}},
        {"exactly 511 characters give no empty line", exact511 + "\nz", {exact511, "z"}},
        {"an empty file gives a note without lines", "", {}},
        {"text ends at a NUL byte", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
    };
    int i = 0;
    for (const FileRow& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string path = dir_.file("notes" + std::to_string(++i) + ".txt");
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), r.bytes.data(), r.bytes.size()));
        ASSERT_EQ(Cmd_DispatchOp(w_, 10432, 0, 0, 0, 0, 0, path.c_str()), 1);
        const std::string name = "notes" + std::to_string(i) + ".txt";
        EXPECT_EQ(lines(name.c_str()), r.lines);
    }
}

// A file that cannot be read is reported and makes no note; a second file of the same name is
// refused like any used note name.
TEST_F(NoteFileTest, UnreadableOrRepeatedFilesMakeNoNote)
{
    EXPECT_EQ(Cmd_DispatchOp(w_, 10432, 0, 0, 0, 0, 0, dir_.file("missing.txt").c_str()), 0);
    EXPECT_EQ(Note_First(w_), nullptr);
    const std::string path = dir_.file("fab.txt");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "x\n", 2));
    EXPECT_EQ(Cmd_DispatchOp(w_, 10432, 0, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10432, 0, 0, 0, 0, 0, path.c_str()), 0);
    EXPECT_EQ(lines("FAB.TXT"), std::vector<std::string>{"x"});
}

// 100 lines on pages of 60: the four header lines and lines 1-55 on the first page, the rest from
// the top of the second; the next note starts a page of its own.
TEST_F(NoteFileTest, PrintedPagesBreakUnderTheHeader)
{
    Clock_SetTest(1766000000, 0);
    ASSERT_EQ(Note_StartOp(w_, "Long"), 1);
    for (int i = 1; i <= 100; ++i)
        Note_ReadLine(w_, ("line " + std::to_string(i)).c_str());
    ASSERT_EQ(Note_StartOp(w_, "Short"), 1);
    Note_ReadLine(w_, "");
    std::vector<const Note*> notes{Note_FindNoCase(w_, "Long", nullptr), Note_FindNoCase(w_, "Short", nullptr)};
    const std::vector<NotePage> pages = Note_PrintPages(w_, notes, 60);
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].size(), 59u);
    EXPECT_EQ(pages[0][2], std::string("Note: Long"));
    EXPECT_EQ(pages[0][3], "");
    EXPECT_EQ(pages[0][4], "line 1");
    EXPECT_EQ(pages[0][58], "line 55");
    ASSERT_EQ(pages[1].size(), 45u);
    EXPECT_EQ(pages[1][0], "line 56");
    EXPECT_EQ(pages[2].size(), 5u) << "an empty note line prints as an empty line";
    EXPECT_EQ(pages[0][1].size(), std::string("Printed ").size() + 24) << "the date in its 24-character form";
}

} // namespace note_file_test

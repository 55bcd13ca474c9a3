// The file source of an open: a file read a window at a time gives the design the whole file
// gives; a file cut short while it is read, or a name that is no file, is refused and leaves the
// design; a pipe or a device is refused without waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "designfile/dsn_lex.h"
#include "platform/ui/headless/ui_responder.h"
#include "designfile/dsn_test_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST_F(DsnTest, FileReadInWindowsGivesTheDesignOfTheWholeFile)
{
    const char* names[] = {"defaults_mm_three_layers.cam", "drc_devices.cam",      "export60_golden.cam",
                           "fixture_blocks_out_of_order.cam", "kept_sections.cam", "legacy_forms.cam",
                           "old_tool_tables.cam",          "oldmill_layers.cam",   "tiny_golden.cam",
                           "tool_sections_golden.cam"};
    for (const char* name : names) {
        const std::string text = DsnTest_ReadData(name);
        const DsnReadResult whole = Dsn_ReadBuffer(w_, text.data(), text.size(), name, 1);
        const std::string expected = save();
        DsnFileSource file(7);
        ASSERT_TRUE(file.open((Test_DataPath("") + "/designfile/" + name).c_str())) << name;
        const DsnReadResult windowed = Dsn_ReadSource(w_, &file, name, 1);
        EXPECT_EQ(windowed.result, whole.result) << name;
        EXPECT_EQ(windowed.number, whole.number) << name;
        EXPECT_EQ(windowed.line, whole.line) << name;
        EXPECT_EQ(save(), expected) << name;
    }
}

// Another program cuts the file short while it is read: the open must not take what it got for a
// whole file (the cut may fall between records), nor crash as a mapped file would.
TEST_F(DsnTest, FileCutShortWhileItIsReadIsRefusedAndLeavesTheDesign)
{
    TempDir dir;
    const std::string path = dir.file("board.cam");
    const std::string text = save();
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
    const std::string before = Dump_Design(w_);
    DsnFileSource file(64);
    ASSERT_TRUE(file.open(path.c_str()));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(text.size() / 2)), 0);
    const DsnReadResult r = Dsn_ReadSource(w_, &file, "board.cam", 1);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.module, 980);
    EXPECT_EQ(r.number, kDsnLexReadFault);
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
    EXPECT_EQ(save(), text);
}

TEST_F(DsnTest, FolderNamedAsTheFileIsRefused)
{
    TempDir dir;
    const std::string before = Dump_Design(w_);
    EXPECT_EQ(Dsn_OpenFile(w_, dir.path().c_str()), 0);
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
}

// The fault: a FIFO without a writer blocked the open for ever (deaf to SIGTERM), and /dev/zero
// never ended. Only regular files open now; the design stays as it was.
TEST_F(DsnTest, PipeOrDeviceNamedAsTheFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string path = dir.file("board.cam");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string text = save(); // a save drops deleted nodes: the dump is taken after it
    const std::string before = Dump_Design(w_);
    EXPECT_EQ(Dsn_OpenFile(w_, path.c_str()), 0);
    EXPECT_EQ(Dsn_OpenFile(w_, "/dev/zero"), 0);
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
    EXPECT_EQ(save(), text);
    DsnFileSource file;
    EXPECT_FALSE(file.open(path.c_str()));
}

// The fault: a file cut exactly at a section's end opened without a word, the sections after the
// cut gone. Every save of this version writes *DRC_ERRORS after the graphic: a file that ends
// before it opens with what it holds and a warning naming the file; a whole file gives none.
TEST_F(DsnTest, FileCutBeforeTheSectionEverySaveWritesOpensWithAWarning)
{
    const std::string text = save();
    const size_t cut = text.find("*DRC_ERRORS");
    ASSERT_NE(cut, std::string::npos);
    TempDir dir;
    const std::string whole = dir.file("whole.cam");
    const std::string part = dir.file("cut.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(whole.c_str(), text.data(), text.size()));
    ASSERT_TRUE(Os_WriteFileAtomic(part.c_str(), text.data(), cut));
    auto warned = [](const std::string& name) {
        for (const std::string& box : UiResponder_Boxes())
            if (box.find("ends before its *DRC_ERRORS section") != std::string::npos && box.find(name) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_EQ(Dsn_OpenFile(w_, whole.c_str()), 1);
    EXPECT_FALSE(warned(whole));
    EXPECT_EQ(Dsn_OpenFile(w_, part.c_str()), 1) << "what the file holds is opened";
    EXPECT_TRUE(warned(part));
}

} // namespace

// The file source of an open: a file read a window at a time gives the design the whole file
// gives; a file cut short while it is read, or a name that is no file, is refused and leaves the
// design; a pipe or a device is refused without waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designfile/dsn_lex.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/vertex.h"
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

// What a read of a source gave, and the design it left as a save writes it.
struct ReadOutcome {
    DsnReadResult r;
    std::string saved;
};

ReadOutcome readSource(Workspace* w, const DsnSource* source, const char* name)
{
    ReadOutcome o {Dsn_ReadSource(w, source, name, 1), {}};
    o.saved = DsnTest_Save(w);
    return o;
}

void expectSameRead(const ReadOutcome& got, const ReadOutcome& expected, const std::string& what)
{
    EXPECT_EQ(got.r.result, expected.r.result) << what;
    EXPECT_EQ(got.r.module, expected.r.module) << what;
    EXPECT_EQ(got.r.number, expected.r.number) << what;
    EXPECT_EQ(got.r.line, expected.r.line) << what;
    EXPECT_EQ(got.saved, expected.saved) << what;
}

// The tokens found ahead on another thread give the design, or the error and its line, that the
// lexer gives finding every token itself: the fixtures, and a design of thousands of slanted lines
// of many widths and lengths beside the fixture's records, whole, with a number that is no number or out of
// range early, halfway and near the end, and cut short inside a record.
TEST_F(DsnTest, TokensFoundAheadGiveTheDesignOfTheReadWithout)
{
    for (int i = 0; i < 4000; ++i) {
        DrawAttr attr {i % 3 ? f_.top : f_.bottom, 1, static_cast<uint8_t>(i % 5 == 0 ? kFillRoundEnds : 0),
                       (i * 37) % 5001 + (i % 2)};
        SList* v = Node_NewList();
        Vtx_Append(v, i * 10 - 2000000, (i * 7919) % 300000, 0);
        Vtx_Append(v, i * 10 + (i % 9) * 1111, (i * 104729) % 300000 - i % 4, 0);
        if (i % 13 == 0)
            Vtx_Append(v, -i, i * 3, 0);
        for (int k = 0; i % 97 == 0 && k < 17; ++k) // more vertices than are read at once
            Vtx_Append(v, k * 100 - i, k * k + i, 0);
        Item_AddLine(Dsn_Items(w_), v, &attr);
    }
    const std::string whole = save();
    ASSERT_GT(whole.size(), 12 * size_t {4096});
    std::vector<std::string> texts {whole};
    for (double at : {0.1, 0.5, 0.93}) {
        const size_t line = whole.find("\nLINE ", static_cast<size_t>(at * static_cast<double>(whole.size())));
        ASSERT_NE(line, std::string::npos);
        const size_t number = whole.find(' ', line + 8) + 1;
        texts.push_back(whole.substr(0, number) + "12x" + whole.substr(whole.find(' ', number)));
        texts.push_back(whole.substr(0, number) + "99999999999" + whole.substr(whole.find(' ', number)));
        texts.push_back(whole.substr(0, number + 1));
    }
    TempDir dir;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
        const ReadOutcome expected = readSource(w_, &plain, "lines.cam");
        EXPECT_EQ(expected.r.result, i == 0 ? 1 : 0) << i;
        for (size_t window : {size_t {0}, size_t {4096}}) {
            for (size_t stretch : {size_t {997}, size_t {8192}, kDsnAheadStretch}) {
                DsnMemorySource ahead(text.data(), text.size(), window, kDsnViewSpan, stretch);
                ahead.waitForAhead();
                expectSameRead(readSource(w_, &ahead, "lines.cam"), expected,
                               std::to_string(i) + " " + std::to_string(window) + " " + std::to_string(stretch));
            }
        }
        const std::string path = dir.file("lines.cam");
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        DsnFileSource file(4096);
        ASSERT_TRUE(file.open(path.c_str()));
        expectSameRead(readSource(w_, &file, "lines.cam"), expected, std::to_string(i) + " file");
    }
    for (const char* name : {"defaults_mm_three_layers.cam", "drc-error-object-of-several-texts.cam",
                             "drc_devices.cam", "export60_golden.cam", "fixture_blocks_out_of_order.cam",
                             "kept_sections.cam", "legacy_forms.cam", "old_tool_tables.cam", "old_tools_merge.cam",
                             "oldmill_layers.cam", "tiny_golden.cam", "tool_sections_golden.cam"}) {
        const std::string text = DsnTest_ReadData(name);
        const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
        const ReadOutcome expected = readSource(w_, &plain, name);
        for (size_t stretch : {size_t {3}, size_t {16}, size_t {97}}) {
            DsnMemorySource ahead(text.data(), text.size(), 0, kDsnViewSpan, stretch);
            ahead.waitForAhead();
            expectSameRead(readSource(w_, &ahead, name), expected, std::string(name) + " " + std::to_string(stretch));
        }
    }
}

// Bad numbers in a line's record, in its count, a coordinate or its image number, halfway through
// a design of thousands of lines: each gives the message and the line it gives without tokens
// found ahead, whether its record is read whole from the numbers found ahead or number by number.
TEST_F(DsnTest, BadNumbersInALineGiveTheirMessageAndLineWithTokensFoundAhead)
{
    for (int i = 0; i < 3000; ++i) {
        DrawAttr attr {f_.top, 1, 0, 100 + (i / 50) * 10};
        SList* v = Node_NewList();
        Vtx_Append(v, i * 10 - 20000, (i * 7919) % 30000, 0);
        Vtx_Append(v, i * 10 + (i % 9) * 1111, (i * 104729) % 30000 - i % 4, 0);
        Item_AddLine(Dsn_Items(w_), v, &attr);
    }
    const std::string whole = save();
    const size_t record = whole.find("\nLINE 2 ", whole.size() / 2) + 1;
    ASSERT_NE(record, std::string::npos + 1);
    const int line = 1 + static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(record), '\n'));
    // The token replaced (0 the count, 1 to 4 the coordinates, 5 the image number), what replaces
    // it, and what the read gives: the result, the error and the line after the record's.
    struct Case {
        int field;
        const char* token;
        int result, error, lineAfter;
    } cases[] = {
        {1, "2147483647", 1, 0, 0},   {1, "-2147483648", 1, 0, 0}, {1, "2147483648", 0, kDsnLexRange, 0},
        {2, "-2147483649", 0, kDsnLexRange, 0}, {3, "99999999999999999999", 0, kDsnLexRange, 0},
        {4, "0000000000000000000000012", 1, 0, 0}, {4, "-0000000012", 1, 0, 0}, {1, "1234567890", 1, 0, 0},
        {1, "+12", 1, 0, 0},           {1, "-0", 1, 0, 0},          {1, "+", 0, kDsnLexMalformed, 0},
        {1, "-", 0, kDsnLexMalformed, 0}, {2, "--12", 0, kDsnLexMalformed, 0}, {2, "+-12", 0, kDsnLexMalformed, 0},
        {2, "++12", 0, kDsnLexMalformed, 0}, {3, "1e3", 0, kDsnLexMalformed, 0}, {3, "12.0", 0, kDsnLexMalformed, 0},
        {3, "12x", 0, kDsnLexMalformed, 0}, {4, "0x12", 0, kDsnLexMalformed, 0}, {4, "12-", 0, kDsnLexMalformed, 0},
        {5, "7q", 0, kDsnLexMalformed, 0}, {5, "2147483648", 0, kDsnLexRange, 0}, {5, "+0", 1, 0, 0},
        {0, "-1", 0, kDsnLexRange, 0}, {0, "x", 0, kDsnLexMalformed, 0}, {0, "0", 1, 0, 0},
        {0, "1", 1, 0, 0}, {0, "3", 0, kDsnLexMalformed, 1}, {0, "+2", 1, 0, 0},
        {0, "02", 1, 0, 0},            {0, "2147483648", 0, kDsnLexRange, 0},
    };
    for (const Case& c : cases) {
        size_t from = record + 5;
        for (int k = 0; k < c.field; ++k)
            from = whole.find(' ', from) + 1;
        const size_t to = whole.find_first_of(" \n", from);
        const std::string text = whole.substr(0, from) + c.token + whole.substr(to);
        const std::string what = std::to_string(c.field) + " " + c.token;
        const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
        const ReadOutcome expected = readSource(w_, &plain, "lines.cam");
        EXPECT_EQ(expected.r.result, c.result) << what;
        if (c.result == 0) {
            EXPECT_EQ(expected.r.module, 980) << what;
            EXPECT_EQ(expected.r.number, c.error) << what;
            EXPECT_EQ(expected.r.line, line + c.lineAfter) << what;
        }
        for (size_t window : {size_t {0}, size_t {4096}}) {
            for (size_t stretch : {size_t {997}, size_t {8192}}) {
                DsnMemorySource ahead(text.data(), text.size(), window, kDsnViewSpan, stretch);
                ahead.waitForAhead();
                expectSameRead(readSource(w_, &ahead, "lines.cam"), expected,
                               what + " " + std::to_string(window) + " " + std::to_string(stretch));
            }
        }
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

#include "core/msg_catalog.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "msgc/msgc_compile.h"
#include "platform/ui/ui_msgbox.h"
#include "support/test_paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Box {
    UiWindow* owner;
    std::string text;
    std::string caption;
    uint32_t type;
};

std::vector<Box> g_boxes;

int captureBox(UiWindow* owner, const char* text, const char* caption, uint32_t type)
{
    g_boxes.push_back({owner, text ? text : "", caption ? caption : "", type});
    return kIdOk;
}

constexpr uint32_t kWarningBox = kMbOk | kMbIconExclamation | kMbTaskModal;

struct Row {
    int32_t module;
    int32_t number;
    int32_t helpId;
    const char* text;
};

// A valid catalogue image, written by the catalogue compiler (its layout is pinned in
// msgc_compile_test.cpp).
Bytes buildCatalogue(const std::vector<Row>& rows)
{
    MsgcCatalogue catalogue;
    for (const Row& row : rows)
        catalogue.modules[row.module][row.number] = MsgcMessage{row.helpId, row.text, "test", 0};
    Bytes image;
    std::string error;
    EXPECT_TRUE(Msgc_Write(catalogue, image, error)) << error;
    return image;
}

int32_t get32(const Bytes& b, int32_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

void put32(Bytes& b, int32_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Where the records of a compiled image lie.
int32_t moduleRecord(const Bytes& b, int index) { return get32(b, 20) + 16 * index; }
int32_t messageRecord(const Bytes& b, int module, int index) { return get32(b, moduleRecord(b, module) + 4) + 8 * index; }
int32_t textRecord(const Bytes& b, int module, int index) { return get32(b, messageRecord(b, module, index) + 4); }

class MsgCatalogTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        previousBackend_ = Ui_SetMessageBoxBackend(captureBox);
        char pattern[] = "/tmp/trazel_msg_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }

    void TearDown() override
    {
        Msg_CloseCatalog();
        Msg_SetReportOwner(nullptr, 0);
        Mem_FailAllocationAfter(0);
        Ui_SetMessageBoxBackend(previousBackend_);
        for (const std::string& file : files_)
            std::remove(file.c_str());
        rmdir(dir_.c_str());
    }

    std::string writeFile(const std::string& name, const Bytes& bytes)
    {
        std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        files_.push_back(path);
        return path;
    }

    UiMessageBoxFn previousBackend_ = nullptr;
    std::string dir_;
    std::vector<std::string> files_;
};

// Every message of the sources comes back from the catalogue the build compiled, with its text
// and help identifier: catches a compiler, layout or reader fault on the real catalogue.
TEST_F(MsgCatalogTest, EverySourceMessageReadsBackFromTheBuiltCatalogue)
{
    std::string sources = Test_SourcePath("") + "/resources/messages";
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    DIR* dir = opendir(sources.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            Msgc_ParseFile(sources + "/" + name, catalogue, errors);
    }
    closedir(dir);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_FALSE(catalogue.modules.empty());

    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    int count = 0;
    for (const auto& [module, messages] : catalogue.modules) {
        for (const auto& [number, message] : messages) {
            int helpId = -1;
            EXPECT_EQ(Msg_Lookup(module, number, &helpId), message.text) << module << "/" << number;
            EXPECT_EQ(helpId, message.helpId) << module << "/" << number;
            ++count;
        }
    }
    EXPECT_GT(count, 0);
    EXPECT_TRUE(g_boxes.empty());
}

// Start-up opens the catalogue by name from the program folder.
TEST_F(MsgCatalogTest, OpenCatalogFindsTheNameInTheProgramFolder)
{
    Pref_InitStartup(Test_BinPath("/trazel32").c_str());
    EXPECT_EQ(Msg_OpenCatalog(kMsgCatalogueName, kMsgMajorRevision, kMsgMinorRevision), 0);
    Pref_ResetStartup();
    EXPECT_STREQ(Msg_GetText(902, 1), "The design could not be saved as %s.");
    EXPECT_TRUE(g_boxes.empty());
}

// Without a file there is one warning at start-up, then every text is the fixed one, silently.
TEST_F(MsgCatalogTest, AbsentFileWarnsOnceThenAnswersTheFixedTextSilently)
{
    std::string path = dir_ + "/absent.msg";
    Msg_SetReportOwner(nullptr, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 1);
    std::string echo = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Msg_IsOpen());
    EXPECT_STREQ(Msg_GetText(462, 2), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetPrompt(2), kMsgNotAvailable);

    std::string text = "cannot open message file " + path + " for read\n";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, text);
    EXPECT_EQ(g_boxes[0].caption, "WARNING");
    EXPECT_EQ(g_boxes[0].type, kWarningBox);
    EXPECT_EQ(g_boxes[0].owner, nullptr);
    EXPECT_EQ(echo, "WARNING - - " + text + " helpid 121\n");
}

struct HeaderRow {
    const char* fault;
    void (*change)(Bytes&);
    const char* box; // null: the catalogue opens
    int helpId;
};

void PrintTo(const HeaderRow& row, std::ostream* os)
{
    *os << row.fault;
}

class MsgHeaderTest : public MsgCatalogTest, public testing::WithParamInterface<HeaderRow> {};

// The identification and both revisions must match exactly; each refusal has its own warning.
TEST_P(MsgHeaderTest, HeaderIsCheckedBeforeAnythingIsRead)
{
    const HeaderRow& row = GetParam();
    Bytes image = buildCatalogue({{7, 1, 0, "x"}});
    row.change(image);
    std::string path = writeFile("cat.msg", image);
    int before = Mem_SystemTotal();
    Msg_SetReportOwner(nullptr, 1);
    testing::internal::CaptureStderr();
    int result = Msg_OpenCatalogFile(path.c_str(), 1, 0);
    std::string echo = testing::internal::GetCapturedStderr();
    if (!row.box) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(g_boxes.empty());
        EXPECT_STREQ(Msg_GetText(7, 1), "x");
        return;
    }
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Msg_IsOpen());
    EXPECT_EQ(Mem_SystemTotal(), before);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, row.box);
    EXPECT_EQ(echo, std::string("WARNING - - ") + row.box + " helpid " + std::to_string(row.helpId) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, MsgHeaderTest, testing::Values(
    HeaderRow{"further letter after the name", [](Bytes& b) { b[6] = 'X'; },
              "message file cat.msg not a TRAZEL error message file\n", 122},
    HeaderRow{"lower-case name",               [](Bytes& b) { b[0] = 't'; },
              "message file cat.msg not a TRAZEL error message file\n", 122},
    HeaderRow{"bytes after the zero ignored",  [](Bytes& b) { b[7] = 'Q', b[11] = 'Z'; }, nullptr, 0},
    HeaderRow{"major revision 2",              [](Bytes& b) { put32(b, 12, 2); },
              "message file cat.msg incorrect major revision 2\n", 123},
    HeaderRow{"minor revision 1",              [](Bytes& b) { put32(b, 16, 1); },
              "message file cat.msg incorrect minor revision\n", 124},
    HeaderRow{"header cut short",              [](Bytes& b) { b.resize(39); },
              "message file cat.msg not a TRAZEL error message file\n", 122},
    HeaderRow{"empty file",                    [](Bytes& b) { b.clear(); },
              "message file cat.msg not a TRAZEL error message file\n", 122}),
    [](const testing::TestParamInfo<HeaderRow>& info) {
        std::string name = info.param.fault;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Texts are read on first use and kept: a later change to the file is not seen until the
// catalogue is opened again, and the same block is handed out each time.
TEST_F(MsgCatalogTest, TextIsReadFromTheFileOnlyOnce)
{
    Bytes image = buildCatalogue({{2, 1, 0, "Pick a point"}, {2, 2, 0, "Select the first corner"}});
    std::string path = writeFile("cat.msg", image);
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    const char* first = Msg_GetPrompt(2);
    EXPECT_STREQ(first, "Select the first corner");

    Bytes changed = image;
    changed[textRecord(image, 0, 1) + 8] = 'Z';
    writeFile("cat.msg", changed);
    EXPECT_EQ(Msg_GetPrompt(2), first);
    EXPECT_STREQ(Msg_GetPrompt(2), "Select the first corner");

    Msg_CloseCatalog();
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(Msg_GetPrompt(2), "Zelect the first corner");
    EXPECT_TRUE(g_boxes.empty());
}

// The file stays open after start-up: texts are still found after the name is gone.
TEST_F(MsgCatalogTest, OpenCatalogueKeepsItsFileOpen)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{5, 1, 0, "kept"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    std::remove(path.c_str());
    EXPECT_EQ(Msg_OpenCatalogFile("/nonexistent.msg", 1, 0), 0) << "already open";
    EXPECT_STREQ(Msg_GetText(5, 1), "kept");
    EXPECT_TRUE(g_boxes.empty());
}

// The binary searches find every present entry (first, middle, last) and miss the gaps; a miss is
// reported again at every lookup.
TEST_F(MsgCatalogTest, SearchFindsPresentEntriesAndReportsEveryMiss)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{4, 1, 0, "a"}, {4, 2, 0, "b"}, {4, 5, 41, "e"},
                                                            {7, 1, 0, "g"}, {9, 1, 0, "n"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    int helpId = 0;
    EXPECT_STREQ(Msg_Lookup(4, 5, &helpId), "e");
    EXPECT_EQ(helpId, 41);
    EXPECT_STREQ(Msg_GetText(4, 1), "a");
    EXPECT_STREQ(Msg_GetText(9, 1), "n");
    EXPECT_TRUE(g_boxes.empty());

    EXPECT_STREQ(Msg_GetText(4, 3), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(4, 3), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(8, 1), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(10, 1), kMsgNotAvailable);
    ASSERT_EQ(g_boxes.size(), 4u);
    EXPECT_EQ(g_boxes[0].text, "message id 3 module id 4 not found\n");
    EXPECT_EQ(g_boxes[1].text, "message id 3 module id 4 not found\n");
    EXPECT_EQ(g_boxes[2].text, "module id 8 not found\n");
    EXPECT_EQ(g_boxes[3].text, "module id 10 not found\n");
    EXPECT_EQ(g_boxes[3].caption, "WARNING");
}

TEST_F(MsgCatalogTest, CatalogueWithoutModulesReportsEveryModuleMissing)
{
    std::string path = writeFile("cat.msg", buildCatalogue({}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(Msg_GetText(462, 2), kMsgNotAvailable);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "module id 462 not found\n");
}

// Tables and cached texts count in the system total and all of it goes back on closing.
TEST_F(MsgCatalogTest, SystemTotalCountsTablesAndTextsAndReturnsOnClose)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{7, 1, 0, "four"}, {7, 2, 0, "x"}}));
    int before = Mem_SystemTotal();
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    int opened = Mem_SystemTotal();
    EXPECT_GT(opened, before);
    Msg_GetText(7, 2);
    int tabled = Mem_SystemTotal();
    EXPECT_GT(tabled, opened + 2) << "the module's message table, made at its first look-up, and the text";
    Msg_GetText(7, 1);
    Msg_GetText(7, 1);
    EXPECT_EQ(Mem_SystemTotal(), tabled + 5) << "text of 4 bytes and its zero, counted once";
    Msg_CloseCatalog();
    EXPECT_FALSE(Msg_IsOpen());
    EXPECT_EQ(Mem_SystemTotal(), before);
    Msg_CloseCatalog();
    EXPECT_EQ(Mem_SystemTotal(), before);
}

// Memory denied for the module table: a warning, no catalogue, and nothing left allocated. The
// open takes no other memory: a module's message table is made at its first look-up.
TEST_F(MsgCatalogTest, MemoryDeniedWhileOpeningLeavesNoCatalogue)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{3, 1, 0, "a"}, {7, 1, 0, "b"}, {7, 2, 0, "c"}}));
    int before = Mem_SystemTotal();
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 1);
    Mem_FailAllocationAfter(0);
    EXPECT_FALSE(Msg_IsOpen());
    EXPECT_EQ(Mem_SystemTotal(), before);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "memory denied for message cache\n");
    g_boxes.clear();
    Mem_FailAllocationAfter(2);
    EXPECT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0) << "one allocation: the module table";
    Mem_FailAllocationAfter(0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_STREQ(Msg_GetText(7, 2), "c");
    EXPECT_STREQ(Msg_GetText(3, 1), "a");
}

// Memory denied for a module's message table at its first look-up costs that look-up only: the
// next one makes the table and reads the text; the other modules are untouched.
TEST_F(MsgCatalogTest, MemoryDeniedForAMessageTableIsRetriedAtTheNextLookup)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{3, 1, 0, "a"}, {7, 1, 0, "b"}, {7, 2, 0, "c"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    const int opened = Mem_SystemTotal();
    Mem_FailAllocationAfter(1);
    EXPECT_STREQ(Msg_GetText(7, 2), kMsgNotAvailable);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(Mem_SystemTotal(), opened) << "nothing kept of the denied look-up";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "memory denied for message cache\n");
    EXPECT_STREQ(Msg_GetText(7, 2), "c");
    EXPECT_STREQ(Msg_GetText(7, 1), "b");
    EXPECT_STREQ(Msg_GetText(3, 1), "a");
    EXPECT_EQ(g_boxes.size(), 1u);
    Msg_CloseCatalog();
}

// Memory denied while caching a text costs that lookup only; the next one reads the text.
TEST_F(MsgCatalogTest, MemoryDeniedWhileCachingIsRetriedAtTheNextLookup)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{7, 1, 0, "b"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    Mem_FailAllocationAfter(1);
    EXPECT_STREQ(Msg_GetText(7, 1), kMsgNotAvailable);
    Mem_FailAllocationAfter(0);
    EXPECT_STREQ(Msg_GetText(7, 1), "b");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "memory denied for message cache\n");
}

TEST_F(MsgCatalogTest, ReportCaptionNamesTheSeverity)
{
    const char* captions[] = {"DISASTER", "NOMEMORY", "ERROR", "WARNING", "COMMENT"};
    for (int severity = 0; severity < 5; ++severity) {
        g_boxes.clear();
        EXPECT_EQ(Msg_Report("text", severity, 0), kIdOk);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].caption, captions[severity]);
        EXPECT_EQ(g_boxes[0].type, kWarningBox);
    }
    EXPECT_STREQ(Msg_SeverityCaption(5), "ERROR");
    EXPECT_STREQ(Msg_SeverityCaption(-1), "ERROR");
}

// Reports of severity ERROR or worse (and of a severity that reads as ERROR) are counted, for a
// batch run's account of a failed step; warnings and comments are not.
TEST_F(MsgCatalogTest, ErrorReportsAreCounted)
{
    const struct {
        int severity;
        int counted;
    } rows[] = {{kSevDisaster, 1}, {kSevNoMemory, 1}, {kSevError, 1}, {kSevWarning, 0}, {kSevComment, 0}, {5, 1}, {-1, 1}};
    for (const auto& row : rows) {
        const int before = Msg_ErrorReportCount();
        Msg_Report("text", row.severity, 0);
        EXPECT_EQ(Msg_ErrorReportCount() - before, row.counted) << row.severity;
    }
}

// With echo on, the line goes to standard error before the box; with echo off nothing is written.
TEST_F(MsgCatalogTest, EchoWritesCaptionTextAndHelpIdToStandardError)
{
    Msg_SetReportOwner(nullptr, 1);
    testing::internal::CaptureStderr();
    Msg_Report("Disk full", kSevDisaster, 77);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DISASTER - - Disk full helpid 77\n");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "DISASTER");
    EXPECT_EQ(g_boxes[0].text, "Disk full");

    Msg_SetReportOwner(nullptr, 0);
    testing::internal::CaptureStderr();
    Msg_Report("quiet", kSevComment, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A catalogue text is formatted with the caller's arguments and reported with
// the message's own help identifier; a text whose placeholders do not match is shown unformatted.
TEST_F(MsgCatalogTest, ReportMessageFormatsTheCatalogueTextWithItsHelpId)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{902, 1, 55, "The design could not be saved as %s."},
                                                            {902, 2, 0, "%d items in %s"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    Msg_SetReportOwner(nullptr, 1);
    testing::internal::CaptureStderr();
    Msg_ReportMessage(kSevError, 902, 1, "savetrazel.cam");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR - - The design could not be saved as savetrazel.cam. helpid 55\n");
    Msg_SetReportOwner(nullptr, 0);
    Msg_ReportMessage(kSevError, 902, 2, "wrong kind");
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[1].text, "%d items in %s");

    int helpId = 0;
    const char* text = nullptr;
    const char* found = Msg_Prepare(902, 1, &helpId, &text);
    EXPECT_EQ(found, text);
    EXPECT_STREQ(text, "The design could not be saved as %s.");
    EXPECT_EQ(helpId, 55);
}

// A report made while another report's box is open (a nested message loop) must not overwrite the
// text of the box that is still showing: each report formats into its own buffer.
TEST_F(MsgCatalogTest, NestedReportLeavesTheOpenBoxTextAlone)
{
    std::string path = writeFile("cat.msg", buildCatalogue({{902, 1, 0, "outer %s"}, {902, 2, 0, "inner %s"}}));
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    Msg_SetReportOwner(nullptr, 0);
    static std::string seenAfterInner;
    static bool nested;
    nested = false;
    seenAfterInner.clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
        if (nested)
            return kIdOk;
        nested = true;
        Msg_ReportMessage(kSevError, 902, 2, "box");
        seenAfterInner = text;
        return kIdOk;
    });
    Msg_ReportMessage(kSevError, 902, 1, "box");
    EXPECT_EQ(seenAfterInner, "outer box");
}

struct DamageRow {
    const char* fault;
    void (*damage)(Bytes&);
    bool opens; // damage in a text record shows at its lookup, not at opening
};

void PrintTo(const DamageRow& row, std::ostream* os)
{
    *os << row.fault;
}

class MsgDamageTest : public MsgCatalogTest, public testing::WithParamInterface<DamageRow> {};

// Base catalogue for the damage rows: module 7 with 60 messages, modules 9 and 11 with one each.
Bytes damageBase()
{
    std::vector<Row> rows;
    for (int32_t n = 1; n <= 60; ++n)
        rows.push_back({7, n, 0, "x"});
    rows.push_back({9, 1, 0, "nine"});
    rows.push_back({11, 1, 0, "eleven"});
    return buildCatalogue(rows);
}

// Every value read from a damaged file is checked before use: the fixed text and a warning, no
// out-of-bounds read, no absurd allocation, nothing left in the system total.
TEST_P(MsgDamageTest, DamagedCatalogueGivesTheFixedText)
{
    const DamageRow& row = GetParam();
    Bytes image = damageBase();
    row.damage(image);
    std::string path = writeFile("damaged.msg", image);
    int before = Mem_SystemTotal();
    if (!row.opens) {
        EXPECT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 1);
        EXPECT_EQ(Mem_SystemTotal(), before);
        EXPECT_STREQ(Msg_GetText(7, 1), kMsgNotAvailable);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].text, "message file damaged.msg not a TRAZEL error message file\n");
        return;
    }
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(Msg_GetText(7, 1), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(7, 1), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(9, 1), "nine") << "damage stays with its own message";
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].text, "message id 1 module id 7 not found\n");
    Msg_CloseCatalog();
    EXPECT_EQ(Mem_SystemTotal(), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, MsgDamageTest, testing::Values(
    DamageRow{"directory cut off",          [](Bytes& b) { b.resize(40); },                               false},
    DamageRow{"directory beyond end",       [](Bytes& b) { put32(b, 20, static_cast<int32_t>(b.size()) - 16); }, false},
    DamageRow{"negative directory offset",  [](Bytes& b) { put32(b, 20, -16); },                          false},
    DamageRow{"directory size not 16 each", [](Bytes& b) { put32(b, 24, 40); },                           false},
    DamageRow{"negative module count",      [](Bytes& b) { put32(b, 24, -16), put32(b, 28, -1); },        false},
    DamageRow{"huge module count",          [](Bytes& b) { put32(b, 24, 0x7ffffff0), put32(b, 28, 0x7ffffff); }, false},
    DamageRow{"count wrapping 32 bits",     [](Bytes& b) { put32(b, 24, 48), put32(b, 28, 0x10000003); }, false},
    DamageRow{"modules out of order",       [](Bytes& b) { put32(b, moduleRecord(b, 1), 5); },            false},
    DamageRow{"message size not 8 each",    [](Bytes& b) { put32(b, moduleRecord(b, 0) + 8, 12); },       false},
    DamageRow{"message directory beyond",   [](Bytes& b) { put32(b, moduleRecord(b, 2) + 4, static_cast<int32_t>(b.size()) - 4); }, false},
    DamageRow{"negative message directory", [](Bytes& b) { put32(b, moduleRecord(b, 0) + 4, -480); },    false},
    DamageRow{"huge message count",         [](Bytes& b) { put32(b, moduleRecord(b, 1) + 8, 0x7ffffff8), put32(b, moduleRecord(b, 1) + 12, 0xfffffff); }, false},
    DamageRow{"negative message count",     [](Bytes& b) { put32(b, moduleRecord(b, 1) + 8, -8), put32(b, moduleRecord(b, 1) + 12, -1); }, false},
    // Three modules sharing the 60-entry directory ask for more entries than the file could hold.
    DamageRow{"directories sharing records", [](Bytes& b) {
                  for (int m = 1; m <= 2; ++m) {
                      for (int field = 4; field < 16; field += 4)
                          put32(b, moduleRecord(b, m) + field, get32(b, moduleRecord(b, 0) + field));
                  }
              }, false},
    DamageRow{"messages out of order",      [](Bytes& b) { put32(b, messageRecord(b, 0, 30), 1); },       false},
    DamageRow{"text offset beyond end",     [](Bytes& b) { put32(b, messageRecord(b, 0, 0) + 4, static_cast<int32_t>(b.size()) - 7); }, false},
    DamageRow{"negative text offset",       [](Bytes& b) { put32(b, messageRecord(b, 0, 0) + 4, -8); },   false},
    DamageRow{"text length beyond end",     [](Bytes& b) { put32(b, textRecord(b, 0, 0) + 4, static_cast<int32_t>(b.size())); }, true},
    DamageRow{"text length zero",           [](Bytes& b) { put32(b, textRecord(b, 0, 0) + 4, 0); },       true},
    DamageRow{"negative text length",       [](Bytes& b) { put32(b, textRecord(b, 0, 0) + 4, -2); },      true},
    DamageRow{"largest text length",        [](Bytes& b) { put32(b, textRecord(b, 0, 0) + 4, 0x7fffffff); }, true},
    DamageRow{"text without its zero",      [](Bytes& b) { b[textRecord(b, 0, 0) + 9] = 'y'; },           true}),
    [](const testing::TestParamInfo<DamageRow>& info) {
        std::string name = info.param.fault;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A file cut inside its last text: that text is reported, the others still read.
TEST_F(MsgCatalogTest, FileCutInsideTheLastTextLosesOnlyThatText)
{
    Bytes image = damageBase();
    image.resize(image.size() - 3);
    std::string path = writeFile("cut.msg", image);
    ASSERT_EQ(Msg_OpenCatalogFile(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(Msg_GetText(11, 1), kMsgNotAvailable);
    EXPECT_STREQ(Msg_GetText(9, 1), "nine");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "message id 1 module id 11 not found\n");
}

} // namespace

/*
 * Puts settings text into files of a temporary folder, reads or changes one key through the Ini_
 * functions, and compares the value or the whole file text with what is expected. Two tables drive
 * the plain reading and writing cases, one file text and one call per row. The later tests cover
 * names that are refused, writes that must not touch the file, and the in-memory IniDoc, which is
 * parsed once, changed step by step and joined back to text. File texts are compared byte for
 * byte, so blanks, comments and line ends count as much as values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/os/os_ini.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// The result of the read is dropped: a file that cannot be read gives empty text, which then fails
// the comparison, since no test here expects an empty file.
std::string readAll(const std::string& path)
{
    std::string text;
    Os_ReadFile(path.c_str(), text);
    return text;
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper alone; the
// calling test goes on and fails at its own comparisons.
void writeAll(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
}

// The default text "<default>" stands in no test file, so a result tells a missing key from one
// whose value is empty. size must not exceed the 256 bytes of the buffer.
std::string read(const std::string& path, const char* section, const char* key, const char* def = "<default>",
                 int size = 256)
{
    // Filled beforehand, so a call that writes nothing shows up as this word and not as random
    // bytes.
    char buffer[256] = "untouched";
    Ini_ReadString(path.c_str(), section, key, def, buffer, size);
    return buffer;
}

// One file text, one lookup and the value it must give; fault is the text printed when the row
// fails.
struct ReadCase {
    const char* fault;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

class IniRead : public testing::TestWithParam<ReadCase> {};

// Each row runs as a test of its own with its own folder, so no row sees the file of another.
TEST_P(IniRead, GivesValueOrDefault)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    writeAll(path, GetParam().file);
    EXPECT_EQ(read(path, GetParam().section, GetParam().key), GetParam().expected) << GetParam().fault;
}

// A line is split at its first equals sign, so k=a=b gives "a=b", and k= gives an empty value
// rather than the default. Of k=1 and k=2 in one section the first counts. A key standing above
// the first header belongs to no section and is not found under [S].
INSTANTIATE_TEST_SUITE_P(Table, IniRead, testing::Values(
    ReadCase{"plain value",                  "[S]\nk=v\n",                 "S", "k", "v"},
    ReadCase{"section name ignores case",    "[Preferences]\nk=v\n",       "PREFERENCES", "k", "v"},
    ReadCase{"key ignores case",             "[S]\nEditor=vi\n",           "S", "editor", "vi"},
    ReadCase{"blanks around value trimmed",  "[S]\nk =  two words \t\n",   "S", "k", "two words"},
    ReadCase{"blanks inside brackets",       "[ S ]\nk=v\n",               "S", "k", "v"},
    ReadCase{"CR LF line ends",              "[S]\r\nk=v\r\n",             "S", "k", "v"},
    ReadCase{"text after first equals",      "[S]\nk=a=b\n",               "S", "k", "a=b"},
    ReadCase{"empty value is not missing",   "[S]\nk=\n",                  "S", "k", ""},
    ReadCase{"missing key gives default",    "[S]\nk=v\n",                 "S", "x", "<default>"},
    ReadCase{"missing section gives default","[S]\nk=v\n",                 "T", "k", "<default>"},
    ReadCase{"key of another section",       "[S]\nk=v\n[T]\nx=1\n",       "T", "k", "<default>"},
    ReadCase{"commented key is not a key",   "[S]\n;k=v\n",                "S", "k", "<default>"},
    ReadCase{"first of duplicate keys",      "[S]\nk=1\nk=2\n",            "S", "k", "1"},
    ReadCase{"key before any section",       "k=v\n[S]\n",                 "S", "k", "<default>"},
    ReadCase{"last line without line end",   "[S]\nk=v",                   "S", "k", "v"}));

// A file that is not there is treated like a missing key: the default comes back and nothing
// fails.
TEST(IniReadFile, MissingFileGivesDefault)
{
    TempDir dir;
    EXPECT_EQ(read(dir.file("absent.ini"), "S", "k", "dflt"), "dflt");
}

TEST(IniReadFile, ValueIsCutToBufferSizeLessOne)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    writeAll(path, "[S]\nk=abcdefgh\n");
    char buffer[5];
    // Five bytes hold four characters and the closing zero, so "abcdefgh" is cut to "abcd". The
    // result is the count of characters stored, 4, not the full length 8.
    EXPECT_EQ(Ini_ReadString(path.c_str(), "S", "k", "", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "abcd");
}

// before and after are whole file texts. A null before means that no file exists yet, a null value
// removes the key, and a null key removes the section.
struct WriteCase {
    const char* fault;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    // Without this check the row with a null text would build a std::string from a null pointer;
    // skipping the write also leaves the creation of the file to Ini_WriteString.
    if (GetParam().before)
        writeAll(path, GetParam().before);
    // The result is 1 for the row that removes an absent key too: the wanted state already holds,
    // which counts as success.
    EXPECT_EQ(Ini_WriteString(path.c_str(), GetParam().section, GetParam().key, GetParam().value), 1);
    EXPECT_EQ(readAll(path), GetParam().after) << GetParam().fault;
}

// A replaced line takes the caller's spelling of the key, so k=old written as K becomes K=new,
// while the header stays [S]. A new key goes directly after the last key, ahead of the blank line
// that parts two sections. Removing a section takes the comments inside it along, here "; c", but
// leaves "; top" above its header. An added section uses the CR LF line ends the file already has.
INSTANTIATE_TEST_SUITE_P(Table, IniWrite, testing::Values(
    WriteCase{"creates the file",          nullptr,                           "S", "k", "v", "[S]\nk=v\n"},
    WriteCase{"replaces in place",         "; head\n[S]\na=1\nk=old\nb=2\n",  "s", "K", "new",
                                           "; head\n[S]\na=1\nK=new\nb=2\n"},
    WriteCase{"adds after the last key",   "[S]\na=1\n\n[T]\nx=1\n",          "S", "k", "v",
                                           "[S]\na=1\nk=v\n\n[T]\nx=1\n"},
    WriteCase{"adds to an empty section",  "[S]\n[T]\nx=1\n",                 "S", "k", "v", "[S]\nk=v\n[T]\nx=1\n"},
    WriteCase{"adds a section at the end", "[S]\na=1\n",                      "T", "k", "v", "[S]\na=1\n[T]\nk=v\n"},
    WriteCase{"keeps CR LF line ends",     "[S]\r\na=1\r\n",                  "T", "k", "v",
                                           "[S]\r\na=1\r\n[T]\r\nk=v\r\n"},
    WriteCase{"ends an unterminated line", "[S]\na=1",                        "S", "k", "v", "[S]\na=1\nk=v\n"},
    WriteCase{"null value removes key",    "[S]\na=1\nk=v\n; c\n",            "S", "k", nullptr, "[S]\na=1\n; c\n"},
    WriteCase{"null key removes section",  "; top\n[S]\na=1\n; c\n[T]\nx=1\n", "s", nullptr, nullptr,
                                           "; top\n[T]\nx=1\n"},
    WriteCase{"removing absent key",       "[S]\na=1\n",                      "S", "k", nullptr, "[S]\na=1\n"},
    WriteCase{"comments and order kept",   "# c1\n[B]\nz=1\n; c2\n[A]\ny=2\n", "A", "y", "3",
                                           "# c1\n[B]\nz=1\n; c2\n[A]\ny=3\n"}));

TEST(IniWriteFile, RefusesNamesThatWouldForgeLines)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    writeAll(path, "[S]\na=1\n");
    // Written as given, this value would close its line and open a section [Evil] with a key x.
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", "k", "v\n[Evil]\nx=1"), 0);
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S\n[Evil]", "k", "v"), 0);
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S\nx=1", "k", "v"), 0) << "a line break without a bracket";
    // The line would read k=x=v, and a reader splitting at the first equals sign would find key k
    // with value x=v.
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", "k=x", "v"), 0);
    // With a leading semicolon the line would be a comment, and the key could never be read back.
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", ";k", "v"), 0);
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", "  ", "v"), 0);
    // Each refusal must come before anything is written, so after six of them the text is still
    // the one from the start.
    EXPECT_EQ(readAll(path), "[S]\na=1\n");
}

TEST(IniWriteFile, NothingIsCachedBetweenCalls)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    writeAll(path, "[S]\nk=1\n");
    EXPECT_EQ(read(path, "S", "k"), "1");
    // This write goes past the Ini_ functions, so they get no hint of it; a copy kept from the
    // first read would still give 1.
    writeAll(path, "[S]\nk=2\n");
    EXPECT_EQ(read(path, "S", "k"), "2");
}

// Each start rewrote (and synced) the settings file although every value it wrote was already
// there: a write that changes nothing must leave the file, its inode and its time alone.
TEST(IniWriteFile, WriteThatChangesNothingLeavesTheFileUntouched)
{
    TempDir dir;
    std::string path = dir.file("t.ini");
    writeAll(path, "[S]\nk=v\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", "k", "v"), 1);
    // A changed value would bring in the spelling K, but with an equal value the line stays k=v
    // and nothing is written.
    EXPECT_EQ(Ini_WriteString(path.c_str(), "s", "K", "v"), 1) << "names match without regard to case";
    // Removing a key or, below, a section that does not exist succeeds without a write.
    EXPECT_EQ(Ini_WriteString(path.c_str(), "S", "absent", nullptr), 1);
    EXPECT_EQ(Ini_WriteString(path.c_str(), "T", nullptr, nullptr), 1);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The inode shows a replacement by a new file even if its bytes are the same; the times show a
    // rewrite in place.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

// The in-memory form gives what the file form gives and tells whether a change changed anything.
TEST(IniDocument, ChangesReportWhetherTheTextChanged)
{
    IniDoc doc;
    Ini_Parse("; c\r\n[S]\r\nk=v\r\n", &doc);
    // Three results are told apart: 0 when the text already says so, 1 when it changed, -1 when a
    // name is refused. Ini_WriteString gives 1 for both of the first two and 0 for a refusal.
    EXPECT_EQ(Ini_ChangeDoc(&doc, "S", "k", "v"), 0);
    EXPECT_EQ(Ini_ChangeDoc(&doc, "S", "k", "w"), 1);
    EXPECT_EQ(Ini_ChangeDoc(&doc, "T", "x", "1"), 1);
    EXPECT_EQ(Ini_ChangeDoc(&doc, "S", "k=", "1"), -1);
    EXPECT_EQ(Ini_Join(doc), "; c\r\n[S]\r\nk=w\r\n[T]\r\nx=1\r\n") << "the file's own line ends";
    char value[8];
    EXPECT_EQ(Ini_ReadDoc(doc, "t", "X", "d", value, sizeof value), 1);
    EXPECT_STREQ(value, "1");
}

// Reads between changes find each section as the lines stand after the change: the first of two
// sections of one name, a header with blanks about it, a commented header that opens nothing, a
// section removed, a key added to the last section, a section added at the end.
TEST(IniDocument, ReadsAfterChangesFindTheSectionsAsTheLinesStand)
{
    IniDoc doc;
    // [B] holds both k=3 and k=4, since the commented header between them does not end it; the
    // real [C] starts out empty.
    Ini_Parse("[A]\nk=1\n[a]\nk=2\n [B] \nk=3\n;[C]\nk=4\n[C]\n", &doc);
    // A dash marks a key that was not found; no value in this test is a dash.
    const auto read = [&doc](const char* section, const char* key) {
        char value[16];
        Ini_ReadDoc(doc, section, key, "-", value, sizeof value);
        return std::string(value);
    };
    struct Step {
        const char *section, *key, *value; // the change made before the reads (none for the first)
        std::vector<std::string> reads;    // A.k, a.k, B.k, C.k, D.x after it
    };
    // The changes build on one another, so their order matters. Removing "a" drops just the first
    // of the two sections, k=1, and the second then answers for both spellings with 2. Removing K
    // from "b" drops k=3 alone, which uncovers the k=4 below it.
    const Step steps[] = {
        {nullptr, nullptr, nullptr, {"1", "1", "3", "-", "-"}},
        {"a", nullptr, nullptr, {"2", "2", "3", "-", "-"}},
        {"c", "k", "5", {"2", "2", "3", "5", "-"}},
        {"D", "x", "1", {"2", "2", "3", "5", "1"}},
        {"b", "K", nullptr, {"2", "2", "4", "5", "1"}}, // the commented header's key is B's
        {"A", "k", "6", {"6", "6", "4", "5", "1"}},
    };
    for (const Step& step : steps) {
        if (step.section) {
            EXPECT_EQ(Ini_ChangeDoc(&doc, step.section, step.key, step.value), 1) << step.section;
        }
        // The lookups mix upper and lower case on purpose: A and a must find the same section at
        // each step.
        const std::vector<std::string> got = {read("A", "k"), read("a", "K"), read("B", "k"), read("C", "k"),
                                              read("d", "x")};
        EXPECT_EQ(got, step.reads) << (step.section ? step.section : "first");
    }
    // The untouched lines keep their form, among them the blanks around [B] and the commented
    // header.
    EXPECT_EQ(Ini_Join(doc), "[a]\nk=6\n [B] \n;[C]\nk=4\n[C]\nk=5\n[D]\nx=1\n");
}

} // namespace

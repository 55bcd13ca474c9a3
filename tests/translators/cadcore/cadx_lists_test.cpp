// The translators' small lists, and temporary files made where no other user can reach them.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "translators/cadcore/cadx_lists.h"

namespace {

// Exercises the translators' small lists and their temporary files directly, with no design or
// workspace behind them. The lists differ in how they match: named entries and geometry pairs
// ignore case, the string set does not, and the keyed lists go by number or object address. Each
// list test adds, looks up and then frees, since the lists are plain heads that the caller owns.
// The file tests open, write, copy, close and remove in that order, then ask the file system
// whether the folder is gone.
TEST(CadxLists, NamedEntriesIgnoreCaseStringSetDoesNot)
{
    CadxNameList names;
    Cadx_NameListInit(&names);
    int a = 0;
    int b = 0;
    Cadx_PadstackNameAdd("Via_20", &a, 1, nullptr, 0, &names);
    Cadx_PadstackNameAdd("PAD_R", &b, 2, nullptr, 0, &names);
    ASSERT_NE(Cadx_FindByName("VIA_20", &names), nullptr);
    EXPECT_EQ(Cadx_FindByName("VIA_20", &names)->data, &a);
    EXPECT_EQ(Cadx_PadstackNameOfData(&b, &names)->value, 2);
    EXPECT_EQ(Cadx_FindByName("VIA_2", &names), nullptr);
    Cadx_PadstackNameFree(&names);
    EXPECT_EQ(names.head, nullptr);

    CadxStrNode* set = nullptr;
    const std::string via = "Via_20";
    Cadx_StrSetAdd(via.c_str(), &set);
    EXPECT_EQ(Cadx_StrSetFind("VIA_20", set), nullptr);
    // The literal lies at another address than the text of via, so a match here shows that
    // characters are compared, not pointers.
    EXPECT_EQ(Cadx_StrSetFindOrAdd("Via_20", &set), set) << "an equal text is found, not added";
    EXPECT_EQ(set->next, nullptr);
    Cadx_FreeNodeChain(&set);
    EXPECT_EQ(set, nullptr);
}

// A key may repeat, as 5 does here, so a lookup by key alone gives the first entry added with it.
// The pair lookups take the value before the key, the reverse of the add: (2, 5) means value 2
// under key 5.
TEST(CadxLists, KeyedEntriesFindByKeyAndValue)
{
    CadxKeyList list;
    int x = 0;
    int y = 0;
    ASSERT_EQ(Cadx_KeyListAdd(5, 1, &x, "a", &list), 0);
    ASSERT_EQ(Cadx_KeyListAdd(5, 2, &y, "b", &list), 0);
    ASSERT_EQ(Cadx_KeyListAdd(6, 2, nullptr, "c", &list), 0);
    EXPECT_EQ(Cadx_KeyListData(&list, 5), &x);
    EXPECT_EQ(Cadx_KeyListData2(&list, 2, 5), &y);
    EXPECT_EQ(Cadx_KeyListFind2(&list, 3, 5), nullptr);
    EXPECT_STREQ(Cadx_KeyListFindValue(list.head, 2)->text, "b");
    // The third entry is reached by two steps from the head, which also holds the list to the
    // order of adding.
    EXPECT_STREQ(Cadx_KeyListFindValue(list.head->next->next, 2)->text, "c") << "the walk starts at the entry given";
    Cadx_KeyListFree(&list);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

// The first name has 62 characters, so the two longer ones have 64 and differ only in the last.
// Kept to 63 characters they would both end in the same underscore, and the lookup for "_1" would
// return "RES_0".
TEST(CadxLists, GeomPairsKeepLongNamesWholeAndAreFoundIgnoringCase)
{
    CadxGeomMap map;
    const std::string base = "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal"; // 62 characters
    Cadx_GeomMapAdd(base.c_str(), "RES", nullptr, &map);
    Cadx_GeomMapAdd((base + "_0").c_str(), "RES_0", nullptr, &map);
    Cadx_GeomMapAdd((base + "_1").c_str(), "RES_1", nullptr, &map);
    const std::string longName(80, 'g');
    Cadx_GeomMapAdd(longName.c_str(), "SO8", nullptr, &map);
    EXPECT_STREQ(Cadx_GeomMapFind((base + "_1").c_str(), &map)->trazel, "RES_1");
    EXPECT_STREQ(Cadx_GeomMapFind((base + "_0").c_str(), &map)->trazel, "RES_0");
    EXPECT_STREQ(Cadx_GeomMapFind(base.c_str(), &map)->trazel, "RES");
    EXPECT_STREQ(Cadx_GeomMapFind(std::string(80, 'G').c_str(), &map)->trazel, "SO8");
    EXPECT_EQ(Cadx_GeomMapFind(std::string(63, 'g').c_str(), &map), nullptr) << "a cut name is another name";
    // The pairs can also be searched from the mapped side, again ignoring case.
    EXPECT_STREQ(Cadx_GeomMapFindMapped("so8", &map)->trazel, "SO8");
    Cadx_GeomMapFree(&map);
}

// An entry is known by key and object together: the same pair returns the entry already there, and
// the same object under key 4 is not found.
TEST(CadxLists, KeyedObjectsRefuseNoObjectAndKeyMinusOne)
{
    CadxKeyedObject* list = nullptr;
    int o = 0;
    EXPECT_EQ(Cadx_FindOrAddKeyedObject(-1, &o, &list), nullptr);
    EXPECT_EQ(Cadx_FindOrAddKeyedObject(3, nullptr, &list), nullptr);
    CadxKeyedObject* e = Cadx_FindOrAddKeyedObject(3, &o, &list);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Cadx_FindOrAddKeyedObject(3, &o, &list), e);
    EXPECT_EQ(Cadx_FindKeyedObject(4, &o, list), nullptr);
    Cadx_FreeKeyedObjects(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(CadxTempFile, IsMadeInAPrivateFolderAndCopiesLines)
{
    char path[kCadxTempPathSize];
    FILE* f = nullptr;
    ASSERT_EQ(Cadx_OpenTempFile(path, &f), 0);
    ASSERT_NE(f, nullptr);
    const std::string p = path;
    const std::string folder = p.substr(0, p.rfind('/'));
    EXPECT_EQ(p.substr(p.rfind('/') + 1, 2), "CX");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "no other user can put a file in its place";
    // A line of 1500 characters checks that the copy neither cuts it nor puts a line end inside
    // it.
    const std::string longLine(1500, 'x');
    std::fputs(("$COMPONENTS\n" + longLine + "\n$END\n").c_str(), f);
    // The copy reads from where the stream stands, and a stream just written must be repositioned
    // before it is read.
    std::rewind(f);
    char outPath[kCadxTempPathSize];
    FILE* out = nullptr;
    ASSERT_EQ(Cadx_OpenTempFile(outPath, &out), 0);
    EXPECT_EQ(Cadx_CopyTextFile(f, out), 0);
    std::rewind(out);
    std::string copied;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out))
        copied.append(buffer, n);
    EXPECT_EQ(copied, "$COMPONENTS\n" + longLine + "\n$END\n");
    std::fclose(f);
    std::fclose(out);
    Cadx_RemoveTempFile(path);
    Cadx_RemoveTempFile(outPath);
    EXPECT_NE(stat(folder.c_str(), &st), 0) << "the folder goes with the file";
    EXPECT_EQ(Cadx_OpenTempFile(nullptr, &f), 2);
}

// An export's scratch file copies back from its start whatever was read of it, goes with its
// folder, and a stream that fails is reported once and stops the copies after it.
TEST(CadxTempFile, CopiesBackFromItsStartAndReportsAFailureOnce)
{
    std::string folder;
    char outPath[kCadxTempPathSize];
    FILE* out = nullptr;
    ASSERT_EQ(Cadx_OpenTempFile(outPath, &out), 0);
    {
        // The inner block ends the life of scratch before the folder is looked for, so its
        // destructor does the removal. The folder's name is kept outside for that check.
        CadxTempFile scratch;
        ASSERT_EQ(scratch.Open(), 0);
        folder = std::string(scratch.path).substr(0, std::string(scratch.path).rfind('/'));
        std::fputs("(PAD 1)\n(PAD 2)\n", scratch.f);
        bool failed = false;
        testing::internal::CaptureStderr();
        // No rewind comes first: the stream stands at its end after the write, and Cadx_CopyBack
        // has to go back itself.
        EXPECT_TRUE(Cadx_CopyBack(scratch.f, out, &failed, 615, 1));
        EXPECT_FALSE(failed);
        FILE* closed = std::fopen("/dev/null", "r"); // read-only: every write fails
        ASSERT_NE(closed, nullptr);
        EXPECT_FALSE(Cadx_CopyBack(scratch.f, closed, &failed, 615, 1));
        EXPECT_TRUE(failed);
        // The flag carries the failure from call to call. Had this call written, out would hold
        // the two pads twice at the end.
        EXPECT_FALSE(Cadx_CopyBack(scratch.f, out, &failed, 615, 1)) << "nothing more once failed";
        const std::string log = testing::internal::GetCapturedStderr();
        std::fclose(closed);
        size_t reports = 0;
        for (size_t at = log.find("ERROR"); at != std::string::npos; at = log.find("ERROR", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << log;
    }
    struct stat st {};
    EXPECT_NE(stat(folder.c_str(), &st), 0) << "the scratch file and its folder are gone";
    std::rewind(out);
    std::string copied;
    char buffer[64];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out))
        copied.append(buffer, n);
    EXPECT_EQ(copied, "(PAD 1)\n(PAD 2)\n");
    std::fclose(out);
    Cadx_RemoveTempFile(outPath);
}

} // namespace

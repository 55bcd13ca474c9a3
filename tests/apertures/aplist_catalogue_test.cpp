// The catalogue of aperture-list templates: header reading, name order, and earlier folders
// hiding later ones.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "apertures/aplist_catalogue.h"
#include "support/test_paths.h"

namespace {

std::string data(const char* name) { return Test_DataPath("/apertures/") + name; }

TEST(ApListCatalogueTest, HeadersGiveNameAndExtension)
{
    // Both buffers start uninitialised and are shared by all the calls, so each successful read is
    // asserted before its text is compared.
    char name[kArlTextSize], extension[kArlTextSize];
    ASSERT_TRUE(ApFile_ReadHeader(data("t_mylist.arl").c_str(), name, extension));
    EXPECT_STREQ(name, "MYLIST");
    EXPECT_STREQ(extension, "apl");
    ASSERT_TRUE(ApFile_ReadHeader(data("t_gerber.arl").c_str(), name, extension));
    EXPECT_STREQ(name, "GERBER") << "listed without a FILE_EXTENSION line";
    EXPECT_STREQ(extension, "");
    EXPECT_FALSE(ApFile_ReadHeader(data("t_nothing.arl").c_str(), name, extension));
    EXPECT_FALSE(ApFile_ReadHeader(data("no_such.arl").c_str(), name, extension));
}

TEST(ApListCatalogueTest, EntriesStayInNameOrderWithoutDuplicates)
{
    ArlEntry* list = nullptr;
    // The returned pointer replaces the old one on each call because an insertion can change the
    // head: ALPHA sorts before MID and becomes the first entry, and a caller holding the old
    // pointer would no longer reach it.
    list = ApFile_AddEntry("MID", "/a/mid.arl", "m", list);
    list = ApFile_AddEntry("ZED", "/a/zed.arl", "z", list);
    list = ApFile_AddEntry("ALPHA", "/a/alpha.arl", "a", list);
    list = ApFile_AddEntry("MID", "/b/mid.arl", "x", list);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->name, "ALPHA");
    EXPECT_STREQ(list->next->name, "MID");
    EXPECT_STREQ(list->next->path, "/a/mid.arl") << "the first one added is kept";
    EXPECT_STREQ(list->next->next->name, "ZED");
    EXPECT_EQ(list->next->next->next, nullptr);
    EXPECT_EQ(list->listPosition, -1);
    EXPECT_EQ(ApFile_FindEntry("ZED", list), list->next->next);
    // The lookup is case-sensitive. Files that spell their name in lower case are still found by
    // an upper-case search, because reading a header turns "mylist" into "MYLIST".
    EXPECT_EQ(ApFile_FindEntry("zed", list), nullptr);
    Ap_FreeListFileNames(list);
}

TEST(ApListCatalogueTest, AnEarlierFolderHidesTheSameNameLater)
{
    namespace fs = std::filesystem;
    const fs::path first = fs::path(::testing::TempDir()) / "arl_first";
    const fs::path second = fs::path(::testing::TempDir()) / "arl_second";
    fs::create_directories(first);
    fs::create_directories(second);
    // Each stream is a temporary destroyed at the end of its statement, so the file is flushed and
    // closed before the scan reads it.
    std::ofstream(first / "one.arl") << "NAME mylist\nFILE_EXTENSION one\n";
    std::ofstream(second / "two.arl") << "NAME MYLIST\nFILE_EXTENSION two\n";
    // The extension comes before the name here, so the header reader may not depend on the order
    // of the two lines.
    std::ofstream(second / "other.arl") << "FILE_EXTENSION lst\nNAME other\n";
    ArlEntry* list = ApFile_ScanFolder((first.string() + "/*.arl").c_str(), nullptr);
    // Passing the first scan's list in is what gives the first folder precedence: MYLIST is
    // already present, so two.arl adds nothing, while OTHER is new and is added.
    list = ApFile_ScanFolder((second.string() + "/*.arl").c_str(), list);
    ArlEntry* mine = ApFile_FindEntry("MYLIST", list);
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->extension, "one");
    EXPECT_NE(ApFile_FindEntry("OTHER", list), nullptr);
    Ap_FreeListFileNames(list);
    fs::remove_all(first);
    fs::remove_all(second);
}

} // namespace

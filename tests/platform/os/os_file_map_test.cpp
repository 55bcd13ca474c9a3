// A file mapped read-only shows its bytes as they are; what is no regular file, or not there, maps
// as nothing, and an empty file maps as no bytes.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/os_file_map.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

TEST(OsFileMap, MapsTheFileAsItIs)
{
    TempDir dir;
    const std::string path = dir.path() + "/cat.msg";
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), bytes.data(), bytes.size()));
    OsFileMap map;
    ASSERT_TRUE(Os_MapFileReadOnly(path.c_str(), &map));
    ASSERT_EQ(map.size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.bytes), map.size), bytes);
    Os_UnmapFile(&map);
    EXPECT_EQ(map.bytes, nullptr);
    EXPECT_EQ(map.size, 0u);
    Os_UnmapFile(&map); // twice: nothing left to unmap
}

TEST(OsFileMap, EmptyMissingAndFolderCases)
{
    TempDir dir;
    const std::string empty = dir.path() + "/empty";
    ASSERT_TRUE(Os_WriteFileAtomic(empty.c_str(), "", 0));
    OsFileMap map;
    EXPECT_TRUE(Os_MapFileReadOnly(empty.c_str(), &map));
    EXPECT_EQ(map.bytes, nullptr);
    EXPECT_EQ(map.size, 0u);
    EXPECT_FALSE(Os_MapFileReadOnly((dir.path() + "/missing").c_str(), &map));
    EXPECT_FALSE(Os_MapFileReadOnly(dir.path().c_str(), &map));
    EXPECT_FALSE(Os_MapFileReadOnly(nullptr, &map));
    EXPECT_EQ(map.bytes, nullptr);
}

// A mapping keeps no descriptor open: the file's pages stay reachable through the mapping alone.
TEST(OsFileMap, LeavesNoDescriptorOpen)
{
    TempDir dir;
    const std::string path = dir.path() + "/cat.msg";
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "TRAZEL", 6));
    auto openDescriptors = [] {
        int count = 0;
        if (DIR* d = opendir("/proc/self/fd")) {
            while (readdir(d))
                ++count;
            closedir(d);
        }
        return count;
    };
    const int before = openDescriptors();
    std::vector<OsFileMap> maps(20);
    for (OsFileMap& map : maps)
        ASSERT_TRUE(Os_MapFileReadOnly(path.c_str(), &map));
    EXPECT_EQ(openDescriptors(), before);
    for (OsFileMap& map : maps) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.bytes), map.size), "TRAZEL");
        Os_UnmapFile(&map);
    }
}

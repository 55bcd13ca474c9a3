// The palette: defaults and their visibility ranking, the settings keys, the stack, and palette
// files read and written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "display/disp_palette.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "model/workspace.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// The last message box shown, as "[<caption>] <text>"; empty when none was.
std::string lastBox()
{
    // UiResponder_Boxes keeps the boxes in the order shown, and the empty check matters because
    // back() on an empty vector is undefined.
    std::vector<std::string> boxes = UiResponder_Boxes();
    return boxes.empty() ? std::string() : boxes.back();
}

// Points the settings environment variable at a temporary directory for each test, so the Colors
// keys a test writes are kept apart from the user's own.
class DispPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        // The value is copied because the pointer from getenv may not survive the setenv below.
        // hadEnv_ tells an unset variable from one set to nothing, which TearDown must restore
        // differently.
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        setenv(kPrefEnvironment, dir_.path().c_str(), 1);
        Pref_InitStartup(dir_.file("trazel32").c_str());
        UiResponder_Clear();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    }
    // The workspace goes first, while the variable still names the temporary directory; only then
    // is the environment put back.
    void TearDown() override
    {
        Ws_Destroy(w_);
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        Pref_ResetStartup();
    }
    std::vector<uint8_t> bytesOf(const std::string& path)
    {
        // A file that cannot be opened yields an empty vector, since the iterator of a failed
        // stream equals the end iterator at once.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // Opening truncates, so a shorter file leaves no tail of the previous one, and the stream
        // closes on return, before the palette code reads the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempDir dir_;
    Workspace* w_ = nullptr;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(DispPalette, OutOfRangeIndexesReadEntryZeroAndWritesAreIgnored)
{
    EXPECT_EQ(Disp_PaletteColor(w_, 16), Disp_PaletteColor(w_, 0));
    EXPECT_EQ(Disp_PaletteColor(w_, -1), 0x0000FFu);
    Pal_SetColor(w_, 16, 0x123456);
    Pal_SetColor(w_, -1, 0x123456);
    // Checks every entry, so a write that was clamped or wrapped (16 to 0, say) would be caught as
    // well.
    for (int i = 0; i < kPalColors; ++i)
        EXPECT_NE(Disp_PaletteColor(w_, i), 0x123456u) << i;
}

TEST_F(DispPalette, RankingPutsPureColoursFirstAndWrapsEverySixteen)
{
    struct Row {
        int n;
        // 16 starts the ranking again at rank 0, and -1 gives the same entry as 1. The last row is
        // the smallest int, which has no positive counterpart; its magnitude is a multiple of 16,
        // so it lands on rank 0.
        int index;
    } rows[] = {{0, 0}, {1, 2}, {2, 4}, {3, 12}, {16, 0}, {-1, 2}, {-2147483647 - 1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Pal_RankedIndex(w_, r.n), r.index) << r.n;
}

TEST_F(DispPalette, SettingsKeysSetOnlyTheEntriesTheyHold)
{
    Pal_LoadSettings(w_);
    EXPECT_EQ(Disp_PaletteColor(w_, 4), 0xFF0000u) << "no Colors section: the defaults stay";
    ASSERT_EQ(Pref_WriteString("Colors", "Color_05", "00FF00"), 1);
    ASSERT_EQ(Pref_WriteString("Colors", "Color_06", ""), 1);
    Pal_LoadSettings(w_);
    EXPECT_EQ(Disp_PaletteColor(w_, 4), 0x00FF00u) << "the fifth key is entry 4";
    EXPECT_EQ(Disp_PaletteColor(w_, 5), 0x7F0000u) << "an empty key leaves its entry";
    // The digits of ABCDEF are not symmetric, so the text read back also fixes their order: plain
    // hexadecimal of the number, without a prefix.
    Pal_SetColor(w_, 15, 0xABCDEF);
    Pal_SaveSettings(w_);
    char value[16] = {};
    Pref_ReadString("Colors", "Color_16", "", value, sizeof value);
    EXPECT_STREQ(value, "ABCDEF");
}

TEST_F(DispPalette, StackRestoresInPairsAndIgnoresAnExtraPop)
{
    // The push keeps the current colours in force and only stores a copy. The first pop brings
    // entry 3 back to its default, the second finds the stack empty and changes nothing.
    ASSERT_EQ(Pal_PushPalette(w_), 1);
    Pal_SetColor(w_, 3, 0x010203);
    Pal_PopPalette(w_);
    EXPECT_EQ(Disp_PaletteColor(w_, 3), 0x007F00u);
    Pal_PopPalette(w_);
    EXPECT_EQ(Disp_PaletteColor(w_, 3), 0x007F00u);
}

// The palette is the workspace's: another workspace keeps its own colours and a fresh one starts
// from the defaults; copies still on the stack go with their workspace.
TEST_F(DispPalette, EachWorkspaceKeepsItsOwnPaletteAndStack)
{
    Pal_SetColor(w_, 3, 0x010203);
    ASSERT_EQ(Pal_PushPalette(w_), 1);
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    EXPECT_EQ(Disp_PaletteColor(other, 3), 0x007F00u);
    Pal_SetColor(other, 3, 0x040506);
    // With a stack shared between workspaces this pop would bring over the copy pushed for w_, and
    // entry 3 would read 0x010203.
    Pal_PopPalette(other);
    EXPECT_EQ(Disp_PaletteColor(other, 3), 0x040506u) << "the other workspace's stack is empty";
    EXPECT_EQ(Disp_PaletteColor(w_, 3), 0x010203u);
    Ws_Destroy(other);
    EXPECT_EQ(Disp_PaletteColor(nullptr, 3), 0x007F00u) << "without a workspace: the defaults";
}

TEST_F(DispPalette, FileRoundTripsAndLoadsIntoTheSettings)
{
    Pal_SetColor(w_, 7, 0x112233);
    std::string path = dir_.file("mine.pal");
    ASSERT_EQ(Pal_SaveFile(w_, path.c_str()), 1);
    std::vector<uint8_t> bytes = bytesOf(path);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kPalFileSize));
    // The string is built up to the first zero byte, so this also requires the name to be
    // zero-terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Color_Table");
    // Byte 20 is the low byte of the stored checksum offset: the sum sits at 96, behind the bytes
    // it covers.
    EXPECT_EQ(bytes[20], 96);
    EXPECT_EQ(bytes[24] & 1, 1);
    // Overwrites the entry so that the value checked after the load can only come from the file.
    Pal_SetColor(w_, 7, 0);
    ASSERT_NE(Pal_LoadFile(w_, path.c_str()), 0);
    EXPECT_EQ(Disp_PaletteColor(w_, 7), 0x112233u);
    char value[16] = {};
    Pref_ReadString("Colors", "Color_08", "", value, sizeof value);
    EXPECT_STREQ(value, "112233") << "a loaded file is saved to the settings";
    EXPECT_TRUE(lastBox().empty());
}

TEST_F(DispPalette, DamagedForeignAndUnixFilesLeaveThePaletteAlone)
{
    std::string path = dir_.file("p.pal");
    uint32_t colors[kPalColors] = {};
    uint8_t good[kPalFileSize];
    // All colours are zero here while entry 0 defaults to 0x0000FF, so a damaged file that got
    // through would show in entry 0.
    Pal_FormatFileBytes(colors, good);
    struct Row {
        const char* fault;
        int offset;   // byte changed, or -1
        uint8_t xorWith;
        size_t size;
        bool unixBox;
    } rows[] = {
        {"a colour byte changed: checksum mismatch", 40, 0x01, kPalFileSize, false},
        {"the checksum offset changed without the sum", 20, 0x80, kPalFileSize, false},
        {"major version 2", 16, 0x03, kPalFileSize, false},
        {"minor version 1", 18, 0x01, kPalFileSize, false},
        {"name misspelt", 0, 0x20, kPalFileSize, false},
        {"truncated after the colours", -1, 0, 96, false},
        {"empty", -1, 0, 0, false},
        {"written for UNIX", 24, 0x01, kPalFileSize, true},
    };
    // Flipping bit 0 of byte 24 turns the Windows mark off. That alters the sum too, yet the UNIX
    // box is still expected, so the platform is reported without waiting for a matching checksum.
    for (const Row& r : rows) {
        std::vector<uint8_t> bytes(good, good + r.size);
        if (r.offset >= 0)
            bytes[static_cast<size_t>(r.offset)] ^= r.xorWith;
        write(path, bytes);
        // Drops the previous row's box, so that lastBox speaks for this row alone.
        UiResponder_Clear();
        EXPECT_EQ(Pal_LoadFile(w_, path.c_str()), 0) << r.fault;
        EXPECT_EQ(Disp_PaletteColor(w_, 0), 0x0000FFu) << r.fault;
        EXPECT_EQ(!lastBox().empty(), r.unixBox) << r.fault;
    }
    // Holds only while the UNIX row is the last one, as each turn of the loop clears the boxes.
    EXPECT_EQ(lastBox(), "[Palette Load Error] This Color palette file is for UNIX not Windows");
}

TEST_F(DispPalette, ChecksumRangeIsFixedWhateverOffsetTheFileNames)
{
    uint32_t colors[kPalColors] = {0x445566};
    uint8_t bytes[kPalFileSize];
    Pal_FormatFileBytes(colors, bytes);
    bytes[20] = 0x10; // offset 0x27010: far past the file's 100 bytes
    bytes[21] = 0x70;
    bytes[22] = 0x02;
    // Summed after the offset bytes were changed, so the checksum is right for the altered file
    // and only the offset is odd. Following that offset would read far beyond the buffer.
    uint32_t sum = 0;
    for (int i = 0; i < kPalChecksumOffset; ++i)
        sum += bytes[i];
    // The sum is stored least significant byte first.
    for (int i = 0; i < 4; ++i)
        bytes[kPalChecksumOffset + i] = static_cast<uint8_t>(sum >> (8 * i));
    uint32_t out[kPalColors] = {};
    EXPECT_EQ(Pal_ParseFileBytes(bytes, sizeof bytes, out), kPalFileOk) << "the sum still covers bytes 0 to 95";
    EXPECT_EQ(out[0], 0x445566u);
}

TEST_F(DispPalette, MissingFilesAndFoldersFailQuietly)
{
    EXPECT_EQ(Pal_LoadFile(w_, dir_.file("missing.pal").c_str()), 0);
    // The parent folders do not exist and saving is not expected to create them, so the result is
    // 0.
    EXPECT_EQ(Pal_SaveFile(w_, dir_.file("no/such/folder.pal").c_str()), 0);
}

} // namespace

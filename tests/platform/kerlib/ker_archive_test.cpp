/*
 * Checks that what an archive stores comes back unchanged, and that damaged input is reported
 * without touching the caller's value. Data goes through a store archive into a byte vector or a C
 * stream, then through a second archive in load mode. Each store archive sits in a block of its
 * own, so it is gone before the bytes are examined or the stream is closed. The failed flag is the
 * state that links the reads: once set, later reads change nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kerlib/ker_archive.h"
#include "support/temp_dir.h"

namespace {

// Lengths up to 254 fit in one byte. 0xFF announces a two-byte length, 3 bytes in all, and 0xFF
// 0xFF 0xFF a four-byte one, 7 in all. Two-byte lengths stop at 65,533 because 0xFFFE marks a wide
// string and 0xFFFF leads on to the four-byte form.
struct PrefixCase {
    uint32_t length;
    int prefixBytes;
};

// Each row pins the prefix width at and around the two switch points of the encoding.
const PrefixCase kPrefixCases[] = {
    {0, 1}, {254, 1}, {255, 3}, {65'533, 3}, {65'534, 7}, {65'535, 7}, {70'000, 7},
};

// Cycling through the alphabet makes a lost or shifted byte visible, which a run of one letter
// would hide.
std::string pattern(uint32_t length)
{
    std::string text(length, '\0');
    for (uint32_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(KerArchive, StringRoundTripKeepsBytesAndUsesTheRightPrefixWidth)
{
    for (const PrefixCase& row : kPrefixCases) {
        SCOPED_TRACE(row.length);
        std::string text = pattern(row.length);
        std::vector<uint8_t> bytes;
        {
            CArchive out(bytes, CArchive::store);
            out << SYS_String(text.data(), static_cast<int32_t>(text.size()));
        }
        ASSERT_EQ(bytes.size(), row.length + static_cast<size_t>(row.prefixBytes));
        EXPECT_EQ(CArchive::PrefixSize(row.length), row.prefixBytes);
        if (row.prefixBytes > 1) {
            EXPECT_EQ(bytes[0], 0xFF);
        }
        if (row.prefixBytes == 7) {
            EXPECT_TRUE(bytes[1] == 0xFF && bytes[2] == 0xFF);
        }

        CArchive in(bytes, CArchive::load);
        // The target starts with text, so the row of length 0 shows that an empty string really
        // replaces it.
        SYS_String back("unchanged");
        ASSERT_EQ(in.ReadString(back), 1);
        EXPECT_EQ(back.GetLength(), static_cast<int32_t>(row.length));
        EXPECT_EQ(std::string(back.GetText(), static_cast<size_t>(back.GetLength())), text);
        EXPECT_FALSE(in.IsFailed());
    }
}

TEST(KerArchive, IntegersAreLittleEndianOfTheirOwnWidth)
{
    std::vector<uint8_t> bytes;
    {
        CArchive out(bytes, CArchive::store);
        out << int32_t(-2) << uint16_t(0x1234) << uint8_t(0xAB) << uint32_t(0x80000001u);
    }
    // -2 becomes FE FF FF FF and 0x1234 becomes 34 12. The sizes add up to 4 + 2 + 1 + 4 = 11
    // bytes, with no padding between values.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAB, 0x01, 0x00, 0x00, 0x80};
    EXPECT_EQ(bytes, expected);

    CArchive in(bytes, CArchive::load);
    int32_t a = 0;
    uint16_t b = 0;
    uint8_t c = 0;
    uint32_t d = 0;
    in >> a >> b >> c >> d;
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, 0xAB);
    EXPECT_EQ(d, 0x80000001u);
    EXPECT_FALSE(in.IsFailed());
}

struct DamagedCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

TEST(KerArchive, DamagedStringsFailAndLeaveTheTargetAsItWas)
{
    // Each row breaks off or goes wrong at another stage of reading. The huge length is 0x7FFFFFF0
    // with a single byte behind it, so it must fail for lack of data; the last one, 0xFFFFFFFF,
    // does not fit a signed 32-bit length.
    const DamagedCase cases[] = {
        {"empty input", {}},
        {"short characters", {5, 'a', 'b'}},
        {"short 2-byte length", {0xFF, 0x10}},
        {"wide-string marker", {0xFF, 0xFE, 0xFF, 2, 'a', 0}},
        {"short 4-byte length", {0xFF, 0xFF, 0xFF, 0x10, 0x00}},
        {"huge length with no data", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'x'}},
        {"length beyond 31 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const DamagedCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = row.bytes;
        CArchive in(bytes, CArchive::load);
        SYS_String text("kept");
        EXPECT_EQ(in.ReadString(text), 0);
        EXPECT_STREQ(text, "kept");
        EXPECT_TRUE(in.IsFailed());
        // Starts at a value that a read would have to overwrite, so that a skipped read can be
        // told from one that stored zero.
        int32_t value = 7;
        in >> value;
        EXPECT_EQ(value, 7) << "a failed archive reads nothing more";
    }
}

TEST(KerArchive, FileStreamRoundTrip)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string path = dir.file("db.bin");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        CArchive out(file, CArchive::store);
        out << SYS_String("Dravonix") << uint16_t(5) << int32_t(65'520);
        // Must write the same form as the string operator, since it is read back with >> below.
        // 300 characters need the three-byte prefix.
        out.WriteString(pattern(300).data(), 300);
        EXPECT_FALSE(out.IsFailed());
    }
    std::fclose(file);

    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    CArchive in(file, CArchive::load);
    SYS_String name, long_;
    uint16_t revision = 0;
    int32_t used = 0;
    in >> name >> revision >> used >> long_;
    EXPECT_STREQ(name, "Dravonix");
    EXPECT_EQ(revision, 5);
    EXPECT_EQ(used, 65'520);
    EXPECT_EQ(std::string(long_.GetText()), pattern(300));
    // Reading exactly to the end is no failure; only the further byte below sets the flag.
    EXPECT_FALSE(in.IsFailed());
    uint8_t extra = 0;
    in >> extra;
    EXPECT_TRUE(in.IsFailed()) << "reading past the end marks the archive failed";
    std::fclose(file);
}

} // namespace

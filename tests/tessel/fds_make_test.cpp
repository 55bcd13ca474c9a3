// Values made straight into forms, and windows over texts.
#include <gtest/gtest.h>

#include "tessel_messages.h"

namespace {

TEST(TesselMake, AddFunctionsAppendInOrder) {
    TesselPool pool;
    FdsValue f, v;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "F", &f), 0);
    FDSintAdd(f, FDS_LAST, 3, &v);
    FDSrealAdd(f, FDS_LAST, 0.5, &v);
    FDSstringAdd(f, 0, "s", &v);
    FDSidentAdd(f, FDS_LAST, "ID", &v);
    FDSpointAdd(f, FDS_LAST, 4, -4, &v);
    ASSERT_EQ(FDSformGetCount(f), 5);
    EXPECT_EQ(FDSformGetEntity(f, 0), FDSstringFind("s"));
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(f, 1)), 3);
    EXPECT_EQ(FDSformGetEntity(f, 3), FDSidentFind("ID"));
    EXPECT_EQ(FDSformGetEntity(f, 4), FDSpointFind(4, -4));
}

TEST(TesselMake, ChunksReplaceAndWindowsMove) {
    TesselPool pool;
    FdsValue s, id, out;
    FDSstringCreate("alpha beta  gamma", &s);
    FDSidentCreate("ABC", &id);
    char buffer[8];
    FDSstringGetChunk(s, 20, 6, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "beta  g");
    ASSERT_EQ(FDSstringChunkCreate(s, 4, 6, "B", &out), 0);
    EXPECT_STREQ(FDSstringGetPtrValue(out), "alpha B  gamma");
    EXPECT_EQ(FdsKindOf(out), FDS_STRING);
    ASSERT_EQ(FDSstringChunkCreate(id, 0, 1, "x", &out), 0);
    EXPECT_EQ(out, FDSidentFind("AxBC"));
    int32_t length = 17, offset = 0;
    FDSstringChunkUpdate(s, &length, &offset, 1, 1, 3);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(length, 5);
    length = 17, offset = 0;
    FDSstringChunkUpdate(s, &length, &offset, 1, 2, 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(length, 10);
    length = 17, offset = 0;
    FDSstringChunkUpdate(s, &length, &offset, 1, 1, 4);
    EXPECT_EQ(offset, 17);
    EXPECT_EQ(length, 0);
    FDSstringCreate("a,bb,,c", &s);
    length = 7, offset = 0;
    FDSstringChunkUpdate(s, &length, &offset, 3, 1, 2);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(length, 2);
    length = 7, offset = 0;
    FDSstringChunkUpdate(s, &length, &offset, 0, 3, 2);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(length, 3);
}

} // namespace

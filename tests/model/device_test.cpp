// The device table: names may repeat (lookups give the first), copies are deep, and freeing gives
// every byte back.
#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "model/attr.h"
#include "model/device.h"
#include "model/drc_data.h"

namespace {

// Exercises the device table without a design, then the mapping from DRC check bits to check
// words. The device fixture notes the allocated byte count before each test and compares it
// afterwards, so a test must free each list it makes.
class DeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override { EXPECT_EQ(Mem_DataTotal(), before_) << "device memory left allocated"; }
    int before_ = 0;
};

TEST_F(DeviceTest, RepeatedNamesFindTheFirstAndCopiesAreDeep)
{
    DeviceList* list = Dev_NewList();
    Device* first = Dev_Add(list, "U1");
    Device* second = Dev_Add(list, "U1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dev_Find(list, "U1"), first);
    EXPECT_EQ(Dev_Find(list, "u1"), nullptr) << "names compare exactly";
    EXPECT_EQ(Dev_SetField(first, kDevValue, "10k"), 0);
    EXPECT_EQ(Dev_SetField(first, kDevValue, nullptr), 0);
    EXPECT_EQ(Dev_Field(first, kDevValue), nullptr) << "setting none frees the text";
    // kDevFieldCount is one past the last field, so it must be refused with 1, where a valid field
    // gives 0.
    EXPECT_EQ(Dev_SetField(first, kDevFieldCount, "x"), 1);
    DevicePin* pin = Dev_AddPin(first, "1");
    Dev_SetPinField(pin, kDevPinFunc, "IN");
    Attr_Add(first->attrs, "Supply", "Vendor", "Acme");

    DeviceList* copy = Dev_NewList();
    ASSERT_EQ(Dev_CopyList(copy, list), 0);
    EXPECT_EQ(Dev_Count(copy), 2);
    Device* copied = Dev_Find(copy, "U1");
    ASSERT_NE(copied, first);
    DevicePin* copiedPin = Dev_FindPin(copied, "1");
    ASSERT_NE(copiedPin, nullptr);
    EXPECT_NE(copiedPin, pin);
    EXPECT_STREQ(copiedPin->texts[kDevPinFunc], "IN");
    EXPECT_EQ(Attr_Count(copied->attrs), 1);
    // The source is freed before the copy is read again; a copy that shared pin texts with it
    // would now point to released memory.
    Dev_FreeList(list);
    EXPECT_STREQ(copiedPin->texts[kDevPinFunc], "IN") << "the copy outlives the source";
    Dev_FreeList(copy);
}

struct CheckWordCase {
    int bit;
    int word;
};

class DrcCheckWord : public testing::TestWithParam<CheckWordCase> {};

// Bits 0 to 6 live in the first check word, 7 to 10 in the second, 11 to 15 in the third.
TEST_P(DrcCheckWord, OfBit)
{
    EXPECT_EQ(DrcData_CheckWord(GetParam().bit), GetParam().word);
    DrcPass pass;
    // For bits 16 and -1 no word exists, so this call must leave the pass alone and the check must
    // read as off afterwards.
    DrcData_SetCheck(&pass, GetParam().bit, 1, 5);
    EXPECT_EQ(DrcData_CheckOn(&pass, GetParam().bit), GetParam().word >= 0);
}

// The rows take both ends of each word's range, where an off-by-one would show: 6 and 7 lie on
// either side of the first border, 10 and 11 of the second.
INSTANTIATE_TEST_SUITE_P(Drc, DrcCheckWord,
                         testing::Values(CheckWordCase{0, 0}, CheckWordCase{6, 0}, CheckWordCase{7, 1},
                                         CheckWordCase{10, 1}, CheckWordCase{11, 2}, CheckWordCase{15, 2},
                                         CheckWordCase{16, -1}, CheckWordCase{-1, -1}));

} // namespace

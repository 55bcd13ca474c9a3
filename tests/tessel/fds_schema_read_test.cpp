// The schema-driven reader keeps what its schema names and skips the rest unread; every fault gives
// its message with its line and leaves no form of the failed read. The reader's allocations report
// a refused block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tessel/dml_message.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

// The refused-block rows ask the allocator for more than it can give: under the address checker a
// refused block must come back as null, as it does without it, rather than end the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

FdsValue ident(const char* text) {
    FdsValue v = 0;
    FDSidentCreate(text, &v);
    return v;
}

// DESIGN keeps its name; LAYER TOP its key and one more value; NET its whole body; nothing else.
FdsReadSchema designSchema() {
    FdsReadSchema layer{"LAYER", {ident("TOP")}, 0, 2, false, {}};
    FdsReadSchema net{"NET", {}, 0, 0, true, {}};
    return FdsReadSchema{"DESIGN", {}, 0, 1, false, {layer, net}};
}

int readWith(FdsReadSchema& schema, const std::string& text, FdsValue* out, FdsValue owner = 0) {
    return Fds_ReadWithSchema(schema, owner, text.data(), text.size(), false, FdsReadOptions{}, out);
}

TEST(TesselSchemaRead, KeepsWhatTheSchemaNamesAndSkipsTheRest) {
    TesselPool pool;
    FdsReadSchema schema = designSchema();
    FdsValue top;
    const std::string text = "(DESIGN \"d1\" 42 (PT 1 2) \"skipped \\\" quote\" (LAYER TOP 5 6 (X 7))\n"
                             "  (LAYER BOTTOM 1) (NET \"a\" (PIN 1 (PT 3 4))) (JUNK (deep \"(\" 1)) (JUNK \"a)b\") tail)";
    ASSERT_EQ(readWith(schema, text, &top), 0);
    EXPECT_EQ(Tessel_Printed(top), Tessel_Printed([] {
                  FdsValue want;
                  const std::string kept = "(DESIGN \"d1\" (LAYER TOP 5) (NET \"a\" (PIN 1 (PT 3 4))))";
                  EXPECT_EQ(Fds_ReadText(0, FDS_LAST, kept.data(), kept.size(), false, FdsReadOptions{}, &want), 0);
                  return want;
              }()));
    EXPECT_EQ(schema.children[0].matched, 0u) << "the slot is cleared once the key is placed";
    EXPECT_TRUE(Tessel_Messages().empty());
    EXPECT_EQ(Tessel_LiveForms(), 2 * 4) << "DESIGN, LAYER, NET and PIN twice: no stray form";
}

// A sub-form that no keyed child takes is kept as plain values while the node keeps leading items.
TEST(TesselSchemaRead, AnUntakenSubFormIsPlainWithinTheLeadingItems) {
    TesselPool pool;
    FdsReadSchema layer{"LAYER", {ident("TOP")}, 0, 1, false, {}};
    FdsReadSchema schema{"DESIGN", {}, 0, 3, false, {layer}};
    FdsValue top;
    ASSERT_EQ(readWith(schema, "(DESIGN (LAYER BOTTOM 1 (A 2)) (LAYER (K) 3) (LAYER TOP 9) (LAYER INNER 4) (LAYER (Z 1) 5))", &top), 0);
    EXPECT_EQ(Tessel_Printed(top), Tessel_Printed([] {
                  FdsValue want;
                  const std::string kept = "(DESIGN (LAYER BOTTOM 1 (A 2)) (LAYER (K) 3) (LAYER TOP))";
                  EXPECT_EQ(Fds_ReadText(0, FDS_LAST, kept.data(), kept.size(), false, FdsReadOptions{}, &want), 0);
                  return want;
              }()));
    EXPECT_EQ(Tessel_LiveForms(), 2 * 6) << "the form Z, read to be matched and then skipped, is gone";
}

TEST(TesselSchemaRead, WithAnOwnerTheFormStandsAlone) {
    TesselPool pool;
    FdsValue owner;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "HOLDER", &owner), 0);
    FdsReadSchema schema{"DESIGN", {}, 0, 5, false, {}};
    FdsValue top;
    ASSERT_EQ(readWith(schema, "(DESIGN 1 2)", &top, owner), 0);
    EXPECT_EQ(FDSformGetCount(owner), 0);
    EXPECT_EQ(FDSformGetOwner(top), 0u);
    EXPECT_EQ(FDSformGetCount(top), 2);
}

// A key value may be a form: the kept sub-form owns it.
TEST(TesselSchemaRead, AFormKeyValueIsOwnedByTheFormItKeys) {
    TesselPool pool;
    FdsValue key;
    const std::string keyText = "(K 1)";
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, keyText.data(), keyText.size(), false, FdsReadOptions{}, &key), 0);
    FdsReadSchema layer{"LAYER", {key}, 0, 2, false, {}};
    FdsReadSchema schema{"DESIGN", {}, 0, 0, false, {layer}};
    FdsValue top;
    ASSERT_EQ(readWith(schema, "(DESIGN (LAYER (K 1) 5 6))", &top), 0);
    FdsValue kept = FDSformGetEntity(top, 0);
    ASSERT_EQ(FDSformGetCount(kept), 2);
    FdsValue first = FDSformGetEntity(kept, 0);
    EXPECT_EQ(FdsKindOf(first), FDS_FORM);
    EXPECT_EQ(FDSformGetOwner(first), kept);
}

// A NUL in a string that is skipped goes unread with it; a skip asked of a token without a value
// is refused.
TEST(TesselSchemaRead, SkippedBytesAreNotRead) {
    TesselPool pool;
    FdsReadSchema schema = designSchema();  // with children: values past the first are skipped one by one
    const std::string text("(DESIGN 1 \"a\0b\" 2)", 18);
    FdsValue top;
    ASSERT_EQ(readWith(schema, text, &top), 0);
    EXPECT_EQ(FDSformGetCount(top), 1);
    EXPECT_TRUE(Tessel_Messages().empty());
    FdsReader r;
    Fds_ReaderStart(r, ")", 1, false, FdsReadOptions{});
    EXPECT_EQ(Fds_SkipValue(r, FDS_TOK_FORM_END), 1);
    ASSERT_EQ(Tessel_Messages().size(), 1u);
    EXPECT_EQ(Tessel_Messages()[0].id, 9770080);
}

struct SchemaFault {
    const char* name;
    const char* text;
    int32_t id;
    int32_t line;
};

class TesselSchemaFault : public ::testing::TestWithParam<SchemaFault> {};

TEST_P(TesselSchemaFault, ReportsItsMessageAndLeavesNoForm) {
    TesselPool pool;
    FdsReadSchema schema = designSchema();
    FdsValue top = 1;
    EXPECT_EQ(readWith(schema, GetParam().text, &top), 1);
    EXPECT_EQ(top, 0u);
    ASSERT_FALSE(Tessel_Messages().empty());
    EXPECT_EQ(Tessel_Messages().front().id, GetParam().id);
    EXPECT_EQ(Tessel_Messages().front().line, GetParam().line);
    EXPECT_EQ(Tessel_LiveForms(), 0);
    EXPECT_EQ(schema.children[0].matched, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, TesselSchemaFault, ::testing::Values(
    SchemaFault{"OtherTopKeyword", "(BOARD 1)", 9770077, 1},
    SchemaFault{"ValueBeforeTheForm", "junk (DESIGN)", 9770071, 1},
    SchemaFault{"NoForm", "  \n", 9770073, 2},
    SchemaFault{"EndInsideASkippedString", "(DESIGN \"a\"\n \"open", 9770078, 2},
    SchemaFault{"EndWhileSkippingAForm", "(DESIGN \"a\" (JUNK (x 1)\n", 9770079, 2},
    SchemaFault{"EndSkippingTheRestOfAKeptForm", "(DESIGN \"a\" (LAYER TOP 1\n(NET", 9770079, 2},
    SchemaFault{"EndInsideAWholeBody", "(DESIGN (NET 1 (PIN\n", 9770076, 2},
    SchemaFault{"EndAfterAMatchedKey", "(DESIGN\n(LAYER TOP", 9770076, 2},
    SchemaFault{"BadValueKept", "(DESIGN 99999999999)", 9770091, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A NUL where a token starts is a bad token, whether the node keeps values or a whole body.
TEST(TesselSchemaRead, ANulTokenIsRefused) {
    for (const std::string& text : {std::string("(DESIGN \0 1)", 12), std::string("(DESIGN (NET 1 \0 2))", 20)}) {
        TesselPool pool;
        FdsReadSchema schema = designSchema();
        FdsValue top;
        EXPECT_EQ(readWith(schema, text, &top), 1);
        ASSERT_EQ(Tessel_Messages().size(), 1u);
        EXPECT_EQ(Tessel_Messages()[0].id, 9770075);
        EXPECT_EQ(Tessel_Messages()[0].severity, 0);
        EXPECT_EQ(Tessel_LiveForms(), 0);
    }
}

TEST(TesselSchemaRead, NestingDeeperThanTheLimitIsRefused) {
    TesselPool pool;
    FdsReadSchema schema{"DESIGN", {}, 0, 0, true, {}};
    FdsValue top;
    std::string text = "(DESIGN ";
    for (int i = 1; i < FDS_DEPTH_LIMIT; ++i) text += "(A ";
    const std::string closing(static_cast<size_t>(FDS_DEPTH_LIMIT), ')');
    ASSERT_EQ(readWith(schema, text + closing, &top), 0) << "49 open at once";
    EXPECT_EQ(readWith(schema, "(DESIGN " + text.substr(8) + "(A " + closing + ")", &top), 1);
    EXPECT_EQ(Tessel_Messages().back().id, DML_MSG_TOO_DEEP);
}

TEST(TesselAllocation, ARefusedBlockIsReportedAndZeroSizesGiveNull) {
    TesselPool pool;
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(DMLmalloc(0, &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(DMLcalloc(0, 8, &p), 0);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(DMLcalloc(4, 8, &p), 0);
    EXPECT_EQ(static_cast<unsigned char*>(p)[31], 0);
    ASSERT_EQ(DMLrealloc(64, &p), 0);
    void* kept = p;
    // A block the system refuses: the message names the call, the old block stays.
    EXPECT_EQ(DMLrealloc(SIZE_MAX / 2, &p), 1);
    EXPECT_EQ(p, kept);
    EXPECT_EQ(DMLmalloc(SIZE_MAX / 2, &kept), 1);
    ASSERT_EQ(Tessel_Messages().size(), 2u);
    EXPECT_EQ(Tessel_Messages()[0].id, 9770001);
    void* gone = p;
    EXPECT_EQ(DMLrealloc(0, &gone), 0);
    EXPECT_EQ(gone, nullptr);
    DMLfree(p);
    DMLfree(nullptr);
}

} // namespace

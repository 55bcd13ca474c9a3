// The D-code statements replayed through the operation dispatcher: every a1 is a D-code number
// (D10 is index 0, D20 index 12), the other arguments land in the right parameters.
#include "apertures/ap_plain.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"

namespace {

// One statement with its expected outcome. The arguments are the D-code number, the shape, two
// sizes and the rotation in hundredths of a degree. The fields after placed are read only when it
// is true, and a sizeX of 0 means that the statement's sizes must not reach the aperture.
struct DefineRow {
    const char* what;
    int32_t op, a1, a2, a3, a4, a5;
    const char* text;
    uint8_t result;
    bool placed; // false: the statement is refused and the number's entry stays empty
    int type;
    int32_t sizeX, sizeY;
    double rotation;
};

// Each row has its own number, so no row sees an entry left by another. A rotation of 1250 must
// give 12.5, which whole-number division would cut to 12, and a square ignores the second size.
TEST_F(ApDesignTest, DefineStatementsPassNumberShapeSizesAndHundredthsOfADegree)
{
    const DefineRow rows[] = {
        {"edit_aperture_ex@ square turned 45", 10900, 20, 2, 1000, 2000, 4500, nullptr, 1, true, 2, 1000, 1000, 45.0},
        {"set_derived_dcode@ round", 10415, 21, 1, 5000, 0, 0, nullptr, 1, true, 1, 5000, 5000, 0.0},
        {"rotation keeps its fraction", 10415, 23, 2, 3000, 0, 1250, nullptr, 1, true, 2, 3000, 3000, 12.5},
        {"10296 takes the shape only", 10296, 22, 2, 7000, 7000, 9000, nullptr, 1, true, 2, 0, 0, 0.0},
        {"D9 is no D-code", 10900, 9, 1, 1000, 0, 0, nullptr, 0, false, 0, 0, 0, 0.0},
        {"D10000 is no D-code", 10415, 10000, 1, 1000, 0, 0, nullptr, 0, false, 0, 0, 0, 0.0},
        {"shape 12 has no size form", 10900, 24, 12, 1000, 0, 0, nullptr, 0, false, 0, 0, 0, 0.0},
    };
    for (const DefineRow& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Cmd_DispatchOp(f.w, r.op, r.a1, r.a2, r.a3, r.a4, r.a5, r.text), r.result);
        const int32_t index = ApBase_DcodeNumberToIndex(r.a1);
        if (!r.placed) {
            // D9 and D10000 map to index -1 and have no entry to look at, so the index is tested
            // first. D24 has one, at index 16, and it must still be undefined.
            EXPECT_TRUE(index < 0 || Dcode_IsUndefined(table, index));
            continue;
        }
        EXPECT_EQ(Dcode_GetType(table, index), r.type);
        EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(table, index)), r.rotation);
        if (r.sizeX > 0) {
            EXPECT_EQ(Dcode_GetSizeX(table, index), r.sizeX);
            EXPECT_EQ(Dcode_GetSizeY(table, index), r.sizeY);
        } else {
            EXPECT_NE(Dcode_GetSizeX(table, index), r.a3) << "the sizes are not taken";
        }
    }
}

TEST_F(ApDesignTest, EditApertureStatementTakesTheNumberAndKeepsTheRotation)
{
    // The entry sits at index 3 while the statements say 13. Were the number taken as an index,
    // the edit would land in entry 13, which is checked below.
    ASSERT_EQ(Dcode_DefineAt(table, 3, 2, 1000, 0, 30.0, nullptr, nullptr), 3); // D13
    f.w->command->busy = 0;
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10023, 13, 2, 4000, 0, 0, nullptr), 0) << "no command runs";
    EXPECT_EQ(Dcode_GetSizeX(table, 3), 1000);
    f.w->command->busy = 1;
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10023, 13, 2, 4000, 0, 0, nullptr), 1);
    EXPECT_EQ(Dcode_GetSizeX(table, 3), 4000);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(table, 3)), 30.0);
    EXPECT_TRUE(Dcode_IsUndefined(table, 13)) << "a1 is a number, not an index";
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10023, 13, 29, 0, 0, 0, nullptr), 1);
    EXPECT_TRUE(Dcode_IsUndefined(table, 3));
    // A command is still marked as running here, so the refusal can come only from the number.
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10023, 9, 1, 4000, 0, 0, nullptr), 0) << "D9 is no D-code";
    f.w->command->busy = 0;
}

TEST_F(ApDesignTest, ScaleStatementScalesByPercentAndRefusesWhatItCannotScale)
{
    ASSERT_EQ(Dcode_DefineAt(table, 2, 1, 1000, 0, 0.0, nullptr, nullptr), 2); // D12
    // The percentage applies to the present size: 1000 at 250 percent becomes 2500.
    EXPECT_EQ(Cmd_DispatchOp(f.w, 11163, 12, 250, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Dcode_GetSizeX(table, 2), 2500);
    const struct {
        const char* what;
        int32_t number, percent;
    } refused[] = {{"zero percent", 12, 0}, {"negative percent", 12, -50}, {"undefined D30", 30, 200},
                   {"D9 is no D-code", 9, 200}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Cmd_DispatchOp(f.w, 11163, r.number, r.percent, 0, 0, 0, nullptr), 0);
        // D12 is checked after each refusal, including those aimed at other numbers, so a refused
        // statement cannot have scaled it on the way.
        EXPECT_EQ(Dcode_GetSizeX(table, 2), 2500);
    }
}

TEST_F(ApDesignTest, JournalledRunReachesTheSameHandlers)
{
    // Cmd_RunOp takes the same arguments as Cmd_DispatchOp. The size of 3000 set here is halved to
    // 1500 by the 50 percent statement below.
    EXPECT_EQ(Cmd_RunOp(f.w, 10900, 40, 1, 3000, 0, 0, nullptr), 1);
    EXPECT_EQ(Dcode_GetType(table, ApBase_DcodeNumberToIndex(40)), 1);
    EXPECT_EQ(Cmd_RunOp(f.w, 11163, 40, 50, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Dcode_GetSizeX(table, ApBase_DcodeNumberToIndex(40)), 1500);
    // These are the five operation codes that the tests above replay.
    for (int32_t op : {10023, 10296, 10415, 10900, 11163})
        EXPECT_EQ(Cmd_OpImplemented(op), 1) << op;
}

} // namespace

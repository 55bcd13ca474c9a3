// The pad shape accessors over board_b's ten shapes, one of each detail: category, kind, the
// standard record, size, name and figure as computed by hand from the fixture's values.
#include <gtest/gtest.h>

#include <string>

#include "board_b.h"
#include "tessel/rd_padshape.h"

namespace {

// Checks the pad shape accessors against one table, whose rows drive both the general test and the
// figure test. The other tests edit a single shape in the board text or pass references that are
// no shapes. Names come back in one shared buffer, so a name has to be compared or copied before
// the next name call.
struct ShapeRow {
    const char* shape;
    // COP and USR have no standard kind, which the kind query reports as PI_FAILED but the record
    // and figure queries as PI_WRONG_TYPE.
    int32_t category, kind, kindStatus;
    // In the standard rows the first two fields repeat the kind and the size, and values a kind
    // does not have stay 0. COP and USR expect an empty record although they have a size.
    StdPadRecord record;
    int32_t recordStatus, size;
    const char* name;
    // The position depends on how many values stand before the figure: in (PADROUND 600
    // (FILLEDFIGURE ...)) the 600 is at 0 and the figure at 1.
    int figureAt;  // the figure's position in the detail; -1: none, status 9
};

const ShapeRow kShapes[] = {
    {"RND60", RD_PAD_STANDARD, RD_STDPAD_ROUND, 0, {RD_STDPAD_ROUND, 600, 0, 0, 0, 0}, 0, 600, "round", 1},
    {"ANN80", RD_PAD_STANDARD, RD_STDPAD_ANNULAR, 0, {RD_STDPAD_ANNULAR, 800, 0, 0, 400, 0}, 0, 800, "annular", 2},
    {"BLT", RD_PAD_STANDARD, RD_STDPAD_BULLET, 0, {RD_STDPAD_BULLET, 500, 250, 750, 0, 180}, 0, 500, "bullet", 4},
    {"DMD", RD_PAD_STANDARD, RD_STDPAD_DIAMOND, 0, {RD_STDPAD_DIAMOND, 650, 0, 0, 0, 0}, 0, 650, "diamond", 1},
    {"FNG", RD_PAD_STANDARD, RD_STDPAD_FINGER, 0, {RD_STDPAD_FINGER, 500, 300, 900, 0, 90}, 0, 500, "finger", 4},
    {"OBL", RD_PAD_STANDARD, RD_STDPAD_OBLONG, 0, {RD_STDPAD_OBLONG, 400, 600, 600, 0, 45}, 0, 400, "oblong", 4},
    {"OCT", RD_PAD_STANDARD, RD_STDPAD_OCTAGON, 0, {RD_STDPAD_OCTAGON, 700, 0, 0, 0, 22}, 0, 700, "octagon", 2},
    {"SQR", RD_PAD_STANDARD, RD_STDPAD_SQUARE, 0, {RD_STDPAD_SQUARE, 550, 0, 0, 0, 0}, 0, 550, "square", 1},
    {"COP", RD_PAD_COPPER, RD_STDPAD_NONE, PI_FAILED, {}, PI_WRONG_TYPE, 450, "copper", -1},
    {"USR", RD_PAD_USER, RD_STDPAD_NONE, PI_FAILED, {}, PI_WRONG_TYPE, 1000, "custom thermal", -1},
};

// Adds nothing to BoardB; it only gives these tests a suite of their own.
class RdPadShape : public BoardB {};

TEST_F(RdPadShape, EachDetailAnswersItsCategoryKindRecordSizeAndName) {
    for (const ShapeRow& row : kShapes) {
        const ObjectRef shape = padShape(row.shape);
        // A shape missing from the board would make the checks below fail for the wrong reason, so
        // the test ends here.
        ASSERT_NE(shape.object, 0u) << row.shape;
        EXPECT_EQ(RdPadShape_GetCategory(d.r, &shape, &s), row.category) << row.shape;
        EXPECT_EQ(s, 0) << row.shape;
        EXPECT_EQ(RdStdPad_GetKind(d.r, &shape, &s), row.kind) << row.shape;
        EXPECT_EQ(s, row.kindStatus) << row.shape;
        EXPECT_EQ(RdStdPad_Get(d.r, &shape, &s), row.record) << row.shape;
        EXPECT_EQ(s, row.recordStatus) << row.shape;
        EXPECT_EQ(RdStdPad_Get2(d.r, &shape, &s), row.record) << row.shape;
        EXPECT_EQ(s, row.recordStatus) << row.shape;
        // Size and name work for all three categories, so COP gives 450 and USR 1000 with status 0
        // where the record query has just failed.
        EXPECT_EQ(RdPadShape_GetSize(d.r, &shape, &s), row.size) << row.shape;
        EXPECT_EQ(s, 0) << row.shape;
        EXPECT_STREQ(RdPadShape_GetName(d.r, &shape, &s), row.name) << row.shape;
        EXPECT_EQ(s, 0) << row.shape;
    }
}

TEST_F(RdPadShape, TheFigureOfAStandardShapeIsItsFilledFigureInTheDetail) {
    for (const ShapeRow& row : kShapes) {
        ObjectRef shape = padShape(row.shape);
        shape.qualifier = 77;
        const ObjectRef* figure = RdStdPad_GetFigure(d.r, &shape, &s);
        // The detail is entity 1 of the shape, and it, not the shape, must be the figure's parent.
        const FdsValue detail = FDSformGetEntity(shape.object, 1);
        if (row.figureAt < 0) {
            EXPECT_EQ(s, PI_WRONG_TYPE) << row.shape;
            EXPECT_EQ(*figure, ObjectRef{}) << row.shape;
            continue;
        }
        EXPECT_EQ(s, 0) << row.shape;
        // For RND60 this is {77, detail, entity 1 of the detail, 1}.
        const ObjectRef expected{77, detail, FDSformGetEntity(detail, static_cast<uint16_t>(row.figureAt)),
                                 static_cast<uint16_t>(row.figureAt)};
        EXPECT_EQ(*figure, expected) << row.shape;
        // Guards the table too: a wrong figureAt could match by position but would not name a
        // FILLEDFIGURE.
        EXPECT_STREQ(FDSformGetKeywordPtr(figure->object), "FILLEDFIGURE") << row.shape;
    }
}

TEST_F(RdPadShape, AUserShapeNameIsCutToOneHundredTwentyCharacters) {
    // 119 and 120 characters come back whole, 121 and 130 both as 120.
    for (size_t length : {119u, 120u, 121u, 130u}) {
        const std::string given(length, 'n');
        // Only the start of the form is replaced, so the rest of the user shape stays as it was.
        reopen(BoardB_With("(PADUSRDEF \"custom thermal\"", "(PADUSRDEF \"" + given + "\""));
        const ObjectRef shape = padShape("USR");
        EXPECT_EQ(std::string(RdPadShape_GetName(d.r, &shape, &s)), given.substr(0, 120)) << length;
        EXPECT_EQ(s, 0);
    }
}

TEST_F(RdPadShape, ASecondNameQueryOverwritesTheFirstText) {
    const ObjectRef round = padShape("RND60"), user = padShape("USR"), code = padCode("PC_VIA");
    // The pointer is kept on purpose, to see what later calls do to the text behind it.
    const char* first = RdPadShape_GetName(d.r, &round, &s);
    EXPECT_STREQ(first, "round");
    // The result is ignored; the call matters only because it writes to the buffer that first
    // points to.
    RdPadShape_GetName(d.r, &user, &s);
    EXPECT_STREQ(first, "custom thermal") << "one buffer, valid until the next call";
    EXPECT_STREQ(RdPadShape_GetName(d.r, &code, &s), "") << "a failed call empties it";
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

TEST_F(RdPadShape, AStandardDetailWithoutItsFigureHasNoFigure) {
    reopen(BoardB_With("(PADROUND 600 (FILLEDFIGURE (CIRCLE 300 (PT 0 0))))", "(PADROUND 600)"));
    const ObjectRef shape = padShape("RND60");
    EXPECT_EQ(RdStdPad_GetFigure(d.r, &shape, &s)->object, 0u);
    // The same status as for a shape that is not standard, so the status alone does not tell a
    // caller which case it met.
    EXPECT_EQ(s, PI_WRONG_TYPE);
    // The record is read from the detail's values and not from the figure, so it stays complete
    // without one.
    EXPECT_EQ(RdStdPad_Get(d.r, &shape, &s), (StdPadRecord{RD_STDPAD_ROUND, 600, 0, 0, 0, 0}));
    EXPECT_EQ(s, 0);
}

TEST_F(RdPadShape, AReferenceThatIsNoPadShapeGivesEveryFailureValue) {
    // A pad code is a real object of another form, while none refers to nothing.
    const ObjectRef code = padCode("PC_VIA"), none{};
    struct Row {
        const ObjectRef* ref;
        int32_t status;
    } rows[] = {{&code, PI_WRONG_TYPE}, {&none, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        EXPECT_EQ(RdPadShape_GetCategory(d.r, row.ref, &s), RD_PAD_CATEGORY_FAILED);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdStdPad_GetKind(d.r, row.ref, &s), RD_STDPAD_NONE);
        // The reference is checked before the kind, so the status here is not the PI_FAILED that a
        // valid shape without a standard kind gives.
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdStdPad_Get(d.r, row.ref, &s), StdPadRecord{});
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(*RdStdPad_GetFigure(d.r, row.ref, &s), ObjectRef{});
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdPadShape_GetSize(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
        EXPECT_STREQ(RdPadShape_GetName(d.r, row.ref, &s), "");
        EXPECT_EQ(s, row.status);
    }
}

} // namespace

// Defining apertures into the table, temporary apertures and the current D-code.
#include <string>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_temp.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "dispatch/cmd_registry.h"

namespace {

// Dcode_Define hands back the index of an equal aperture when the table has one, and otherwise the
// index of a new entry. Dcode_DefineAt writes to the index it is given, and both answer -1 on
// refusal.
TEST_F(ApDesignTest, DefineReusesEqualAperturesAndDefineAtPlaces)
{
    int32_t a = Dcode_Define(table, 1, 635000, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(Dcode_Define(table, 1, 635000, 0, 30.0, nullptr, nullptr), a) << "a round has no rotation";
    int32_t s = Dcode_Define(table, 2, 762000, 0, 45.0, nullptr, nullptr);
    EXPECT_NE(s, a);
    // Angles match within a small tolerance: 45.0005 still finds the square stored at 45.0, while
    // 90.0 finds nothing.
    EXPECT_EQ(Dcode_FindDefined(table, 2, 762000, 0, 45.0005, nullptr, nullptr), s);
    EXPECT_EQ(Dcode_FindDefined(table, 2, 762000, 0, 90.0, nullptr, nullptr), -1);
    EXPECT_EQ(Dcode_DefineAt(table, 40, 1, 1000, 0, 0.0, nullptr, nullptr), 40);
    // kDcodeCapacity is the first index past the end of the table, so nothing can be placed there.
    EXPECT_EQ(Dcode_DefineAt(table, kDcodeCapacity, 1, 1000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(Dcode_Define(table, 10, 1000, 0, 0.0, nullptr, nullptr), -1) << "outside base shapes 1 to 9";
    EXPECT_EQ(Dcode_Define(table, 6, 0, 0, 0.0, "PAD", nullptr), -1) << "no such custom definition";
    // The amount is added once to the whole size, not to each side: 635000 + 1000 = 636000. The
    // answer is an index, and an index of -1 passes through as -1.
    int32_t grown = Dcode_GrownIndex(table, a, 1000);
    EXPECT_EQ(Dcode_GetSizeX(table, grown), 636000);
    EXPECT_EQ(Dcode_GrownIndex(table, -1, 1000), -1);
}

// A new aperture is rebuilt once with all its parameters: the same extents and outline as one
// rebuilt after every parameter, for every base shape with a rotation.
TEST_F(ApDesignTest, NewApertureRebuiltOnceEqualsOneRebuiltPerParameter)
{
    for (int shape = 1; shape <= 9; ++shape) {
        if (shape == kApTypeCustom)
            continue;
        // The first size is twice the second, so swapped sizes would change the extents. The
        // second also fits as a donut's inner size, and the 30 degree turn shows in the extents of
        // shapes that are not round.
        const int32_t a = 1270000, b = 635000;
        const double turn = 30.0;
        Aperture* once = Dcode_NewAperture(shape, a, b, turn, nullptr, nullptr);
        ASSERT_NE(once, nullptr) << shape;
        // The hold taken while the parameters were set must be gone by now, or later changes to
        // the aperture would never rebuild its outline.
        EXPECT_EQ(once->rebuildHeld, 0) << shape;
        Aperture* each = Ap_NewOfType(shape);
        ASSERT_NE(each, nullptr) << shape;
        each->SetSizeX(a);
        // A donut takes its second value as the inner size, through a setter of its own class. The
        // cast is valid only because the type was tested first.
        if (shape == kApTypeDonut)
            static_cast<ApDonut*>(each)->SetInner(b);
        else if (shape == 3 || shape == 5 || shape == 7 || shape == 9) // the shapes with a second size
            each->SetSizeY(b);
        each->SetRotation(turn);
        const Box x = once->GetExtents(), y = each->GetExtents();
        EXPECT_EQ(x.xmin, y.xmin) << shape;
        EXPECT_EQ(x.xmax, y.xmax) << shape;
        EXPECT_EQ(x.ymin, y.ymin) << shape;
        EXPECT_EQ(x.ymax, y.ymax) << shape;
        // The shapes that never had SetSizeY called are compared too, so the second size they
        // derive must come out the same both ways.
        EXPECT_EQ(once->GetSizeY(), each->GetSizeY()) << shape;
        Ap_Delete(once);
        Ap_Delete(each);
    }
    // Holds nest: the rebuild runs when the outermost one ends, and only when one was due.
    Aperture* ap = Ap_NewOfType(kApTypeRound);
    // Two holds need two releases. The size change in between only marks the rebuild as due; the
    // first release leaves one hold, and the second runs the rebuild and clears the mark.
    ApBase_HoldRebuild(ap);
    ApBase_HoldRebuild(ap);
    ap->SetSizeX(254000);
    ApBase_ReleaseRebuild(ap);
    EXPECT_TRUE(ap->rebuildDue) << "still held";
    ApBase_ReleaseRebuild(ap);
    EXPECT_FALSE(ap->rebuildDue);
    // The extents are centred on the origin, so a diameter of 254000 reaches 127000. This value
    // shows that the rebuild really ran and the mark was not merely cleared.
    EXPECT_EQ(ap->GetExtents().xmax, 127000);
    ApBase_ReleaseRebuild(ap);
    EXPECT_EQ(ap->rebuildHeld, 0) << "a release without a hold does nothing";
    Ap_Delete(ap);
}

// These operations take D-code numbers but Dcode_SetApertureOp answers with an index: D12 is index
// 2. Sizes in the text are scaled by 12700, so s:20 is stored as 254000.
TEST_F(ApDesignTest, SetFromTextPlacesAtTheNumberAndRefusesBadNumbers)
{
    EXPECT_EQ(Dcode_SetApertureOp(f.w, 12, "Square s:20 a:45"), 2);
    EXPECT_EQ(Dcode_GetType(table, 2), kApTypeSquare);
    EXPECT_EQ(Dcode_GetSizeX(table, 2), 254000);
    EXPECT_EQ(Dcode_SetApertureOp(f.w, 9, "Round d:1"), -1);
    EXPECT_EQ(Dcode_SetApertureOp(f.w, 13, "Round dd:1"), -1);
    EXPECT_EQ(Dcode_SetApertureOp(f.w, 13, "Donut od:10 id:5"), -1) << "no donut class yet";
    // D13 is index 3: a refused text must leave its entry undefined, not half built.
    EXPECT_TRUE(Dcode_IsUndefined(table, 3));
    // The factor is a percentage of the present size: 50 percent of 254000 is 127000.
    Dcode_ScaleOp(f.w, 12, 50.0);
    EXPECT_EQ(Dcode_GetSizeX(table, 2), 127000);
    EXPECT_TRUE(Dcode_DeleteApertureOp(f.w, 12));
    EXPECT_TRUE(Dcode_IsUndefined(table, 2));
}

TEST_F(ApDesignTest, ShapeCodesAndSymbolsBuildTheirApertures)
{
    ApShapeValues v = {{127000, 0, 4500, 0, 0, 0}};
    char error[256] = "";
    EXPECT_EQ(Dcode_DefineFromShapeCode(f.w, table, '/', &v, "1", 0.0, 4, error, sizeof error), 4);
    EXPECT_EQ(Dcode_GetSizeX(table, 4), 127000);
    // Index 4 holds the round from the call before. The square does not replace it but goes to the
    // first free entry, 0, so callers must use the returned index and not the one they asked for.
    EXPECT_EQ(Dcode_DefineFromShapeCode(f.w, table, '0', &v, "1", 0.0, 4, error, sizeof error), 0)
        << "an index already taken merges through FindOrAdd";
    EXPECT_EQ(Dcode_GetType(table, 0), kApTypeSquare);
    EXPECT_EQ(Dcode_DefineFromShapeCode(f.w, table, 'Z', &v, "1", 0.0, 5, error, sizeof error), -1);
    // The expected text is read from the message catalogue, so the check follows the wording
    // there. Part 2 of message 821 answers an unknown shape code, part 1 a bad index.
    EXPECT_STREQ(error, Msg_GetText(821, 2));
    EXPECT_EQ(Dcode_DefineFromShapeCode(f.w, table, '/', &v, "1", 0.0, -2, error, sizeof error), -1);
    EXPECT_STREQ(error, Msg_GetText(821, 1));
    EXPECT_EQ(Dcode_DefineFromShapeCode(f.w, table, '/', &v, "0", 0.0, 6, error, sizeof error), -1)
        << "the size's flag is off: no diameter";

    ApSymbolValues sym = {{20.0, 0, 0, 0, 0, 0}};
    // The last argument is a D-code number, not an index: 20 stands for index 12. It only happens
    // to equal the symbol's size.
    int32_t sq = Dcode_DefineFromSymbol(table, f.w, 19, &sym, 30, 1, 20);
    EXPECT_EQ(sq, ApBase_DcodeNumberToIndex(20));
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(table, sq)), -30.0) << "mirrored with kind 1";
    EXPECT_EQ(Dcode_DefineFromSymbol(table, f.w, 9, &sym, 0, 0, 21), -1);
    EXPECT_EQ(Dcode_DefineFromSymbol(table, f.w, 28, &sym, 0, 0, 21), -1);
}

TEST_F(ApDesignTest, EditApertureOnlyWhileACommandRuns)
{
    Dcode_DefineAt(table, 3, 2, 1000, 0, 30.0, nullptr, nullptr);
    f.w->command->busy = 0;
    EXPECT_EQ(Dcode_EditAperture(f.w, 3, 1, 500, 0, nullptr, nullptr), -1);
    f.w->command->busy = 1;
    // An edit has no rotation parameter, so the 30 degrees must be carried over from the aperture
    // being replaced.
    EXPECT_EQ(Dcode_EditAperture(f.w, 3, 2, 2000, 0, nullptr, nullptr), 3);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(table, 3)), 30.0) << "the rotation is kept";
    EXPECT_EQ(Dcode_EditAperture(f.w, 3, 12, 2000, 0, nullptr, nullptr), -1) << "asked, answered No";
    EXPECT_EQ(Dcode_GetSizeX(table, 3), 2000);
    // Shape 29 empties the entry instead of redefining it, and success is then 1, not the index.
    EXPECT_EQ(Dcode_EditAperture(f.w, 3, 29, 0, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(Dcode_IsUndefined(table, 3));
    f.w->command->busy = 0;
}

TEST_F(ApDesignTest, CurrentDcodeFollowsTheLoadRemapping)
{
    Dcode_SetCurrentNumber(f.w, 12);
    EXPECT_EQ(Dcode_Current(f.w), 2);
    // A negative width means drawing with the aperture, so choosing a current D-code also drops
    // any width of its own from the drawing attributes.
    EXPECT_EQ(f.w->drawAttr->width, -1);
    Dcode_DefineAt(table, 0, 1, 1000, 0, 0.0, nullptr, nullptr);
    Dcode_StartRemap(f.w);
    Aperture* same = Ap_NewOfType(kApTypeRound);
    Ap_SetSizeX(same, 1000);
    Aperture* other = Ap_NewOfType(kApTypeRound);
    Ap_SetSizeX(other, 2000);
    DcodeTable* loading = Dcode_TableOf(f.w);
    // File index 0 brings a round of 2000, but table entry 0 already holds the design's round of
    // 1000. The new one goes to entry 1, and file D10 is read as index 1 from then on.
    ASSERT_TRUE(loading->PutAt(0, &other));
    // This round equals table entry 0, so it is mapped there and takes up no free entry.
    ASSERT_TRUE(loading->PutAt(5, &same));
    Dcode_SetCurrentNumber(f.w, 10);
    EXPECT_EQ(Dcode_Current(f.w), 1) << "file D10 landed in the first free entry";
    Dcode_EndRemap(f.w);
}

// Without the shell's chooser (a headless tool) nothing is chosen, and it says so.
TEST_F(ApDesignTest, MissingChooserReportsInsteadOfChoosing)
{
    const SvcTable::Saved saved = Ap_Services().save();
    Ap_Services().chooseDcode = nullptr;
    Svc_ForgetReports(); // an earlier test of the run may have had it reported once already
    // Capturing has to start before the call, since the report goes to standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dcode_ChooseDialogFrom(f.w, nullptr), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("apertures.chooseDcode"), std::string::npos);
    // The service table is shared with other tests of the run, so the chooser must be put back.
    // The checks above are EXPECTs, which let the test reach this line even when they fail.
    Ap_Services().restore(saved);
}

// Entry 0 is defined but unused and entry 1 is used but undefined. Each counts once, so current
// index 2 has position 2; with no current D-code the position is 0.
TEST_F(ApDesignTest, ToolbarPositionCountsUsedOrDefinedEntriesBefore)
{
    Dcode_DefineAt(table, 0, 1, 1000, 0, 0.0, nullptr, nullptr);
    Dcode_MarkUsed(table, 1);
    Dcode_SetCurrent(f.w, 2);
    EXPECT_EQ(Dcode_ToolbarPosition(f.w), 2);
    Dcode_SetCurrent(f.w, -1);
    EXPECT_EQ(Dcode_ToolbarPosition(f.w), 0);
}

TEST_F(ApDesignTest, TemporaryAperturesAreSharedPerShapeAndSize)
{
    TempApList* list = TempAp_Of(f.w);
    ASSERT_NE(list, nullptr);
    int32_t count = list->count;
    // Sizes below 10 are raised to 10, so requests for 0, 5 and 10 all share one round.
    Aperture* r = Ap_TempRound(list, 0);
    EXPECT_EQ(Ap_TempRound(list, 5), r);
    EXPECT_EQ(Ap_TempRound(list, 10), r);
    EXPECT_EQ(ApBase_GetSizeX(r), 10);
    EXPECT_NE(Ap_TempSquare(list, 100, 0.0), Ap_TempRound(list, 100));
    EXPECT_EQ(Ap_TempSquare(list, 100, 45.0004), Ap_TempSquare(list, 100, 45.0));
    EXPECT_NE(Ap_TempSquare(list, 100, 45.002), Ap_TempSquare(list, 100, 45.0));
    // The five additions are the rounds of 10 and 100 and the squares of 100 at 0, 45 and 45.002
    // degrees. The angle 45.0004 is close enough to 45.0 to share its square.
    EXPECT_EQ(list->count, count + 5);
    Aperture* rect = Ap_TempRect(list, 100, 50, 0.0);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(ApBase_GetType(rect), kApTypeRectangle);
    EXPECT_EQ(Ap_TempRect(list, 100, 50, 0.0), rect);
    // The record names aperture 3, but its width of 40 wins, so it is drawn with a temporary round
    // of that size. Only the negative width further down makes the table entry count.
    DrawAttr own = {f.top, 3, 0, 40};
    EXPECT_EQ(Dcode_ApertureOfRecord(f.w, &own), Ap_TempRound(list, 40));
    Dcode_DefineAt(table, 3, 2, 1000, 0, 0.0, nullptr, nullptr);
    DrawAttr byAperture = {f.top, 3, 0, -1};
    EXPECT_EQ(Dcode_ApertureOfRecord(f.w, &byAperture), Dcode_GetAperture(table, 3));
    // This ends the life of the list's apertures, so pointers obtained from it must not be used
    // afterwards.
    TempAp_FreeAll(list);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->head, nullptr);
}

} // namespace

namespace {

// The dispatcher answers 1 or 0 where the direct calls answer with an index or -1. The number 15
// reaches index 5 in each of the three operations: define, make current and delete.
TEST_F(ApDesignTest, MacroOperationsReachTheTableThroughTheDispatcher)
{
    EXPECT_EQ(Cmd_DispatchOp(f.w, 11005, 15, 0, 0, 0, 0, "Round d:20"), 1);
    EXPECT_EQ(Dcode_GetSizeX(table, 5), 254000);
    EXPECT_EQ(Cmd_DispatchOp(f.w, 11005, 9, 0, 0, 0, 0, "Round d:20"), 0) << "D9 is no aperture";
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10000, 15, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Dcode_Current(f.w), 5);
    EXPECT_EQ(Cmd_DispatchOp(f.w, 11006, 15, 0, 0, 0, 0, nullptr), 1);
    EXPECT_TRUE(Dcode_IsUndefined(table, 5));
}

} // namespace

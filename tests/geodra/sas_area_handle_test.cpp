// The area handle: which calculator a handle refers to, the references it counts, and the
// placeholder operators.
#include <gtest/gtest.h>

#include "geodra/sas/sas_area_handle.h"
#include "geodra/sas/sas_bars.h"
#include "sas_area_db_support.h"

namespace {

// Two kinds of calculator are told apart here: the shared one in SAS_Globals, which survives the
// handles, and those a handle makes for itself, which live as long as a reference to them is
// counted.
class AreaHandle : public AreaDbTest {
protected:
    AreaData* shared() { return SAS_Globals::Get().area; }
    // A handle on no calculator.
    static SAS_Area Empty()
    {
        SAS_Area h;
        // A new handle already refers to the shared calculator, so it is emptied by assigning a
        // null handle pointer; the cast says which pointer type is meant.
        h = static_cast<const SAS_Area*>(nullptr);
        return h;
    }
};

TEST_F(AreaHandle, ComparisonsAlwaysGiveZero)
{
    SAS_Area a, b;
    // Even a handle compared with itself gives 0, so only GetCalculator tells whether two handles
    // share a calculator.
    EXPECT_EQ(a == a, 0);
    EXPECT_EQ(a != b, 0);
    EXPECT_EQ(a.UniteArea(b) + a.SubtrArea(b) + a.CrossArea(b), 0);
}

TEST_F(AreaHandle, OperatorsGiveTheRightOperandsCalculatorUncounted)
{
    SAS_Area left = Empty(), right = Empty();
    ASSERT_EQ(right.AddPolygon(DbRect(0, 0, 10, 10), 0, 0, 0), 0);
    AreaData* calc = right.GetCalculator();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->refCount, 1);
    for (const SAS_Area& h : {left + right, left - right, left * right}) EXPECT_EQ(h.GetCalculator(), calc);
    // The three result handles are gone by now and the count is still 1, so they gave back nothing
    // they had not counted. Such a result is good only while the right operand's calculator lives.
    EXPECT_EQ(calc->refCount, 1);
}

TEST_F(AreaHandle, AddGeomTakesTheSharedCalculatorAddPolygonMakesItsOwn)
{
    const int32_t before = shared()->refCount;
    SAS_Area a = Empty(), b = Empty();
    a.AddGeom(DbRect(0, 0, 10, 10), 1, 0, 0);
    EXPECT_EQ(a.GetCalculator(), shared());
    EXPECT_EQ(shared()->refCount, before + 1);
    b.AddPolygon(DbRect(0, 0, 10, 10), 0, 0, 0);
    EXPECT_NE(b.GetCalculator(), nullptr);
    EXPECT_NE(b.GetCalculator(), shared());
    EXPECT_EQ(b.GetCalculator()->refCount, 1);
    a.Clear();
}

TEST_F(AreaHandle, TheDefaultHandleRefersToTheSharedCalculatorUncounted)
{
    const int32_t before = shared()->refCount;
    {
        SAS_Area h;
        EXPECT_EQ(h.GetCalculator(), shared());
    }
    // Had the destructor released the reference that was never counted, the count would be one
    // lower here.
    EXPECT_EQ(shared()->refCount, before);
}

// Assignment counts a reference; the last counted reference of a calculator a handle made
// deletes it (the sanitizer sees a leak or a second delete), while the shared one survives.
TEST_F(AreaHandle, AssignmentCountsAndTheLastReferenceDeletesAMadeCalculator)
{
    SAS_Area keeper = Empty();
    AreaData* made = nullptr;
    {
        SAS_Area maker = Empty();
        maker.AddGeomCent(DbRect(0, 0, 10, 10), 0);
        made = maker.GetCalculator();
        keeper = maker;
        EXPECT_EQ(made->refCount, 2);
        SAS_Area& same = keeper;
        keeper = same; // self-assignment keeps it
        EXPECT_EQ(made->refCount, 2);
    }
    EXPECT_EQ(keeper.GetCalculator(), made);
    EXPECT_EQ(made->refCount, 1);
    // Clear empties the lists but leaves the handle on its calculator; the last reference goes
    // when keeper is destroyed at the end of the test.
    keeper.Clear();
    const int32_t before = shared()->refCount;
    {
        SAS_Area s = Empty();
        // The temporary is uncounted, yet assigning from it counts one for s, which the end of the
        // block gives back.
        s = SAS_Area();
        EXPECT_EQ(shared()->refCount, before + 1);
    }
    EXPECT_EQ(shared()->refCount, before);
    EXPECT_NE(shared(), nullptr);
}

TEST_F(AreaHandle, ForwardingWithoutACalculatorDoesNothing)
{
    SAS_Area h = Empty();
    h.Clear();
    h.SetDecMode(2);
    h.SetStaticSl(10);
    h.SetBars(nullptr, 0);
    h.SetChkFunc(AreaData::SetVisible);
    EXPECT_EQ(h.CalculateAreas(), 0);
    EXPECT_EQ(h.MultiAreas(), 0);
    EXPECT_EQ(h.CreateTree(), nullptr);
    // This three-argument form does not fetch the shared calculator, as the four-argument form
    // does for an empty handle.
    EXPECT_EQ(h.AddGeom(DbRect(0, 0, 1, 1), 1, 0), 0);
    EXPECT_EQ(h.GetCalculator(), nullptr);
}

TEST_F(AreaHandle, SettingsReachTheCalculator)
{
    SAS_Area h = Empty();
    h.AddPolygon(DbRect(0, 0, 10, 10), 0, 0, 0);
    h.SetDecMode(2);
    h.SetStaticSl(77);
    h.SetChkFunc(AreaData::SetVisible);
    BarHdrs bars;
    // The calculator keeps the address of bars, so bars must last as long as it is used for
    // filtering.
    h.SetBars(&bars, 5);
    EXPECT_EQ(h.GetCalculator()->bars, &bars);
    EXPECT_EQ(h.GetCalculator()->barFlags, 5u);
    EXPECT_EQ(h.GetCalculator()->decMode, 2);
    EXPECT_EQ(h.GetCalculator()->sliderStep, 77);
    EXPECT_EQ(h.GetCalculator()->visibility, &AreaData::SetVisible);
    EXPECT_NE(h.GetCalculator()->tempList, nullptr);
    h.Clear();
    EXPECT_EQ(h.GetCalculator()->tempList, nullptr);
}

} // namespace

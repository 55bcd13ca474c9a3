// The progress meter of a fill: shown while the lines are made, and its Cancel ends the fill with
// the polygons filled so far keeping their fill.
#include <string>

#include "dialogs/dlg_fixture.h"
#include "model/draw_attr.h"
#include "platform/ui/ui_msgbox.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "polygons/poly_fill.h"
#include "support/vertex_ring.h"

namespace {

// Fixture for filling two separate squares on one list, so a test can tell a fill that stopped in
// the first polygon from one that went on to the second.
class PolyFillMeter : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        list = Node_NewList();
        // The squares span x 0 to 100000 and 200000 to 300000; list order matters, as fills(0) and
        // fills(1) read them in the order added here.
        for (int32_t x0 : {0, 200000}) {
            const int32_t x1 = x0 + 100000;
            Item_AddPolygon(list, Test_Ring({{x0, 0}, {x1, 0}, {x1, 100000}, {x0, 100000}, {x0, 0}}), &attr, 1,
                            kPolyPlain);
        }
        PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
        block.word[kPwPattern] = kPolyPatternHatched;
        block.word[1] = -1;
        block.word[2] = 0;
        block.word[6] = 10, block.word[7] = 0, block.word[8] = 0;
        block.word[9] = 0;
        block.word[15] = 1000;
    }
    void TearDown() override
    {
        Item_FreeList(list);
        DialogTest::TearDown();
    }
    // Counts the fill pieces of the i-th item by walking the list from its head. The walk does not
    // check for the end, so i must be 0 or 1 here.
    int fills(int i) const
    {
        const Item* p = Item_First(list);
        for (; i > 0; --i)
            p = p->next;
        return p->poly.fills->count;
    }
    DrawAttr attr{nullptr, -1, 1, 0};
    PolyFillParams block{};
    SList* list = nullptr;
};

TEST_F(PolyFillMeter, ARunToTheEndClosesTheMeter)
{
    EXPECT_EQ(PolyFill_ApplyForImport(&w_, list, block), kPolyFillDone);
    EXPECT_EQ(fills(0), 100) << "flat lines 1000 apart from 2 below the box, 98 below the top";
    EXPECT_EQ(fills(1), 100);
    EXPECT_EQ(window_.progressMeter, nullptr);
}

TEST_F(PolyFillMeter, CancelEndsTheFillAtTheTenthLine)
{
    // Set up before the fill starts, because the call below returns only once the fill has ended.
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    EXPECT_EQ(PolyFill_ApplyForImport(&w_, list, block), kPolyFillCancelled);
    // The box grown by 2 puts the first line below the polygons: lines 2 to 10 made spans.
    EXPECT_EQ(fills(0), 9);
    EXPECT_EQ(fills(1), 0) << "the next polygon is not filled";
    EXPECT_NE(std::string(Meter_TitleText()).find(Msg_GetText(507, 2)), std::string::npos) << Meter_TitleText();
    // Pending messages are run first; only then is the meter expected to be gone.
    pump();
    EXPECT_EQ(window_.progressMeter, nullptr);
}

TEST_F(PolyFillMeter, AMeterAlreadyOpenStaysOpenAndItsCancelStopsTheFill)
{
    // Opens the meter under another title before the fill, so the fill finds one that it did not
    // open.
    ASSERT_EQ(Meter_Update("Import", 0), 1);
    ASSERT_NE(window_.progressMeter, nullptr);
    EXPECT_EQ(PolyFill_ApplyForImport(&w_, list, block), kPolyFillDone);
    EXPECT_NE(window_.progressMeter, nullptr) << "the importer's meter is not closed";
    EXPECT_EQ(std::string(Meter_TitleText()).find(Msg_GetText(507, 2)), std::string::npos) << "nor retitled";
    // The finished run left pieces in both polygons; clearing them makes the zero count below a
    // result of the cancelled run.
    Item_ClearPolyFill(Item_First(list));
    Item_ClearPolyFill(Item_First(list)->next);
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    EXPECT_EQ(PolyFill_ApplyForImport(&w_, list, block), kPolyFillCancelled);
    EXPECT_EQ(fills(1), 0);
}

} // namespace

// Import layer mapping: the entries of an import with several layers mapped to no layer, one layer
// (through the layer chooser) or several (Select Target Layers), as the dialogs edit them.
#include "dialogs/dlg_template.h"
#include "layers/lyr_targets.h"
#include "lyr_fixture.h"
#include "model/layer.h"

namespace {

// Adds three import entries to the base fixture's design for each test, so a test can change their
// targets without rebuilding them.
class LayerTargetsTest : public LayerCommandsTest {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        entries_ = LyrMap_NewEntries(3);
        ASSERT_NE(entries_, nullptr);
        const char* names[] = {"OUTLINE", "HOLES", "UNUSED"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(LyrMap_SetName(&entries_[i], names[i]), 0);
            // Only the third entry is left out of use; the first test expects it to end with no
            // target.
            entries_[i].inUse = i < 2;
        }
    }
    void TearDown() override
    {
        // Goes before the base teardown, the reverse of SetUp, because the target nodes point at
        // layers of the design.
        LyrMap_FreeEntries(entries_, 3);
        LayerCommandsTest::TearDown();
    }
    // Gives the layer numbers in list order, each followed by a blank, so a comparison checks the
    // order as well as the members; an entry without targets gives an empty string.
    std::string targets(int index)
    {
        std::string out;
        for (const LayerTargetNode* t = entries_[index].targets; t; t = t->next)
            out += std::to_string(t->layer->number) + " ";
        return out;
    }
    LayerTargetEntry* entries_ = nullptr;
};

TEST_F(LayerTargetsTest, OneLayerThroughTheChooserAndEveryLayerThroughSelectTargets)
{
    // All answers are scripted before LyrMap_Dialog runs, and each is matched to its dialog by
    // template name.
    int answer = UiResponder_AnswerDialog("LYRMAP_DLG");
    UiResponder_Press(answer, 1200);     // row 1: " >"
    UiResponder_Press(answer, 1101);     // row 2: ">>>"
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    // Entry 0 is "none", so index 3 is the third layer, whose number is 2 because layer numbers
    // start at 0.
    UiResponder_Send(answer, 1997, kLbSetCurSel, 3, 0); // after the "none" entry: L3
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("MLYRMAP_DLG");
    // The same button works both ways: it turns all on here because the second entry has no target
    // yet, and all off in the tests that add one first.
    UiResponder_Press(answer, 1633); // All On
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(LyrMap_Dialog(w_, "DXF", entries_, 3), entries_);
    EXPECT_EQ(targets(0), "2 ");
    EXPECT_EQ(targets(1), "5 4 3 2 1 0 ") << "walked in list order, each put at the head";
    EXPECT_EQ(entries_[1].count, 6);
    EXPECT_EQ(entries_[2].count, 0);
}

TEST_F(LayerTargetsTest, TheFirstSpecialEntryClearsAndCancelKeeps)
{
    LyrMap_AddTarget(&entries_[0], d_.top);
    LyrMap_AddTarget(&entries_[1], d_.bottom);
    int answer = UiResponder_AnswerDialog("LYRMAP_DLG");
    UiResponder_Press(answer, 1200);
    UiResponder_Press(answer, 1101);
    UiResponder_Press(answer, 1999);
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    // Picking "none" and pressing OK here empties the first entry at once, so the Cancel of the
    // outer dialog does not bring its target back.
    UiResponder_Send(answer, 1997, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("MLYRMAP_DLG");
    UiResponder_Press(answer, 1633); // All Off: the entry had a target
    UiResponder_Press(answer, 1999);
    EXPECT_EQ(LyrMap_Dialog(w_, "DXF", entries_, 3), nullptr) << "Cancel";
    EXPECT_EQ(targets(0), "") << "the entries are edited in place even on Cancel";
    EXPECT_EQ(targets(1), "3 ") << "Cancel in Select Target Layers keeps the targets";
}

TEST_F(LayerTargetsTest, AllOffClearsEveryTarget)
{
    LyrMap_AddTarget(&entries_[1], d_.top);
    LyrMap_AddTarget(&entries_[1], d_.bottom);
    int answer = UiResponder_AnswerDialog("LYRMAP_DLG");
    UiResponder_Press(answer, 1101);
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("MLYRMAP_DLG");
    UiResponder_Press(answer, 1633);
    UiResponder_Press(answer, 1998);
    // The returned pointer is not needed, as the dialog changes the entries in place.
    LyrMap_Dialog(w_, "DXF", entries_, 3);
    EXPECT_EQ(entries_[1].count, 0);
}

// The fault caught: a name longer than the entry holds was cut into it; it is refused whole.
TEST_F(LayerTargetsTest, AnOverLongImportLayerNameIsRefused)
{
    // 31 characters is the longest name taken; one more returns 1 and leaves the earlier name as
    // it was.
    EXPECT_EQ(LyrMap_SetName(&entries_[0], std::string(31, 'A').c_str()), 0);
    EXPECT_EQ(LyrMap_SetName(&entries_[0], std::string(32, 'B').c_str()), 1);
    EXPECT_EQ(std::string(entries_[0].name), std::string(31, 'A'));
}

TEST_F(LayerTargetsTest, LayerNotEmptyAnswersMergeEmptyOrCancel)
{
    const int buttons[] = {1000, 1001, 1002};
    const int results[] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        // One answer is scripted for each call, and the result follows the button: 1001 gives 11.
        const int answer = UiResponder_AnswerDialog("LYRMERGE_DLG");
        UiResponder_Press(answer, buttons[i]);
        EXPECT_EQ(LyrMap_AskLayerNotEmpty(w_), results[i]);
    }
}

} // namespace

// The layer-set dialogs (Tables > Layer Sets) answered headless: what OK applies is recorded as
// "layerset_*@" operations that replay to the same sets; Cancel and refused input leave the
// design's sets as they were.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_template.h"
#include "layers/lset_dialog.h"
#include "lyr_fixture.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace lset_dialog_test {

constexpr int kList = 1997;
constexpr int kName = 2001;
constexpr int kAdd = 2002;
constexpr int kDelete = 2003;
constexpr int kCheck = 2004;
constexpr int kReset = 2005;
constexpr int kRow1 = 2010;
constexpr int kThruDrill = 2074;
constexpr int kDrillData = 2071;
constexpr int kChooserList = 1997;
constexpr int kChooserOk = 1998;

class LayerSetDialogTest : public LayerCommandsTest {
protected:
    // The design's sets, one a line: "number type name drill: position=layer ...", then the
    // through-hole drill layer.
    std::string sets()
    {
        std::string out;
        const LayerSetHead* list = LSet_DesignList(w_);
        for (const LayerSet* s = LSet_FirstUsed(list); s; s = LSet_NextUsed(s)) {
            out += std::to_string(s->number) + " " + std::to_string(s->type) + " " + s->name + " " +
                   std::to_string(Layer_GetNumber(s->drillLayer)) + ":";
            for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
                out += " " + std::to_string(m->position) + "=" + std::to_string(Layer_GetNumber(m->layer));
            out += "\n";
        }
        return out + "thru " + std::to_string(Layer_GetNumber(list->thruDrill));
    }
    // Queues the chooser's answer: the line (0 is "<none>") and OK.
    static void choose(int line)
    {
        const int a = UiResponder_AnswerDialog("LAYERSELECT_DLG");
        UiResponder_Send(a, kChooserList, kLbSetCurSel, static_cast<UiWParam>(line), 0);
        UiResponder_Press(a, kChooserOk);
    }
    static void typeName(int answer, const char* name)
    {
        UiResponder_SetText(answer, kName, name);
        UiResponder_Send(answer, kName, kWmKillFocus, 0, 0);
    }
    std::vector<int32_t> opIds()
    {
        std::vector<int32_t> ids;
        for (const LyrTestOp& r : LyrTest_Ops())
            ids.push_back(r.op);
        return ids;
    }
    bool shown(int module, int number)
    {
        for (const std::string& box : UiResponder_Boxes())
            if (box.find(Msg_GetText(module, number)) != std::string::npos)
                return true;
        return false;
    }
    void runOps(const std::vector<std::vector<int32_t>>& ops, const char* name = "S")
    {
        for (const auto& o : ops)
            runOp(o[0], o[1], o.size() > 2 ? o[2] : 0, o.size() > 3 ? o[3] : 0, 0, 0, o[0] == 10571 ? name : nullptr);
        LyrTest_Ops().clear();
    }
};

// A new user set named in the dialog with two layers: OK records add, drill and two members, and
// playing those records on a fresh design gives the same sets.
TEST_F(LayerSetDialogTest, ANewUserSetIsAppliedAsOperationsThatReplay)
{
    const int a = UiResponder_AnswerDialog("LSET_USER_DLG");
    typeName(a, "Outer");
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kIdOk);
    choose(1); // top
    choose(3); // bottom: the top is no longer offered
    Cmd_Start(w_, 706);
    EXPECT_EQ(UiResponder_Pending(), 0);
    const std::string expected = "1 2 Outer -1: 1=0 2=3\nthru -1";
    EXPECT_EQ(sets(), expected);
    EXPECT_EQ(opIds(), (std::vector<int32_t>{10571, 10574, 10573, 10573}));
    replayOnFreshDesign();
    EXPECT_EQ(sets(), expected);
}

TEST_F(LayerSetDialogTest, CancelLeavesTheDesignsSetsAsTheyWere)
{
    runOps({{10571, 1, 2}, {10573, 1, 1, 0}});
    const std::string before = sets();
    const int a = UiResponder_AnswerDialog("LSET_USER_DLG");
    typeName(a, "Other");
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kIdCancel);
    choose(2);
    EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 0);
    EXPECT_EQ(sets(), before);
    EXPECT_TRUE(LyrTest_Ops().empty());
}

// A bad name is refused with its warning and the set keeps its name.
TEST_F(LayerSetDialogTest, AnEmptyOrSpacedNameIsRefused)
{
    const struct {
        const char* typed;
        int warning;
    } cases[] = {{"", 126}, {"two words", 128}, {"tab\there", 128}, {"   ", 128}, {" lead", 128}};
    for (const auto& c : cases) {
        runOps({{10571, 1, 2}, {10573, 1, 1, 0}});
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("LSET_USER_DLG");
        typeName(a, c.typed);
        UiResponder_Press(a, kIdOk);
        EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 0) << c.typed;
        EXPECT_TRUE(shown(676, c.warning)) << c.typed;
        EXPECT_EQ(sets(), "1 2 S -1: 1=0\nthru -1") << c.typed;
    }
}

TEST_F(LayerSetDialogTest, ANameIsCutAtFifteenCharactersAndACaseOnlyChangeIsKept)
{
    runOps({{10571, 1, 2}, {10573, 1, 1, 0}}, "Outer");
    int a = UiResponder_AnswerDialog("LSET_USER_DLG");
    typeName(a, "OUTER");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 0) << "the same name ignoring case";
    a = UiResponder_AnswerDialog("LSET_USER_DLG");
    typeName(a, "ABCDEFGHIJKLMNOPQRST");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 1);
    EXPECT_EQ(sets(), "1 2 ABCDEFGHIJKLMNO -1: 1=0\nthru -1");
}

// Changes to an existing set become the operations of exactly what changed.
TEST_F(LayerSetDialogTest, AnEditedSetRecordsOnlyItsDifferences)
{
    runOps({{10571, 1, 2}, {10573, 1, 1, 0}, {10573, 1, 2, 1}, {10571, 2, 2}, {10573, 2, 1, 3}});
    const int a = UiResponder_AnswerDialog("LSET_USER_DLG");
    typeName(a, "Renamed");
    UiResponder_Press(a, kRow1 + 1); // position 2 cleared
    UiResponder_Press(a, kRow1 + 2); // position 3 gets the silk layer
    UiResponder_Press(a, kIdOk);
    choose(0);
    choose(4); // none, inner, plane, bottom, silk: the top is in the set
    EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 1);
    EXPECT_EQ(sets(), "1 2 Renamed -1: 1=0 3=4\n2 2 S -1: 1=3\nthru -1");
    EXPECT_EQ(opIds(), (std::vector<int32_t>{10569, 10573, 10573}));
    EXPECT_EQ(LyrTest_Ops()[1].a[2], -1);
}

TEST_F(LayerSetDialogTest, DeleteAsksAndOkRemovesTheSet)
{
    runOps({{10571, 1, 2}, {10573, 1, 1, 0}, {10571, 2, 2}, {10573, 2, 1, 3}});
    const struct {
        int answer;
        const char* after;
    } cases[] = {{kIdCancel, "1 2 S -1: 1=0\n2 2 S -1: 1=3\nthru -1"}, {kIdOk, "2 2 S -1: 1=3\nthru -1"}};
    for (const auto& c : cases) {
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("LSET_USER_DLG");
        UiResponder_Press(a, kDelete);
        UiResponder_Press(a, kIdOk);
        UiResponder_AnswerBox("*", c.answer);
        LyrCmd_LayerSetDialog(w_, kLSetUser, 12);
        EXPECT_EQ(sets(), c.after) << c.answer;
    }
}

// Add is refused while the current set is empty; Reset empties the current stackup.
TEST_F(LayerSetDialogTest, AddWaitsForAMemberAndResetEmptiesTheStackup)
{
    int a = UiResponder_AnswerDialog("LSET_USER_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kIdOk);
    choose(1);
    choose(2);
    EXPECT_EQ(LyrCmd_LayerSetDialog(w_, kLSetUser, 12), 1);
    EXPECT_EQ(sets(), "1 2 LyrSet_1 -1: 1=0\n2 2 LyrSet_2 -1: 1=1\nthru -1");

    runOps({{10571, 3, 3}, {10573, 3, 1, 0}, {10573, 3, 2, 3}});
    a = UiResponder_AnswerDialog("LSET_STACKUP_DLG");
    UiResponder_Press(a, kReset);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(Cmd_Start(w_, 708), 1) << "the emptied stackup is deleted";
    EXPECT_EQ(LSet_FindOfType(LSet_DesignList(w_), kLSetStackup), nullptr);
    ASSERT_FALSE(LyrTest_Ops().empty());
    EXPECT_EQ(LyrTest_Ops().front().op, 10572);
}

// A changed stackup sets the layer ordinals after it.
TEST_F(LayerSetDialogTest, AStackupChangeRunsSetLayerOrds)
{
    const int a = UiResponder_AnswerDialog("LSET_STACKUP_DLG");
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kIdOk);
    choose(2); // inner
    choose(2); // plane (the inner is taken)
    Cmd_Start(w_, 708);
    ASSERT_FALSE(LyrTest_Ops().empty());
    EXPECT_EQ(LyrTest_Ops().back().op, 11165);
    EXPECT_EQ(sets(), "1 3 LyrSet_1 -1: 1=1 2=2\nthru -1");
}

// Blind-and-buried and MCM sets exclude each other: the command warns and opens nothing.
TEST_F(LayerSetDialogTest, BlindAndBuriedAndMcmRefuseEachOther)
{
    const struct {
        int32_t existing;
        int32_t command;
        int warning;
        const char* dialog;
    } cases[] = {{kLSetMcm, 707, 47, "LSET_DRILL_DLG"}, {kLSetBlindBuried, 709, 49, "LSET_STACKUP_DLG"}};
    for (const auto& c : cases) {
        LSet_DeleteAll(w_);
        runOps({{10571, 1, c.existing}, {10573, 1, 1, 0}});
        UiResponder_Clear();
        UiResponder_AnswerDialog(c.dialog);
        EXPECT_EQ(Cmd_Start(w_, c.command), 1);
        EXPECT_TRUE(shown(676, c.warning)) << c.command;
        EXPECT_EQ(UiResponder_Pending(), 1) << "no dialog opened";
    }
}

// The drill dialog: the through-hole drill layer and the set's drill layer come from the NC
// layers with drill hits; Check reports a set without a drill layer.
TEST_F(LayerSetDialogTest, DrillLayersAreChosenFromNcLayersWithHitsAndChecked)
{
    NcElement* hit = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(hit, kNcPoint, 1000, 1000);
    Nc_AppendElement(d_.nc, hit);
    int a = UiResponder_AnswerDialog("LSET_DRILL_DLG");
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kCheck);
    UiResponder_Press(a, kThruDrill);
    UiResponder_Press(a, kDrillData);
    UiResponder_Press(a, kIdOk);
    choose(1); // top
    choose(1); // the NC layer: the only one with hits
    choose(1);
    Cmd_Start(w_, 707);
    char noDrill[256];
    std::snprintf(noDrill, sizeof noDrill, Msg_GetText(676, 42), "LS1: LyrSet_1");
    const std::vector<std::string> boxes = UiResponder_Boxes();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "[" + std::string(Msg_GetText(676, 43)) + "] " + noDrill),
              boxes.end())
        << "no drill layer yet";
    EXPECT_TRUE(shown(676, 41)) << "the check ends with its summary";
    EXPECT_EQ(sets(), "1 1 LyrSet_1 5: 1=0\nthru 5");
    EXPECT_EQ(opIds(), (std::vector<int32_t>{10576, 10571, 10574, 10573}));
    EXPECT_EQ(LyrTest_Ops()[2].a[1], 5);
    Nc_FreeElementList(w_, d_.nc, &d_.nc->ncElements);
}

TEST_F(LayerSetDialogTest, TheStackupQuestionOpensTheDialogOnlyOnYes)
{
    UiResponder_AnswerBox("*", kIdNo);
    UiResponder_AnswerDialog("LSET_STACKUP_DLG");
    EXPECT_EQ(LSet_AskStackup(w_), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "No opens nothing";
    UiResponder_Clear();
    UiResponder_AnswerBox("*", kIdYes);
    const int a = UiResponder_AnswerDialog("LSET_STACKUP_DLG");
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kIdOk);
    choose(1);
    EXPECT_EQ(LSet_AskStackup(w_), 1);
    EXPECT_EQ(sets(), "1 3 LyrSet_1 -1: 1=0\nthru -1");
    EXPECT_TRUE(shown(676, 131));
}

} // namespace lset_dialog_test

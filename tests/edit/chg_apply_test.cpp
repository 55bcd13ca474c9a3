// The Change commands' apply operations over a mixed selection of the fixture design: a D-code
// given to lines, flashes, single-pad pins and via pads (a padstack variant found or added), arcs
// and circles kept with one warning when the aperture is not round; a padstack given to vias; a
// span kind. Each is one undo step whose undo and redo give back the dumps, with the change held
// as a golden dump difference, and each replays from its recorded operation on a fresh design.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "picking/pick.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/change/chg_apply.h"
#include "dialogs/dlg_template.h"
#include "edit/change/chg_frame.h"
#include "edit/xform/xf_transform.h"
#include "edit_change_fixture.h"
#include "edit_golden.h"
#include "dispatch/cmd_command.h"
#include "journal/undo_journal.h"
#include "model/tf_parts.h"
#include "model/fixture_pin.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/pin.h"
#include "model/capdef.h"
#include "model/sel_item.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

constexpr int32_t kSquareDcode = 620;
constexpr int32_t kRoundDcode = 621;

enum class ChangePick { Mixed, TwoVias, ObjectsAndFlash };

struct ChangeCase {
    const char* name;
    ChangePick pick;
    int32_t op;
    int32_t value;
    int warnings;
};

class ChgApplyTest : public EditChangeTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // The apertures module's services first, so that a new design has a D-code table.
    void SetUp() override
    {
        Ap_RegisterModule();
        EditChangeTest::SetUp();
    }
    void prepare() override
    {
        Chg_RegisterApplyOps();
        Dcode_RegisterUndoKinds();
        DcodeTable* t = Dcode_TableOf(f_.w);
        ASSERT_GE(Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(kSquareDcode), kApTypeSquare, 300000, 300000, 0.0, nullptr,
                                 Obj_DesignCapDefs(f_.w, 0)),
                  0);
        ASSERT_GE(Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(kRoundDcode), kApTypeRound, 200000, 200000, 0.0, nullptr,
                                 Obj_DesignCapDefs(f_.w, 0)),
                  0);
    }
    void object(Item* item) { add(SelList_NewItem(1, Dsn_Items(f_.w), item, nullptr, item->layer)); }
    void add(SelItem* s) { SelList_Append(Sel_CurrentList(f_.w), s); }
    void select(ChangePick pick)
    {
        DesignData* d = Dsn_Of(f_.w);
        switch (pick) {
        case ChangePick::Mixed:
            for (Item* i : {f_.line, f_.arc, f_.circle, f_.rect})
                object(i);
            add(SelList_NewItem(kSelNode, f_.freeNode, nullptr, nullptr, nullptr));
            add(SelList_NewItem(kSelPin, f_.r1, f_.r1->pins->first, f_.bottom, nullptr));
            add(SelList_NewItem(kSelVia, d->freeVias, f_.freeVia, f_.top, nullptr));
            break;
        case ChangePick::TwoVias:
            add(SelList_NewItem(kSelVia, d->freeVias, f_.freeVia, f_.top, nullptr));
            add(SelList_NewItem(kSelVia, f_.gnd->vias, f_.gndVia, f_.top, nullptr));
            break;
        case ChangePick::ObjectsAndFlash:
            object(f_.line);
            object(f_.circle);
            add(SelList_NewItem(kSelNode, f_.freeNode, nullptr, nullptr, nullptr));
            break;
        }
    }
    void apply(const ChangeCase& c) { Cmd_DispatchOp(f_.w, c.op, c.value, 0, 0, 0, 0, nullptr); }
    std::string dump() { return Golden_Dump(f_.w); }
    // The padstack table is outside the journal: a variant added to a free slot stays there after
    // undo (unused, for the table's purge), so undo and redo are compared without the table.
    std::string journalledDump()
    {
        std::istringstream in(dump());
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("pstk", 0) != 0)
                out += line + "\n";
        return out;
    }

};

TEST_P(ChgApplyTest, ChangeIsOneStepThatUndoesAndRedoesToItsGolden)
{
    const ChangeCase& c = GetParam();
    select(c.pick);
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(f_.w, [&] { return journalledDump(); }, [&] {
        apply(c);
        after = dump();
    });
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f_.w)));
    EXPECT_EQ(static_cast<int>(UiResponder_Boxes().size()), c.warnings);
    for (const std::string& box : UiResponder_Boxes())
        EXPECT_EQ(box, "[Change] Arcs and circles can only take a round aperture; they were left unchanged.");
    EXPECT_EQ(Dump_Diff(before, after), Golden_Read(std::string("chg_") + c.name)) << Dump_Diff(before, after);
}

TEST_P(ChgApplyTest, ChangeReplaysFromItsOperationOnAFreshDesign)
{
    const ChangeCase& c = GetParam();
    select(c.pick);
    apply(c);
    const std::string changed = dump();
    rebuild();
    f_.w->interactive = 0;
    select(c.pick);
    apply(c);
    EXPECT_EQ(dump(), changed);
}

// clang-format off
const ChangeCase kChangeCases[] = {
    {"dcode_square_mixed",     ChangePick::Mixed,           kOpChgDcode,    kSquareDcode, 1},
    {"dcode_round_mixed",      ChangePick::Mixed,           kOpChgDcode,    kRoundDcode,  0},
    {"dcode_two_vias_one_pad", ChangePick::TwoVias,         kOpChgDcode,    kSquareDcode, 0},
    {"padstack_two_vias",      ChangePick::TwoVias,         kOpChgPadstack, 3,            0},
    {"span_objects_and_flash", ChangePick::ObjectsAndFlash, kOpChgSpan,     2,            0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Change, ChgApplyTest, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// An unknown padstack number changes nothing and keeps the selection.
TEST_F(ChgApplyTest, UnknownPadstackNumberKeepsDesignAndSelection)
{
    select(ChangePick::TwoVias);
    const std::string before = dump();
    EXPECT_EQ(Chg_SetPadstackOp(f_.w, 0), 0);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(f_.w)), 2);
}

// Edit > Change > Fixture Probe and Stiffener: the selected probes and stiffeners take the chosen
// definition (their holes rebuilt, the fixture to be drilled again); undo gives the old one back;
// a number the configuration lacks changes nothing.
TEST_F(ChgApplyTest, FixturePinsTakeTheChosenDefinitionAndUndoGivesTheOldBack)
{
    Tf_RegisterUndoKinds();
    DesignData* d = Dsn_Of(f_.w);
    ASSERT_NE(d->fixtureConfig, nullptr);
    ASSERT_NE(d->topFixture, nullptr);
    for (TfPinDef** list : {&d->fixtureConfig->probeDefs, &d->fixtureConfig->toolDefs})
        for (int32_t id : {1, 2}) {
            TfPinDef* def = Tf_PinDefNew();
            def->id = id;
            def->shaftDia = id * 10000;
            Tf_PinDefAppend(list, def);
        }
    // One board plate, so that the pins have a hole whose diameter follows their definition.
    TfPlate* plate = Tf_PlateNew();
    plate->id = 1;
    Tf_PlateSetType(plate, kTfPlateBoard);
    plate->thick = 1270000;
    Tf_PlateAppend(&d->topFixture->plates, plate);
    d->topFixture->drilled = 2;
    TfPin* probe = Tf_PinNew();
    probe->pinDefId = 1;
    TfPin* stiffener = Tf_PinNew();
    stiffener->pinDefId = 1;
    probe->fixture = stiffener->fixture = d->topFixture;
    Tf_PinAppend(f_.w, &d->topFixture->probes, probe);
    Tf_PinAppend(f_.w, &d->topFixture->toolPins, stiffener);
    const struct {
        int stiffeners;
        int32_t number;
        int answer;
        int32_t probeDef, stiffenerDef;
    } rows[] = {{0, 2, 1, 2, 2}, {1, 2, 1, 2, 2}, {0, 7, 0, 1, 1}, {1, 0, 0, 1, 1}};
    for (const auto& r : rows) {
        probe->pinDefId = stiffener->pinDefId = 1;
        Undo_ResetJournals(f_.w);
        Undo_EndStep(f_.w);
        Undo_SetTag(f_.w, 1);
        add(SelList_NewItem(kSelProbe, probe, d->topFixture, nullptr, nullptr));
        add(SelList_NewItem(kSelToolPin, stiffener, d->topFixture, nullptr, nullptr));
        const int32_t op = r.stiffeners ? kOpChgStiffenerDef : kOpChgProbeDef;
        EXPECT_EQ(Cmd_RunOp(f_.w, op, r.number, 0, 0, 0, 0, nullptr), r.answer) << r.number;
        EXPECT_EQ(probe->pinDefId, r.probeDef) << r.stiffeners << " " << r.number;
        EXPECT_EQ(stiffener->pinDefId, r.stiffenerDef) << r.stiffeners << " " << r.number;
        if (r.answer) {
            ASSERT_NE(probe->holes, nullptr) << "the holes are rebuilt";
            EXPECT_EQ(probe->holes->diameter, 20000) << "of the new definition's shaft";
            EXPECT_EQ(d->topFixture->drilled, 1) << "the fixture is to be drilled again";
            d->topFixture->drilled = 2;
        }
        if (r.answer) {
            Undo_UndoStep(f_.w);
            EXPECT_EQ(probe->pinDefId, 1) << "undo gives the old definition back";
            EXPECT_EQ(stiffener->pinDefId, 1);
        }
        SelList_Clear(Sel_CurrentList(f_.w));
        Undo_SetTag(f_.w, 0);
    }
    // A pin of no fixture is passed over; a design without a fixture configuration changes nothing.
    add(SelList_NewItem(kSelProbe, probe, nullptr, nullptr, nullptr));
    EXPECT_EQ(Chg_SetFixtureDefOp(f_.w, 0, 2), 1);
    EXPECT_EQ(probe->pinDefId, 1);
    SelList_Clear(Sel_CurrentList(f_.w));
    FixtureConfig* config = d->fixtureConfig;
    d->fixtureConfig = nullptr;
    EXPECT_EQ(Chg_SetFixtureDefOp(f_.w, 0, 2), 0);
    d->fixtureConfig = config;
}

// The list of Edit > Change > Fixture Probe shows the probe definitions, that of Stiffener the
// stiffener definitions, each line starting with its number; a design without definitions gives
// an empty list, whose OK chooses nothing.
TEST_F(ChgApplyTest, FixtureDefinitionListsShowTheirOwnKindsNumbers)
{
    DesignData* d = Dsn_Of(f_.w);
    ASSERT_NE(d->fixtureConfig, nullptr);
    auto choose = [&](int32_t command, int line) {
        const int a = UiResponder_AnswerDialog("DCODE_DLG");
        UiResponder_Send(a, 1997, kLbSetCurSel, static_cast<UiWParam>(line), 0);
        UiResponder_Press(a, 1998);
        return Chg_DcodeDialog(f_.w, command);
    };
    EXPECT_EQ(choose(kChgCmdProbeDef, 1), -1) << "no definitions: nothing to choose";
    EXPECT_EQ(choose(kChgCmdStiffener, 0), -1);
    for (auto [list, first] : {std::pair{&d->fixtureConfig->probeDefs, 3}, std::pair{&d->fixtureConfig->toolDefs, 5}})
        for (int32_t id : {first, first + 1}) {
            TfPinDef* def = Tf_PinDefNew();
            def->id = id;
            def->shaftDia = id * 10000;
            Tf_PinDefAppend(list, def);
        }
    EXPECT_EQ(choose(kChgCmdProbeDef, 1), 4);
    EXPECT_EQ(choose(kChgCmdStiffener, 0), 5);
    EXPECT_EQ(choose(kChgCmdStiffener, 1), 6);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace

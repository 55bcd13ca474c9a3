// The rename operations on the fixture design: a reference designator, a device name and a net
// name given, each one undo step whose undo and redo give back the dumps, with the change held as
// a golden dump difference, and each replayed from its operation on a fresh design; a reference
// designator another component has is refused with its message and changes nothing; a net renamed
// to a name another net has is merged into that net when the user agrees.
#include <gtest/gtest.h>

#include <string>

#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/change/chg_rename.h"
#include "edit/xform/xf_transform.h"
#include "edit_change_fixture.h"
#include "edit_golden.h"
#include "journal/undo_journal.h"
#include "model/sel_item.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

enum class RenamePick { R1, Sig };

struct RenameCase {
    const char* name;
    RenamePick pick;
    int32_t op;
    const char* text;
};

class ChgRenameTest : public EditChangeTest, public ::testing::WithParamInterface<RenameCase> {
protected:
    void prepare() override { Chg_RegisterRenameOps(); }
    void select(RenamePick pick)
    {
        SelItem* s = pick == RenamePick::R1 ? SelList_NewItem(kSelComponent, f_.r1, nullptr, nullptr, nullptr)
                                            : SelList_NewItem(kSelNet, f_.sig, nullptr, nullptr, nullptr);
        SelList_Append(Sel_CurrentList(f_.w), s);
    }
    void selectR2() { SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(kSelComponent, f_.r2, nullptr, nullptr, nullptr)); }
    uint8_t run(int32_t op, const char* text) { return Cmd_DispatchOp(f_.w, op, 0, 0, 0, 0, 0, text); }
    std::string dump() { return Golden_Dump(f_.w); }

};

TEST_P(ChgRenameTest, RenameIsOneStepThatUndoesAndRedoesToItsGolden)
{
    const RenameCase& c = GetParam();
    select(c.pick);
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(); }, [&] {
        EXPECT_EQ(run(c.op, c.text), 1);
        after = dump();
    });
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f_.w)));
    EXPECT_EQ(Dump_Diff(before, after), Golden_Read(std::string("chg_") + c.name)) << Dump_Diff(before, after);
}

TEST_P(ChgRenameTest, RenameReplaysFromItsOperationOnAFreshDesign)
{
    const RenameCase& c = GetParam();
    select(c.pick);
    run(c.op, c.text);
    const std::string renamed = dump();
    rebuild();
    f_.w->interactive = 0;
    select(c.pick);
    run(c.op, c.text);
    EXPECT_EQ(dump(), renamed);
}

// clang-format off
const RenameCase kRenameCases[] = {
    {"rename_refdes",       RenamePick::R1,  kOpRenameRefdes,  "R9"},
    {"rename_devname",      RenamePick::R1,  kOpRenameDevname, "RES-0805"},
    {"rename_net",          RenamePick::Sig, kOpRenameNet,     "CLK"},
    {"rename_net_long_cut", RenamePick::Sig, kOpRenameNet,     "A_NAME_LONGER_THAN_FIFTEEN"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rename, ChgRenameTest, testing::ValuesIn(kRenameCases),
                         [](const testing::TestParamInfo<RenameCase>& i) { return std::string(i.param.name); });

TEST_F(ChgRenameTest, ReferenceDesignatorAnotherComponentHasIsRefusedWithItsMessage)
{
    selectR2();
    const std::string before = dump();
    EXPECT_EQ(run(kOpRenameRefdes, "r1"), 0);
    EXPECT_EQ(dump(), before);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0],
              "[Change Reference Designator] The reference designator r1 is already used by another component.");
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f_.w)));
}

TEST_F(ChgRenameTest, NetRenamedToItsOwnNameInOtherCaseOrToNothingChangesNothing)
{
    const std::string before = dump();
    for (const char* text : {"sig", ""}) {
        select(RenamePick::Sig);
        EXPECT_EQ(run(kOpRenameNet, text), 0) << text;
        EXPECT_EQ(dump(), before) << text;
    }
}

TEST_F(ChgRenameTest, NetRenamedToAnotherNetsNameIsMergedIntoItWhenTheUserAgrees)
{
    select(RenamePick::Sig);
    UiResponder_AnswerBox("Change Net Name", kIdNo);
    const std::string before = dump();
    EXPECT_EQ(run(kOpRenameNet, "GND"), 0);
    EXPECT_EQ(dump(), before);

    select(RenamePick::Sig);
    UiResponder_AnswerBox("Change Net Name", kIdYes);
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(); }, [&] { EXPECT_EQ(run(kOpRenameNet, "GND"), 1); });
}

} // namespace

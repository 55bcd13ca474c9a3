// The DRC rule operations recorded as the setup dialog issues them and played headless on a fresh
// design: the replay builds the same pass, and it equals the pass read from the rules file that
// the first design saves.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/cmd_command.h"
#include "drc/drc_ops.h"
#include "drc/drc_rules_file.h"
#include "e2e/e2e_macro_session.h"
#include "model/drc_pass.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

// The fixture supplies one fixed series of rule operations, run directly on the first design while
// recording is open. The second design gets its pass from the macro alone, so a rule that
// recording or playback loses shows up as unequal passes.
class DrcRulesMacroSession : public E2eMacroSession {
protected:

    static void issue(Workspace* w)
    {
        // Lengths are converted from mil before they are passed on, so a fractional rule such as
        // the 6.5 mil below is not cut to 6.
        const int32_t mil8 = Units_FromUser(8, kUnitsMil);
        // The pass is added before the operations that fill it.
        Cmd_RunOp(w, 11159, 0, 0, 0, 0, 0, "Outer");
        Cmd_RunOp(w, 11116, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11130, 0, mil8, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11118, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11132, 0, Units_FromUser(6.5, kUnitsMil), 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11122, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11128, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11173, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11174, 0, Units_FromUser(12, kUnitsMil), 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11142, 0, 0, 0, 0, 0, "D10-D12");
        Cmd_RunOp(w, 11148, 0, 0, 0, 0, 0, "T1");
        Cmd_RunOp(w, 11156, 0, -1, 32, 0, 0, nullptr);
        Cmd_RunOp(w, 11156, 0, -1, 21, 1, 0, nullptr);
        Cmd_RunOp(w, 11153, 0, -1, 21, 0, 0, nullptr);
        Cmd_RunOp(w, 11154, 0, -1, 33, 0, 0, nullptr);
    }
};

TEST_F(DrcRulesMacroSession, RecordedRuleOperationsReplayToTheFilesPass)
{
    // Room for both designs is taken up front, because growing the container at the second
    // newDesign() would move the elements and leave the reference `first` dangling.
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    const std::string macro = dir_.file("rules.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    issue(first.w);
    Mac_CloseRecording(first.w);
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    EXPECT_NE(text.find("drc_Set_Trk2Trk_Val@"), std::string::npos) << text;
    DrcSettings* s1 = DrcData_Settings(first.w);
    // Fatal on a mismatch, since passes[0] is indexed below.
    ASSERT_EQ(s1->passes.size(), 1u);
    const std::string rules = dir_.file("outer.drc");
    ASSERT_EQ(DrcRules_Write(first.w, rules.c_str(), &s1->passes[0]), 0);

    FixtureDesign& second = newDesign();
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    // A clean replay reports -1 here, so 0 would count as a failure.
    EXPECT_EQ(Bas_LastError(second.w), -1);
    DrcSettings* s2 = DrcData_Settings(second.w);
    ASSERT_EQ(s2->passes.size(), 1u);
    EXPECT_TRUE(DrcPass_Equal(s1->passes[0], s2->passes[0]))
        << DrcRules_Text(first.w, s1->passes[0]) << "---\n" << DrcRules_Text(second.w, s2->passes[0]);
    DrcPass fromFile = DrcPass_New();
    ASSERT_EQ(DrcRules_Read(second.w, rules.c_str(), &fromFile), kDrcRulesOk);
    // With the equality above, this also shows that writing and reading the rules file kept
    // everything DrcPass_Equal compares.
    EXPECT_TRUE(DrcPass_Equal(fromFile, s2->passes[0]));
}

} // namespace

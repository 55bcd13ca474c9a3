// The DRC setup dialog answered headless on one design while a macro is recorded: the recording
// holds exactly the lines of a hand-written macro, and the hand-written macro played on a second
// design gives the pass the dialog made.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/cmd_command.h"
#include "drc/drc_dlg.h"
#include "e2e/e2e_macro_session.h"
#include "model/drc_data.h"
#include "model/drc_pass.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

class DrcDialogMacroSession : public E2eMacroSession {
protected:
    // The default pass, fitted to the layers as the dialog finds it.
    static void prepare(FixtureDesign& d)
    {
        DrcData_CreateDefaultPass(d.w);
        DrcData_ValidatePass(d.w, DrcData_FindPass(DrcData_Settings(d.w), 0));
    }
    // The macro's statement lines, comments and blank lines left out.
    static std::string statements(const std::string& text)
    {
        std::string out, line;
        for (char c : text + "\n") {
            if (c != '\n') {
                if (c != '\r')
                    line += c;
                continue;
            }
            const size_t start = line.find_first_not_of(" \t");
            if (start != std::string::npos && line[start] != '\'')
                out += line.substr(start) + "\n";
            line.clear();
        }
        return out;
    }
};

TEST_F(DrcDialogMacroSession, RunRecordsTheLinesOfAHandWrittenMacro)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    prepare(first);
    const std::string recorded = dir_.file("dialog.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, recorded.c_str()), 1);
    const int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1205, 1);
    UiResponder_SetText(a, 1206, "7.5");
    UiResponder_SetText(a, 1207, "10-12");
    UiResponder_SetCheck(a, 1101, 0);
    UiResponder_Press(a, 1901);
    ASSERT_EQ(DrcDlg_Run(first.w), 1);
    Mac_CloseRecording(first.w);
    std::string text;
    Os_ReadFile(recorded.c_str(), text);

    // The default error file goes first; the fitted pad and copper slots take the top layer.
    const std::string top = std::to_string(first.top->number);
    const std::string handText = "' the DRC dialog: track to pad on at 7.5 with its D-code filter, then Run\n"
                                 "drc_seterrorfile@ \"errors.drc\"\n"
                                 "drc_Set_Trk2Pad_Test@ 0,1\n"
                                 "drc_Set_Trk2Pad_Val@ 0,7.5000\n"
                                 "drc_Set_Trk2Pad_Dcode@ 0,\"10-12\"\n"
                                 "drc_Set_Drill2Pad_Pad_Lyr@ 0," + top + ",-1,0\n"
                                 "drc_Set_SpChk_Copper_Lyr@ 0," + top + ",-1,0\n";
    EXPECT_EQ(statements(text), statements(handText)) << text;
    const DrcPass made = *DrcData_FindPass(DrcData_Settings(first.w), 0);

    FixtureDesign& second = newDesign();
    prepare(second);
    const std::string hand = dir_.file("hand.mac");
    ASSERT_TRUE(Os_WriteFileAtomic(hand.c_str(), handText.data(), handText.size()));
    second.w->interactive = 0;
    Bas_RunMacro(second.w, hand.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_TRUE(DrcPass_Equal(*DrcData_FindPass(DrcData_Settings(second.w), 0), made));
    EXPECT_EQ(DrcData_Settings(second.w)->errorFile, "errors.drc");
}

} // namespace

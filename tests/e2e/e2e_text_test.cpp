// Texts made through the operation road while a macro is recorded (the current style's statements
// and addtext@ with a text of two lines and a tab), then the macro played headless on a fresh copy
// of the fixture design: the replay records the same statements and makes the same texts.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "edit/add/add_text.h"
#include "edit/change/txt_add.h"
#include "edit/change/txt_change.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "library/library.h"
#include "library/text_style_ops.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_road.h"
#include "e2e/e2e_session.h"
#include "support/design_fixture.h"
#include "support/macro_text.h"
#include "support/simple_font.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// The texts of the design: words, points, height, angle and the aperture they draw with.
std::string texts(Workspace* w)
{
    std::string out;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next) {
        if (Item_GetKind(i) != kItemText)
            continue;
        const TextStyle* s = Item_TextGetStyle(i);
        std::string words = Item_TextGetRaw(i);
        for (char& c : words)
            c = c == '\r' ? '|' : c;
        out += words + " at " + std::to_string(i->text.sx) + "," + std::to_string(i->text.sy) + " to " +
               std::to_string(i->text.ex) + "," + std::to_string(i->text.ey) + " h" + std::to_string(s->height) +
               " r" + std::to_string(static_cast<int>(s->rotation * 100)) + " var" + std::to_string(i->text.attrRef) +
               " ap" + std::to_string(i->aperture) + "\n";
    }
    return out;
}

std::string withoutEnds(const std::string& texts)
{
    return std::regex_replace(texts, std::regex(" to -?[0-9]+,-?[0-9]+"), "");
}

class TextMacro : public MacroSessionTest {
protected:
    // The fonts' model services stay with this test: later sessions measure texts as the model
    // does without fonts.
    void TearDown() override
    {
        MacroSessionTest::TearDown();
        Model_Services().resetAll();
    }
    void prepare(Workspace* w) override
    {
        FontRec* simple = Test_LoadSimpleFont(w);
        w->settings->textStyle = TextStyle_Default();
        w->settings->textStyle.font = simple;
        w->settings->textStyle.height = 500000;
        w->settings->textStyle.justification = 0x01 | 0x20;
        w->settings->textStyle.tabWidth = 5;
        w->drawAttr->fill = kFillRoundEnds; // the stroke font's round pen
        w->drawAttr->width = 2540;
    }
};

TEST_F(TextMacro, RecordedTextsReplayHeadless)
{
    designs_.reserve(2);
    Workspace* first = newDesign();
    const std::string macro = dir_.file("texts.mac");
    ASSERT_EQ(Mac_OpenRecording(first, macro.c_str()), 1);
    Cmd_RunOp(first, kOpTextHeight, 635000, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(first, kOpTextAngle, 9000, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(first, kOpTextAdd, 127000, 254000, 0, 0, 0, "AB\rZ\tQ");
    Cmd_RunOp(first, kOpTextAngle, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(first, kOpTextAddVariable, 0, 1270000, 0, 0, 0, "JOBNO");
    Mac_CloseRecording(first);
    const std::string made = texts(first);
    EXPECT_NE(made.find("AB|Z     Q at 127000,254000 to 0,0 h635000 r9000 var0"), std::string::npos) << made;
    EXPECT_NE(made.find("JOBNO at 0,1270000 to 0,0 h635000 r0 var1"), std::string::npos) << made;

    Workspace* second = newDesign();
    const std::string again = dir_.file("again.mac");
    ASSERT_EQ(Mac_OpenRecording(second, again.c_str()), 1);
    Bas_RunMacro(second, macro.c_str(), 0, 0, 0, 0);
    Mac_CloseRecording(second);
    EXPECT_EQ(Bas_LastError(second), -1);
    EXPECT_EQ(MacroText_Statements(fileText(again)), MacroText_Statements(fileText(macro)));
    EXPECT_EQ(texts(second), made);
}

// A user session: Add Text with keys typed after each click (a line break, a backspace, a tab and a
// click that only moves the first point), then the macro it recorded played headless on a fresh
// design. The keys are not in the macro: the texts come back through their operations.
TEST_F(TextMacro, TypedTextSessionReplaysHeadless)
{
    designs_.reserve(2);
    Workspace* first = newDesign();
    const std::string macro = dir_.file("typed.mac");
    ASSERT_EQ(Mac_OpenRecording(first, macro.c_str()), 1);
    auto type = [&](const std::string& keys) {
        for (char c : keys)
            TextCmd_Char(first, kAddCmdText, static_cast<unsigned char>(c));
    };
    Cmd_Start(first, kAddCmdText);
    Cmd_SendEvent(first, 100000, 200000, kCmdEventPoint);
    type("TOP\rSIDX\b\tA");
    Cmd_SendEvent(first, 900000, 900000, kCmdEventPoint);
    Cmd_SendEvent(first, 300000, 300000, kCmdEventPoint); // nothing typed yet: the point moves
    Cmd_SendEvent(first, 400000, 500000, kCmdEventPoint);
    type("REV B");
    Cmd_SendEvent(first, 0, 0, kCmdEventPoint);
    Cmd_SendEvent(first, 0, 0, kCmdEventEnd);
    Mac_CloseRecording(first);
    const std::string made = texts(first);
    EXPECT_NE(made.find("TOP|SID     A at 100000,200000"), std::string::npos) << made;
    EXPECT_NE(made.find("REV B at 400000,500000"), std::string::npos) << made;
    EXPECT_EQ(made.find("at 300000,300000"), std::string::npos) << made;

    Workspace* second = newDesign();
    Bas_RunMacro(second, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second), -1);
    // The end point of a text that is not fitted is where the caret stopped; the macro holds it
    // to the unit's precision, so it may come back a unit off.
    EXPECT_EQ(withoutEnds(texts(second)), withoutEnds(made)) << fileText(macro);
    Undo_UndoStep(second);
    EXPECT_EQ(texts(second).find("REV B"), std::string::npos) << "each text is one undo step";
}

// A macro whose last height statement was textheight@ gave the stroke font's capital height: its
// texts are made 16/11 as high. textfullheight@ or textcapheight@ after it, or a text added by the
// user outside a macro, keep the height as set.
TEST_F(TextMacro, TextHeightStatementOfAMacroGivesTheCapitalHeight)
{
    // The height a macro's statement sets, then the height of the text the macro adds.
    auto heights = [&](const std::string& statements) {
        Workspace* w = newDesign();
        const std::string macro = dir_.file("height.mac");
        const std::string text = statements + "addtext@ 0, 0, 0, 0, \"MADE\"\n";
        EXPECT_TRUE(Os_WriteFileAtomic(macro.c_str(), text.data(), text.size()));
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(w), -1);
        const Item* made = Item_First(Dsn_Items(w));
        while (made && (Item_GetKind(made) != kItemText || std::string(Item_TextGetRaw(made)) != "MADE"))
            made = made->next;
        EXPECT_NE(made, nullptr) << statements;
        return std::pair{w->settings->textStyle.height, made ? Item_TextGetStyle(made)->height : -1};
    };
    designs_.reserve(5);
    const auto [set, full] = heights("textfullheight@ 0.5\n");
    EXPECT_EQ(full, set);
    const auto [capSet, cap] = heights("textheight@ 0.5\n");
    EXPECT_EQ(capSet, set);
    EXPECT_EQ(cap, static_cast<int32_t>(set * 1.4545454545454546));
    EXPECT_EQ(heights("textheight@ 0.5\ntextfullheight@ 0.5\n").second, set);
    // Outside a macro the remembered statement does not count.
    Workspace* w = newDesign();
    Bas_SetLastTextHeightToken(w, kMacTokenTextHeight);
    Cmd_RunOp(w, kOpTextAdd, 0, 0, 0, 0, 0, "H");
    EXPECT_NE(texts(w).find("h500000 "), std::string::npos) << texts(w);
    Bas_SetLastTextHeightToken(w, 0);
}

} // namespace

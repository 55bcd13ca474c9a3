// Texts made through the operation road while a macro is recorded (the current style's statements
// and addtext@ with a text of two lines and a tab), then the macro played headless on a fresh copy
// of the fixture design: the replay records the same statements and makes the same texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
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

class TextMacro : public MacroSessionTest {
protected:
    void registerModules() override
    {
        Library_RegisterServices();
        Txt_RegisterChangeCommands();
    }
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
    EXPECT_EQ(Bas_LastError(), -1);
    EXPECT_EQ(MacroText_Statements(fileText(again)), MacroText_Statements(fileText(macro)));
    EXPECT_EQ(texts(second), made);
}

} // namespace

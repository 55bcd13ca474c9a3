// The design's text variables through their macro operations: add selects (making the variable
// when missing), edit selects, change sets the selected one's value, delete removes; the shown
// string of a text naming a variable follows its value.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "library/library.h"
#include "library/text_var_dialog.h"
#include "library/text_var_ops.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "support/test_paths.h"

namespace {

class TextVarOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        Library_RegisterServices();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
    }
    void TearDown() override
    {
        Ws_Destroy(w);
        Cmd_ResetHandlers();
    }
    void run(int32_t op, const char* text) { Cmd_RunOp(w, op, 0, 0, 0, 0, 0, text); }
    int count()
    {
        int n = 0;
        for (TextVar* v = TextVar_First(w); v; v = v->next)
            ++n;
        return n;
    }
    Workspace* w = nullptr;
};

TEST_F(TextVarOps, AddChangeEditAndDeleteAsAMacroRecordsThem)
{
    run(11086, "JOB");
    run(11088, "A-1234");
    run(11086, "DATE");
    run(11088, "2026-12-18");
    EXPECT_EQ(count(), 2);
    EXPECT_STREQ(TextVar_GetValue(w, "job"), "A-1234") << "names are compared without case";
    EXPECT_TRUE(App_IsModified(w, w->editorMode));
    run(11087, "Job");
    run(11088, "");
    EXPECT_EQ(TextVar_GetValue(w, "JOB"), nullptr) << "an empty value removes the value";
    run(11086, "job");
    EXPECT_EQ(count(), 2) << "adding a name already there only selects it";
    run(11113, "DATE");
    EXPECT_EQ(count(), 1);
    run(11087, "DATE");
    run(11088, "lost");
    EXPECT_EQ(count(), 1) << "nothing is selected after the edit of a missing name";
    EXPECT_EQ(Library_TextVarSelected(w), nullptr);
}

// The selected variable is deleted, then the design is reset: a later change finds nothing
// selected instead of writing into freed memory.
TEST_F(TextVarOps, DeletedOrClearedSelectionIsNeverWrittenTo)
{
    run(11086, "JOB");
    run(11113, "JOB");
    run(11088, "value");
    EXPECT_EQ(count(), 0);
    run(11086, "REV");
    TextVar_ClearList(&Dsn_Of(w)->textVars);
    run(11088, "value");
    EXPECT_EQ(count(), 0);
}

TEST_F(TextVarOps, TextNamingAVariableShowsItsValueOrItsName)
{
    DrawAttr attr {nullptr, 0, 0, 0};
    TextStyle style = TextStyle_Default();
    Item* text = Item_CreateText(w, Dsn_Items(w), "JOB", 0, 0, 0, 0, &style, &attr, nullptr, 0);
    Item_TextSetAttrRef(text, 1);
    EXPECT_STREQ(Item_TextGetShown(w, text), "JOB");
    run(11086, "JOB");
    EXPECT_STREQ(Item_TextGetShown(w, text), "JOB") << "a variable without a value shows the name";
    run(11088, "A-1234");
    EXPECT_STREQ(Item_TextGetShown(w, text), "A-1234");
}

// The Variable Text dialog over a panel whose one placed symbol shows the variable JOB.
class TextVarDialog : public TextVarOps {
protected:
    void SetUp() override
    {
        TextVarOps::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        UiResponder_Clear();
        redraws = 0;
        Cmd_RegisterImmediate(kCmdRedraw, [](Workspace*, int32_t, int32_t, const CmdRoute&) -> int32_t {
            ++redraws;
            return 1;
        });
        symbol = Sym_NewNamed("STAMP", 0, 0);
        DrawAttr attr {nullptr, 0, 0, 0};
        TextStyle style = TextStyle_Default();
        Item* text = Item_CreateText(w, symbol->graphics, "job", 0, 0, 0, 0, &style, &attr, nullptr, 0);
        Item_TextSetAttrRef(text, 1);
        Item_CreateText(w, symbol->graphics, "PLAIN", 0, 0, 0, 0, &style, &attr, nullptr, 0);
        placed = symbol;
        Model_Services().panelSymbolDefs = [](Workspace*, void (*visit)(const SymbolDef*, void*), void* context) {
            if (placed)
                visit(placed, context);
        };
    }
    void TearDown() override
    {
        Model_Services().resetAll();
        Sym_Destroy(w, symbol);
        placed = nullptr;
        UiResponder_Clear();
        Msg_CloseCatalog();
        TextVarOps::TearDown();
    }
    std::string table()
    {
        std::string out;
        for (TextVar* v = TextVar_First(w); v; v = v->next)
            out += std::string(v->name) + "=" + (v->value ? v->value : "(none)") + ";";
        return out;
    }
    // A click on a line of the list (rows 16 pixels high).
    static void pickLine(int answer, int line)
    {
        UiResponder_Send(answer, kTextVarDlgList, kWmLButtonDown, 0,
                         Ui_MakeParam(4, static_cast<uint32_t>(16 * line + 2)));
    }
    static inline const SymbolDef* placed = nullptr;
    static inline int redraws = 0;
    SymbolDef* symbol = nullptr;
};

TEST_F(TextVarDialog, UsedAndUnusedVariablesAreFoundOnThePanelSymbols)
{
    run(11086, "DATE");
    EXPECT_EQ(TextVar_IsUsed(w, "JOB"), 1) << "case ignored";
    EXPECT_EQ(TextVar_IsUsed(w, "PLAIN"), 0) << "a text that names no variable";
    EXPECT_STREQ(TextVar_Name(TextVar_FirstUnused(w, &Dsn_Of(w)->textVars)), "DATE");
    TextVar_AddUsed(w);
    EXPECT_EQ(table(), "DATE=(none);job=(none);");
    EXPECT_EQ(TextVar_RemoveUnused(w, &Dsn_Of(w)->textVars), 1);
    EXPECT_EQ(table(), "job=(none);");
    EXPECT_EQ(TextVar_RemoveUnused(w, &Dsn_Of(w)->textVars), 0);
}

// Opening adds the panel's variable; a new one is added and given a value, a value is typed for
// the used one, and OK turns it into the table's operations, recorded as a macro would replay them.
TEST_F(TextVarDialog, EditsOnTheCopyBecomeTheTablesOperations)
{
    run(11086, "OLD");
    run(11088, "x");
    const int answer = UiResponder_AnswerDialog("VARIABLE_TEXT_DLG");
    UiResponder_Press(answer, kTextVarDlgAdd);
    pickLine(answer, 1); // job
    UiResponder_SetText(answer, kTextVarDlgValue, "A-1234");
    UiResponder_Send(answer, kTextVarDlgValue, kWmKillFocus, 0, 0);
    pickLine(answer, 0); // OLD
    UiResponder_Press(answer, kTextVarDlgDelete);
    pickLine(answer, 1); // REV, added below
    UiResponder_SetText(answer, kTextVarDlgValue, "B");
    UiResponder_Press(answer, kTextVarDlgOk);
    const int name = UiResponder_AnswerDialog("ADD_VARIABLE_TEXT_DLG");
    UiResponder_SetText(name, kTextVarDlgName, " R E V ");
    UiResponder_Press(name, kTextVarDlgOk);
    EXPECT_EQ(Library_TextVarDialog(w), 1);
    EXPECT_EQ(table(), "job=A-1234;REV=B;");
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// A used variable keeps its place when deleted (Yes empties its value); an unused one goes; Cancel
// changes nothing; OK without changes repeats only the variables without a value.
TEST_F(TextVarDialog, DeletingAUsedVariableOnlyEmptiesItsValue)
{
    run(11086, "JOB");
    run(11088, "A-1");
    run(11086, "SPARE");
    UiResponder_AnswerBox("*", kIdYes);
    int answer = UiResponder_AnswerDialog("VARIABLE_TEXT_DLG");
    pickLine(answer, 0);
    UiResponder_Press(answer, kTextVarDlgDelete);
    UiResponder_Press(answer, kTextVarDlgDeleteUnused);
    UiResponder_Press(answer, kTextVarDlgOk);
    EXPECT_EQ(Library_TextVarDialog(w), 1);
    EXPECT_EQ(table(), "JOB=(none);");
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("panel symbol"), std::string::npos) << UiResponder_Boxes()[0];

    run(11088, "A-2");
    answer = UiResponder_AnswerDialog("VARIABLE_TEXT_DLG");
    pickLine(answer, 0);
    UiResponder_Press(answer, kTextVarDlgDelete);
    UiResponder_Press(answer, kTextVarDlgCancel);
    EXPECT_EQ(Library_TextVarDialog(w), 0);
    EXPECT_EQ(table(), "JOB=A-2;");

    EXPECT_EQ(Cmd_CommandImplemented(713), 1) << "Panel > Tables > Variable Text opens it";

    // Nothing changed: only a variable without a value on either side is issued again.
    run(11086, "EMPTY");
    redraws = 0;
    answer = UiResponder_AnswerDialog("VARIABLE_TEXT_DLG");
    UiResponder_Press(answer, kTextVarDlgOk);
    EXPECT_EQ(Library_TextVarDialog(w), 1);
    EXPECT_EQ(table(), "JOB=A-2;EMPTY=(none);");
    EXPECT_EQ(redraws, 1);
}

} // namespace

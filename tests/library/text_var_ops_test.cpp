// The design's text variables through their macro operations: add selects (making the variable
// when missing), edit selects, change sets the selected one's value, delete removes; the shown
// string of a text naming a variable follows its value.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "library/library.h"
#include "library/text_var_ops.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/text_style.h"
#include "model/workspace.h"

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
    EXPECT_EQ(TextVar_Selected(w), nullptr);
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

} // namespace

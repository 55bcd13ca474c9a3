// Attributes: lists, key texts and the operations of the macro language.
#include <cstring>
#include <string>

#include "design_test_fixture.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/padstack.h"

namespace {

// A doubled backquote stands for one in the text and a single one separates the parts: "P``Q`R"
// gives "P`Q" and "R". Joining doubles it again, so the text comes back unchanged.
TEST(AttrKey, DoubledBackquotesSurviveSplitAndJoin)
{
    const char* text = "P``Q`R";
    char category[kAttrPartSize];
    char key[kAttrPartSize];
    Attr_SplitKey(text, category, key);
    EXPECT_STREQ(category, "P`Q");
    EXPECT_STREQ(key, "R");
    // In the worst case both parts consist of backquotes and double in length. The 2 extra bytes
    // leave room for the separator and the terminator.
    char joined[2 * 2 * kAttrPartSize + 2];
    Attr_JoinKey(joined, category, key);
    EXPECT_STREQ(joined, text);
    // Without a separator the whole text is the category and the key is empty.
    Attr_SplitKey("NOKEY", category, key);
    EXPECT_STREQ(category, "NOKEY");
    EXPECT_STREQ(key, "");
}

TEST(AttrKey, PartsAreCutAtSeventyNineCharacters)
{
    std::string longPart(100, 'c');
    char category[kAttrPartSize];
    char key[kAttrPartSize];
    Attr_SplitKey((longPart + "`" + longPart).c_str(), category, key);
    EXPECT_EQ(std::strlen(category), 79u);
    EXPECT_EQ(std::strlen(key), 79u);
}

class AttrOps : public DesignTest {
protected:
    // The attribute operations choose their list by the running command: 711 means the board's
    // list and 712 that of the part being edited. A test must therefore set it before calling
    // them.
    void run(int command) { w_->command->commandId = command; }
    AttrList* board() { return Dsn_Of(w_)->boardAttrs; }
};

TEST_F(AttrOps, AddKeepsAnExistingValueUntilChanged)
{
    run(711);
    // The fixture's board already has this key with the value 1.6. Adding it again only selects
    // that entry, and Attr_ChangeValueOp then writes to the selected one.
    EXPECT_EQ(Attr_AddOp(w_, "board`THICKNESS"), 1);
    EXPECT_EQ(Attr_Count(board()), 1) << "found ignoring case";
    EXPECT_STREQ(Attr_SelectedEntry(w_)->value, "1.6");
    Attr_ChangeValueOp(w_, "2.0");
    EXPECT_STREQ(Attr_FindByKeys(board(), "BOARD", "thickness")->value, "2.0");
    // A new key gets an empty value and becomes the selection.
    EXPECT_EQ(Attr_AddOp(w_, "BOARD`finish"), 1);
    EXPECT_STREQ(Attr_SelectedEntry(w_)->value, "");
    EXPECT_EQ(Attr_Count(board()), 2);
}

TEST_F(AttrOps, DeleteClearsTheSelectionSoChangeDoesNothing)
{
    run(711);
    Attr_EditOp(w_, "BOARD`thickness");
    EXPECT_NE(Attr_SelectedEntry(w_), nullptr);
    EXPECT_EQ(Attr_DeleteOp(w_, "BOARD`thickness"), 1);
    EXPECT_EQ(Attr_SelectedEntry(w_), nullptr);
    EXPECT_EQ(Attr_ChangeValueOp(w_, "x"), 0);
    EXPECT_EQ(Attr_Count(board()), 0);
}

// The selection is a weak reference: an entry freed with its whole list (a new design, a deleted
// component) must not be written through it afterwards.
TEST_F(AttrOps, FreeingTheSelectedEntryWithItsListClearsTheSelection)
{
    run(711);
    ASSERT_EQ(Attr_EditOp(w_, "BOARD`thickness"), 1);
    Attr_ClearList(board());
    EXPECT_EQ(Attr_SelectedEntry(w_), nullptr);
    EXPECT_EQ(Attr_ChangeValueOp(w_, "x"), 0);
}

TEST_F(AttrOps, TextsWithoutKeyAndOtherCommandsDoNothing)
{
    run(711);
    // An add needs both parts: the first text has no key and the second an empty category.
    EXPECT_EQ(Attr_AddOp(w_, "BOARD"), 0);
    EXPECT_EQ(Attr_AddOp(w_, "`key"), 0);
    // Command 999 belongs to no list, so even a well-formed key is refused.
    run(999);
    EXPECT_EQ(Attr_AddOp(w_, "X`y"), 0);
    EXPECT_EQ(Attr_CurrentList(w_), nullptr);
    run(712);
    EXPECT_EQ(Attr_CurrentList(w_), Part_Attributes(Dsn_Of(w_)->editPart));
    run(385);
    EXPECT_EQ(Attr_CurrentList(w_), nullptr) << "no panel data";
    EXPECT_EQ(Attr_Count(board()), 1);
}

TEST_F(AttrOps, PadstackOperationsRefuseIndexesOutsideTheTable)
{
    // The padstack operations take the table index as an argument, so no command is set here.
    // Index 1 is the fixture's viaPad, which starts with one entry.
    EXPECT_EQ(Attr_AddPadstackOp(w_, 1, "MFG`drill"), 1);
    EXPECT_EQ(Attr_Count(f_.viaPad->attrs), 2);
    Attr_ChangeValueOp(w_, "0.3");
    EXPECT_STREQ(Attr_FindByKeys(f_.viaPad->attrs, "mfg", "DRILL")->value, "0.3");
    EXPECT_EQ(Attr_AddPadstackOp(w_, -1, "MFG`drill"), 0) << "a negative index names no padstack";
    // The table size is the first index past the end.
    EXPECT_EQ(Attr_AddPadstackOp(w_, kPadstackTableSize, "MFG`drill"), 0);
    EXPECT_EQ(Attr_DeletePadstackOp(w_, 1, "MFG`finish"), 1);
    EXPECT_EQ(Attr_Count(f_.viaPad->attrs), 1);
}

TEST_F(AttrOps, CopyAndMoveBetweenLists)
{
    AttrList* copy = Attr_NewList();
    Attr_CopyList(copy, f_.gnd->attrs);
    EXPECT_EQ(Attr_Count(copy), 2);
    EXPECT_NE(copy->first->value, f_.gnd->attrs->first->value) << "texts are copied";
    // The board's entry moves to the end of the copy: 2 + 1 = 3. The board's list stays allocated
    // but empty.
    Attr_MoveAll(copy, board());
    EXPECT_EQ(Attr_Count(copy), 3);
    EXPECT_EQ(board()->first, nullptr);
    EXPECT_STREQ(copy->last->key, "thickness");
    // Only the copy is freed here; the board's list still belongs to the design.
    Attr_FreeList(copy);
}

} // namespace

// The Notes dialog answered headless: Add, Rename, Delete and Edit through the note statements.
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "designdlg/design_dialogs.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/note.h"
#include "model/note_test_fixture.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "support/temp_dir.h"

namespace note_dialog_test {

class NoteDialogTest : public NoteTest {};

// Add names a new note (the free name offered), the editor fills it; Rename keeps the lines and
// appends the note at the end; Delete asks first.
TEST_F(NoteDialogTest, DialogAddsRenamesAndDeletesThroughTheStatements)
{
    int table = UiResponder_AnswerDialog("NOTES_DLG");
    UiResponder_Press(table, 501); // Add
    UiResponder_Press(table, 508);
    UiResponder_AnswerDialog("NOTE_NAME_DLG"); // the offered name, OK
    const int editor = UiResponder_AnswerDialog("EDIT_NOTE_DLG");
    UiResponder_SetText(editor, 1013, "first\r\nsecond\r\n");
    EXPECT_EQ(DesignDlg_NoteTableCommand(w_), 1);
    EXPECT_EQ(lines("NOTE0001"), (std::vector<std::string>{"first", "second"}));

    ASSERT_EQ(Note_StartOp(w_, "Other"), 1);
    table = UiResponder_AnswerDialog("NOTES_DLG");
    UiResponder_Press(table, 503); // Rename the selected (first in sorted order: NOTE0001)
    UiResponder_Press(table, 508);
    const int name = UiResponder_AnswerDialog("NOTE_NAME_DLG");
    UiResponder_SetText(name, 504, "Fab");
    EXPECT_EQ(DesignDlg_NoteTableCommand(w_), 1);
    EXPECT_EQ(Note_FindNoCase(w_, "NOTE0001", nullptr), nullptr);
    EXPECT_EQ(lines("Fab"), (std::vector<std::string>{"first", "second"}));
    EXPECT_STREQ(static_cast<Note*>(Dsn_Of(w_)->notes.last)->name, "Fab");

    for (int answer : {kIdNo, kIdYes}) {
        UiResponder_AnswerBox(Msg_GetText(619, 10), answer);
        table = UiResponder_AnswerDialog("NOTES_DLG");
        UiResponder_Press(table, 502); // Delete the selected: Fab
        UiResponder_Press(table, 508);
        DesignDlg_NoteTableCommand(w_);
        EXPECT_EQ(Note_FindNoCase(w_, "Fab", nullptr) != nullptr, answer == kIdNo);
    }
    EXPECT_NE(Note_FindNoCase(w_, "Other", nullptr), nullptr);
}

// Editing a note to an empty text leaves it without lines.
TEST_F(NoteDialogTest, EditorWithEmptyTextEmptiesTheNote)
{
    ASSERT_EQ(Note_StartOp(w_, "Only"), 1);
    Note_ReadLine(w_, "gone");
    const int table = UiResponder_AnswerDialog("NOTES_DLG");
    UiResponder_Press(table, 505); // Edit
    UiResponder_Press(table, 508);
    const int editor = UiResponder_AnswerDialog("EDIT_NOTE_DLG");
    UiResponder_SetText(editor, 1013, "");
    EXPECT_EQ(DesignDlg_NoteTableCommand(w_), 1);
    EXPECT_TRUE(lines("Only").empty());
    EXPECT_NE(Note_FindNoCase(w_, "Only", nullptr), nullptr);
}

} // namespace note_dialog_test

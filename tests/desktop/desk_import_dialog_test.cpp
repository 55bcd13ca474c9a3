// The Import CAM Data dialog on the desktop: its Layer Type lists open and choose with the mouse
// and the keyboard as drop-down lists do; the data format chosen last is kept across File > New
// and a restart; a row's layer name shows before OK as the layer will hold it.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPoint>
#include <filesystem>
#include <string>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "shell/app_main.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// Plays the Import CAM Data dialog in scripted desktop sessions, covering its Layer Type lists,
// its data format and its layer name fields. Actions post commands, clicks and keys, and
// conditions wait for the dialog to react. What the controls show is copied into small structs,
// because the dialog is closed when the expectations run after session.run(). The data format test
// uses two sessions, the second started with the settings file that the first one left behind.
constexpr uint32_t kTypeImportCamData = 112;
constexpr int kTypeListRow0 = 2700;
// With the row height below, these place the mouse clicks inside the list and tell an open list
// from a closed one.
constexpr int32_t kTypeFieldHeight = 22;
constexpr int32_t kTypeRowHeight = 16;

UiWindow* typeList() { return Ui_GetDlgItem(Desk_Dialog("IMPGBR_DLG"), kTypeListRow0); }

// The control grows when its list drops down, so its client height shows the state: 22 when
// closed, more when open.
int32_t typeListHeight()
{
    UiRect r {};
    Ui_GetClientRect(typeList(), &r);
    return r.bottom;
}

// Rows count from 0, so the third row reads as 2.
int typeChosen() { return static_cast<int>(Ui_SendMessage(typeList(), kCbGetCurSel, 0, 0)); }

// Heights start at 0, which neither an open nor a closed list has, and choices at -1, so a skipped
// step shows up as a failure.
struct TypeSeen {
    int32_t closed = 0, openedByClick = 0, afterRowClick = 0, openedByKey = 0, afterEscape = 0;
    int chosenByClick = -1, chosenByKey = -1;
    bool dialogAfterEscape = false;
};

// A click in the field opens the list over the rows below, a click on its third row chooses that
// row and closes it; Down moves to the next type; Alt+Down opens it and Escape closes the list,
// not the dialog.
TEST(DesktopImportDialog, LayerTypeListOpensAndChoosesByMouseAndKeys)
{
    TypeSeen seen;
    DeskSession session;
    session.act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kTypeImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [&seen] {
                  seen.closed = typeListHeight();
                  // Home puts the choice on the first row, so the later row numbers do not depend
                  // on the type the dialog starts with.
                  Desk_Key(typeList(), Qt::Key_Home);
                  Desk_Click(typeList(), QPoint(40, kTypeFieldHeight / 2));
              })
        .step("a click in the field", [] { return Desk_Settled(); },
              [&seen] {
                  seen.openedByClick = typeListHeight();
                  // Measured from the top of the control: 22 for the field, 32 for two rows and 8
                  // for half a row give y = 62, the middle of the third row.
                  Desk_Click(typeList(), QPoint(40, kTypeFieldHeight + 2 * kTypeRowHeight + kTypeRowHeight / 2));
              })
        .step("a click on the third row", [] { return Desk_Settled(); },
              [&seen] {
                  seen.afterRowClick = typeListHeight();
                  seen.chosenByClick = typeChosen();
                  // Sent with the list closed again, so it tests changing the type from the field
                  // alone: from row 2 to row 3.
                  Desk_Key(typeList(), Qt::Key_Down);
              })
        .step("Down", [] { return Desk_Settled(); },
              [&seen] {
                  seen.chosenByKey = typeChosen();
                  Desk_Key(typeList(), Qt::Key_Down, Qt::AltModifier);
              })
        .step("Alt+Down", [] { return Desk_Settled(); },
              [&seen] {
                  seen.openedByKey = typeListHeight();
                  // The key goes to the list, not to the dialog. The next step looks at which of
                  // the two it closed.
                  Desk_Key(typeList(), Qt::Key_Escape);
              })
        .step("Escape", [] { return Desk_Settled(); },
              [&seen] {
                  seen.dialogAfterEscape = Desk_Dialog("IMPGBR_DLG") != nullptr;
                  // If Escape took the dialog with it, there is no list left to measure and no
                  // dialog left to close, so both are skipped and the flag reports the failure.
                  if (seen.dialogAfterEscape) {
                      seen.afterEscape = typeListHeight();
                      Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape);
                  }
              })
        .waitFor("the import dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(seen.closed, kTypeFieldHeight) << "a closed list is its field";
    // The bound is 22 + 3 * 16 = 70, so the open list must reach beyond its third row, the one
    // clicked next.
    EXPECT_GT(seen.openedByClick, kTypeFieldHeight + 3 * kTypeRowHeight) << "a click in the field does not open it";
    EXPECT_EQ(seen.chosenByClick, 2) << "a click on a row does not choose it";
    EXPECT_EQ(seen.afterRowClick, kTypeFieldHeight) << "the list stays open after a row is chosen";
    EXPECT_EQ(seen.chosenByKey, 3) << "Down does not move to the next type";
    EXPECT_GT(seen.openedByKey, kTypeFieldHeight) << "Alt+Down does not open it";
    EXPECT_TRUE(seen.dialogAfterEscape) << "Escape in the open list closed the dialog";
    EXPECT_EQ(seen.afterEscape, kTypeFieldHeight) << "Escape does not close the list";
}

constexpr int kDataFormatButton = 2652;
constexpr int kSummary = 2958;
constexpr int kFormatRs274X = 2671;
constexpr int kFormatOk = 1998;

// Returns the line in which the import dialog states its data format. The tests compare these
// texts with each other, so its exact wording does not matter.
std::string summary()
{
    char text[128] = {};
    Ui_GetDlgItemText(Desk_Dialog("IMPGBR_DLG"), kSummary, text, sizeof text);
    return text;
}

// Opens the import dialog, reads its data format into `seen`, and closes it again.
DeskSession& readFormat(DeskSession& session, std::string* seen)
{
    // Only adds steps to the session's script. The string behind seen is filled during run(), so
    // it must live until then.
    return session.act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kTypeImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [seen] {
                  *seen = summary();
                  Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape);
              })
        .waitFor("the import dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Idle(); });
}

struct FormatSeen {
    std::string atStart, chosen, afterNew, afterRestart;
};

// The format went back to RS-274-D after every New and at every start.
TEST(DesktopImportDialog, DataFormatChosenLastStaysAfterNewAndRestart)
{
    FormatSeen seen;
    DeskSession first;
    first.waitFor("the main window", [] { return Desk_Idle(); })
        .act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kTypeImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [&seen] {
                  // Kept so that the test can prove the format really changed. Otherwise a choice
                  // that had no effect would still pass as "kept".
                  seen.atStart = summary();
                  Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kDataFormatButton);
              })
        .step("the data format", [] { return Desk_Dialog("GBRFMT_DLG") != nullptr; },
              [] {
                  // Choosing the format is not enough by itself: OK has to follow for the dialog
                  // to close and the import dialog to show the new choice.
                  Desk_ClickControl(Desk_Dialog("GBRFMT_DLG"), kFormatRs274X);
                  Desk_ClickControl(Desk_Dialog("GBRFMT_DLG"), kFormatOk);
              })
        .step("back in the import dialog", [] { return !Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [&seen] {
                  seen.chosen = summary();
                  // The import dialog is left with Escape, so the format has to be kept even
                  // though nothing was imported.
                  Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape);
              })
        .waitFor("the import dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Idle(); });
    // File > New comes after the format is chosen and before it is read again, and both join the
    // same script ahead of run().
    Desk_New(first);
    readFormat(first, &seen.afterNew);
    EXPECT_EQ(first.run(), 0);
    ASSERT_EQ(first.failure(), "") << Desk_Join(first.boxes());

    // Has a settings folder of its own, so it knows nothing of the first session until the file is
    // copied over.
    DeskSession second;
    std::error_code error;
    // Must come after first.run(), as the settings are written at shut-down, and before
    // second.run(), which starts up with them. The error_code form reports a missing file through
    // error and does not throw, so the ASSERT below can explain it.
    std::filesystem::copy_file(first.settings().file("trazel32.ini"), second.settings().file("trazel32.ini"), error);
    ASSERT_FALSE(error) << "no settings were written at shut-down: " << error.message();
    second.waitFor("the main window", [] { return Desk_Idle(); });
    readFormat(second, &seen.afterRestart);
    EXPECT_EQ(second.run(), 0);
    ASSERT_EQ(second.failure(), "") << Desk_Join(second.boxes());

    EXPECT_NE(seen.chosen, seen.atStart) << "choosing RS-274-X did not change the format shown";
    EXPECT_EQ(seen.afterNew, seen.chosen) << "File > New put the data format back";
    EXPECT_EQ(seen.afterRestart, seen.chosen) << "a restart put the data format back";
}

// Both are the first of a run of controls, one for each row: the second row's file field is 2602
// and its name field 2721.
constexpr int kFileRow0 = 2601;
constexpr int kNameRow0 = 2720;
constexpr int kImportOk = 1998;

// Reads a field of the open import dialog, so it has to be called before OK closes it.
std::string fieldText(int id)
{
    char text[300] = {};
    Ui_GetDlgItemText(Desk_Dialog("IMPGBR_DLG"), id, text, sizeof text);
    return text;
}

struct NameSeen {
    std::string defaulted, typed, firstLayer, secondLayer;
};

// A file named longer than the 15 characters a layer name holds shows its shortened name in the
// row's name field as soon as it is given, and the layer takes exactly that; the field stops
// taking characters at 15 as the user types. The name was cut silently at the import, where the
// field had room for it all.
TEST(DesktopImportDialog, LongFileNameShowsShortenedBeforeOkAndTheNameFieldStopsAt15)
{
    NameSeen seen;
    const std::string first = Test_DataPath("/gerber/rs274x_features.gbr");
    const std::string second = Test_DataPath("/gerber/cad_kicad_copper.gbr");
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kTypeImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kDataFormatButton); })
        .step("the data format", [] { return Desk_Dialog("GBRFMT_DLG") != nullptr; },
              [] {
                  Desk_ClickControl(Desk_Dialog("GBRFMT_DLG"), kFormatRs274X);
                  Desk_ClickControl(Desk_Dialog("GBRFMT_DLG"), kFormatOk);
              })
        .step("back in the import dialog", [] { return !Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [first, second] {
                  UiWindow* d = Desk_Dialog("IMPGBR_DLG");
                  // A click gives the field the focus, as a user would, before anything is typed.
                  // The clicks that follow also take the focus away from the field just filled.
                  Desk_ClickControl(d, kFileRow0);
                  Desk_Type(Ui_GetDlgItem(d, kFileRow0), first);
                  Desk_ClickControl(d, kFileRow0 + 1);
                  Desk_Type(Ui_GetDlgItem(d, kFileRow0 + 1), second);
                  Desk_ClickControl(d, kNameRow0 + 1);
                  // Giving the second file has already put a default name here, so it is selected
                  // first and the typed letters replace it.
                  Desk_Key(Ui_GetDlgItem(d, kNameRow0 + 1), Qt::Key_A, Qt::ControlModifier);
                  // Types 20 letters, a to t. The field takes 15, so it should end at o and drop p
                  // to t.
                  Desk_Type(Ui_GetDlgItem(d, kNameRow0 + 1), "abcdefghijklmnopqrst");
              })
        .step("the names typed", [] { return Desk_Settled(); },
              [&seen] {
                  // Read before OK is clicked, because the point is what the user sees ahead of
                  // the import.
                  seen.defaulted = fieldText(kNameRow0);
                  seen.typed = fieldText(kNameRow0 + 1);
                  Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kImportOk);
              })
        .step("the units question", [] { return Desk_MessageBox("Units") != nullptr; },
              [] { Desk_Answer(Desk_MessageBox("Units"), QMessageBox::No); })
        .step("the import", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_LayerOneHoldsData() && Desk_Idle(); },
              [&seen] {
                  Workspace* w = App_CurrentWorkspace();
                  // The first two rows land on layers 0 and 1. The names are copied into strings
                  // here, while the workspace is live.
                  seen.firstLayer = Layer_GetName(Layer_Find(w->layers, 0));
                  seen.secondLayer = Layer_GetName(Layer_Find(w->layers, 1));
              });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    // Without .gbr this name is exactly 15 characters, the longest that fits, so it must appear
    // whole.
    EXPECT_EQ(seen.defaulted, "rs274x_features") << "the name field before OK";
    EXPECT_EQ(seen.typed, "abcdefghijklmno") << "the name field took more than a layer name holds";
    // Compared with what the field showed and not with fixed text, since the rule is that the
    // layer takes the name the user saw before OK.
    EXPECT_EQ(seen.firstLayer, seen.defaulted);
    EXPECT_EQ(seen.secondLayer, seen.typed);
}

} // namespace

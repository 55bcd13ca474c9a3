// Panel Info > Find > Symbol on the desktop: the Find Symbol dialog lists the panel's symbols, Find
// selects the chosen symbol's instances, Close ends the command and the dialog goes.
//
// TRAZEL_GOLDEN_OUT names a folder the screen is written to, for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace desk_find_symbol {

// Puts three instances of one symbol and one of another on a panel, then works the Find Symbol
// dialog and counts what is selected. The steps are queued on a DeskSession and played by
// session.run(), each leaving its finding in Seen for the checks at the end. The panel objects are
// built and freed inside the script, while the workspace that holds them is live.
constexpr uint32_t kPanelEditor = 607, kFindSymbol = 572;
constexpr int kNames = 1995, kFind = 1998, kClose = 1999;

void command(uint32_t id) { Ui_PostMessage(App_MainWindow(), kWmCommand, id, 0); }
UiWindow* dialog() { return Desk_Dialog("FINDSYMBOL_DLG"); }

// Walks the current selection list and adds 1 for each symbol instance, so selected items of other
// kinds do not count.
int selected()
{
    int n = 0;
    for (const SelItem* i = Sel_CurrentList(App_CurrentWorkspace())->first; i; i = i->next)
        n += i->kind == kSelSymbolInst;
    return n;
}

// afterClose starts at -1 because 0 is the expected result: a Close step that never ran must not
// look like an emptied selection.
struct Seen {
    int entries = 0;
    int afterFind = 0;
    int afterClose = -1;
    bool closed = false;
};

TEST(DesktopFindSymbol, DialogListsThePanelsSymbolsFindSelectsAndCloseEnds)
{
    Seen seen;
    std::vector<SymbolDef*> symbols;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    session.act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("three fiducials and a target on the panel",
             [&symbols] {
                 PanelContext* panel = Pnl_Create(App_CurrentWorkspace());
                 symbols = {Sym_NewNamed("FIDUCIAL", 0, 0), Sym_NewNamed("TARGET", 0, 0)};
                 // Gives each symbol a box 1,000,000 units on a side, centred on its origin.
                 for (SymbolDef* s : symbols)
                     Sym_SetBox(s, -500000, 500000, 500000, -500000);
                 // The x positions are 2,000,000, 8,000,000 and 14,000,000, so the boxes stand
                 // well apart. The target goes in the same column as the first fiducial, 6,000,000
                 // higher in y.
                 for (int i = 0; i < 3; ++i)
                     Pnl_AddSymbolInst(panel, symbols[0], 2000000 + 6000000 * i, 2000000, 0.0);
                 Pnl_AddSymbolInst(panel, symbols[1], 2000000, 8000000, 0.0);
                 // Posted last, so the symbols and their instances exist before the dialog gathers
                 // its list.
                 command(kFindSymbol);
             })
        .step("the Find Symbol dialog", [] { return dialog() && Desk_Settled(); },
              [&seen] {
                  // No entry is picked before Find is clicked, so the search runs on the entry the
                  // dialog starts with. The count of 3 shows that this is FIDUCIAL, as TARGET has
                  // one instance.
                  seen.entries = static_cast<int>(Ui_SendDlgItem(dialog(), kNames, kCbGetCount, 0, 0));
                  Desk_ClickControl(dialog(), kFind);
              })
        .step("Find", [] { return Desk_Settled(); },
              [&seen] {
                  // Counted while the dialog is still open, because ending the command empties the
                  // selection.
                  seen.afterFind = selected();
                  if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                      Desk_GrabScreen(App_MainWindow())
                          .save(QString::fromStdString(std::string(out) + "/panel_find_symbol.png"), "PNG");
                  Desk_ClickControl(dialog(), kClose);
              })
        .step("Close", [] { return !dialog() && Desk_Settled(); },
              [&seen, &symbols] {
                  Workspace* w = App_CurrentWorkspace();
                  seen.closed = w->command->commandId == 0;
                  seen.afterClose = selected();
                  // Instances go before the definitions they were made from, so none is left
                  // pointing at a destroyed symbol.
                  Pnl_FreeSymbolInsts(w, Pnl_Of(w));
                  for (SymbolDef* s : symbols)
                      Sym_Destroy(w, s);
              });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(seen.entries, 2) << "FIDUCIAL and TARGET, each once";
    EXPECT_EQ(seen.afterFind, 3) << "Find selects every instance of the first entry";
    EXPECT_TRUE(seen.closed) << "Close does not end the command";
    EXPECT_EQ(seen.afterClose, 0) << "the end of the command empties the selection";
}

} // namespace desk_find_symbol

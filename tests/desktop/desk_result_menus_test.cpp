// The menu items that follow the design's state, on the desktop as the user opens them: the
// analysis result items of the CAM editor's Info menu are greyed while their kind has no result
// and enabled once it has one (each kind by itself), and the Panel editor's Info > Report >
// Symbol... is greyed until a symbol is placed on the panel.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grabs of the opened menus there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "model/err_store.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"
#include "script/bas_run.h"
#include "shell/app_main.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace desk_result_menus {

QMenu* shown(QAction* a) { return Desk_ShownMenu(a); }
QMenu* infoMenu() { return Desk_ShownMenu(Desk_BarItem("Info")); }
QAction* infoItem(const QString& text) { return Desk_ShownItem("Info", text); }
void openInfo() { Desk_OpenBarMenu("Info"); }
void openSubmenu(const QString& text) { Desk_OpenSubmenu("Info", text); }

void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// "1" enabled, "0" greyed, "-" missing, for each item of the open submenu of Info.
std::string states(const QString& submenu, std::initializer_list<const char*> items)
{
    QMenu* m = shown(infoItem(submenu));
    std::string out;
    for (const char* item : items) {
        QAction* a = m ? Desk_MenuItem(m->actions(), item) : nullptr;
        out += !a ? "-" : a->isEnabled() ? "1" : "0";
    }
    return out;
}

void grab(const QString& submenu, const char* name)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        if (QMenu* m = shown(infoItem(submenu)))
            m->grab().save(QString::fromStdString(std::string(out) + "/" + name + ".png"), "PNG");
}

// A result of the kind on the design's first layer, as a check run records it.
void addResult(int kind)
{
    Workspace* w = App_CurrentWorkspace();
    Err_SetPanelKind(w, kind);
    Err_AddResult(w, Err_OnLayer(w->layers->head), 0, 1, 0, 0, 0, 100, 100, 0, 0, -1);
}

// Opens Info > submenu and records the items' states into *out, then closes the menus.
DeskSession& readMenu(DeskSession& s, const QString& submenu, std::initializer_list<const char*> items,
                      std::string* out, const char* grabName)
{
    return s.act("Info opened", [] { openInfo(); })
        .step("the Info menu", [] { return infoMenu() && Desk_Settled(); }, [submenu] { openSubmenu(submenu); })
        .step("the submenu", [submenu] { return shown(infoItem(submenu)) && Desk_Settled(); },
              [submenu, items, out, grabName] {
                  *out = states(submenu, items);
                  grab(submenu, grabName);
                  closeMenus();
              })
        .waitFor("the menus closed", [] { return !QApplication::activePopupWidget() && Desk_Idle(); });
}

TEST(DesktopResultMenus, EachResultKindEnablesOnlyItsOwnItems)
{
    const std::initializer_list<const char*> find = {"Acid Traps", "Slivers", "Drill Errors", "Mill Errors"};
    const std::initializer_list<const char*> report = {"Acid Traps...", "Slivers...", "Drill Errors...",
                                                       "Mill Errors..."};
    std::string findBefore, reportBefore, findAfter, reportAfter;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    readMenu(session, "Find", find, &findBefore, "result_find_before");
    readMenu(session, "Report", report, &reportBefore, "result_report_before");
    session.act("an acid trap and a drill error found", [] {
        addResult(0);
        addResult(5);
    });
    readMenu(session, "Find", find, &findAfter, "result_find_after");
    readMenu(session, "Report", report, &reportAfter, "result_report_after");
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(findBefore, "0000") << "no results: every result item greyed";
    EXPECT_EQ(reportBefore, "0000");
    EXPECT_EQ(findAfter, "1010") << "acid traps and drill errors only";
    EXPECT_EQ(reportAfter, "1010");
}

TEST(DesktopResultMenus, ReportSymbolEnablesOnceASymbolIsPlaced)
{
    TempDir dir;
    const std::string panel = dir.file("panel.mac");
    std::ofstream(panel) << "util_paneled@\n";
    const std::initializer_list<const char*> items = {"Symbol...", "Panel..."};
    std::string before, after;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("the Panel editor", [&] { Bas_RunMacro(App_CurrentWorkspace(), panel.c_str(), 0, 0, 0, 0); })
        .waitFor("the Panel editor's menu", [] { return App_CurrentWorkspace()->editorMode == kEditorPanel && Desk_Idle(); });
    readMenu(session, "Report", items, &before, "report_symbol_before");
    // The placement as Add Symbol makes it, without the layer stackup question its first use asks.
    session.act("a symbol placed", [] {
        Workspace* w = App_CurrentWorkspace();
        SymbolDef* symbol = Sym_Add(Dsn_Of(w)->symbolLibs[0], "FID");
        Sym_SetBox(symbol, -1000, 1000, 1000, -1000);
        Pnl_AddSymbolInst(Pnl_Create(w), symbol, 100000, 100000, 0.0);
    });
    readMenu(session, "Report", items, &after, "report_symbol_after");
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(before, "01") << "no symbol on the panel: Report Symbol greyed";
    EXPECT_EQ(after, "11") << Desk_Join(session.boxes());
}

} // namespace desk_result_menus

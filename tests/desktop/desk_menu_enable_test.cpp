// The menus' enabling after a change that clears or rewinds the journal, as the user opens them:
// after the Panel editor's Flatten Panel (the journals cleared, the CAM editor shown) Undo and
// Redo are greyed and what can act stays enabled; after an Undo in the NC editor Redo is enabled,
// Undo while a step is left, and the NC editor's own commands stay enabled.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grabs of the opened menus there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "paneldata/pnl_data.h"
#include "script/bas_run.h"
#include "shell/app_main.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace desk_menu_enable {

using States = std::map<std::string, std::string>; // item text -> "1" enabled, "0" greyed

void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// Every command item of the open menu of the bar item (submenus and separators left out).
States states(const QString& bar)
{
    States out;
    if (QMenu* m = Desk_ShownMenu(Desk_BarItem(bar)))
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu())
                out[a->text().section('\t', 0, 0).remove('&').toStdString()] = a->isEnabled() ? "1" : "0";
    return out;
}

// Opens the bar menu, keeps its items' states in *out and its grab, then closes it.
DeskSession& readMenu(DeskSession& s, const QString& bar, States* out, const char* grabName)
{
    return s.act(bar.toStdString() + " opened", [bar] { Desk_OpenBarMenu(bar); })
        .step("the " + bar.toStdString() + " menu", [bar] { return Desk_ShownMenu(Desk_BarItem(bar)) && Desk_Settled(); },
              [bar, out, grabName] {
                  *out = states(bar);
                  if (const char* dir = std::getenv("TRAZEL_GOLDEN_OUT"))
                      Desk_ShownMenu(Desk_BarItem(bar))
                          ->grab()
                          .save(QString::fromStdString(std::string(dir) + "/" + grabName + ".png"), "PNG");
                  closeMenus();
              })
        .waitFor("the menus closed", [] { return !QApplication::activePopupWidget() && Desk_Idle(); });
}

DeskSession& playMacro(DeskSession& s, const std::string& path, int editor)
{
    return s.act("the macro " + path, [path] { Bas_RunMacro(App_CurrentWorkspace(), path.c_str(), 0, 0, 0, 0); })
        .waitFor("the macro done", [editor] { return App_CurrentWorkspace()->editorMode == editor && Desk_Idle(); });
}

// The items that are greyed, each followed by a blank; "-" when the menu was not read.
void clickItem(QMenu* menu, const QString& text)
{
    if (QAction* a = menu ? Desk_MenuItem(menu->actions(), text) : nullptr)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
}

QMenu* shownSub(QMenu* menu, const QString& text)
{
    return Desk_ShownMenu(menu ? Desk_MenuItem(menu->actions(), text) : nullptr);
}

// Edit > Change > Explode > Flatten Panel... with the mouse, its question answered by its default.
DeskSession& flattenFromMenu(DeskSession& s)
{
    auto edit = [] { return Desk_ShownMenu(Desk_BarItem("Edit")); };
    return s.act("Edit opened", [] { Desk_OpenBarMenu("Edit"); })
        .step("the Edit menu", [edit] { return edit() && Desk_Settled(); }, [edit] { clickItem(edit(), "Change"); })
        .step("the Change menu", [edit] { return shownSub(edit(), "Change") && Desk_Settled(); },
              [edit] { clickItem(shownSub(edit(), "Change"), "Explode"); })
        .step("the Explode menu", [edit] { return shownSub(shownSub(edit(), "Change"), "Explode") && Desk_Settled(); },
              [edit] { clickItem(shownSub(shownSub(edit(), "Change"), "Explode"), "Flatten Panel..."); })
        .waitFor("the flattened design in the CAM editor",
                 [] { return App_CurrentWorkspace()->editorMode == kEditorCam && Desk_Idle(); });
}

std::string greyed(const States& s)
{
    if (s.empty())
        return "-";
    std::string out;
    for (const auto& [text, state] : s)
        if (state == "0")
            out += text + " ";
    return out;
}

TEST(DesktopMenuEnable, AfterFlattenPanelUndoAndRedoAreGreyedAndTheRestCanAct)
{
    TempDir dir;
    const std::string flash = dir.file("flash.mac"), panel = dir.file("panel.mac");
    std::ofstream(flash) << "setunit@ 1\nadd_flash@\naxy@ 40,10\nend@\n";
    std::ofstream(panel) << "set_panel_dimensions@ 300,300\nset_panel_border_spacing@ 10,10,10,10\n"
                            "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\n"
                            "set_panel_image_copies@ 2,2\ndo_panel_autocalc@\nutil_paneled@\n";
    States camBefore, edit, view, file;
    int imagesBefore = -1, imagesAfter = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    playMacro(session, flash, kEditorCam);
    readMenu(session, "Edit", &camBefore, "flatten_cam_edit_before");
    playMacro(session, panel, kEditorPanel);
    session.act("the panel's images counted", [&imagesBefore] { imagesBefore = Pnl_ImageCount(Pnl_Of(App_CurrentWorkspace())); });
    flattenFromMenu(session);
    session.act("the images counted again", [&imagesAfter] { imagesAfter = Pnl_ImageCount(Pnl_Of(App_CurrentWorkspace())); });
    readMenu(session, "Edit", &edit, "flatten_cam_edit");
    readMenu(session, "View", &view, "flatten_cam_view");
    readMenu(session, "File", &file, "flatten_cam_file");
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(imagesBefore, 4);
    EXPECT_EQ(imagesAfter, 0) << "flattened: " << Desk_Join(session.boxes());
    EXPECT_EQ(greyed(camBefore), "Redo ") << "the added flash can be undone";
    EXPECT_EQ(greyed(edit), "Redo Undo ") << "the flatten cleared every journal; the edits can act";
    EXPECT_EQ(greyed(view), "Composite ") << "no composite to show";
    EXPECT_EQ(greyed(file), "");
}

TEST(DesktopMenuEnable, AfterAnNcUndoRedoIsEnabledAndTheEditorsCommandsCanAct)
{
    TempDir dir;
    const std::string nc = dir.file("nc.mac"), undo = dir.file("undo.mac");
    // Two hits, each its own undo step; the first Undo from the menu, the second from a macro.
    std::ofstream(nc) << "nc_import_drill_pl@ 5,0,\"" + Test_DataPath("/nc/hit_on_end_line.drl") + "\"\n"
                         "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\n"
                         "nc_add_drill_hit@\naxy@ 20.0,20.0\naxy@ 30.0,20.0\nend@\n";
    std::ofstream(undo) << "undo@\n";
    States before, once, twice, utilities;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    playMacro(session, nc, kEditorNc);
    readMenu(session, "Edit", &before, "nc_edit_before_undo");
    session.act("Edit opened", [] { Desk_OpenBarMenu("Edit"); })
        .step("the Edit menu", [] { return Desk_ShownMenu(Desk_BarItem("Edit")) && Desk_Settled(); },
              [] { clickItem(Desk_ShownMenu(Desk_BarItem("Edit")), "Undo"); })
        .waitFor("undone", [] { return !QApplication::activePopupWidget() && Desk_Idle(); });
    readMenu(session, "Edit", &once, "nc_edit_after_undo");
    readMenu(session, "Utilities", &utilities, "nc_utilities_after_undo");
    playMacro(session, undo, kEditorNc);
    readMenu(session, "Edit", &twice, "nc_edit_after_two_undos");
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(greyed(before), "Redo ");
    EXPECT_EQ(greyed(once), "") << "a step left to undo, one to redo";
    EXPECT_EQ(greyed(twice), "Undo ") << "nothing left to undo";
    EXPECT_EQ(greyed(utilities), "") << "the NC editor entered from the CAM editor: every utility can act";
}

} // namespace desk_menu_enable

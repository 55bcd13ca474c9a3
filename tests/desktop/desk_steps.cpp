/*
 * Drives the workstation's File and Edit commands and its menus as a user would, by posting
 * commands, clicking and typing. The functions that take a session only append steps to it and
 * return it, so nothing happens until the session runs; their lambdas therefore hold copies of
 * paths and points, not references. The others act or look at once, and belong inside a step's
 * condition or action. A posted command is followed by a wait on the settled or idle state, which
 * cannot hold while that message is still queued.
 */
#include "desktop/desk_steps.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "model/design_data.h"
#include "model/net_node.h"
#include "picking/cur_cursor.h"
#include "edit/select/edit_select.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr uint32_t kCmdNew = 100;
constexpr uint32_t kCmdOpen = 101;
constexpr uint32_t kCmdSaveAs = 103;
constexpr uint32_t kCmdImportGerber = 112;
// The file field of the first row; row n has this id plus n, so the second file goes to 2602.
constexpr int kImportRow0File = 2601;
constexpr int kImportFormat = 2652;
// The same number as kFormatOk, but in another dialog: an id is looked up only within the dialog
// it is clicked in.
constexpr int kImportOk = 1998;
constexpr int kFormatRs274X = 2671;
constexpr int kFormatOk = 1998;

// Shared by save and open, which differ only in the command. It ends with the chooser gone and the
// window idle, which does not yet tell which design is loaded.
DeskSession& throughChooser(DeskSession& session, uint32_t command, const std::string& what, const std::string& path)
{
    return session.act(what, [command] { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); })
        .step("the file chooser", [] { return Desk_FileChooser() != nullptr; },
              [path] { Desk_ChooseFiles({path}); })
        .waitFor("the chooser closed", [] { return !Desk_FileChooser() && Desk_Idle(); });
}

} // namespace

// Only the topmost modal widget counts: with a message box open over the chooser this is null,
// just as when no chooser is open.
QFileDialog* Desk_FileChooser() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

void Desk_TypeFileNames(const std::vector<std::string>& paths)
{
    QFileDialog* chooser = Desk_FileChooser();
    if (!chooser || paths.empty())
        return;
    QString typed;
    // One path is typed whole. Several become quoted bare names, so that a blank inside a name
    // does not split it: /a/x.gbr and /a/y.gbr give "x.gbr" "y.gbr", with the last blank trimmed
    // later.
    for (const std::string& path : paths)
        typed += paths.size() == 1 ? QString::fromStdString(path)
                                   : "\"" + QFileInfo(QString::fromStdString(path)).fileName() + "\" ";
    // Bare names are resolved against the chooser's folder, taken from the first path alone, so
    // all the files must lie in that one.
    if (paths.size() > 1)
        chooser->setDirectory(QFileInfo(QString::fromStdString(paths.front())).absolutePath());
    if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit"))
        name->setText(typed.trimmed());
    else
        chooser->selectFile(typed.trimmed());
}

void Desk_ChooseFiles(const std::vector<std::string>& paths)
{
    Desk_TypeFileNames(paths);
    // QFileDialog::accept is protected, hence the cast to the base class; the call is virtual and
    // still runs the file dialog's own version.
    if (QFileDialog* chooser = Desk_FileChooser())
        static_cast<QDialog*>(chooser)->accept(); // the OK button's own path, the checks of the name included
}

// Each visible child that touches an edge pushes that edge inwards, and max and min keep the
// innermost of several bars. With an 800 by 600 client, a top bar 30 high, a left bar 40 wide and
// a status bar from y 580, the edges are 40, 30, 800 and 580, and the result spans 42..797 by
// 32..577, both ends included.
QRect Desk_DrawingArea(UiWindow* main)
{
    UiRect client {};
    Ui_GetClientRect(main, &client);
    int left = 0, top = 0, right = client.right, bottom = client.bottom;
    for (UiWindow* child = Ui_GetFirstChild(main); child; child = Ui_GetNextSibling(child)) {
        if (!Ui_IsWindowVisible(child))
            continue;
        UiRect r {};
        Ui_GetWindowRect(child, &r);
        UiPoint a {r.left, r.top}, b {r.right, r.bottom};
        Ui_ScreenToClient(main, &a);
        Ui_ScreenToClient(main, &b);
        // The shape decides before the position: a toolbar across the full width also touches the
        // left edge, but being wider than tall it falls through to the top or bottom case.
        if (a.x <= 0 && b.y - a.y > b.x - a.x)
            left = std::max(left, b.x);
        else if (b.x >= client.right && b.y - a.y > b.x - a.x)
            right = std::min(right, a.x);
        else if (a.y <= 0)
            top = std::max(top, b.y);
        else if (b.y >= client.bottom)
            bottom = std::min(bottom, a.y);
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).adjusted(2, 2, -2, -2);
}

int Desk_DrawnPixels(const QImage& image, const QRect& region)
{
    int count = 0;
    // QRect's right and bottom are the last pixels inside, hence <=. The mask drops alpha, so
    // opaque black, 0xFF000000, counts as ground. The region must lie within the image.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFFu) != 0;
    return count;
}

bool Desk_LayerOneHoldsData()
{
    Workspace* w = App_CurrentWorkspace();
    Layer* layer = w ? Layer_Find(w->layers, 0) : nullptr;
    return layer && !Layer_IsUnused(w, layer);
}

bool Desk_Idle()
{
    Workspace* w = App_CurrentWorkspace();
    return Desk_Settled() && w && w->window && !w->window->progressMeter;
}

bool Desk_DesignIs(const std::string& path)
{
    // The names are compared character by character, so the path must be spelled as the program
    // stores it.
    Workspace* w = App_CurrentWorkspace();
    return w && path == w->fileNames[w->editorMode] && Desk_Idle();
}

DeskSession& Desk_MoveByMouse(DeskSession& session, GeomPoint at, QPoint offset, std::function<void()> atTarget)
{
    // Shared by the steps, since this function has returned by the time they run. The first one
    // fills it in, from the view as it is then; the view must stay put until the second click.
    auto from = std::make_shared<QPoint>();
    return session
        .act("Edit > Move",
             [from, at] {
                 *from = Desk_ScreenOf(at);
                 Ui_PostMessage(App_MainWindow(), kWmCommand, kEditCmdMove, 0);
             })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act("a click on the object",
             [from] {
                 Desk_MouseMove(App_MainWindow(), *from);
                 Desk_Click(App_MainWindow(), *from);
             })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("the mouse to the target", [from, offset] { Desk_MouseMove(App_MainWindow(), *from + offset); })
        .step("the drag", [] { return Desk_Settled(); },
              [from, offset, atTarget] {
                  // Called without a check, so an empty std::function would throw here.
                  atTarget();
                  Desk_Click(App_MainWindow(), *from + offset);
              })
        .waitFor("the move", [] { return Desk_Settled(); })
        .act("Escape out of the command",
             [] {
                 Desk_Key(App_MainWindow(), Qt::Key_Escape);
                 Desk_Key(App_MainWindow(), Qt::Key_Escape);
             })
        .waitFor("no command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
}

// The data format is set in its own dialog before any file name is typed. An empty list types no
// name, yet the last steps still wait for data on layer 1.
DeskSession& Desk_ImportGerber(DeskSession& session, const std::vector<std::string>& gerbers)
{
    return session.act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdImportGerber, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") != nullptr; },
              [] { Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kImportFormat); })
        .step("the data format", [] { return Desk_Dialog("GBRFMT_DLG") != nullptr; },
              [] {
                  UiWindow* format = Desk_Dialog("GBRFMT_DLG");
                  Desk_ClickControl(format, kFormatRs274X);
                  Desk_ClickControl(format, kFormatOk);
              })
        .step("back in the import dialog", [] { return !Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [gerbers] {
                  UiWindow* d = Desk_Dialog("IMPGBR_DLG");
                  for (size_t row = 0; row < gerbers.size(); ++row) {
                      const int field = kImportRow0File + static_cast<int>(row);
                      Desk_ClickControl(d, field);
                      Desk_Type(Ui_GetDlgItem(d, field), gerbers[row]);
                  }
                  Desk_ClickControl(d, kImportOk);
              })
        // The units question comes only when the design's unit is not the photoplotter's.
        .step("the units question or the import",
              [] { return Desk_MessageBox("Units") || (!Desk_Dialog("IMPGBR_DLG") && Desk_LayerOneHoldsData() && Desk_Idle()); },
              [] { Desk_Answer(Desk_MessageBox("Units"), QMessageBox::No); })
        .waitFor("the import", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_LayerOneHoldsData() && Desk_Idle(); });
}

DeskSession& Desk_SaveAs(DeskSession& session, const std::string& path)
{
    return throughChooser(session, kCmdSaveAs, "File > Save As", path);
}

DeskSession& Desk_Open(DeskSession& session, const std::string& path)
{
    // The wait on the name is needed because an idle window could still be showing the former
    // design.
    return throughChooser(session, kCmdOpen, "File > Open", path).waitFor("the opened design", [path] {
        return Desk_DesignIs(path);
    });
}

DeskSession& Desk_New(DeskSession& session)
{
    return session.act("File > New", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdNew, 0); })
        .waitFor("the new design", [] { return Desk_Idle(); });
}

std::vector<GeomPoint> Desk_FreeFlashes()
{
    // Coordinates are copied out, so the list stays as it was when the design is edited later. A
    // current workspace must exist.
    std::vector<GeomPoint> out;
    Workspace* w = App_CurrentWorkspace();
    for (NetNode* n = Node_First(w->design->freeNodes); n; n = Node_Next(n))
        out.push_back(GeomPoint{n->x, n->y});
    return out;
}

// Holds for the present zoom and pan only; ask again after the view changes.
QPoint Desk_ScreenOf(GeomPoint p)
{
    int32_t x = 0, y = 0;
    Cur_WorldToScreen(App_CurrentWorkspace(), p, &x, &y);
    return QPoint(x, y);
}

QMenuBar* Desk_MenuBar()
{
    auto* native = static_cast<ui_qt::Native*>(Ui_GetNative(App_MainWindow()));
    return native && native->frame ? native->frame->menuBar() : nullptr;
}

QAction* Desk_MenuItem(const QList<QAction*>& actions, const QString& text)
{
    // The first match wins and submenus are not searched. "&Open\tCtrl+O" is cut at the tab and
    // loses its mark, giving "Open".
    for (QAction* a : actions)
        if (a->text().section('\t', 0, 0).remove('&') == text)
            return a;
    return nullptr;
}

QAction* Desk_BarItem(const QString& text) { return Desk_MenuBar() ? Desk_MenuItem(Desk_MenuBar()->actions(), text) : nullptr; }

QMenu* Desk_ShownMenu(QAction* item) { return item && item->menu() && item->menu()->isVisible() ? item->menu() : nullptr; }

// Null while the menu is closed, so it can serve as the condition to wait on before clicking the
// item.
QAction* Desk_ShownItem(const QString& barItem, const QString& text)
{
    QMenu* menu = Desk_ShownMenu(Desk_BarItem(barItem));
    return menu ? Desk_MenuItem(menu->actions(), text) : nullptr;
}

// The bar and the item must exist, as neither is checked here.
void Desk_OpenBarMenu(const QString& barItem)
{
    QTest::mouseClick(Desk_MenuBar(), Qt::LeftButton, Qt::NoModifier,
                      Desk_MenuBar()->actionGeometry(Desk_BarItem(barItem)).center());
}

void Desk_OpenSubmenu(const QString& barItem, const QString& text)
{
    // The bar item's menu must already be open: a closed one gives null, which the next line would
    // dereference.
    QMenu* menu = Desk_ShownMenu(Desk_BarItem(barItem));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(Desk_ShownItem(barItem, text)).center());
}

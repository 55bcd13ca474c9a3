#pragma once
// Steps that more than one desktop test takes: the File menu's import, save and open through
// their dialogs, and where the drawing area lies in the main window.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "desktop/desk_session.h"
#include "model/geom_types.h"
#include "ncdata/nc_services.h"

struct UiWindow;
class QAction;
class QFileDialog;
class QMenuBar;
template <typename T> class QList;

// The drawing area: the client area less the bars docked along its edges (the shown child
// windows that touch an edge), 2 pixels in from each.
QRect Desk_DrawingArea(UiWindow* main);

// Pixels of the region that are not the view's black ground.
int Desk_DrawnPixels(const QImage& image, const QRect& region);

// File > Import CAM Data of RS-274-X files, the first into layer 1, the next into layer 2 and so
// on, with clicks and typing (inch units; the units question, when it comes, answered No), up to
// the imported data on layer 1 with the dialog gone.
DeskSession& Desk_ImportGerber(DeskSession& session, const std::vector<std::string>& gerbers);
inline DeskSession& Desk_ImportGerber(DeskSession& session, const std::string& gerber)
{
    return Desk_ImportGerber(session, std::vector<std::string> {gerber});
}
// The desktop's own file chooser while it is shown, else null; choosing files in it as a user
// does, the names typed into its name field (several quoted, of one folder), then OK.
QFileDialog* Desk_FileChooser();
void Desk_TypeFileNames(const std::vector<std::string>& paths);
void Desk_ChooseFiles(const std::vector<std::string>& paths);
// File > Save As and File > Open through the desktop's file chooser, up to the chooser gone and
// the window settled.
DeskSession& Desk_SaveAs(DeskSession& session, const std::string& path);
DeskSession& Desk_Open(DeskSession& session, const std::string& path);
// Edit > Move with the mouse: a click on the design point (which picks the object there and takes
// the base point), the mouse `offset` pixels on, a click there and Escape out of the command, up to
// no command running. `atTarget` runs with the mouse at the target, before its click.
DeskSession& Desk_MoveByMouse(DeskSession& session, GeomPoint at, QPoint offset,
                              std::function<void()> atTarget = [] {});
// File > New, up to the window settled.
DeskSession& Desk_New(DeskSession& session);
// Layer 1 (number 0) holds data.
bool Desk_LayerOneHoldsData();
// The window is settled and no long operation is under way: a file being read shows its meter
// and handles the window's messages meanwhile, so the window settles half-way through.
bool Desk_Idle();
// The current editor's design file is this path (File > Open stores it when it has read all).
bool Desk_DesignIs(const std::string& path);

// The flashes of the current design that belong to no net, in list order, and where a design
// point lies in the main window's client area.
std::vector<GeomPoint> Desk_FreeFlashes();
QPoint Desk_ScreenOf(GeomPoint p);

// The main window's Qt menu bar, and the item of a menu whose text, without its mnemonic mark and
// shortcut, is `text` (null when none).
QMenuBar* Desk_MenuBar();
QAction* Desk_MenuItem(const QList<QAction*>& actions, const QString& text);
// The menu bar's item of that text; the menu of an item while it is open (null otherwise); the
// open menu of a menu bar item and its item of that text; a click on a menu item opens it.
QAction* Desk_BarItem(const QString& text);
QMenu* Desk_ShownMenu(QAction* item);
QAction* Desk_ShownItem(const QString& barItem, const QString& text);
void Desk_OpenBarMenu(const QString& barItem);
void Desk_OpenSubmenu(const QString& barItem, const QString& text);

// The drill map a drill import offers runs modally; the drill map's own tests show it. A test
// that imports drill files for other ends leaves it out (apply, once the program registered its
// services) until it ends.
struct Desk_NoDrillMap {
    SvcEntry::AnyFn saved = nullptr;
    void apply()
    {
        if (!saved)
            saved = Nc_Services().showDrillMap.held();
        Nc_Services().showDrillMap = [](Workspace*, const std::vector<NcDrillMapRow>&, const char*) {};
    }
    ~Desk_NoDrillMap()
    {
        if (saved)
            Nc_Services().showDrillMap.hold(saved, true);
    }
};

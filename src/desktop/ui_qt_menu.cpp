// Qt menu bars over the window system's menus. The Qt actions mirror the menu items; each keeps
// the menu and position it stands for, so a change of state in the window system (greying,
// checking) is copied onto the actions when the bar is drawn again or a pop-up opens, without
// rebuilding the Qt menus under the user's pointer. A pop-up whose shape changed is filled again
// in place, and a bar whose own items changed is rebuilt, once control is back in the event loop:
// a rebuilt bar takes away a menu the user has just opened on it.
#include "desktop/ui_qt_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_menu.h"

namespace {

constexpr const char* kMenuProperty = "trazelMenu";
constexpr const char* kPositionProperty = "trazelPosition";

QMainWindow* frameOf(UiWindow* window)
{
    auto* native = static_cast<ui_qt::Native*>(Ui_GetNative(window));
    return native ? native->frame : nullptr;
}

QString textOf(UiMenu* menu, int position)
{
    char text[256];
    Ui_GetMenuString(menu, static_cast<uint32_t>(position), text, sizeof text, kMfByPosition);
    return QString::fromUtf8(text);
}

void tag(QAction* action, UiMenu* menu, int position)
{
    action->setProperty(kMenuProperty, QVariant::fromValue(reinterpret_cast<qulonglong>(menu)));
    action->setProperty(kPositionProperty, position);
}

// Copies an item's state onto its action; false when the item is gone.
bool syncAction(QAction* action)
{
    auto* menu = reinterpret_cast<UiMenu*>(action->property(kMenuProperty).toULongLong());
    if (!menu)
        return true;
    int position = action->property(kPositionProperty).toInt();
    uint32_t state = Ui_GetMenuState(menu, static_cast<uint32_t>(position), kMfByPosition);
    if (state == kMfNotFound)
        return false;
    action->setEnabled(!(state & (kMfGrayed | kMfDisabled)));
    bool checked = (state & kMfChecked) != 0;
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
    return true;
}

void fill(UiWindow* window, QWidget* into, UiMenu* menu);

// Empties a Qt menu and fills it again from its menu.
void refill(UiWindow* window, QWidget* widget, UiMenu* menu)
{
    for (QMenu* old : widget->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    if (auto* bar = qobject_cast<QMenuBar*>(widget))
        bar->clear();
    else if (auto* popup = qobject_cast<QMenu*>(widget))
        popup->clear();
    if (menu)
        fill(window, widget, menu);
}

bool syncMenu(UiWindow* window, QWidget* widget, UiMenu* menu);

// Once control is back in the event loop: a command chosen from the menu may still be running
// from one of its actions.
void refillLater(UiWindow* window, QMenu* sub, UiMenu* popup)
{
    QTimer::singleShot(0, sub, [window, sub, popup]() {
        if (Ui_IsMenu(popup) && !syncMenu(window, sub, popup))
            refill(window, sub, popup);
    });
}

// Copies the items' states onto the Qt mirror. A pop-up whose shape changed (items added or
// removed) is filled again in place, so that the bar and any menu open on it stay; false when
// the menu itself no longer matches.
bool syncMenu(UiWindow* window, QWidget* widget, UiMenu* menu)
{
    const QList<QAction*> actions = widget->actions();
    if (Ui_GetMenuItemCount(menu) != actions.size())
        return false;
    bool whole = true;
    for (int position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        whole = syncAction(action) && whole;
        if (QMenu* sub = action->menu()) {
            UiMenu* popup = Ui_GetSubMenu(menu, position);
            if (!syncMenu(window, sub, popup))
                refillLater(window, sub, popup);
        }
    }
    return whole;
}

void rebuild(UiWindow* window);

// A menu of the bar closed with Escape leaves the bar in its keyboard mode, where the next letter
// opens the menu it marks ("u": Utilities) instead of reaching the view's keys. Once no menu is
// open (another may have opened by the arrow keys), the view takes the keys back.
void giveKeysBackLater(UiWindow* window)
{
    QPointer<QWidget> client = ui_qt::clientWidget(window);
    QTimer::singleShot(0, [client]() {
        if (client && !QApplication::activePopupWidget() && client->isVisible())
            client->setFocus(Qt::OtherFocusReason);
    });
}

void fill(UiWindow* window, QWidget* into, UiMenu* menu)
{
    int count = Ui_GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        uint32_t state = Ui_GetMenuState(menu, static_cast<uint32_t>(position), kMfByPosition);
        QAction* action = nullptr;
        if (state & kMfSeparator) {
            action = new QAction(into);
            action->setSeparator(true);
        } else if (UiMenu* popup = Ui_GetSubMenu(menu, position)) {
            auto* sub = new QMenu(textOf(menu, position), into);
            fill(window, sub, popup);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [window, sub, popup, position]() {
                Ui_NativeMenuPopup(window, popup, position);
                if (!syncMenu(window, sub, popup))
                    refill(window, sub, popup);
            });
            if (qobject_cast<QMenuBar*>(into))
                QObject::connect(sub, &QMenu::aboutToHide, sub, [window]() { giveKeysBackLater(window); });
            action = sub->menuAction();
        } else {
            action = new QAction(textOf(menu, position), into);
            int32_t id = Ui_GetMenuItemId(menu, position);
            QObject::connect(action, &QAction::triggered, action, [window, id]() { Ui_NativeMenuCommand(window, id); });
        }
        tag(action, menu, position);
        syncAction(action);
        into->addAction(action);
    }
}

void rebuild(UiWindow* window)
{
    QMainWindow* frame = frameOf(window);
    if (!frame)
        return;
    UiMenu* menu = Ui_GetMenu(window);
    frame->menuBar()->setVisible(menu != nullptr);
    refill(window, frame->menuBar(), menu);
}

void attach(UiWindow* window, UiMenu*) { rebuild(window); }

void redraw(UiWindow* window, UiMenu*)
{
    QMainWindow* frame = frameOf(window);
    if (frame && !syncMenu(window, frame->menuBar(), Ui_GetMenu(window)))
        QTimer::singleShot(0, [window]() { rebuild(window); });
}

} // namespace

void UiQt_InstallMenus()
{
    static const UiMenuPresenter presenter {attach, redraw};
    Ui_SetMenuPresenter(&presenter);
}

#include "desktop/desk_session.h"

#include <stdlib.h>
#include <algorithm>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "core/pref_settings.h"
#include "platform/os/svc_table.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/svc_table.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "desktop/ui_qt.h"
#include "desktop/ui_qt_menu.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_modules.h"
#include "shell/app_services.h"
#include "support/test_paths.h"

namespace {

// The banner's OK button.
constexpr int kBannerOk = 1004;
constexpr int kTickMs = 10;

QWidget* widgetOf(UiWindow* window) { return window ? ui_qt::clientWidget(window) : nullptr; }

// A client point in the coordinates of the window's widget.
QPoint widgetPoint(UiWindow* window, QPoint at) { return at + ui_qt::clientOffset(window); }

// The last mouse move the application took, in global coordinates. A move with no button held
// goes through the X server (the pointer is warped), whose motion event comes when it comes: under
// load, well after the queue looked settled.
class MoveWatch : public QObject {
public:
    using QObject::QObject;
    QPoint last {-1, -1};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        return false;
    }
};

// The application object owns its watch (made on the first move), so the watch goes with it.
MoveWatch* moveWatch()
{
    constexpr const char* kName = "deskMoveWatch";
    if (!qApp)
        return nullptr;
    if (QObject* found = qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return static_cast<MoveWatch*>(found);
    auto* watch = new MoveWatch(qApp);
    watch->setObjectName(kName);
    qApp->installEventFilter(watch);
    return watch;
}

std::vector<QMessageBox*> shownBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

} // namespace

DeskSession::DeskSession() = default;
DeskSession::~DeskSession() = default;

DeskSession& DeskSession::step(std::string what, Ready ready, Act act)
{
    steps_.push_back(Step {std::move(what), std::move(ready), std::move(act)});
    return *this;
}

void DeskSession::answer(QMessageBox* box, int button)
{
    boxes_.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
    Desk_Answer(box, button);
}

void Desk_Answer(QMessageBox* box, int button)
{
    if (!box)
        return;
    QAbstractButton* pressed = box->button(static_cast<QMessageBox::StandardButton>(button));
    if (!pressed)
        pressed = box->defaultButton();
    if (pressed)
        pressed->click();
    else
        box->reject();
}

// Runs nested as well: an action blocked in a modal loop keeps the timer firing, and the step
// index moves on before an action runs, so the next step is the one a nested tick looks at.
void DeskSession::tick()
{
    UiWindow* main = App_MainWindow();
    if (!main || !Ui_IsWindow(main))
        return;
    if (UiWindow* banner = Desk_Dialog("BannerDlg")) {
        Ui_SendMessage(banner, kWmCommand, kBannerOk, 0);
        return;
    }
    if (closing_) {
        // The run is over: a question about unsaved work is answered No (or its default). The
        // close box is pressed again while the main window lives and no box is open: a modal
        // loop that was ending when it came first takes no input.
        std::vector<QMessageBox*> open = shownBoxes();
        for (QMessageBox* box : open)
            answer(box, QMessageBox::No);
        if (open.empty() && ++waited_ % 50 == 0)
            Ui_InputClose(main);
        return;
    }
    if (evaluating_)
        return;
    evaluating_ = true;
    bool ready = next_ < steps_.size() && steps_[next_].ready();
    evaluating_ = false;
    if (!ready) {
        for (QMessageBox* box : shownBoxes())
            answer(box, QMessageBox::NoButton);
    }
    if (next_ < steps_.size() && !ready && ++waited_ < kDeskGiveUpTicks)
        return;
    if (next_ < steps_.size() && !ready)
        failure_ = steps_[next_].what;
    if (next_ >= steps_.size() || !ready) {
        closing_ = true;
        waited_ = 0;
        Ui_InputClose(main);
        return;
    }
    waited_ = 0;
    Step& now = steps_[next_++];
    now.act();
}

int DeskSession::run(const std::vector<std::string>& args)
{
    const char* saved = getenv(kPrefEnvironment);
    std::string savedValue = saved ? saved : "";
    setenv(kPrefEnvironment, settings_.path().c_str(), 1);
    static int argc = 1;
    static char name[] = "trazel32";
    static char* argv[] = {name, nullptr};
    UiQt_Install(&argc, argv);
    UiQt_InstallMenus();
    App_RegisterProgram();

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    timer.start(kTickMs);
    const std::string program = Test_BinPath("/trazel32");
    std::vector<const char*> appArgs {"trazel32"};
    for (const std::string& arg : args)
        appArgs.push_back(arg.c_str());
    int exitCode = App_Main(AppStart {static_cast<int>(appArgs.size()), appArgs.data(), program.c_str()});
    timer.stop();

    Svc_ForgetReports();
    UiQt_Uninstall();
    Gdi_Shutdown();
    if (saved)
        setenv(kPrefEnvironment, savedValue.c_str(), 1);
    else
        unsetenv(kPrefEnvironment);
    return exitCode;
}

std::string Desk_Join(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "\n  " + text;
    return all;
}

UiWindow* Desk_Dialog(const char* templateName)
{
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d))
        if (std::string(Ui_DialogName(d)) == templateName && !Ui_DialogEnded(d))
            return d;
    return nullptr;
}

bool Desk_Settled()
{
    UiMsg msg {};
    return Ui_PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove) == 0;
}

QMessageBox* Desk_MessageBox(const std::string& part)
{
    for (QMessageBox* box : shownBoxes()) {
        std::string all = box->windowTitle().toStdString() + ": " + box->text().toStdString();
        if (all.find(part) != std::string::npos)
            return box;
    }
    return nullptr;
}

void Desk_Click(UiWindow* window, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* widget = widgetOf(window))
        QTest::mouseClick(widget, button, modifiers, widgetPoint(window, at));
}

void Desk_ClickControl(UiWindow* dialog, int controlId)
{
    UiWindow* control = Ui_GetDlgItem(dialog, controlId);
    UiRect r {};
    Ui_GetClientRect(control, &r);
    Desk_Click(control, QPoint(r.right / 2, r.bottom / 2));
}

void Desk_MouseMove(UiWindow* window, QPoint at)
{
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    MoveWatch* watch = moveWatch();
    const QPoint global = widget->mapToGlobal(widgetPoint(window, at));
    if (watch && watch->last == global)
        return;
    QTest::mouseMove(widget, widgetPoint(window, at));
    // Returns once the application has taken the move, so that a step waiting for the queue to
    // settle sees the move's own work. A pointer already there makes no motion event: the wait
    // then ends at its deadline.
    const QDeadlineTimer deadline(10000);
    while (watch && watch->last != global && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Desk_Wheel(UiWindow* window, QPoint at, int angleDelta)
{
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    QPointF local = widgetPoint(window, at);
    QWheelEvent wheel(local, widget->mapToGlobal(local), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void Desk_Drag(UiWindow* window, QPoint from, QPoint to, Qt::MouseButton button, int steps)
{
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    const auto send = [widget, window, button](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF local = widgetPoint(window, at);
        QMouseEvent event(type, local, widget->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, button);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, button);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void Desk_Key(UiWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* widget = widgetOf(window))
        QTest::keyClick(widget, key, modifiers);
}

void Desk_Type(UiWindow* window, const std::string& text)
{
    if (QWidget* widget = widgetOf(window))
        QTest::keyClicks(widget, QString::fromStdString(text));
}

QImage Desk_Grab(UiWindow* window)
{
    QWidget* widget = widgetOf(window);
    return widget ? widget->grab().toImage() : QImage();
}

QImage Desk_GrabScreen(UiWindow* window)
{
    // The program presents what it drew by asking Qt for a repaint, which Qt does on a later pass
    // of its loop; our queue can be empty before that pass. The screen shows it only once done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QWidget* widget = widgetOf(window);
    if (!widget || !widget->screen())
        return QImage();
    QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height()).toImage();
}

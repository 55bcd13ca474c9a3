#include <QSignalBlocker>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <clocale>
#include <memory>
#include <new>

#include "platform/os/os_signal.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_queue.h"

namespace {

// Qt is asked for its events at most this often by the polls of Ui_PeekMessage, so a long
// operation that peeks for every record does not spend its time in Qt.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// Process-wide: the program's one Qt backend.
ui_qt::Backend* g_backend = nullptr;
// Process-wide: the Qt application object, one per program.
QApplication* g_application = nullptr;

ui_qt::Native* nativeOf(UiWindow* window) { return static_cast<ui_qt::Native*>(Ui_GetNative(window)); }

QWidget* topWidgetOf(UiWindow* window)
{
    ui_qt::Native* native = nativeOf(Ui_GetTopLevel(window));
    return native ? native->top : nullptr;
}

QRect toQRect(const UiRect& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

UiRect toUiRect(const QRect& rect)
{
    return UiRect {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

} // namespace

namespace ui_qt {

Backend* backend() { return g_backend; }

QWidget* clientWidget(UiWindow* window)
{
    Native* native = nativeOf(window);
    return native ? native->client : nullptr;
}

QPoint clientOffset(UiWindow* window)
{
    Native* native = nativeOf(window);
    if (!native || native->frame)
        return QPoint(0, 0);
    UiRect outer {};
    UiPoint origin {0, 0};
    Ui_GetWindowRect(window, &outer);
    Ui_ClientToScreen(window, &origin);
    return QPoint(origin.x - outer.left, origin.y - outer.top);
}

// Only top-level windows report: children are placed by the program alone. A top-level window's
// rectangle is the Qt window's own (menu bar and client area); the desktop's frame lies outside it.
void reportGeometry(UiWindow* window)
{
    Native* native = nativeOf(window);
    if (!native || !native->frame || native->reporting)
        return;
    native->reporting = true;
    QRect client(native->client->mapToGlobal(QPoint(0, 0)), native->client->size());
    Ui_NativeGeometry(window, toUiRect(native->frame->geometry()), toUiRect(client));
    if (Native* still = nativeOf(window))
        still->reporting = false;
}

Backend::Backend()
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

Backend::~Backend()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    handlers = 0;
    flushDeletes();
}

bool Backend::CreateNative(UiWindow* window)
{
    auto native = std::make_unique<Native>();
    UiWindow* parent = Ui_GetParent(window);
    try {
        if (Ui_GetStyle(window) & kWsChild) {
            native->client = new Client(window, clientWidget(parent));
            native->top = native->client;
            // Qt shows every child of a widget that is shown unless it was hidden itself: a hidden
            // control of a bar made before the bar was shown covered its neighbours, undrawn.
            if (!(Ui_GetStyle(window) & kWsVisible))
                native->client->hide();
        } else {
            native->frame = new Frame(window, parent ? topWidgetOf(parent) : nullptr);
            native->client = new Client(window, native->frame);
            native->frame->setCentralWidget(native->client);
            native->top = native->frame;
        }
    } catch (const std::bad_alloc&) {
        if (native->frame)
            delete native->frame;
        else
            delete native->client;
        return false;
    }
    Ui_SetNative(window, native.release());
    TextNative(window);
    PlaceNative(window);
    return true;
}

void Backend::DestroyNative(UiWindow* window)
{
    Native* native = nativeOf(window);
    if (!native)
        return;
    Ui_SetNative(window, nullptr);
    native->client->detach();
    if (native->frame)
        native->frame->detach();
    native->top->hide();
    doomed_.emplace_back(native->top);
    delete native;
    flushDeletes();
}

void Backend::flushDeletes()
{
    if (handlers > 0)
        return;
    std::vector<QPointer<QWidget>> doomed;
    doomed.swap(doomed_);
    for (QPointer<QWidget>& widget : doomed)
        delete widget.data();
}

void Backend::ShowNative(UiWindow* window)
{
    Native* native = nativeOf(window);
    if (!native)
        return;
    if (!(Ui_GetStyle(window) & kWsVisible)) {
        native->top->hide();
        return;
    }
    if (!native->frame) {
        native->top->show();
        return;
    }
    switch (Ui_GetShowState(window)) {
    case kSizeMaximized:
        native->frame->showMaximized();
        break;
    case kSizeMinimized:
        native->frame->showMinimized();
        break;
    default:
        native->frame->showNormal();
        break;
    }
}

// A top-level window's rectangle is the Qt window's geometry, which Qt keeps exactly: the desktop
// draws its frame round it (the frame's size is not known before the window is first shown, and
// differs between desktops), so a placement saved from the rectangle comes back to the same place
// and size. A maximized or minimized window keeps its normal rectangle in Qt until it is restored.
void Backend::PlaceNative(UiWindow* window)
{
    Native* native = nativeOf(window);
    UiRect rect {};
    if (!native || !Ui_GetPlacement(window, &rect))
        return;
    if (native->frame && Ui_GetShowState(window) != kSizeRestored)
        return;
    native->top->setGeometry(toQRect(rect));
}

void Backend::TextNative(UiWindow* window)
{
    Native* native = nativeOf(window);
    if (!native || !native->frame)
        return;
    char text[1024];
    Ui_GetWindowText(window, text, sizeof text);
    native->frame->setWindowTitle(QString::fromUtf8(text));
}

// A top-level window's frame stays enabled: Qt would pass the state on to the dialogs it owns
// (they are its Qt children), and a modal dialog must take input while its owner is disabled.
// Only the client area stops taking input.
void Backend::EnableNative(UiWindow* window)
{
    if (Native* native = nativeOf(window))
        native->client->setEnabled(Ui_IsWindowEnabled(window));
}

void Backend::FocusNative(UiWindow* window)
{
    if (Native* native = nativeOf(window))
        native->client->setFocus(Qt::OtherFocusReason);
}

void Backend::RaiseNative(UiWindow* window)
{
    if (Native* native = nativeOf(window))
        native->top->raise();
}

void Backend::PresentNative(UiWindow* window, const UiRect& rect)
{
    if (Native* native = nativeOf(window))
        native->client->update(toQRect(rect).translated(clientOffset(window)));
}

void Backend::CursorShapeNative(int shape)
{
    if (shape == cursorShape_)
        return;
    cursorShape_ = shape;
    Qt::CursorShape qtShape = shape == kUiCursorWait    ? Qt::WaitCursor
                            : shape == kUiCursorCross   ? Qt::CrossCursor
                            : shape == kUiCursorIBeam   ? Qt::IBeamCursor
                                                        : Qt::ArrowCursor;
    if (qtShape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(qtShape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(qtShape));
    }
}

void Backend::CursorPosNative(int32_t x, int32_t y) { QCursor::setPos(x, y); }

void Backend::ScrollNative(UiWindow* window, int bar)
{
    UiScrollInfo info;
    QScrollBar* qbar = scrollBar(window, bar);
    if (!qbar || !Ui_GetScrollInfo(window, bar, &info))
        return;
    const QSignalBlocker quiet(qbar);
    qbar->setRange(info.min, std::max(info.min, info.max - std::max(info.page - 1, 0)));
    qbar->setPageStep(std::max(info.page, 1));
    qbar->setSingleStep(std::max(info.page / 10, 1));
    qbar->setValue(info.pos);
    qbar->show();
}

void Backend::watchStopSignal()
{
    int pipe = Os_StopSignalPipe();
    if (stopNotifier_ && stopNotifier_->socket() == pipe)
        return;
    stopNotifier_.reset();
    if (pipe < 0)
        return;
    stopNotifier_ = std::make_unique<QSocketNotifier>(pipe, QSocketNotifier::Read);
    QObject::connect(stopNotifier_.get(), &QSocketNotifier::activated, [] { Os_DrainStopSignalPipe(); });
}

void Backend::Poll()
{
    watchStopSignal();
    auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < kPollInterval)
        return;
    lastPoll_ = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    flushDeletes();
}

int Backend::Wait(int64_t timeoutMs)
{
    watchStopSignal();
    flushDeletes();
    if (timeoutMs >= 0)
        wake_.start(static_cast<int>(std::min<int64_t>(timeoutMs, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_.stop();
    lastPoll_ = std::chrono::steady_clock::now();
    flushDeletes();
    return 1;
}

void Backend::GetScreen(UiScreen* screen)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    QRect whole = primary ? primary->geometry() : QRect(0, 0, 1280, 1024);
    QRect work = primary ? primary->availableGeometry() : whole;
    QStyle* style = QApplication::style();
    int caption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    int menu = QFontMetrics(QApplication::font()).height() + 8;
    *screen = UiScreen {whole.width(), whole.height(), toUiRect(work), caption, 4, 4, menu, true,
                        QApplication::startDragDistance()};
}

} // namespace ui_qt

int UiQt_Install(int* argc, char** argv)
{
    if (g_backend || !argc)
        return 0;
    if (!QApplication::instance())
        g_application = new QApplication(*argc, argv);
    // Qt takes the user's locale for the C library too; design files, photoplots and NC data
    // write and read numbers with a decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    g_backend = new ui_qt::Backend;
    Ui_SetBackend(g_backend);
    return 1;
}

void UiQt_Uninstall()
{
    if (!g_backend)
        return;
    Ui_Shutdown();
    Ui_SetBackend(nullptr);
    delete g_backend;
    g_backend = nullptr;
    delete g_application;
    g_application = nullptr;
}

bool UiQt_IsInstalled() { return g_backend != nullptr; }

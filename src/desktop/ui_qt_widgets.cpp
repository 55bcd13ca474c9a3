// The widgets of the desktop backend: Qt events in, window-system input and messages out.
#include <QCloseEvent>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace ui_qt {

namespace {

// Counts our handlers on the stack while a Qt event is handled.
class HandlerScope {
public:
    HandlerScope()
    {
        if (Backend* b = backend())
            ++b->handlers;
    }
    ~HandlerScope()
    {
        if (Backend* b = backend())
            --b->handlers;
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

uint32_t pressMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kWmLButtonDown;
    case Qt::RightButton:
        return kWmRButtonDown;
    case Qt::MiddleButton:
        return kWmMButtonDown;
    default:
        return 0;
    }
}

// The character a key event makes (its first code point), 0 for none. With Control (and not Alt,
// which with Control may stand for AltGr) the window system makes the control character itself:
// Qt's text for such a key is not the same on every platform (a synthetic Ctrl+A carries "a").
uint32_t textOf(const QKeyEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return kUiTextFromKey;
    QString text = event->text();
    if (text.isEmpty())
        return 0;
    return text.toUcs4().value(0, 0);
}

QColor backgroundOf(UiWindow* window)
{
    uint32_t background = Ui_GetBackground(window);
    if (background == kUiNoBackground)
        background = 0;
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | background));
}

} // namespace

Client::Client(UiWindow* window, QWidget* parent) : QWidget(parent), window_(window)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool Client::event(QEvent* event)
{
    HandlerScope scope;
    return QWidget::event(event);
}

void Client::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    UiPixels pixels {};
    if (!window_ || !Ui_PeekPixels(window_, &pixels)) {
        painter.fillRect(event->rect(), window_ ? backgroundOf(window_) : QColor(Qt::black));
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(pixels.pixels), pixels.width, pixels.height,
                 static_cast<qsizetype>(pixels.stride) * 4, QImage::Format_RGB32);
    QPoint offset = clientOffset(window_);
    painter.fillRect(event->rect(), backgroundOf(window_));
    painter.drawImage(offset, image);
}

void Client::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window_)
        reportGeometry(window_);
}

void Client::key(QKeyEvent* event, bool down)
{
    uint32_t number = keyNumber(event->key(), event->modifiers());
    if (!window_ || number == 0) {
        event->ignore();
        return;
    }
    Ui_InputKey(window_, number, down, event->isAutoRepeat(), down ? textOf(event) : 0,
                event->nativeScanCode() & 0xFFu);
    event->accept();
}

void Client::keyPressEvent(QKeyEvent* event) { key(event, true); }

void Client::keyReleaseEvent(QKeyEvent* event) { key(event, false); }

void Client::mouse(QMouseEvent* event, uint32_t message)
{
    if (!window_ || message == 0)
        return;
    QPoint at = event->position().toPoint() - clientOffset(window_);
    QPoint global = event->globalPosition().toPoint();
    Ui_NativeCursorPos(global.x(), global.y());
    Ui_InputMouse(window_, message, at.x(), at.y(), static_cast<int32_t>(mouseFlags(event->buttons(), event->modifiers())));
    event->accept();
}

void Client::mousePressEvent(QMouseEvent* event) { mouse(event, pressMessage(event->button())); }

void Client::mouseReleaseEvent(QMouseEvent* event)
{
    uint32_t press = pressMessage(event->button());
    mouse(event, press ? press + 1 : 0);
}

void Client::mouseDoubleClickEvent(QMouseEvent* event)
{
    uint32_t press = pressMessage(event->button());
    mouse(event, press ? press + 2 : 0);
}

void Client::mouseMoveEvent(QMouseEvent* event) { mouse(event, kWmMouseMove); }

void Client::wheelEvent(QWheelEvent* event)
{
    if (!window_)
        return;
    QPoint at = event->position().toPoint() - clientOffset(window_);
    Ui_InputWheel(window_, event->angleDelta().y(), at.x(), at.y(),
                  static_cast<int32_t>(mouseFlags(event->buttons(), event->modifiers())));
    event->accept();
}

void Client::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (window_)
        Ui_NativeFocus(window_);
}

Frame::Frame(UiWindow* window, QWidget* owner) : QMainWindow(owner, owner ? Qt::Dialog : Qt::Window), window_(window) {}

bool Frame::event(QEvent* event)
{
    HandlerScope scope;
    return QMainWindow::event(event);
}

// The close box asks; the window's procedure decides (kWmSysCommand close), so Qt never closes
// the window itself.
void Frame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (window_)
        Ui_InputClose(window_);
}

void Frame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!window_ || event->type() != QEvent::WindowStateChange)
        return;
    Qt::WindowStates state = windowState();
    uint32_t kind = state & Qt::WindowMinimized ? kSizeMinimized
                  : state & Qt::WindowMaximized ? kSizeMaximized
                                                : kSizeRestored;
    Ui_NativeShowState(window_, kind);
    // Restored by the desktop, the window takes the normal geometry Qt kept, which may come
    // without a move or resize (a desktop that never changed its size for the maximized state).
    if (window_)
        reportGeometry(window_);
}

void Frame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (window_)
        reportGeometry(window_);
}

void Frame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (window_)
        reportGeometry(window_);
}

namespace {

// The scroll code of a bar's action; -1 for none.
int scrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return kSbLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return kSbLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return kSbPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return kSbPageDown;
    case QAbstractSlider::SliderMove:
        return kSbThumbTrack;
    default:
        return -1;
    }
}

// Tells the window what the user did with the bar; the window sets the bar's position itself,
// and that position, not Qt's own step, is where the thumb stays.
void scrolled(UiWindow* window, QScrollBar* qbar, int bar, int code, int position)
{
    HandlerScope scope;
    Ui_NativeScroll(window, bar, code, position);
    UiScrollInfo info;
    if (Ui_GetScrollInfo(window, bar, &info))
        qbar->setSliderPosition(info.pos);
}

} // namespace

QScrollBar* scrollBar(UiWindow* window, int bar)
{
    auto* native = static_cast<Native*>(Ui_GetNative(window));
    if (!native || !native->frame || (bar != kSbHorz && bar != kSbVert))
        return nullptr;
    if (!native->bars[kSbHorz]) {
        auto* box = new QWidget(native->frame);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        native->frame->takeCentralWidget();
        native->client->setParent(box);
        grid->addWidget(native->client, 0, 0);
        for (int b : {kSbHorz, kSbVert}) {
            auto* qbar = new QScrollBar(b == kSbHorz ? Qt::Horizontal : Qt::Vertical, box);
            qbar->setFocusPolicy(Qt::NoFocus);
            qbar->hide();
            QObject::connect(qbar, &QAbstractSlider::actionTriggered, qbar, [window, qbar, b](int action) {
                if (int code = scrollCode(action); code >= 0)
                    scrolled(window, qbar, b, code, qbar->sliderPosition());
            });
            QObject::connect(qbar, &QAbstractSlider::sliderReleased, qbar, [window, qbar, b]() {
                scrolled(window, qbar, b, kSbThumbPosition, qbar->sliderPosition());
                scrolled(window, qbar, b, kSbEndScroll, qbar->sliderPosition());
            });
            native->bars[b] = qbar;
        }
        grid->addWidget(native->bars[kSbVert], 0, 1);
        grid->addWidget(native->bars[kSbHorz], 1, 0);
        native->frame->setCentralWidget(box);
        native->client->show();
    }
    return native->bars[bar];
}

} // namespace ui_qt


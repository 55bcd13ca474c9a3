#pragma once
// The Qt side of the desktop backend: the widgets that stand for windows, and the backend itself.
//
// Glossary:
//   frame    the Qt main window of a top-level window (title bar, menu bar room, close box)
//   client   the widget of a window's client area; it shows the pixel buffer and takes input
//   native   what a window keeps of its widgets (Ui_GetNative)
//   handler  a Qt event handler of ours running; while one runs, a widget that must go is only
//            hidden and deleted once the handler has returned
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_dialog.h"

namespace ui_qt {

class Client;
class Frame;

struct Native {
    Frame* frame = nullptr;   // top-level windows only
    Client* client = nullptr;
    QWidget* top = nullptr;   // the frame, or the client of a child window
    bool reporting = false;   // a geometry report of this window is running
    QScrollBar* bars[2] = {}; // a top-level window's own scroll bars, made when first set
};

class Client : public QWidget {
public:
    Client(UiWindow* window, QWidget* parent);
    UiWindow* window() const { return window_; }
    void detach() { window_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void mouse(QMouseEvent* event, uint32_t message);
    void key(QKeyEvent* event, bool down);

    UiWindow* window_;
};

class Frame : public QMainWindow {
public:
    Frame(UiWindow* window, QWidget* owner);
    void detach() { window_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UiWindow* window_;
};

class Backend : public UiBackend {
public:
    Backend();
    ~Backend() override;
    const char* Name() const override { return "qt"; }

    bool CreateNative(UiWindow* window) override;
    void DestroyNative(UiWindow* window) override;
    void ShowNative(UiWindow* window) override;
    void PlaceNative(UiWindow* window) override;
    void TextNative(UiWindow* window) override;
    void EnableNative(UiWindow* window) override;
    void FocusNative(UiWindow* window) override;
    void CaptureNative(UiWindow*) override {}
    void RaiseNative(UiWindow* window) override;
    void PresentNative(UiWindow* window, const UiRect& rect) override;
    void CursorShapeNative(int shape) override;
    void CursorPosNative(int32_t x, int32_t y) override;
    void ScrollNative(UiWindow* window, int bar) override;

    void Poll() override;
    int Wait(int64_t timeoutMs) override;
    void GetScreen(UiScreen* screen) override;
    UiResult RunModal(UiWindow* dialog) override { return Ui_RunModalLoop(dialog); }
    int MessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type) override;
    int ChooseColor(UiWindow* owner, uint32_t initial, uint32_t custom[16], const char* caption,
                    uint32_t* chosen) override;
    int ChooseFiles(UiWindow* owner, const UiFileRequest& request, const std::string& folder,
                    std::vector<std::string>* paths) override;

    // Deletes the widgets of destroyed windows once no handler of ours is running.
    void flushDeletes();
    int handlers = 0;

private:
    // Watches the stop signals' wake-up pipe, so that a wait blocked in Qt ends when one comes.
    void watchStopSignal();

    QTimer wake_;
    std::unique_ptr<QSocketNotifier> stopNotifier_;
    std::vector<QPointer<QWidget>> doomed_;
    std::chrono::steady_clock::time_point lastPoll_ {};
    int cursorShape_ = kUiCursorArrow;
};

// The installed backend, or null.
Backend* backend();
// Tells the window system where a window's widgets are now.
void reportGeometry(UiWindow* window);
// The offset of the client area inside a window's top widget.
QPoint clientOffset(UiWindow* window);

// Key numbers of Qt keys (0: a key the program has no number for), and the kMk* flags of Qt's
// button and modifier state.
uint32_t keyNumber(int key, Qt::KeyboardModifiers modifiers);
uint32_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// A top-level window's scroll bar, beside its client area (made on first use, with the client
// moved into a box with the bars); null for a child window.
QScrollBar* scrollBar(UiWindow* window, int bar);

// Runs the window system's loop until `done` holds, so that timers and the message-filter hooks
// keep working while a box or chooser of Qt's is open; false when a quit request came first.
// `filterCode` is what the message-filter hooks are told about the loop.
bool runUntil(const bool& done, int filterCode);
// Shows a dialog of Qt's application-modal and runs the loop until it is closed: true for OK.
bool runAccepted(QDialog& dialog);
// The widget that owns what a window shows: its top-level window's frame; null for none.
QWidget* parentOf(UiWindow* owner);

// The client widget of a window (tests send it Qt events); null when it has none.
QWidget* clientWidget(UiWindow* window);

} // namespace ui_qt

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/os/os_signal.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_test_support.h"

namespace {

int g_argc = 1;
char g_programName[] = "test_desktop_backend";
char* g_argv[] = {g_programName, nullptr};

// The window system's tests with the desktop backend, on Qt's offscreen display.
class QtTest : public UiTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    }
    static void TearDownTestSuite() { UiQt_Uninstall(); }

    // Lets Qt deliver what it has, then handles the window system's messages.
    static void settleAll()
    {
        QCoreApplication::processEvents();
        settle();
    }

    static UiWindow* mainWindow()
    {
        return Ui_CreateWindow("REC", "Trazel", kWsOverlappedWindow | kWsVisible, 20, 30, 640, 480, nullptr, 0, nullptr);
    }
};

QRgb rgbAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixel(x, y) & 0xFFFFFFu; }

// The main window opens as a Qt window whose client area shows the window's pixel buffer; the
// close box asks the window procedure, whose default handling destroys the window, and the loop
// ends with the quit code that kWmDestroy posts.
TEST_F(QtTest, MainWindowOpensShowsItsPixelsAndClosesThroughItsProcedure)
{
    EXPECT_STREQ(Ui_GetBackend()->Name(), "qt");
    UiWindow* w = mainWindow();
    ASSERT_NE(w, nullptr);
    QWidget* client = ui_qt::clientWidget(w);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->window()->isVisible());
    settleAll();
    UiRect rect {};
    Ui_GetClientRect(w, &rect);
    EXPECT_EQ(rect.right, client->width());
    EXPECT_EQ(rect.bottom, client->height());
    EXPECT_EQ(rgbAt(client, 5, 5), kBackground) << "the background until something is drawn";

    UiPixels pixels {};
    ASSERT_TRUE(Ui_GetPixels(w, &pixels));
    pixels.pixels[10 * pixels.stride + 12] = 0xFFFF0000u;
    UiRect changed {12, 10, 13, 11};
    Ui_PresentPixels(w, &changed);
    EXPECT_EQ(rgbAt(client, 12, 10), 0xFF0000u);

    g_react = [](UiWindow*, uint32_t message, UiWParam, UiLParam, bool&) -> UiResult {
        if (message == kWmDestroy)
            Ui_PostQuitMessage(4);
        return 0;
    };
    client->window()->close();
    EXPECT_TRUE(Ui_IsWindow(w)) << "Qt does not close the window itself";
    UiMsg msg {};
    while (Ui_GetMessage(&msg, nullptr, 0, 0))
        Ui_DispatchMessage(&msg);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(Ui_IsWindow(w));
    EXPECT_EQ(seen({kWmSysCommand, kWmClose, kWmDestroy}),
              (std::vector<uint32_t> {kWmSysCommand, kWmClose, kWmDestroy}));
}

// Keys and clicks sent through Qt arrive as messages in order. A shortcut acts on the key-up of a
// key that went down; the release Qt makes for keyboard auto-repeat never arrives, so a held key
// acts once, when it is let go.
TEST_F(QtTest, KeysAndClicksArriveInOrderAndAutoRepeatReleaseIsDropped)
{
    UiWindow* w = mainWindow();
    QWidget* client = ui_qt::clientWidget(w);
    settleAll();
    int acted = 0;
    UiWParam pressed = 0;
    g_react = [&](UiWindow*, uint32_t message, UiWParam wParam, UiLParam, bool&) -> UiResult {
        if (message == kWmKeyDown)
            pressed = wParam;
        if (message == kWmKeyUp && wParam == pressed) {
            ++acted;
            pressed = 0;
        }
        return 0;
    };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r");
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, "r", true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r", true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, "r");
    QPointF at(30, 40);
    QPointF global = client->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QEvent* event : std::initializer_list<QEvent*> {&press, &repeatRelease, &repeatPress, &release, &down, &up})
        QCoreApplication::sendEvent(client, event);
    pump();

    EXPECT_EQ(seen({kWmKeyDown, kWmKeyUp, kWmChar, kWmLButtonDown, kWmLButtonUp}),
              (std::vector<uint32_t> {kWmKeyDown, kWmChar, kWmKeyDown, kWmChar, kWmKeyUp, kWmLButtonDown,
                                      kWmLButtonUp}));
    EXPECT_EQ(acted, 1);
    std::vector<Seen> keys;
    for (const Seen& s : g_seen) {
        if (s.message == kWmKeyDown || s.message == kWmChar || s.message == kWmLButtonDown)
            keys.push_back(s);
    }
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].wParam, static_cast<UiWParam>('R'));
    EXPECT_EQ(keys[1].wParam, static_cast<UiWParam>('r'));
    EXPECT_EQ(static_cast<uint32_t>(keys[2].lParam) & kKeyWasDown, kKeyWasDown) << "the repeat says so";
    EXPECT_EQ(keys[4].wParam, kMkLButton);
    EXPECT_EQ(Ui_ParamX(keys[4].lParam), 30);
    EXPECT_EQ(Ui_ParamY(keys[4].lParam), 40);
}

// Resizing the Qt window tells the window procedure the new client size and the pixel buffer
// follows it.
TEST_F(QtTest, ResizeThroughQtSendsSizeAndResizesThePixels)
{
    UiWindow* w = mainWindow();
    QWidget* client = ui_qt::clientWidget(w);
    settleAll();
    client->window()->resize(500, 300);
    QCoreApplication::processEvents();
    pump();
    UiRect rect {};
    Ui_GetClientRect(w, &rect);
    EXPECT_EQ(rect.right, client->width());
    EXPECT_EQ(rect.bottom, client->height());
    ASSERT_FALSE(seen({kWmSize}).empty());
    const Seen* size = nullptr;
    for (const Seen& s : g_seen) {
        if (s.message == kWmSize)
            size = &s;
    }
    EXPECT_EQ(Ui_ParamLow(static_cast<uintptr_t>(size->lParam)), static_cast<uint32_t>(client->width()));
    UiPixels pixels {};
    ASSERT_TRUE(Ui_GetPixels(w, &pixels));
    EXPECT_EQ(pixels.height, client->height());
}

// A modal dialog's loop runs nested on top of Qt: Qt's timer fires inside it, the message it posts
// ends the dialog, and the owner is disabled on screen until then.
TEST_F(QtTest, ModalLoopRunsOnTopOfQtEvents)
{
    static UiWindow* owner;
    static bool ownerDisabledOnScreen;
    owner = mainWindow();
    ownerDisabledOnScreen = false;
    settleAll();
    UiDlgProc proc = [](UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam) -> UiResult {
        if (message == kWmInitDialog) {
            QTimer::singleShot(0, [dialog] { Ui_PostMessage(dialog, kWmCommand, kIdOk, 0); });
            return 1;
        }
        if (message == kWmCommand && Ui_ParamLow(wParam) == kIdOk) {
            ownerDisabledOnScreen = !ui_qt::clientWidget(owner)->isEnabled();
            Ui_EndDialog(dialog, 42);
            return 1;
        }
        return 0;
    };
    EXPECT_EQ(Ui_RunModalDialog(nullptr, owner, proc, 0), 42);
    EXPECT_TRUE(ownerDisabledOnScreen);
    EXPECT_TRUE(ui_qt::clientWidget(owner)->isEnabled());
}

// A stop signal that comes while a modal dialog's loop sleeps in Qt wakes it: the dialog's loop
// ends as for a quit request and the outer loop gets the quit with 128 + SIGTERM. The signal comes
// from another thread once the dialog is up; a late timer ends the dialog with 99 should the
// wait not wake (the loop then sees its dialog ended before it looks for the quit).
TEST_F(QtTest, StopSignalWakesALoopWaitingInQt)
{
    static std::atomic<bool> shown;
    shown = false;
    UiWindow* owner = mainWindow();
    settleAll();
    ASSERT_TRUE(Os_InstallStopSignals());
    UiDlgProc proc = [](UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam) -> UiResult {
        if (message == kWmInitDialog) {
            QTimer::singleShot(10000, [dialog] { Ui_EndDialog(dialog, 99); });
            shown = true;
            return 1;
        }
        if (message == kWmCommand) {
            Ui_EndDialog(dialog, Ui_ParamLow(wParam));
            return 1;
        }
        return 0;
    };
    std::thread sender([] {
        while (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), SIGTERM);
    });
    UiResult result = Ui_RunModalDialog(nullptr, owner, proc, 0);
    sender.join();
    EXPECT_EQ(result, -1);
    UiMsg msg {};
    EXPECT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, static_cast<UiWParam>(128 + SIGTERM));
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
}

// A modal dialog takes Qt's keys while its owner is disabled: Escape from Qt reaches the dialog
// and cancels it. (Should the keys not arrive, a late timer ends the dialog with -99.)
TEST_F(QtTest, ModalDialogTakesQtKeysWhileItsOwnerIsDisabled)
{
    UiWindow* owner = mainWindow();
    settleAll();
    UiDlgProc proc = [](UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam) -> UiResult {
        if (message == kWmInitDialog) {
            QTimer::singleShot(0, [dialog] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(ui_qt::clientWidget(dialog), &press);
                QCoreApplication::sendEvent(ui_qt::clientWidget(dialog), &release);
            });
            QTimer::singleShot(2000, [dialog] { Ui_PostMessage(dialog, kWmCommand, 99, 0); });
            return 1;
        }
        if (message == kWmCommand) {
            Ui_EndDialog(dialog, Ui_ParamLow(wParam) == kIdCancel ? kIdCancel : -99);
            return 1;
        }
        return 0;
    };
    EXPECT_EQ(Ui_RunModalDialog(nullptr, owner, proc, 0), kIdCancel);
}

// The system message box is a Qt box; the button the user presses is the answer.
TEST_F(QtTest, MessageBoxAnswersWithThePressedButton)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(Ui_SystemMessageBox(nullptr, "Save the design?", "Trazel", kMbYesNoCancel | kMbIconQuestion), kIdNo);
}

// The colour chooser is Qt's, showing the custom colours it is given while its owner is disabled;
// OK hands back the custom colours as the user left them, Cancel nothing.
TEST_F(QtTest, ColourChooserShowsAndReturnsTheCustomColours)
{
    UiWindow* owner = mainWindow();
    settleAll();
    for (bool accept : {true, false}) {
        uint32_t custom[kUiCustomColors];
        for (int i = 0; i < kUiCustomColors; ++i)
            custom[i] = 0x000010u * static_cast<uint32_t>(i + 1);
        bool shownRight = false;
        bool ownerDisabled = false;
        QTimer::singleShot(0, [&, owner, accept] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            shownRight = chooser->currentColor() == QColor(0x56, 0x34, 0x12) &&
                         QColorDialog::customColor(2) == QColor(0x30, 0, 0);
            ownerDisabled = !ui_qt::clientWidget(owner)->isEnabled();
            QColorDialog::setCustomColor(15, QColor(1, 2, 3));
            if (accept)
                chooser->accept();
            else
                chooser->reject();
        });
        EXPECT_EQ(Ui_ChooseColor(owner, 0x123456, custom), accept ? 1 : 0);
        EXPECT_TRUE(shownRight);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(ui_qt::clientWidget(owner)->isEnabled());
        EXPECT_EQ(custom[2], 0x000030u);
        EXPECT_EQ(custom[15], accept ? 0x030201u : 0x000100u);
    }
}

struct KeyRow {
    int qt;
    bool keypad;
    uint32_t number;
};

void PrintTo(const KeyRow& row, std::ostream* os) { *os << "Qt key 0x" << std::hex << row.qt << (row.keypad ? " keypad" : ""); }

class QtKeys : public testing::TestWithParam<KeyRow> {};

// Qt keys become the key numbers the program's shortcuts use; shifted punctuation keeps its key,
// the keypad has numbers of its own.
TEST_P(QtKeys, QtKeyMapsToKeyNumber)
{
    Qt::KeyboardModifiers modifiers = GetParam().keypad ? Qt::KeypadModifier : Qt::NoModifier;
    EXPECT_EQ(ui_qt::keyNumber(GetParam().qt, modifiers), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Table, QtKeys, testing::Values(
    KeyRow{Qt::Key_U,        false, 'U'},
    KeyRow{Qt::Key_Escape,   false, kVkEscape},
    KeyRow{Qt::Key_Return,   false, kVkReturn},
    KeyRow{Qt::Key_Enter,    true,  kVkReturn},
    KeyRow{Qt::Key_F1,       false, kVkF1},
    KeyRow{Qt::Key_F12,      false, kVkF12},
    KeyRow{Qt::Key_PageUp,   false, kVkPageUp},
    KeyRow{Qt::Key_Control,  false, kVkControl},
    KeyRow{Qt::Key_Comma,    false, kVkComma},
    KeyRow{Qt::Key_Less,     false, kVkComma},
    KeyRow{Qt::Key_Plus,     true,  kVkAdd},
    KeyRow{Qt::Key_Minus,    true,  kVkSubtract},
    KeyRow{Qt::Key_Plus,     false, kVkEquals},
    KeyRow{Qt::Key_5,        true,  kVkNumpad0 + 5},
    KeyRow{Qt::Key_5,        false, '5'},
    KeyRow{Qt::Key_Exclam,   false, '1'},
    KeyRow{Qt::Key_VolumeUp, false, 0}));

} // namespace

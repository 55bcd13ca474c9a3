// The system message box on the desktop: a Qt message box, run inside the window system's own
// loop so that timers and the message-filter hooks keep working while it is open.
#include <QAbstractButton>
#include <QMessageBox>

#include "platform/ui/qt/internal/ui_qt_widgets.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"

namespace ui_qt {

namespace {

// Ids not listed become No, so each id yields a real button and never NoButton; the search after
// the box closes relies on that.
QMessageBox::StandardButton standardOf(int answer)
{
    switch (answer) {
    case kIdOk:
        return QMessageBox::Ok;
    case kIdCancel:
        return QMessageBox::Cancel;
    case kIdAbort:
        return QMessageBox::Abort;
    case kIdRetry:
        return QMessageBox::Retry;
    case kIdIgnore:
        return QMessageBox::Ignore;
    case kIdYes:
        return QMessageBox::Yes;
    default:
        return QMessageBox::No;
    }
}

QMessageBox::Icon iconOf(uint32_t type)
{
    // Only bits 4 to 7 select the icon, so the rest of the type must be masked off: 0x124 is
    // compared as 0x20.
    switch (type & 0xF0) {
    case kMbIconStop:
        return QMessageBox::Critical;
    case kMbIconQuestion:
        return QMessageBox::Question;
    case kMbIconExclamation:
        return QMessageBox::Warning;
    case kMbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Runs the window system's loop until the box is closed; false when a quit request came first.
bool runUntil(const bool& done)
{
    UiMsg msg {};
    // The flag is a reference to the caller's variable, which the finished signal sets while this
    // loop is waiting or dispatching.
    while (!done) {
        if (!Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            Ui_WaitMessage();
            continue;
        }
        if (msg.message == kWmQuit) {
            // The request was removed by the peek and is posted again, so that the program's main
            // loop still gets to see it.
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (Ui_CallMsgFilter(&msg, kMsgfMessageBox))
            continue;
        Ui_TranslateMessage(&msg);
        Ui_DispatchMessage(&msg);
    }
    return true;
}

} // namespace

int Backend::MessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type)
{
    UiWindow* top = Ui_GetTopLevel(owner);
    QWidget* parent = nullptr;
    // Without a native window the parent stays null and the box opens with no parent.
    if (Native* native = static_cast<Native*>(Ui_GetNative(top)))
        parent = native->top;
    QMessageBox box(iconOf(type), QString::fromUtf8(caption ? caption : ""), QString::fromUtf8(text ? text : ""),
                    QMessageBox::NoButton, parent);
    int buttons[3] = {};
    int count = Ui_MessageBoxButtons(type, buttons);
    int defaultAnswer = Ui_MessageBoxDefaultAnswer(type);
    for (int i = 0; i < count; ++i)
        box.addButton(standardOf(buttons[i]));
    box.setDefaultButton(standardOf(defaultAnswer));
    box.setWindowModality(Qt::ApplicationModal);
    bool done = false;
    // Connected before the box is shown, so its closing cannot be missed; without the flag the
    // loop would not end.
    QObject::connect(&box, &QDialog::finished, [&done](int) { done = true; });
    // Show returns at once, unlike exec, which would run Qt's own loop instead of the one below.
    box.show();
    // On a quit request the box may still be open; it is a local object, so returning destroys it.
    if (!runUntil(done))
        return defaultAnswer;
    QAbstractButton* clicked = box.clickedButton();
    // A box closed without a button maps to NoButton, which matches nothing below, so the default
    // answer is returned.
    QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (int i = 0; i < count; ++i) {
        // The pressed button is translated back through the ids this box offered: Qt's Yes finds
        // the entry kIdYes.
        if (standardOf(buttons[i]) == pressed)
            return buttons[i];
    }
    return defaultAnswer;
}

} // namespace ui_qt

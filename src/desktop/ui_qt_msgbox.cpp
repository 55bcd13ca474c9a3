// The system message box and colour chooser on the desktop: Qt's, run inside the window system's
// own loop so that timers and the message-filter hooks keep working while they are open.
#include <QAbstractButton>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"

namespace ui_qt {

namespace {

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

// 0x00BBGGRR, red in the low byte.
QColor qtColor(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
uint32_t colorValue(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

// Room for the caption beside the title bar's buttons: a box as narrow as a short text has the
// window manager cut its caption short ("Meas…oints").
constexpr int kTitleBarButtons = 120;

// A box grows only through its layout, so the room is a spacer across the layout's width.
void fitCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || caption.isEmpty())
        return;
    const int width = QFontMetrics(box.font()).horizontalAdvance(caption) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

bool runUntil(const bool& done, int filterCode)
{
    UiMsg msg {};
    while (!done) {
        if (!Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            Ui_WaitMessage();
            continue;
        }
        if (msg.message == kWmQuit) {
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (Ui_CallMsgFilter(&msg, filterCode))
            continue;
        Ui_TranslateMessage(&msg);
        Ui_DispatchMessage(&msg);
    }
    return true;
}

QWidget* parentOf(UiWindow* owner)
{
    Native* native = owner ? static_cast<Native*>(Ui_GetNative(Ui_GetTopLevel(owner))) : nullptr;
    return native ? native->top : nullptr;
}

bool runAccepted(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    bool done = false;
    QObject::connect(&dialog, &QDialog::finished, [&done](int) { done = true; });
    dialog.show();
    return runUntil(done, kMsgfDialogBox) && dialog.result() == QDialog::Accepted;
}

int Backend::MessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type)
{
    QWidget* parent = parentOf(owner);
    QMessageBox box(iconOf(type), QString::fromUtf8(caption ? caption : ""), QString::fromUtf8(text ? text : ""),
                    QMessageBox::NoButton, parent);
    int buttons[3] = {};
    int count = Ui_MessageBoxButtons(type, buttons);
    int defaultAnswer = Ui_MessageBoxDefaultAnswer(type);
    for (int i = 0; i < count; ++i)
        box.addButton(standardOf(buttons[i]));
    box.setDefaultButton(standardOf(defaultAnswer));
    fitCaption(box, box.windowTitle());
    box.setWindowModality(Qt::ApplicationModal);
    bool done = false;
    QObject::connect(&box, &QDialog::finished, [&done](int) { done = true; });
    box.show();
    if (!runUntil(done, kMsgfMessageBox))
        return defaultAnswer;
    QAbstractButton* clicked = box.clickedButton();
    QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (int i = 0; i < count; ++i) {
        if (standardOf(buttons[i]) == pressed)
            return buttons[i];
    }
    return defaultAnswer;
}

// Qt's own chooser rather than the platform's: only Qt's shows the custom colours it is given.
int Backend::ChooseColor(UiWindow* owner, uint32_t initial, uint32_t custom[16], const char* caption,
                         uint32_t* chosen)
{
    const int count = std::min(16, QColorDialog::customCount());
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, qtColor(custom[i]));
    QColorDialog chooser(qtColor(initial), parentOf(owner));
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (caption)
        chooser.setWindowTitle(QString::fromUtf8(caption));
    if (!runAccepted(chooser))
        return 0;
    for (int i = 0; i < count; ++i)
        custom[i] = colorValue(QColorDialog::customColor(i));
    if (chosen)
        *chosen = colorValue(chooser.currentColor());
    return 1;
}

} // namespace ui_qt

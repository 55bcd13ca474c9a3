// The notice window: a captioned child of the main window that shows a formatted message.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows a formatted message in one small window whose pointer lives in the workspace's window
// block. Meter_ShowNotice formats and splits the text, creates the window if there is no live one,
// stores the text with it and draws the lines directly. The first call fixes the window's size
// from its lines. Unseen runs do all of this except the drawing, so the text can still be read
// back.
constexpr int kMsgNoticeWindow = 464;

constexpr const char* kNoticeClass = "MessageFlash";
constexpr int kNoticeSize = 2048;

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

UiWindow* createNotice(Workspace* w, const std::vector<std::string>& lines)
{
    UiWindow* main = mainOf(w);
    GdiDC* dc = Gdi_GetDC(main);
    if (!dc)
        return nullptr;
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    int32_t widest = 0;
    for (const std::string& line : lines) {
        GdiSize size {};
        // Nobody sees a batch run's notice (it is not drawn either): its width is reckoned from
        // the average character, which spares opening the face for it.
        if (Ui_IsUnseen())
            size.cx = static_cast<int32_t>(std::min<size_t>(line.size(), 4096)) * metrics.aveCharWidth;
        else
            Gdi_GetTabbedTextExtent(dc, line.c_str(), line.size(), &size);
        // Ends as the width of the longest line; without lines it stays 0 and the window is only
        // margins and frame.
        widest = size.cx > widest ? size.cx : widest;
    }
    Gdi_ReleaseDC(main, dc);
    int32_t frameW = Ui_GetSystemMetrics(kSmCxFrame);
    int32_t frameH = Ui_GetSystemMetrics(kSmCyFrame);
    // The 24 extra pixels leave room for the left margin of 10 used by drawLines and 14 at the
    // right. With a widest line of 200 and a frame of 4 the width is 200 + 8 + 24 = 232.
    int32_t width = widest + 2 * frameW + 24;
    int32_t height = Ui_GetSystemMetrics(kSmCyCaption) + 2 * frameH +
                     static_cast<int32_t>(lines.size()) * metrics.height;
    UiRect client {};
    Ui_GetClientRect(main, &client);
    // The class must exist before the window is made, so it is registered on each creation.
    Meter_RegisterNoticeClass();
    const char* caption = Msg_GetText(kMsgNoticeWindow, 1);
    // The window is centred across, and its top edge lies two of its heights above the middle. In
    // a client area of 800 by 600, a notice of 232 by 76 starts at 400 - 116 = 284 and 300 - 152 =
    // 148.
    return Ui_CreateWindow(kNoticeClass, caption ? caption : "", kWsChild | kWsVisible | kWsCaption,
                           client.right / 2 - width / 2, client.bottom / 2 - 2 * height, width, height, main, 1,
                           nullptr);
}

// The notice window keeps the text it shows in its user data and frees it with the window.
UiResult noticeProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // This is the one place that frees the text, so it also goes when the main window takes its
    // child down. Clearing the user data keeps later messages from reaching the freed string.
    if (message == kWmDestroy) {
        delete reinterpret_cast<std::string*>(Ui_GetUserData(window));
        Ui_SetUserData(window, 0);
    }
    return Ui_DefWindowProc(window, message, wParam, lParam);
}

void keepText(UiWindow* notice, const char* text)
{
    try {
        // A reused window already owns a string, which is overwritten instead of replaced, so
        // nothing leaks. When memory runs out the notice is still drawn; just the stored text is
        // not updated.
        if (auto* kept = reinterpret_cast<std::string*>(Ui_GetUserData(notice)))
            *kept = text;
        else
            Ui_SetUserData(notice, reinterpret_cast<intptr_t>(new std::string(text)));
    } catch (const std::bad_alloc&) {
    }
}

void drawLines(UiWindow* notice, const std::vector<std::string>& lines)
{
    GdiDC* dc = Gdi_GetDC(notice);
    if (!dc)
        return;
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    // White matches the class background, so the cells behind the characters do not stand out.
    Gdi_SetBkColor(dc, Gdi_Rgb(0xFF, 0xFF, 0xFF));
    int32_t y = 0;
    for (const std::string& line : lines) {
        Gdi_TabbedTextOut(dc, 10, y, line.c_str(), line.size());
        y += metrics.height;
    }
    Gdi_ReleaseDC(notice, dc);
    Ui_PresentPixels(notice, nullptr);
}

} // namespace

std::vector<std::string> Meter_SplitNotice(const char* text)
{
    std::vector<std::string> lines;
    std::string line;
    try {
        for (const char* p = text ? text : ""; *p;) {
            if (*p != '\r' && *p != '\n') {
                line.push_back(*p++);
                continue;
            }
            // A line can be empty at a break only at the very start of the text, so a text that
            // begins with a break gives no lines at all.
            if (line.empty())
                break;
            lines.push_back(line);
            line.clear();
            ++p;
            // "A\r\nB" gives "A" and " B": the CR ends the first line and the LF becomes the blank
            // that starts the second. "A\r\n" therefore gives two lines, "A" and a single blank.
            if (*p == '\r' || *p == '\n') { // the second break of a run becomes a blank
                line.push_back(' ');
                ++p;
            }
        }
        if (!line.empty())
            lines.push_back(line);
    } catch (const std::bad_alloc&) {
    }
    return lines;
}

void Meter_ShowNotice(Workspace* w, const char* format, ...)
{
    // Longer messages are cut at 2048 characters by vsnprintf, which keeps the terminating zero. A
    // null format leaves the text empty.
    char text[kNoticeSize + 1] = {};
    va_list args;
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::vector<std::string> lines = Meter_SplitNotice(text);
    if (!mainOf(w))
        return;
    UiWindow* notice = w->window->noticeWindow;
    // The slot may still hold a window that is gone, so it is tested for life and not just for
    // null. A failed creation leaves null in the slot, and the next call tries again.
    if (!Ui_IsWindow(notice)) {
        notice = createNotice(w, lines);
        w->window->noticeWindow = notice;
    }
    if (notice) {
        keepText(notice, text);
        if (!Ui_IsUnseen())
            drawLines(notice, lines);
    }
}

void Meter_HideNotice(Workspace* w)
{
    if (!w || !w->window || !w->window->noticeWindow)
        return;
    // Destroying the window also frees its text through noticeProc; the slot is then cleared so
    // that a second call does nothing.
    Ui_DestroyWindow(w->window->noticeWindow);
    w->window->noticeWindow = nullptr;
}

std::string Meter_NoticeText(Workspace* w)
{
    UiWindow* notice = w && w->window ? w->window->noticeWindow : nullptr;
    const auto* kept = Ui_IsWindow(notice) ? reinterpret_cast<const std::string*>(Ui_GetUserData(notice)) : nullptr;
    // Returns a copy, so the caller's text outlives the window.
    return kept ? *kept : std::string();
}

void Meter_RegisterNoticeClass()
{
    UiClass noticeClass {kNoticeClass, noticeProc, kCsHRedraw | kCsVRedraw, 0, 0xFFFFFFu};
    Ui_RegisterClass(&noticeClass); // already registered: nothing happens
}

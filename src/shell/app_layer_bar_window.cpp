// The layer bar window ("LYRBARDLG"): a modeless strip docked at the left edge of the main window
// between the tool bar and the status bar. It paints one row per layer (number cell, colour cell
// split into draw and flash triangles) through the GDI layer and turns clicks on the rows into
// the numbered operations of the layers, run between suspending and resuming the current command.
#include <algorithm>
#include <cstdio>

#include "shell/app_color_dlg.h"
#include "shell/app_layer_bar.h"
#include "shell/app_menus.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_panel.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "display/disp_palette.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

// These ids tie the template's buttons to onButton: a press arrives as kWmCommand with the id in
// the low word of wParam. kIdCancel, tested before them in barProc, closes the bar instead.
constexpr int kRedraw = 1001;
constexpr int kAddLayers = 1002;
constexpr int kAllOn = 1003;
constexpr int kAllOff = 1004;
constexpr int kPageDown = 1005;
constexpr int kPageUp = 1006;
constexpr int kBarWidth = 120; // room for a layer's number and its name
constexpr int kNameMargin = 4;  // from the number cell's left edge to its text
constexpr int kButtonHeight = 20;
constexpr uint32_t kRepaintMessage = 9999;
constexpr int32_t kCmdRedraw = 400;
constexpr int32_t kOpSetLayer = 10001;
constexpr int32_t kOpEditLayer = 10024;
constexpr int32_t kOpSetTopLayer = 10152;
constexpr int32_t kOpLayerFlashes = 10352; // "view_LayerFlash@"
constexpr int32_t kOpLayerDraws = 10353;   // "view_LayerDraw@"
// Passed to operation 10024 in place of a value the click does not change: the type in
// switchLayer, the type and the state in pickColour.
constexpr int32_t kUnchanged = -2;
constexpr int32_t kNcLayerType = 21;

// Only starting positions: layout measures the Redraw button as created and placeButtons then
// moves all six to the measured width.
const UiDlgItem kItems[] = {
    {kRedraw, UiCtlKind::Button, "Redraw", 0, 0, kBarWidth, kButtonHeight},
    {kAddLayers, UiCtlKind::Button, "Add Lyr", 0, kButtonHeight, kBarWidth, kButtonHeight},
    {kAllOn, UiCtlKind::Button, "All On", 0, 2 * kButtonHeight, kBarWidth, kButtonHeight},
    {kAllOff, UiCtlKind::Button, "All Off", 0, 3 * kButtonHeight, kBarWidth, kButtonHeight},
    {kPageUp, UiCtlKind::Button, "^", 0, 4 * kButtonHeight, kBarWidth / 2, kButtonHeight},
    {kPageDown, UiCtlKind::Button, "v", kBarWidth / 2, 4 * kButtonHeight, kBarWidth / 2, kButtonHeight},
};
const UiDlgTemplate kTemplate {"LYRBARDLG", "", kBarWidth, 400, 0, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Indexed by the kLyrBarArea values 1 to 3, so the order must follow them. Entry 0 is null because
// showHint handles kLyrBarAreaNone before it reads the table.
const char* const kHints[] = {nullptr, "Left button sets active layer. Right button sets top layer",
                              "DRAW Color: Left button = On/Off. Right button = Color",
                              "FLASH Color: Left button = On/Off. Right button = Color"};

using BarState = app_shell::LayerBar;

// The bar's layout and scroll position, in the workspace's shell record.
BarState& bar(Workspace* w) { return app_shell::Of(w).layerBar; }

// The bar's "is it open" test: null for a null workspace, a missing window block, an empty slot or
// a slot whose window no longer exists.
UiWindow* windowOf(Workspace* w)
{
    UiWindow* window = w && w->window ? w->window->layerBar : nullptr;
    return Ui_IsWindow(window) ? window : nullptr;
}

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Turns a visible row into a list index by adding the scroll position: row 2 with firstRow 10 is
// index 12. The painting code takes null as a blank row, and click ignores it.
Layer* rowLayer(Workspace* w, int32_t row)
{
    return row < 0 ? nullptr : Layer_GetByIndex(Layer_CurrentList(w), bar(w).firstRow + row);
}

int32_t fontHeight(UiWindow* window)
{
    GdiTextMetrics metrics {};
    GdiDC* dc = Gdi_GetDC(window);
    // Without a device context or metrics the height falls back to 13, which makes rows 16 pixels
    // high, so the layout never divides by a row height of zero.
    int32_t height = dc && Gdi_GetTextMetrics(dc, &metrics) ? metrics.height : 13;
    if (dc)
        Gdi_ReleaseDC(window, dc);
    return height;
}

// A row's text: the layer's number as shown, then its name.
void labelOf(const Layer* layer, char (&text)[16 + kLayerNameSize])
{
    // Layer numbers count from 0 and are shown from 1. snprintf cuts an overlong label to the
    // buffer and still terminates it.
    std::snprintf(text, sizeof text, "%d %s", Layer_GetNumber(layer) + 1, Layer_GetName(layer));
}

// The bar is as wide as its longest label needs beside the colour cell, and never narrower than
// its buttons: at a fixed width "13 F_Silkscreen" showed as "13 F_Silkscree".
int32_t wantedWidth(Workspace* w, UiWindow* window, int32_t font)
{
    GdiDC* dc = Gdi_GetDC(window);
    if (!dc)
        return kBarWidth;
    int32_t widest = 0;
    const LayerList* list = Layer_CurrentList(w);
    // Measures the whole list, not just the visible rows, so paging does not change the bar's
    // width.
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        char text[16 + kLayerNameSize];
        labelOf(l, text);
        GdiSize size {};
        if (Gdi_GetTextExtent(dc, text, static_cast<size_t>(Str_Length(text)), &size))
            widest = std::max(widest, size.cx);
    }
    Gdi_ReleaseDC(window, dc);
    const int32_t rowHeight = font + 3;
    // Text margin on both sides, the square colour cell and 2 pixels of borders. With font 13 a
    // widest label of 110 gives 110 + 8 + 16 + 2 = 136; one of 90 gives 116 and the bar stays at
    // 120.
    return std::max(kBarWidth, widest + 2 * kNameMargin + rowHeight + 2);
}

// The buttons span the bar's width: four rows of one, then the two arrows side by side.
void placeButtons(UiWindow* window, int32_t width, int32_t height)
{
    const int ids[] = {kRedraw, kAddLayers, kAllOn, kAllOff};
    for (int row = 0; row < 4; ++row)
        Ui_MoveWindow(Ui_GetDlgItem(window, ids[row]), 0, row * height, width, height, true);
    Ui_MoveWindow(Ui_GetDlgItem(window, kPageUp), 0, 4 * height, width / 2, height, true);
    // The right arrow takes the remainder, so an odd width leaves no gap: 137 splits into 68 and
    // 69.
    Ui_MoveWindow(Ui_GetDlgItem(window, kPageDown), width / 2, 4 * height, width - width / 2, height, true);
}

// Recomputes the rows after the font, the main window's height, the tool windows or the longest
// layer name changed; a new width lays the view out again beside the bar. Answers false when no
// row fits (the caller closes the bar).
bool layout(Workspace* w, UiWindow* window)
{
    BarState& s = bar(w);
    UiRect client {};
    Ui_GetClientRect(mainOf(w), &client);
    int32_t font = fontHeight(window);
    int32_t top = Tb_Height(w);
    // What is left between the tool bar and the status bar. It turns negative when the main window
    // is too small for both; the row count then comes out as 0.
    int32_t height = client.bottom - top - (Sb_IsShown(w) ? Sb_Height(w) : 0);
    const int32_t width = wantedWidth(w, window, font);
    // The usual way out, cheap enough for each paint to call layout. Whatever the rows depend on
    // must be compared here, or a change to it goes unnoticed until newLayout is set.
    if (!s.newLayout && font == s.fontHeight && client.bottom == s.mainHeight && top == s.barTop &&
        height == s.barHeight && width == s.layout.barWidth)
        return s.layout.visibleRows > 0;
    // A stored width of 0 counts as no earlier layout, so the first one does not ask for the view
    // to be recomputed.
    const bool widthChanged = s.layout.barWidth != 0 && width != s.layout.barWidth;
    s.newLayout = false;
    s.fontHeight = font;
    s.mainHeight = client.bottom;
    s.barTop = top;
    s.barHeight = height;
    UiRect button {};
    Ui_GetCtlRect(window, kRedraw, &button);
    // With font 13, buttons 20 high and a bar 500 high, rows are 16 high, the list starts at 100
    // and (500 - 100) / 16 = 25 rows fit.
    s.layout = LyrBar_Layout(font, button.bottom - button.top, width, height);
    // All the compared values are stored by now, so if the move delivers kWmSize, the nested
    // layout call finds nothing changed and returns at once instead of recursing.
    Ui_MoveWindow(window, 0, top, width, std::max(0, height), true);
    placeButtons(window, width, button.bottom - button.top);
    // The drawing area gives up the bar's width, so a wider or narrower bar changes the view's
    // size and the drawing has to be repainted.
    if (widthChanged) {
        Cmd_Services().recomputeViewSize(w);
        App_Redraw(w);
    }
    return s.layout.visibleRows > 0;
}

// The right and bottom edges are not painted, as in GDI's FillRect; callers with an inclusive
// bottom pass bottom + 1.
void fill(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, GdiColor colour)
{
    GdiRect r {left, top, right, bottom};
    GdiBrush* brush = Gdi_CreateSolidBrush(colour);
    Gdi_FillRect(dc, &r, brush);
    Gdi_DeleteBrush(brush);
}

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, GdiColor colour)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    GdiPen* old = Gdi_SelectPen(dc, pen);
    Gdi_MoveTo(dc, x0, y0, nullptr);
    Gdi_LineTo(dc, x1, y1);
    // The old pen goes back first because GDI must not delete an object that is still selected
    // into a device context.
    Gdi_SelectPen(dc, old);
    Gdi_DeletePen(pen);
}

void triangle(GdiDC* dc, const GdiPoint (&points)[3], GdiColor colour)
{
    GdiBrush* brush = Gdi_CreateSolidBrush(colour);
    // A pen of the fill colour keeps the polygon's outline from showing in whatever pen the
    // context held.
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, brush);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    Gdi_Polygon(dc, points, 3);
    Gdi_SelectPen(dc, oldPen);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
}

// Runs once around the rectangle. A GDI line leaves out its end point, and here the next line
// starts on exactly that corner, so the frame closes.
void frame(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, GdiColor colour)
{
    line(dc, left, top, right, top, colour);
    line(dc, right, top, right, bottom, colour);
    line(dc, right, bottom, left, bottom, colour);
    line(dc, left, bottom, left, top, colour);
}

// A cell's inside, between the grid lines. Left, top and bottom are painted pixels; right is one
// past the last, hence the c.right - 1 in the drawing code.
struct Cell {
    int32_t left, top, right, bottom;
};

Cell numberCell(const LyrBarLayout& l, int32_t row)
{
    // With listTop 100 and rowHeight 16, row 2 has top 133 and bottom 147, which leaves y = 132
    // and 148 to the grid lines.
    int32_t top = l.listTop + row * l.rowHeight + 1;
    return {1, top, l.numberWidth, top + l.rowHeight - 2};
}

Cell colourCell(const LyrBarLayout& l, int32_t row)
{
    int32_t top = l.listTop + row * l.rowHeight + 1;
    return {l.numberWidth + 1, top, l.barWidth - 1, top + l.rowHeight - 2};
}

void paintNumber(Workspace* w, GdiDC* dc, int32_t row, const Layer* layer)
{
    Cell c = numberCell(bar(w).layout, row);
    // The cell is cleared even without a layer, so a row past the end of the list loses its old
    // text and frames.
    fill(dc, c.left, c.top, c.right, c.bottom + 1, Gdi_Rgb(255, 255, 255));
    if (!layer)
        return;
    // Red marks the active layer and blue, two pixels further in, the top layer; a layer that is
    // both shows both frames.
    if (w->drawAttr && w->drawAttr->layer == layer)
        frame(dc, c.left + 1, c.top + 1, c.right - 2, c.bottom - 1, Gdi_Rgb(255, 0, 0));
    if (app_view::State(w).topLayer == layer)
        frame(dc, c.left + 3, c.top + 3, c.right - 4, c.bottom - 3, Gdi_Rgb(0, 0, 255));
    // The number, then the name; the bar is made wide enough for the longest.
    char text[16 + kLayerNameSize];
    labelOf(layer, text);
    // Transparent text keeps the frames visible where the label runs over them.
    Gdi_SetBkMode(dc, kGdiTransparent);
    Gdi_SetTextAlign(dc, kGdiTaLeft | kGdiTaTop);
    Gdi_SetTextColor(dc, Gdi_Rgb(0, 0, 0));
    Gdi_TextOut(dc, c.left + kNameMargin, c.top + 1, text, static_cast<size_t>(Str_Length(text)));
}

// Upper-left triangle: draw colour; lower-right: flash colour; the diagonal runs from the
// lower-left to the upper-right corner.
void paintColour(Workspace* w, GdiDC* dc, int32_t row, const Layer* layer)
{
    Cell c = colourCell(bar(w).layout, row);
    const GdiColor black = Gdi_Rgb(0, 0, 0);
    const GdiColor white = Gdi_Rgb(255, 255, 255);
    fill(dc, c.left, c.top, c.right, c.bottom + 1, white);
    if (!layer)
        return;
    // A hidden layer is a black cell with a white cross; whether its draws and flashes are on does
    // not show until the layer does.
    if (Layer_GetState(layer) == kLayerHidden) {
        fill(dc, c.left, c.top, c.right, c.bottom + 1, black);
        line(dc, c.left, c.top, c.right - 1, c.bottom, white);
        line(dc, c.left, c.bottom, c.right - 1, c.top, white);
        return;
    }
    // In the NC editor, layers of type 21 show white in both triangles instead of their palette
    // colours.
    bool ncWhite = w->editorMode == kEditorNc && Layer_GetType(layer) == kNcLayerType;
    bool draws = Layer_GetDrawsShown(layer) != 0;
    bool flashes = Layer_GetFlashesShown(layer) != 0;
    GdiColor drawColour = ncWhite ? white : Disp_PaletteColor(w, layer->colour);
    GdiColor flashColour = ncWhite ? white : Disp_PaletteColor(w, layer->altColour);
    // The middle of the diagonal, where the stroke marking a switched-off triangle ends. For the
    // cell 105, 133, 119, 147 it is (111, 140).
    int32_t cx = (c.left + c.right - 1) / 2;
    int32_t cy = (c.top + c.bottom) / 2;
    triangle(dc, {{c.left, c.top}, {c.right - 1, c.top}, {c.left, c.bottom}}, draws ? drawColour : black);
    triangle(dc, {{c.right - 1, c.bottom}, {c.right - 1, c.top}, {c.left, c.bottom}}, flashes ? flashColour : black);
    if (!draws)
        line(dc, c.left, c.top, cx, cy, white);
    if (!flashes)
        line(dc, c.right - 1, c.bottom, cx, cy, white);
    // Drawn last, because the outlines of both triangles cover the diagonal.
    line(dc, c.left, c.bottom, c.right - 1, c.top, black);
}

void paintGrid(const BarState& s, GdiDC* dc)
{
    const LyrBarLayout& l = s.layout;
    const GdiColor edge = Gdi_Rgb(0, 0, 0);
    // The number divider and the row lines stop at the last full row, while the side borders run
    // down to the bar's bottom edge.
    int32_t bottom = l.listTop + l.visibleRows * l.rowHeight;
    line(dc, 0, l.listTop, 0, s.barHeight, edge);
    line(dc, l.numberWidth, l.listTop, l.numberWidth, bottom, edge);
    line(dc, l.barWidth - 1, l.listTop, l.barWidth - 1, s.barHeight, edge);
    // One line more than there are rows, so the last row is closed below.
    for (int32_t r = 0; r <= l.visibleRows; ++r)
        line(dc, 0, l.listTop + r * l.rowHeight, l.barWidth - 1, l.listTop + r * l.rowHeight, edge);
}

void paintRow(Workspace* w, GdiDC* dc, int32_t row)
{
    Layer* layer = rowLayer(w, row);
    paintNumber(w, dc, row, layer);
    paintColour(w, dc, row, layer);
}

void paint(Workspace* w, UiWindow* window)
{
    UiPaint ps {};
    GdiDC* dc = Gdi_BeginPaint(window, &ps);
    if (!dc)
        return;
    BarState& s = bar(w);
    int32_t count = Layer_Count(Layer_CurrentList(w));
    // The list may have shrunk since the last paint. With 25 visible rows, firstRow 45 and 40
    // layers left, it moves back to 15; a list shorter than the bar starts at 0.
    if (s.firstRow >= count)
        s.firstRow = std::max(0, count - s.layout.visibleRows);
    for (int32_t r = 0; r < s.layout.visibleRows; ++r)
        paintRow(w, dc, r);
    paintGrid(s, dc);
    Gdi_EndPaint(window, &ps, dc);
}

// Draws one row at once (outside a paint), when it is visible.
void redrawRow(Workspace* w, const Layer* layer)
{
    UiWindow* window = windowOf(w);
    // An absent layer gives -1 from LyrBar_RowOf, and subtracting firstRow keeps it negative, so
    // the range test below rejects it.
    int row = LyrBar_RowOf(w, layer) - bar(w).firstRow;
    if (!window || row < 0 || row >= bar(w).layout.visibleRows)
        return;
    if (GdiDC* dc = Gdi_GetDC(window)) {
        paintRow(w, dc, row);
        Gdi_ReleaseDC(window, dc);
    }
}

void restoreHint(Workspace* w)
{
    BarState& s = bar(w);
    // A hint of 0 means the caption is the main window's own; writing savedCaption then would put
    // back a stale title.
    if (!s.hint)
        return;
    s.hint = 0;
    if (mainOf(w))
        Ui_SetWindowText(mainOf(w), s.savedCaption);
    if (Ui_GetCapture() == windowOf(w))
        Ui_ReleaseCapture();
}

void showHint(Workspace* w, UiWindow* window, int area)
{
    BarState& s = bar(w);
    if (area == s.hint)
        return;
    if (area == kLyrBarAreaNone) {
        restoreHint(w);
        return;
    }
    // Only the first hint saves the caption, since later it would save another hint. The capture
    // keeps mouse moves coming after the pointer leaves the bar; those hit no area, and the
    // caption is restored.
    if (!s.hint) {
        Ui_GetWindowText(mainOf(w), s.savedCaption, sizeof s.savedCaption);
        Ui_SetCapture(window);
    }
    s.hint = area;
    Ui_SetWindowText(mainOf(w), kHints[area]);
}

// Switches a layer between shown and hidden; a dim layer is left alone.
void switchLayer(Workspace* w, Layer* layer)
{
    int state = Layer_GetState(layer);
    if (state != kLayerShown && state != kLayerHidden)
        return;
    int32_t next = state == kLayerHidden ? kLayerShown : kLayerHidden;
    // The operation takes the layer's full set of values, so the present colours and name are
    // passed along with the new state.
    Cmd_RunOp(w, kOpEditLayer, Layer_GetNumber(layer), layer->colour, layer->altColour, kUnchanged, next,
              Layer_GetName(layer));
    // The state is read again because the operation may not have hidden the layer; the top layer
    // is dropped only once it really is hidden.
    if (next == kLayerHidden && Layer_GetState(layer) == kLayerHidden && app_view::State(w).topLayer == layer)
        app_view::State(w).topLayer = nullptr;
    redrawRow(w, layer);
}

void setTopLayer(Workspace* w, Layer* layer)
{
    // Read before the operation replaces it, so that the row losing the blue frame can be redrawn
    // too.
    Layer* old = app_view::State(w).topLayer;
    if (old == layer)
        return;
    Cmd_RunOp(w, kOpSetTopLayer, Layer_GetNumber(layer), 0, 0, 0, 0, nullptr);
    if (old)
        redrawRow(w, old);
    redrawRow(w, layer);
}

// The picker opens beside the row; a new colour goes through "edit_layer@", Hide switches the
// draws or the flashes through their operation. Cancel changes nothing.
void pickColour(Workspace* w, int32_t row, Layer* layer, bool draw)
{
    const LyrBarLayout& l = bar(w).layout;
    // Just right of the bar and two rows above the clicked one: with listTop 100 and 16-pixel
    // rows, row 2 puts the picker at y = 100. The point is in the bar's coordinates until the
    // conversion below.
    UiPoint at {l.barWidth, l.listTop + (row - 2) * l.rowHeight};
    Ui_ClientToScreen(windowOf(w), &at);
    char caption[128];
    ColorDlg_LayerCaption(Layer_GetNumber(layer) + 1, draw ? 1 : 0, caption, sizeof caption);
    const int shown = (draw ? Layer_GetDrawsShown(layer) : Layer_GetFlashesShown(layer)) ? 1 : 0;
    const int picked = ColorDlg_Pick(w, windowOf(w), &at, shown, caption);
    // Results from 0 up are colours. Picking the colour the layer already has runs no operation,
    // and the other of the two colours is passed on unchanged.
    if (picked >= 0 && picked != (draw ? layer->colour : layer->altColour)) {
        Cmd_RunOp(w, kOpEditLayer, Layer_GetNumber(layer), draw ? picked : layer->colour,
                  draw ? layer->altColour : picked, kUnchanged, kUnchanged, Layer_GetName(layer));
    } else if (picked == kColorDlgHiddenNowOn || picked == kColorDlgHiddenNowOff) {
        const int32_t on = picked == kColorDlgHiddenNowOn ? 1 : 0;
        if (on != shown)
            Cmd_RunOp(w, draw ? kOpLayerDraws : kOpLayerFlashes, Layer_GetNumber(layer), on, 0, 0, 0, nullptr);
    }
    redrawRow(w, layer);
}

void click(Workspace* w, bool right, UiLParam lParam)
{
    app_view::HideCursor(w);
    // Gives back the caption and the mouse capture before an operation or the colour picker runs.
    restoreHint(w);
    int32_t row = -1;
    int area = LyrBar_HitTest(bar(w).layout, Ui_ParamX(lParam), Ui_ParamY(lParam), &row);
    Layer* layer = area != kLyrBarAreaNone ? rowLayer(w, row) : nullptr;
    if (layer) {
        // Every branch below must reach Cmd_ResumeSuspended, so an early return in here would
        // leave the user's command suspended.
        Cmd_SuspendCurrent(w);
        if (!right && area == kLyrBarAreaNumber) {
            // Remembered before the operation changes the active layer; otherwise the old row
            // would keep its red frame.
            Layer* previous = w->drawAttr ? w->drawAttr->layer : nullptr;
            Cmd_RunOp(w, kOpSetLayer, Layer_GetNumber(layer), 0, 0, 0, 0, nullptr);
            if (previous && previous != layer)
                redrawRow(w, previous);
            redrawRow(w, layer);
        } else if (!right) {
            switchLayer(w, layer);
        } else if (area == kLyrBarAreaNumber) {
            setTopLayer(w, layer);
        } else {
            pickColour(w, row, layer, area == kLyrBarAreaDraw);
        }
        Cmd_ResumeSuspended(w);
    }
    app_view::ShowCursor(w);
}

void scroll(Workspace* w, UiWindow* window, bool down)
{
    BarState& s = bar(w);
    int32_t next = down ? LyrBar_PageDown(s.firstRow, s.layout.visibleRows, Layer_Count(Layer_CurrentList(w)))
                        : LyrBar_PageUp(s.firstRow, s.layout.visibleRows);
    // Already at the first or last page, so there is nothing to repaint.
    if (next == s.firstRow)
        return;
    s.firstRow = next;
    Ui_InvalidateRect(window, nullptr, true);
}

void onButton(Workspace* w, UiWindow* window, int id)
{
    switch (id) {
    case kRedraw:
        Cmd_Start(w, kCmdRedraw);
        break;
    case kAddLayers:
        LyrBar_AddLayers(w);
        break;
    case kAllOn:
    case kAllOff:
        Cmd_RunOp(w, kLyrBarOpAllOff, id == kAllOff ? 1 : 0, 0, 0, 0, 0, nullptr);
        break;
    case kPageUp:
    case kPageDown:
        scroll(w, window, id == kPageDown);
        break;
    default:
        // An unknown id leaves before the repaint and the focus change below.
        return;
    }
    LyrBar_Invalidate(w);
    // A pressed button can hold the keyboard focus; handing it back lets typing reach the main
    // window again.
    App_FocusMain(w);
}

void closeFromBar(Workspace* w, UiWindow* window)
{
    App_UncheckMenuItem(w, kCmdViewLayerBar);
    // Emptied before the window goes, so windowOf reports the bar closed while it is being
    // destroyed.
    w->window->layerBar = nullptr;
    if (!Ui_DestroyModeless(w, window))
        Ui_DestroyWindow(window);
}

UiResult barProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The workspace comes in as the creation parameter of kWmInitDialog and is read from the
    // window's user data afterwards. Messages that arrive earlier find null and get 0.
    Workspace* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(window));
    if (!w)
        return 0;
    switch (message) {
    case kWmInitDialog:
        Ui_SetUserData(window, lParam);
        // Set during creation because LyrBar_Toggle looks at the slot as soon as Ui_CreatePanel
        // returns.
        w->window->layerBar = window;
        // The stored measurements may match those of an earlier bar, but this window still has the
        // template's geometry, so the layout must run in full.
        bar(w).newLayout = true;
        bar(w).firstRow = 0;
        if (!layout(w, window))
            Ui_PostMessage(window, kWmCommand, kIdCancel, 0);
        return 1;
    case kWmSize:
        if (!layout(w, window))
            Ui_PostMessage(window, kWmCommand, kIdCancel, 0);
        return 0;
    case kWmPaint:
        // The font, the tool bar's height or a layer name can change without a kWmSize, so each
        // paint checks the layout first, before BeginPaint because it may move the window.
        layout(w, window);
        paint(w, window);
        return 1;
    case kRepaintMessage:
        // Cleared first, so a change after this point can post a new request.
        bar(w).repaintPosted = false;
        Ui_InvalidateRect(window, nullptr, true);
        return 1;
    case kWmLButtonUp:
    case kWmRButtonUp:
        click(w, message == kWmRButtonUp, lParam);
        return 1;
    case kWmMouseMove:
        if (w->settings->toolBarHelp)
            showHint(w, window, LyrBar_HitTest(bar(w).layout, Ui_ParamX(lParam), Ui_ParamY(lParam), nullptr));
        return 1;
    case kWmCommand:
        if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdCancel))
            closeFromBar(w, window);
        else
            onButton(w, window, static_cast<int>(Ui_ParamLow(wParam)));
        return 1;
    case kWmDestroy:
        restoreHint(w);
        App_UncheckMenuItem(w, kCmdViewLayerBar);
        // closeFromBar has already emptied the slot; on other ways of closing it still holds this
        // window.
        if (w->window->layerBar == window)
            w->window->layerBar = nullptr;
        bar(w).newLayout = true;
        // A request still queued may go with the window; a flag left set would keep
        // LyrBar_PostRepaint from posting for the next bar.
        bar(w).repaintPosted = false;
        return 0;
    default:
        return 0;
    }
}

int32_t toggleCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    LyrBar_Toggle(w, 1);
    return 1;
}

} // namespace

void LyrBar_Toggle(Workspace* w, int interactive)
{
    if (!mainOf(w))
        return;
    // The slot's address and a creation function are handed over. The lambda captures nothing and
    // works from the workspace it is given.
    App_ToggleToolWindow(w, interactive, &w->window->layerBar, kCmdViewLayerBar, [](Workspace* ws) {
        UiWindow* window =
            Ui_CreatePanel(&kTemplate, mainOf(ws), kLyrBarControlId, barProc, reinterpret_cast<UiLParam>(ws));
        // The command is checked and the panel shown only if creation succeeded and the slot holds
        // a live window.
        if (window && windowOf(ws)) {
            App_CheckMenuItem(ws, kCmdViewLayerBar);
            Ui_ShowWindow(window, kSwShow);
        }
    });
}

void LyrBar_Close(Workspace* w)
{
    if (windowOf(w))
        App_CloseToolWindow(w, &w->window->layerBar, kCmdViewLayerBar);
}

void LyrBar_SyncMenu(Workspace* w) { (windowOf(w) ? App_CheckMenuItem : App_UncheckMenuItem)(w, kCmdViewLayerBar); }

int LyrBar_IsOpen(Workspace* w) { return windowOf(w) != nullptr; }

int LyrBar_Width(Workspace* w)
{
    UiRect r {};
    // A bar 120 wide answers 121; one whose rectangle cannot be read counts as closed.
    return windowOf(w) && Ui_GetWindowRect(windowOf(w), &r) ? r.right - r.left + 1 : 0;
}

void LyrBar_Place(Workspace* w)
{
    UiWindow* window = windowOf(w);
    if (!window)
        return;
    if (!layout(w, window))
        Ui_PostMessage(window, kWmCommand, kIdCancel, 0);
    // Needed even when the layout did not change, as layout then returns without moving or
    // repainting anything.
    Ui_InvalidateRect(window, nullptr, true);
}

void LyrBar_Invalidate(Workspace* w)
{
    if (windowOf(w))
        Ui_InvalidateRect(windowOf(w), nullptr, true);
}

void LyrBar_PostRepaint(Workspace* w)
{
    if (!windowOf(w) || bar(w).repaintPosted)
        return;
    // The flag follows the result of the post, so a failed one does not block the next attempt.
    bar(w).repaintPosted = Ui_PostMessage(windowOf(w), kRepaintMessage, 0, 0) != 0;
}

int32_t LyrBar_FirstRow(Workspace* w) { return bar(w).firstRow; }
const LyrBarLayout& LyrBar_CurrentLayout(Workspace* w) { return bar(w).layout; }
UiWindow* LyrBar_Window(Workspace* w) { return windowOf(w); }
const UiDlgTemplate* LyrBar_Template() { return &kTemplate; }

void LyrBar_RegisterWindow()
{
    Cmd_RegisterImmediate(kCmdViewLayerBar, toggleCommand);
}

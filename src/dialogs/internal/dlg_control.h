#pragma once
// The control class behind the templates: state kept per control, made by the template builder.
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"

namespace dlg_ctl {

constexpr const char* kControlClass = "TrazelControl";
// The height of an edit field of a combo box. A closed drop-down combo box (Combo, ComboList) is
// only its field; the height its template gives is that of the field with its list dropped.
constexpr int32_t kFieldHeight = 22;
// The height of a row of a list box, and the width of the scroll bar a list box shows along its
// right edge when it holds more rows than it shows.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kRowScrollWidth = 12;

struct State {
    UiCtlKind kind = UiCtlKind::Text;
    uint32_t flags = 0;
    int limit = 0;
    int check = 0;
    std::vector<std::string> rows;
    std::vector<uint8_t> selected; // multi-select list boxes
    int current = -1;
    int top = 0; // the first row shown
    bool dropped = false;      // a drop-down combo box shows its list
    int32_t droppedHeight = 0; // drop-down combo boxes: the field with the list below it
    int32_t grownFrom = 0;     // the height of a bar grown to show the dropped list; 0 none
    int selStart = 0;
    int selEnd = 0;
    int droppedWidth = 0;
    int32_t scrollMin = 0;
    int32_t scrollMax = 0;
    int32_t scrollPos = 0;
};

// Where the rows of a list box (or a combo box's list) start in the control, how many it shows,
// and whether they overflow it (it then shows a scroll bar, kRowScrollWidth wide, at the right).
int32_t rowsTop(const State& s);
int shownRows(const State& s, int32_t controlHeight);
bool rowsOverflow(const State& s, int32_t controlHeight);
// The height of a control's client area.
int32_t controlHeight(UiWindow* control);
// Moves the first row shown to `top`, kept within the rows; with `showCurrent` so far as the
// current row needs to be shown.
void scrollTo(UiWindow* control, State& s, int top, bool showCurrent);
// The row that Up, Down, Page Up, Page Down, Home or End moves the current row to (-1 for a list
// without rows), or kNoRowKey for another key.
constexpr int kNoRowKey = -2;
int rowKeyTarget(UiWindow* control, const State& s, uint32_t key);
// A drop-down combo box (Combo, ComboList).
bool isDropDown(UiCtlKind kind);
// Opens a drop-down combo box's list (the control grows to its dropped height, as far as its
// dialog has room below it, over the controls beneath, with its current row shown) or closes it,
// telling its dialog kCbnCloseUp. A dialog that is a bar inside its window, too low for the list,
// grows down over the window while the list is open.
void dropList(UiWindow* control, State& s, bool open);
// A notch of the wheel (120) scrolls three rows; turned away from the user it scrolls up.
void wheelRows(UiWindow* control, State& s, UiWParam wParam);
// A scroll-bar control's thumb: kScrollThumb long, at this offset along a bar `along` long.
constexpr int32_t kScrollThumb = 10;
int32_t scrollThumb(const State& s, int32_t along);
// A scroll-bar control's mouse input, told to its dialog as kWmVScroll (kWmHScroll without
// kUiDlgVertical) with the bar as lParam, as the scroll-bar manager expects: a click before or
// after the thumb pages up or down, a notch of the wheel scrolls three lines. False for another
// message.
bool scrollBarInput(UiWindow* control, const State& s, uint32_t message, UiWParam wParam, UiLParam lParam);

// Registers the class (idempotent). 0 when it cannot be registered and does not exist.
int ensureClass();
// Makes one control of a template as a child of `parent`; null on failure.
UiWindow* makeControl(UiWindow* parent, const UiDlgItem& item);
// The control's state; null for a window that is no control.
State* stateOf(UiWindow* control);

} // namespace dlg_ctl

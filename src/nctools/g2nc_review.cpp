// The review of Gerber to Mill's elements: "Milled Circle Properties" (NC_G2M_CIRCLE_PROP_DLG) and
// "Mill Path Properties" (NC_G2M_MILL_PROP_DLG) show each milled circle and mill path the
// conversion made, one at a time, with its tool, pilot holes, feed rate and geometry, and keep or
// drop it. Settings carry over from one element to the next; "use these settings for all
// remaining" applies them without asking again. A path is reviewed on a preview copy, so that the
// path itself changes only by what the user accepts; its mill-check results (kind 11) live only
// while the dialog is open.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "display/disp_view.h"
#include "model/err_store.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nc_props_dlg.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_convert.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_path_edit.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsg = 770;
constexpr int kErrorKind = 11;
constexpr int32_t kOpFixErrors = 10968;
constexpr int32_t kCmdZoomIn = 401, kCmdZoomOut = 402, kCmdPan = 403;

// Radio buttons are checked by a range of ids, so each set must stay consecutive: 1036 to 1037,
// 1038 to 1039, 1041 to 1043 and 1064 to 1065. An id put in between would be treated as part of
// the set.
enum : int {
    kOk = 1020, kCancel = 1021, kTool = 1030, kToolTable = 1031, kPilot = 1032, kPilotTool = 1033, kFeed = 1034,
    kFeedUnit = 1035, kInside = 1036, kOutside = 1037, kClockwise = 1038, kCounter = 1039, kReverse = 1040,
    kSideNone = 1041, kSideRight = 1042, kSideLeft = 1043, kIndexLabel = 1044, kIndex = 1045, kNoIndex = 1046,
    kForAll = 1047, kZoomIn = 1050, kZoomOut = 1051, kHome = 1052, kRefresh = 1053, kZoomPlunge = 1054,
    kZoomNext = 1055, kZoomExtract = 1056, kZoomPrev = 1057, kFirstError = 1058, kLastError = 1059,
    kNextError = 1060, kPrevError = 1061, kCorrect = 1062, kCannotCorrect = 1063, kCentreLine = 1064,
    kCircleEdge = 1065,
};

// The controls both dialogs share, with Y as the top of the button rows, so that each dialog can
// place them below its own groups. Plunge and Next, and Extract and Prev, lie on the same spot;
// showZoomPair decides which pair is visible. OK sits at Y + 60, which is 286 for circles and 310
// for paths.
#define G2N_COMMON_ITEMS(Y)                                                                                  \
    {0, UiCtlKind::Text, "Tool:", 8, 10, 60, 16},                                                            \
    {kTool, UiCtlKind::ComboList, "", 70, 8, 170, 160, kUiDlgTabStop},                                       \
    {kToolTable, UiCtlKind::Button, "Tool Table", 248, 8, 80, 22, kUiDlgTabStop},                            \
    {kPilot, UiCtlKind::Check, "Pilot Holes:", 8, 38, 90, 20, kUiDlgTabStop},                                \
    {kPilotTool, UiCtlKind::ComboList, "", 100, 38, 170, 160, kUiDlgTabStop},                                \
    {0, UiCtlKind::Text, "Feed Rate:", 8, 68, 70, 16},                                                       \
    {kFeed, UiCtlKind::Edit, "", 80, 66, 100, 20, kUiDlgTabStop},                                            \
    {kFeedUnit, UiCtlKind::Text, "", 186, 68, 70, 16},                                                       \
    {kZoomIn, UiCtlKind::Button, "Zoom In", 8, (Y), 70, 22, kUiDlgTabStop},                                  \
    {kZoomOut, UiCtlKind::Button, "Zoom Out", 82, (Y), 70, 22, kUiDlgTabStop},                               \
    {kHome, UiCtlKind::Button, "Home", 156, (Y), 70, 22, kUiDlgTabStop},                                     \
    {kRefresh, UiCtlKind::Button, "Refresh", 230, (Y), 70, 22, kUiDlgTabStop},                               \
    {kZoomPlunge, UiCtlKind::Button, "Zoom Plng", 8, (Y) + 26, 70, 22, kUiDlgTabStop},                       \
    {kZoomNext, UiCtlKind::Button, "Zoom Next", 8, (Y) + 26, 70, 22, kUiDlgHidden | kUiDlgTabStop},          \
    {kZoomExtract, UiCtlKind::Button, "Zoom Ext", 82, (Y) + 26, 70, 22, kUiDlgTabStop},                      \
    {kZoomPrev, UiCtlKind::Button, "Zoom Prev", 82, (Y) + 26, 70, 22, kUiDlgHidden | kUiDlgTabStop},         \
    {kOk, UiCtlKind::Button, "OK", 156, (Y) + 60, 70, 24, kUiDlgGroup | kUiDlgTabStop},                      \
    {kCancel, UiCtlKind::Button, "Cancel", 230, (Y) + 60, 70, 24, kUiDlgTabStop}

const UiDlgItem kCircleItems[] = {
    G2N_COMMON_ITEMS(226),
    {0, UiCtlKind::Group, "Mill Edge:", 8, 96, 320, 40},
    {kCentreLine, UiCtlKind::Radio, "Centerline", 16, 112, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kCircleEdge, UiCtlKind::Radio, "Circle Edge", 160, 112, 120, 20},
    {0, UiCtlKind::Group, "Circle type:", 8, 138, 320, 40},
    {kInside, UiCtlKind::Radio, "Inside", 16, 154, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kOutside, UiCtlKind::Radio, "Outside", 160, 154, 120, 20},
    {0, UiCtlKind::Group, "Direction:", 8, 180, 320, 40},
    {kClockwise, UiCtlKind::Radio, "Clockwise", 16, 196, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kCounter, UiCtlKind::Radio, "Counter-Clockwise", 160, 196, 150, 20},
    {kForAll, UiCtlKind::Check, "Use these settings for all remaining milled circles", 8, 312, 320, 20,
     kUiDlgGroup | kUiDlgTabStop},
};
// The item count comes from the array, so a control can be added without touching this line.
const UiDlgTemplate kCircleTemplate {"NC_G2M_CIRCLE_PROP_DLG", "Milled Circle Properties", 336, 340, kOk, kCircleItems,
                                     static_cast<int>(sizeof kCircleItems / sizeof kCircleItems[0])};

// Several controls share a place and are shown in turn: the index list and its replacement text,
// the correction box and the refusal text, First and Next Error, Last and Prev Error. Their
// handlers must hide one when they show the other.
const UiDlgItem kPathItems[] = {
    G2N_COMMON_ITEMS(250),
    {0, UiCtlKind::Group, "Compensation:", 8, 96, 320, 40},
    {kSideNone, UiCtlKind::Radio, "None", 16, 112, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSideLeft, UiCtlKind::Radio, "Left", 110, 112, 80, 20},
    {kSideRight, UiCtlKind::Radio, "Right", 204, 112, 80, 20},
    {kIndexLabel, UiCtlKind::Text, "Compensation Index:", 8, 144, 130, 16},
    {kIndex, UiCtlKind::ComboList, "", 140, 142, 180, 160, kUiDlgTabStop},
    {kNoIndex, UiCtlKind::Text, "", 8, 144, 312, 16, kUiDlgHidden},
    {kCorrect, UiCtlKind::Check, "Correct Errors Caused by Compensation", 8, 170, 312, 20, kUiDlgTabStop},
    {kCannotCorrect, UiCtlKind::Text, "Cannot Correct Errors - Path is self-intersectioning", 8, 172, 312, 16,
     kUiDlgHidden},
    {kReverse, UiCtlKind::Button, "Reverse Path", 8, 196, 100, 22, kUiDlgTabStop},
    {kFirstError, UiCtlKind::Button, "First Error", 120, 196, 96, 22, kUiDlgHidden | kUiDlgTabStop},
    {kNextError, UiCtlKind::Button, "Next Error", 120, 196, 96, 22, kUiDlgHidden | kUiDlgTabStop},
    {kLastError, UiCtlKind::Button, "Last Error", 224, 196, 96, 22, kUiDlgHidden | kUiDlgTabStop},
    {kPrevError, UiCtlKind::Button, "Prev Error", 224, 196, 96, 22, kUiDlgHidden | kUiDlgTabStop},
    {kForAll, UiCtlKind::Check, "Use these settings for all remaining mill paths", 8, 222, 320, 20,
     kUiDlgGroup | kUiDlgTabStop},
};
const UiDlgTemplate kPathTemplate {"NC_G2M_MILL_PROP_DLG", "Mill Path Properties", 336, 364, kOk, kPathItems,
                                   static_cast<int>(sizeof kPathItems / sizeof kPathItems[0])};

#undef G2N_COMMON_ITEMS


// What one open review dialog works on.
struct Review {
    // Not owned, like the two layers below; the Review lives on the stack of the function that
    // runs the dialog.
    Workspace* w;
    Layer* source;
    Layer* target;
    NcElement* element; // the circle, or the path's preview
    // Null for a circle. The shared commands use this to tell whether the error buttons exist in
    // the dialog.
    NcElement* reviewed = nullptr; // a path's own element
    SList* scratch = nullptr;      // pilot holes of the element shown, outside the layer
    int32_t radii[3] = {0, 0, 0}; // a circle's r, r + h, r - h
    // The point last zoomed or panned to. zoomStep starts from the path point nearest to it, so
    // every move of the view made here has to record it.
    GeomPoint viewCentre {};
    // The state of the correction box while the dialog is open. It starts from the workspace
    // setting and is written back on OK alone.
    int correct = 0;
    // Must be set before the dialog is run, since opening it already calls through this pointer.
    const struct ReviewKind* kind = nullptr;
};

// The settings belong to the workspace, not to the dialog, which is how they pass from one element
// to the next.
G2NcReviewSettings& settings(Review& r) { return G2Nc_ReviewSettings(r.w); }

int32_t toolSize(const Review& r, const NcElement* e)
{
    const NcTool* t = NcTool_FindTool(r.target->ncTable, e->tool);
    return t ? t->size : 0;
}

// Empties the list but keeps its header, so that regenerate can fill it again at once; closeReview
// frees the header.
void freeScratch(Review& r)
{
    if (!r.scratch)
        return;
    for (NcElement* e = Nc_FirstElement(r.scratch); e;) {
        NcElement* next = e->next;
        Nc_FreeElement(e);
        e = next;
    }
    r.scratch->head = r.scratch->tail = nullptr;
    r.scratch->count = 0;
}

// Builds the dependent elements into the scratch list instead of the layer, so a dropped element
// leaves nothing behind there. The list is made on first use.
void regenerate(Review& r)
{
    freeScratch(r);
    if (!r.scratch)
        r.scratch = Node_NewList();
    NcEd_RegenerateElement(r.w, r.target->ncTable, r.scratch, r.element);
}

// Draws the element in the mode (4 highlighted, 6 erased), the source layer normally and the
// error box when shown.
void xorErrorBox(Review& r)
{
    const ErrBox& b = settings(r).errorBox;
    const DrawAttr attr {r.target, 0, 0, -1};
    Disp_DrawBox(r.w, &attr, b.xmin, b.ymin, b.xmax, b.ymax, kModeDrag);
}

// The error box is drawn in XOR: drawing it again takes it off.
void hideErrorBox(Review& r)
{
    G2NcReviewSettings& s = settings(r);
    // The flag has to be tested: drawing a box that is not on the screen would make it appear.
    if (!s.errorBoxShown)
        return;
    xorErrorBox(r);
    s.errorBoxShown = 0;
}

void showErrorBox(Review& r, const ErrBox& box)
{
    G2NcReviewSettings& s = settings(r);
    // The box is stored before it is drawn, because erasing it later needs exactly the same
    // coordinates. A box already shown must be hidden first, as showError does, or it could no
    // longer be erased.
    s.errorBox = box;
    s.errorBoxShown = 1;
    xorErrorBox(r);
}

void draw(Review& r, int mode)
{
    // Erasing must repeat the shape that is on the screen, so nothing is regenerated then.
    // Handlers therefore call this with 6 before they change the element and with 4 after.
    if (mode != 6)
        regenerate(r);
    Disp_DrawNcElement(r.w, r.target, r.element, mode);
    Disp_DrawLayer(r.w, r.source, 0);
    // Each call flips the box: the erasing call takes it off and the drawing call after it puts it
    // back.
    if (settings(r).errorBoxShown)
        xorErrorBox(r);
}

// The radius is chosen from the three stored values rather than adjusted in place, so switching
// back and forth adds no error. With a radius of 500000 and half a tool of 100000, the centerline
// gives 500000, an inside edge 600000 and an outside edge 400000.
void setCircleRadius(Review& r)
{
    const G2NcReviewSettings& s = settings(r);
    r.element->values.body[2] = s.circleEdge ? (r.element->values.body[3] ? r.radii[2] : r.radii[1]) : r.radii[0];
}

// Has to run while body[2] still holds the original radius, so before setCircleRadius, which
// overwrites it. The offset is half the size of the tool the circle carries at the time of the
// call.
void computeRadii(Review& r)
{
    const int32_t radius = r.element->values.body[2];
    const int32_t h = toolSize(r, r.element) / 2;
    r.radii[0] = radius;
    r.radii[1] = radius + h;
    r.radii[2] = radius - h;
}

// Tools of the type that can do either job count as drills too. A layer without a table has none.
bool hasDrillTool(const NcToolTable* table)
{
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (t->type == kNcTypeDrill || t->type == kNcTypeEither)
            return true;
    return false;
}

void fillPilot(UiWindow* d, Review& r)
{
    const bool drills = hasDrillTool(r.target->ncTable);
    NcElement* e = r.element;
    if (!drills) {
        // With no drill in the table a pilot hole is impossible, so the request is cleared in the
        // element as well as in the dialog; otherwise OK would store a setting the user can no
        // longer see.
        e->values.pilot = 0;
        e->values.pilotTool = 0;
        Ui_CheckDlgButton(d, kPilot, 0);
        Ui_EnableDlgItem(d, kPilot, false);
        nct::fillList(d, kPilotTool, true, {""}, 0);
        Ui_EnableDlgItem(d, kPilotTool, false);
        return;
    }
    Ui_EnableDlgItem(d, kPilot, true);
    Ui_CheckDlgButton(d, kPilot, e->values.pilot ? 1 : 0);
    if (e->values.pilot) {
        NcTools_FillDrillToolCombo(d, kPilotTool, r.target, e->values.pilotTool, 0);
        Ui_EnableDlgItem(d, kPilotTool, true);
    } else {
        // An empty disabled list replaces the tools while pilot holes are off, so no stale choice
        // is shown.
        nct::fillList(d, kPilotTool, true, {""}, 0);
        Ui_EnableDlgItem(d, kPilotTool, false);
    }
}

// A rate of 0 stands for the default and is shown as a message text. readFeed recognises the same
// text and turns it back into 0.
std::string feedText(Workspace* w, int32_t rate)
{
    return rate == 0 ? nct::text(kMsg, 6) : NcTools_FeedRateText(w, rate);
}

void showFeed(UiWindow* d, Review& r)
{
    // The field is rewritten from the stored rate, so what the user sees is the accepted value in
    // its standard form. readFeed relies on that form to notice an untouched field.
    Ui_SetDlgItemText(d, kFeed, feedText(r.w, r.element->values.feedRate).c_str());
    Ui_SetDlgItemText(d, kFeedUnit, NcTools_FeedUnitText(r.w).c_str());
}

// The feed-rate field read into the element: empty or the default text is 0; a bad number or a
// rate that does not fit is refused with the focus back in the field.
bool readFeed(UiWindow* d, Review& r)
{
    char text[128] = {};
    Ui_GetDlgItemText(d, kFeed, text, sizeof text);
    if (!*text || nct::text(kMsg, 6) == text) {
        r.element->values.feedRate = 0;
        showFeed(d, r);
        return true;
    }
    // An untouched field is not parsed, so a rate does not drift by being shown with fewer digits
    // and read back.
    if (feedText(r.w, r.element->values.feedRate) == text)
        return true;
    const int64_t v = NcTools_ParseFeedRate(r.w, text);
    // Two kinds of failure come back as negative numbers: -1 for text that is not a number, other
    // negatives for a rate that does not fit.
    if (v == -1) {
        Ui_MarkBadReal(d, kFeed);
    } else if (v < 0) {
        // The warning names the largest rate that fits in 32 bits, converted to the current feed
        // units.
        const double shown = std::stod(NcTools_FeedRateText(r.w, 2147483647));
        const std::string line = nct::format(kMsg, 7, shown, NcTools_FeedUnitText(r.w).c_str());
        Ui_WarningBox(r.w, line.c_str(), nct::text(kMsg, 2).c_str());
    } else {
        r.element->values.feedRate = static_cast<int32_t>(v);
        showFeed(d, r);
        return true;
    }
    Ui_SetFocus(Ui_GetDlgItem(d, kFeed));
    return false;
}

// ---- The view ----------------------------------------------------------------------------

void zoomTo(Review& r, int64_t xmin, int64_t ymin, int64_t xmax, int64_t ymax)
{
    // The old view is put in the history before anything changes, so it can be recalled.
    View_PushHistory(r.w);
    // The corners are 64-bit so that growing a box near the edge of the coordinate range does not
    // overflow; the centre is brought back to 32 bits after halving.
    r.viewCentre = GeomPoint {static_cast<int32_t>((xmin + xmax) / 2), static_cast<int32_t>((ymin + ymax) / 2)};
    View_SetWorldSize(r.w, double(xmax - xmin), double(ymax - ymin), r.w->editorMode >= 0 ? r.w->editorMode : 0);
    View_SetCentre(r.w, r.viewCentre.x, r.viewCentre.y);
    App_Redraw(r.w);
}

// The drawing area (right of the layer bar, under the tool bar) and the dialog, in screen pixels.
bool viewAndDialog(Review& r, UiWindow* d, UiRect* area, UiRect* dialog)
{
    Ui_GetFreeClientRect(r.w, area);
    if (area->right <= area->left || !Ui_GetWindowRect(d, dialog))
        return false;
    UiPoint a {area->left, area->top}, b {area->right, area->bottom};
    // The area comes in window coordinates and the dialog in screen ones; both corners are
    // converted so that the two can be compared.
    Ui_ToScreenIfPopup(r.w, d, &a.x, &a.y);
    Ui_ToScreenIfPopup(r.w, d, &b.x, &b.y);
    *area = UiRect {a.x, a.y, b.x, b.y};
    return true;
}

// The element's extents grown by a part of their size (1.5 for a circle, 0.1 otherwise), on the
// side the dialog covers by the covered part of the area, and by the tool size.
void zoomHome(UiWindow* d, Review& r)
{
    Box b {};
    if (!Nc_GetElementExtents(&b, r.w, r.target, r.element, 0))
        return;
    // A circle 100 wide grows by 150 on each side, to 400; a path 100 wide grows by 10 on each
    // side, to 120.
    const double f = r.element->type == kNcMillCircle ? 1.5 : 0.1;
    int64_t xmin = b.xmin, ymin = b.ymin, xmax = b.xmax, ymax = b.ymax;
    const int64_t gx = static_cast<int64_t>((xmax - xmin) * f), gy = static_cast<int64_t>((ymax - ymin) * f);
    xmin -= gx, xmax += gx, ymin -= gy, ymax += gy;
    UiRect area {}, dialog {};
    // An area that ends left of the dialog is not covered, and the test also keeps the divisor
    // below above zero.
    if (viewAndDialog(r, d, &area, &dialog) && area.right > dialog.left) {
        // With the area from 0 to 1000 and the dialog from 0 to 250, a quarter is covered; a 400
        // wide window then gets 100 more on the left, which moves the element out from under the
        // dialog.
        const double covered = double(dialog.right - dialog.left) / double(area.right - dialog.left);
        const int64_t grow = static_cast<int64_t>(double(xmax - xmin) * covered);
        // Five pixels of slack decide whether the dialog stands at the right or the left edge.
        // Anywhere in between, the window is not widened for it.
        if (dialog.left - area.left > 5 && std::abs(area.right - dialog.right) <= 5)
            xmax += grow;
        else if (std::abs(dialog.left - area.left) <= 5)
            xmin -= grow;
    }
    // One full tool size more on each side leaves room for the width of the milled track, which
    // reaches beyond the path's line.
    const int64_t t = toolSize(r, r.element);
    zoomTo(r, xmin - t, ymin - t, xmax + t, ymax + t);
}

// The mouse cursor onto the button pressed, so that the next press is where the last was.
void cursorToButton(UiWindow* d, int id)
{
    UiRect b {};
    if (Ui_GetWindowRect(Ui_GetDlgItem(d, id), &b))
        Ui_SetCursorPos((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

// A view command given one point and ended, as a click in the view would.
void viewCommandAt(Review& r, int32_t command, GeomPoint p)
{
    Cmd_Start(r.w, command);
    Cmd_SendEvent(r.w, p.x, p.y, kCmdEventPoint);
    Cmd_SendEvent(r.w, p.x, p.y, kCmdEventEnd);
}

void panTo(Review& r, GeomPoint p)
{
    // Recorded so that the next step along the path starts from here.
    r.viewCentre = p;
    viewCommandAt(r, kCmdPan, p);
}

void zoomAround(Review& r, GeomPoint p)
{
    // Ten tool sizes to each side: with a 100 mil tool the window is 2 inches wide, centred on the
    // point.
    const int64_t half = 10 * int64_t {toolSize(r, r.element)};
    zoomTo(r, p.x - half, p.y - half, p.x + half, p.y + half);
}

std::vector<GeomPoint> shownPoints(const Review& r)
{
    std::vector<GeomPoint> out;
    const SList* list = Nc_GetElementPointList(r.element);
    for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next)
        out.push_back(Nc_GetPointPos(p));
    return out;
}

// From the point nearest the remembered centre on to the first point 5 tool sizes away (or round
// to the start), forward or back, wrapping.
void zoomStep(Review& r, bool forward)
{
    const std::vector<GeomPoint> pts = shownPoints(r);
    if (pts.empty())
        return;
    // Finds the point to start from. A best of -1 means that none has been measured yet, so the
    // first point is taken in any case.
    size_t start = 0;
    int64_t best = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
        const int64_t d = Geom_Distance(pts[i].x, pts[i].y, r.viewCentre.x, r.viewCentre.y);
        if (best < 0 || d < best)
            best = d, start = i;
    }
    // The distance is measured straight from the starting point, not along the path, so closely
    // spaced points are skipped until the view would really move.
    const int64_t away = 5 * int64_t {toolSize(r, r.element)};
    size_t i = start;
    // At least one step is made before the test, and coming back to the start ends the loop, so a
    // short or single-point path cannot run forever.
    do {
        // The size is added before 1 is taken off because the index is unsigned: with 5 points,
        // stepping back from 0 gives 4.
        i = forward ? (i + 1) % pts.size() : (i + pts.size() - 1) % pts.size();
    } while (i != start && Geom_Distance(pts[i].x, pts[i].y, pts[start].x, pts[start].y) < away);
    panTo(r, pts[i]);
}

// The two pairs share their places, so they are switched together. Zooming to an end turns on
// stepping; Home goes back to the ends.
void showZoomPair(UiWindow* d, bool stepping)
{
    Ui_ShowDlgItem(d, kZoomPlunge, !stepping);
    Ui_ShowDlgItem(d, kZoomExtract, !stepping);
    Ui_ShowDlgItem(d, kZoomNext, stepping);
    Ui_ShowDlgItem(d, kZoomPrev, stepping);
}

void zoomAtCentre(Review& r, int32_t command)
{
    // The mode indexes the array of centres, so one outside its range falls back to the first
    // editor.
    const int e = r.w->editorMode >= 0 && r.w->editorMode < kWsEditors ? r.w->editorMode : 0;
    viewCommandAt(r, command, GeomPoint {r.w->view->centre[e].x, r.w->view->centre[e].y});
}

// Declared here because the shared Home command needs it; it is defined with the path dialog.
void showErrorButtons(UiWindow* d, Review& r, bool stepping);

// The controls every review dialog shares; true when the command was one of them.
bool commonCommand(UiWindow* d, Review& r, int id, uint32_t code, void (*changed)(UiWindow*, Review&))
{
    switch (id) {
    case kTool:
        // Other notifications of the list are swallowed with true, so that the dialog's own
        // handler does not see them.
        if (code != kCbnSelChange)
            return true;
        // The element is erased while it still has the old tool; after the change its old width
        // would be unknown.
        draw(r, 6);
        // A reading of 0 means that no tool is selected, and the present one stays.
        if (const int32_t tool = NcTools_ReadToolCombo(d, kTool))
            r.element->tool = tool;
        changed(d, r);
        return true;
    case kToolTable:
        if (r.target->ncTable && NcTblDlg_Run(r.w, d, r.target->ncTable->number) == 1) {
            draw(r, 6); // with the error box, which the path's refresh then forgets
            // The table may have been edited, so the tool list and the pilot controls are filled
            // again before the element is redrawn.
            NcTools_FillMillToolCombo(d, kTool, r.target, r.element->tool);
            fillPilot(d, r);
            changed(d, r);
        }
        return true;
    case kPilot:
        draw(r, 6);
        r.element->values.pilot = Ui_IsDlgButtonChecked(d, kPilot) ? 1 : 0;
        // This fills the drill list for the new state, so it has to come before the list is read
        // on the following line. With pilot holes off the tool is set to 0 without reading.
        fillPilot(d, r);
        r.element->values.pilotTool = r.element->values.pilot ? NcTools_ReadToolCombo(d, kPilotTool) : 0;
        draw(r, 4);
        return true;
    case kPilotTool:
        if (code == kCbnSelChange) {
            draw(r, 6);
            r.element->values.pilotTool = NcTools_ReadToolCombo(d, kPilotTool);
            draw(r, 4);
        }
        return true;
    case kZoomIn:
    case kZoomOut:
        zoomAtCentre(r, id == kZoomIn ? kCmdZoomIn : kCmdZoomOut);
        cursorToButton(d, id);
        return true;
    case kHome:
        // The box is taken off while the view is unchanged; after a zoom the second XOR drawing
        // would fall elsewhere.
        hideErrorBox(r);
        zoomHome(d, r);
        showZoomPair(d, false);
        // The error buttons go back to First and Last, since the view no longer stands at an
        // error.
        if (r.reviewed)
            showErrorButtons(d, r, false);
        return true;
    case kRefresh:
        App_Redraw(r.w);
        return true;
    case kZoomPlunge:
    case kZoomExtract: {
        const std::vector<GeomPoint> pts = shownPoints(r);
        // The tool plunges at the first point and is extracted at the last.
        if (!pts.empty())
            zoomAround(r, id == kZoomPlunge ? pts.front() : pts.back());
        showZoomPair(d, true);
        return true;
    }
    case kZoomNext:
    case kZoomPrev:
        zoomStep(r, id == kZoomNext);
        cursorToButton(d, id);
        return true;
    default:
        return false;
    }
}

// The remembered tool, or the element's own when none is remembered yet.
void openCommon(UiWindow* d, Review& r, int32_t& tool)
{
    // The reference is to the remembered setting, so the first element reviewed gives its tool to
    // the settings. Callers copy it back to the element afterwards, so list, setting and element
    // agree.
    if (!tool)
        tool = r.element->tool;
    NcTools_FillMillToolCombo(d, kTool, r.target, tool);
    fillPilot(d, r);
    showFeed(d, r);
}

// ---- Milled Circle Properties ------------------------------------------------------------

void circleChanged(UiWindow*, Review& r)
{
    // The caller has already erased the circle, so it can be changed and drawn afresh here.
    setCircleRadius(r);
    Err_DeleteCurrentKindOnLayer(r.w, Err_OnLayer(r.target));
    draw(r, 4);
}

// A remembered tool of 0 means none yet, and the circle keeps its own. The other values are copied
// regardless, body[3] being the outside flag and body[4] the clockwise flag. The radius is not
// touched, so setCircleRadius has to follow.
void giveCircleSettings(Review& r)
{
    const G2NcReviewSettings& s = settings(r);
    NcElement* e = r.element;
    if (s.circleTool)
        e->tool = s.circleTool;
    e->values.pilot = s.circlePilot;
    e->values.pilotTool = s.circlePilotTool;
    e->values.feedRate = s.circleFeed;
    e->values.body[3] = s.outside ? 1 : 0;
    e->values.body[4] = s.clockwise ? 1 : 0;
}

void openCircle(UiWindow* d, Review& r)
{
    G2NcReviewSettings& s = settings(r);
    Ui_CheckRadioButton(d, kCentreLine, kCircleEdge, s.circleEdge ? kCircleEdge : kCentreLine);
    Ui_CheckRadioButton(d, kInside, kOutside, s.outside ? kOutside : kInside);
    Ui_CheckRadioButton(d, kClockwise, kCounter, s.clockwise ? kClockwise : kCounter);
    Ui_CheckDlgButton(d, kForAll, s.circleForAll);
    // The settings go onto the circle before openCommon, because the pilot and feed controls are
    // filled from the element.
    giveCircleSettings(r);
    openCommon(d, r, s.circleTool);
    r.element->tool = s.circleTool;
    setCircleRadius(r);
    showZoomPair(d, false);
    // The zoom redraws the whole view, so the highlighted circle is drawn after it.
    zoomHome(d, r);
    draw(r, 4);
}

void circleCommand(UiWindow* d, Review& r, int id, uint32_t)
{
    G2NcReviewSettings& s = settings(r);
    switch (id) {
    case kCentreLine:
    case kCircleEdge:
        draw(r, 6);
        Ui_CheckRadioButton(d, kCentreLine, kCircleEdge, id);
        // This choice goes into the settings at once and survives a Cancel; the other choices stay
        // in the element until OK.
        s.circleEdge = id == kCircleEdge;
        setCircleRadius(r);
        draw(r, 4);
        break;
    case kInside:
    case kOutside:
        draw(r, 6);
        Ui_CheckRadioButton(d, kInside, kOutside, id);
        r.element->values.body[3] = id == kOutside ? 1 : 0;
        // Which side of the edge the tool runs on depends on this flag, so the radius is chosen
        // again.
        setCircleRadius(r);
        draw(r, 4);
        break;
    case kClockwise:
    case kCounter:
        draw(r, 6);
        Ui_CheckRadioButton(d, kClockwise, kCounter, id);
        r.element->values.body[4] = id == kClockwise ? 1 : 0;
        draw(r, 4);
        break;
    case kOk:
    case kIdOk:
        // A feed rate that cannot be read keeps the dialog open, before any setting has been
        // stored.
        if (!readFeed(d, r))
            break;
        s.circleTool = r.element->tool;
        s.circlePilot = r.element->values.pilot;
        s.circlePilotTool = r.element->values.pilotTool;
        s.circleFeed = r.element->values.feedRate;
        s.outside = r.element->values.body[3] != 0;
        s.clockwise = r.element->values.body[4] == 1;
        s.circleForAll = Ui_IsDlgButtonChecked(d, kForAll) ? 1 : 0;
        draw(r, 6);
        Ui_EndDialog(d, 1);
        break;
    case kCancel:
    case kIdCancel:
        // The box counts on Cancel too: ticked, it makes G2Nc_ReviewCircle drop all remaining
        // circles without asking.
        s.circleForAll = Ui_IsDlgButtonChecked(d, kForAll) ? 1 : 0;
        Ui_EndDialog(d, 0);
        break;
    default:
        break;
    }
}

// ---- Mill Path Properties ----------------------------------------------------------------

void replacePoints(NcElement* to, const NcElement* from)
{
    // Frees the points but keeps the list header, which belongs to the element and is filled again
    // below.
    for (NcPoint* p = static_cast<NcPoint*>(to->points->head); p;) {
        NcPoint* next = p->next;
        Nc_FreePoint(p);
        p = next;
    }
    to->points->head = to->points->tail = nullptr;
    to->points->count = 0;
    for (const NcPoint* p = static_cast<const NcPoint*>(from->points->head); p; p = p->next) {
        if (Nc_IsArcPoint(p)) {
            NcPoint* a = Nc_AddArcPoint(to, p->x, p->y, p->cx, p->cy, p->clockwise);
            // Nc_AddArcPoint takes no kind, so the original one is copied over afterwards,
            // provided the point was made.
            if (a)
                a->kind = p->kind;
        } else {
            Nc_AddPoint(to, p->kind, p->x, p->y);
        }
    }
}

void showErrorButtons(UiWindow* d, Review& r, bool stepping)
{
    // Without results all four buttons are hidden. With results, First and Last lead to an error,
    // and Next and Prev take their places while stepping.
    const bool any = Err_CountCurrentResults(r.w) > 0;
    Ui_ShowDlgItem(d, kFirstError, any && !stepping);
    Ui_ShowDlgItem(d, kLastError, any && !stepping);
    Ui_ShowDlgItem(d, kNextError, any && stepping);
    Ui_ShowDlgItem(d, kPrevError, any && stepping);
}

// The preview again from the reviewed path: cleaned, trimmed for its tool when asked and
// possible, checked.
void refreshPreview(UiWindow* d, Review& r)
{
    // Starting again from the untouched path means that trims do not pile up, and that switching
    // the correction off brings the full shape back.
    replacePoints(r.element, r.reviewed);
    NcEd_CleanPath(r.w, r.target, r.element->points, NcEd_GetElementCompRadius(r.target->ncTable, r.element));
    // The order of the tests matters: trimming is tried when it is wanted, a side is set and the
    // path does not cross itself. A failed trim swaps the check box for the refusal text.
    if (r.correct && r.element->values.compSide != 0 && Nc_CountSelfCrossings(r.element->points) == 0 &&
        !NcEd_TrimMillPathForTool(r.w, r.target, r.element)) {
        Ui_ShowDlgItem(d, kCorrect, false);
        Ui_ShowDlgItem(d, kCannotCorrect, true);
    }
    regenerate(r);
    // The old results go before the new check, so the count behind the error buttons covers the
    // present shape alone.
    Err_DeleteCurrentKindOnLayer(r.w, Err_OnLayer(r.target));
    NcTools_CheckMillPathRecord(r.w, r.target, r.element, true, true, false);
    // The flag is cleared without drawing, because callers have already taken the box off with the
    // erasing draw. Drawing it here would put it back.
    settings(r).errorBoxShown = 0;
    showErrorButtons(d, r, false);
}

// Three states: without compensation the box is shown, unticked and disabled; on a self-crossing
// path the refusal text replaces it; otherwise it can be used and shows the current choice.
// Crossings are counted on the reviewed path, since the preview may already be trimmed.
void correctionControls(UiWindow* d, Review& r)
{
    if (r.element->values.compSide == 0) {
        Ui_ShowDlgItem(d, kCorrect, true);
        Ui_EnableDlgItem(d, kCorrect, false);
        Ui_CheckDlgButton(d, kCorrect, 0);
        Ui_ShowDlgItem(d, kCannotCorrect, false);
    } else if (Nc_CountSelfCrossings(r.reviewed->points) != 0) {
        Ui_ShowDlgItem(d, kCannotCorrect, true);
        Ui_ShowDlgItem(d, kCorrect, false);
    } else {
        Ui_ShowDlgItem(d, kCorrect, true);
        Ui_EnableDlgItem(d, kCorrect, true);
        Ui_CheckDlgButton(d, kCorrect, r.correct);
        Ui_ShowDlgItem(d, kCannotCorrect, false);
    }
}

void fillIndex(UiWindow* d, Review& r)
{
    const NcToolTable* table = r.target->ncTable;
    const bool useComp = table && table->useComp;
    Ui_ShowDlgItem(d, kIndexLabel, useComp);
    Ui_ShowDlgItem(d, kIndex, useComp);
    Ui_ShowDlgItem(d, kNoIndex, !useComp);
    if (useComp) {
        // The first entry stands for index 0, so the position in the list equals the compensation
        // index and can be stored directly.
        std::vector<std::string> texts {nct::text(kMsg, 10)};
        for (int i = 1; i < kNcCompValues; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "%02d:%s", i, Units_FormatCurrent(r.w, table->comp[i]).text);
            texts.push_back(line);
        }
        const int32_t index = r.element->values.compIndex;
        // An index outside the table's range shows as the first entry.
        nct::fillList(d, kIndex, true, texts, index >= 1 && index < kNcCompValues ? index : 0);
    } else {
        Ui_SetDlgItemText(d, kNoIndex, nct::text(kMsg, 9).c_str());
    }
    const bool sided = r.element->values.compSide != 0;
    Ui_EnableDlgItem(d, kIndex, sided);
    // This narrows what was set above: the replacement text appears when the table uses no
    // compensation values and a side is chosen.
    Ui_ShowDlgItem(d, kNoIndex, !useComp && sided);
}

void pathChanged(UiWindow* d, Review& r)
{
    refreshPreview(d, r);
    draw(r, 4);
}

// Used for the preview when the dialog opens and for the path itself when it closes. As with
// circles, a remembered tool of 0 leaves the element's own.
void givePathSettings(Review& r, NcElement* e)
{
    const G2NcReviewSettings& s = settings(r);
    if (s.pathTool)
        e->tool = s.pathTool;
    e->values.pilot = s.pathPilot;
    e->values.pilotTool = s.pathPilotTool;
    e->values.feedRate = s.pathFeed;
    e->values.compSide = s.side;
    e->values.compIndex = s.index;
}

// The view moves to the error (zoomed round it, or panned to its centre) and its box is drawn
// there; the box of the error before is taken off first.
void showError(Review& r, const ErrBox& box, bool zoom)
{
    // Done before the view moves, because the box can be erased only where it was drawn.
    hideErrorBox(r);
    if (zoom) {
        // Five times the box's size is added on each side: an error 100 wide is shown in a window
        // 1100 wide.
        const int64_t gx = 5 * (int64_t {box.xmax} - box.xmin), gy = 5 * (int64_t {box.ymax} - box.ymin);
        zoomTo(r, box.xmin - gx, box.ymin - gy, box.xmax + gx, box.ymax + gy);
    } else {
        panTo(r, GeomPoint {Err_BoxCentreX(box), Err_BoxCentreY(box)});
    }
    showErrorBox(r, box);
}

void openPath(UiWindow* d, Review& r)
{
    G2NcReviewSettings& s = settings(r);
    // Taken from the workspace setting at each opening, so the last accepted choice is the
    // starting point.
    r.correct = G2Nc_GetFixErrors(r.w);
    Ui_CheckRadioButton(d, kSideNone, kSideLeft, s.side == 1 ? kSideLeft : s.side == 2 ? kSideRight : kSideNone);
    Ui_CheckDlgButton(d, kForAll, s.pathForAll);
    // Given to the preview, not to the path; the path receives its settings after the dialog has
    // closed.
    givePathSettings(r, r.element);
    openCommon(d, r, s.pathTool);
    r.element->tool = s.pathTool;
    fillIndex(d, r);
    NcEd_RegenerateLayerMillPath(r.w, r.target, r.reviewed);
    showZoomPair(d, false);
    zoomHome(d, r);
    // The controls are set before the preview is refreshed, because a trim that fails there
    // replaces the check box again.
    correctionControls(d, r);
    pathChanged(d, r);
}

void pathCommand(UiWindow* d, Review& r, int id, uint32_t code)
{
    G2NcReviewSettings& s = settings(r);
    switch (id) {
    case kSideNone:
    case kSideLeft:
    case kSideRight:
        draw(r, 6);
        Ui_CheckRadioButton(d, kSideNone, kSideLeft, id);
        // The side codes are 0 for none, 1 for left and 2 for right, whereas the ids run none,
        // right, left.
        r.element->values.compSide = id == kSideNone ? 0 : id == kSideLeft ? 1 : 2;
        if (id != kSideNone)
            r.element->values.compIndex = r.target->ncTable && r.target->ncTable->useComp ? nct::selectedIndex(d, kIndex, true) : 0;
        fillIndex(d, r);
        correctionControls(d, r);
        pathChanged(d, r);
        break;
    case kIndex:
        if (code == kCbnSelChange) {
            draw(r, 6);
            // No selection comes back as a negative number and is stored as 0.
            r.element->values.compIndex = std::max(0, nct::selectedIndex(d, kIndex, true));
            pathChanged(d, r);
        }
        break;
    case kReverse:
        draw(r, 6);
        // The path itself is reversed, because refreshPreview rebuilds the preview from it; a
        // reversal of the preview would be lost at once.
        NcTools_ReversePointList(r.w, r.reviewed->points);
        pathChanged(d, r);
        break;
    case kCorrect:
        draw(r, 6);
        // The state is toggled instead of read from the box, so it must already match what
        // correctionControls displayed.
        r.correct = r.correct ? 0 : 1;
        pathChanged(d, r);
        break;
    case kFirstError:
    case kLastError:
        showError(r, id == kFirstError ? Err_GoFirstBox(r.w, Err_OnLayer(r.target)) : Err_GoLastBox(r.w, Err_OnLayer(r.target)),
                  true);
        showErrorButtons(d, r, true);
        // The stepping button has just appeared where the pressed one was, so a second click goes
        // on to the next error.
        cursorToButton(d, id == kFirstError ? kNextError : kPrevError);
        break;
    case kNextError:
    case kPrevError:
        // Stepping keeps the scale and only pans, unlike the jump to the first or last error.
        showError(r, id == kNextError ? Err_GoNextBox(r.w) : Err_GoPrevBox(r.w), false);
        break;
    case kOk:
    case kIdOk:
        if (!readFeed(d, r))
            break;
        s.pathTool = r.element->tool;
        s.pathPilot = r.element->values.pilot;
        s.pathPilotTool = r.element->values.pilotTool;
        s.pathFeed = r.element->values.feedRate;
        s.side = r.element->values.compSide;
        s.index = r.element->values.compIndex;
        s.pathForAll = Ui_IsDlgButtonChecked(d, kForAll) ? 1 : 0;
        // Without a side the box is disabled and says nothing about the user's wish, so the
        // setting is left alone. Otherwise it is updated right here, in time for keepPaths, which
        // reads it to decide whether to trim this path.
        if (s.side != 0 && r.correct != G2Nc_GetFixErrors(r.w))
            Cmd_RunOp(r.w, kOpFixErrors, r.correct, 0, 0, 0, 0, nullptr);
        Ui_EndDialog(d, 1);
        break;
    case kCancel:
    case kIdCancel:
        s.pathForAll = Ui_IsDlgButtonChecked(d, kForAll) ? 1 : 0;
        Ui_EndDialog(d, 0);
        break;
    default:
        break;
    }
}

// How a review dialog opens, follows a change of the shared controls and takes its own commands.
struct ReviewKind {
    // Called once, while the dialog is being initialised.
    void (*open)(UiWindow*, Review&);
    // Called after the tool or the tool table has changed, with the element already erased.
    void (*changed)(UiWindow*, Review&);
    // Receives what commonCommand did not take.
    void (*command)(UiWindow*, Review&, int, uint32_t);
};
const ReviewKind kCircleReview {openCircle, circleChanged, circleCommand};
const ReviewKind kPathReview {openPath, pathChanged, pathCommand};

UiResult reviewProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored before the dialog is filled, because filling controls can already send commands
        // that look the Review up here.
        Ui_SetUserData(d, lParam);
        Review& r = *reinterpret_cast<Review*>(lParam);
        Ui_PlaceTopLeft(r.w, d);
        r.kind->open(d, r);
        return 1;
    }
    auto* r = reinterpret_cast<Review*>(Ui_GetUserData(d));
    // Commands that arrive before initialisation find no Review and are left unhandled.
    if (!r || message != kWmCommand)
        return 0;
    // A command message carries the control's id in the low word and the notification code in the
    // high word.
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (!commonCommand(d, *r, id, code, r->kind->changed))
        r->kind->command(d, *r, id, code);
    return 1;
}

UiWindow* owner(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// Ends the use of the scratch list, elements first and then the header. The element under review
// is not freed here.
void closeReview(Review& r)
{
    freeScratch(r);
    if (r.scratch)
        Node_FreeListHeader(r.scratch);
    r.scratch = nullptr;
}

} // namespace

int32_t G2Nc_CircleRadius(int32_t radius, int32_t toolSize, int circleEdge, int outside)
{
    // The same rule as setCircleRadius, for callers without a dialog: radius 500 and tool 101 give
    // a half of 50, so 550 inside and 450 outside. The two must be changed together.
    const int32_t h = toolSize / 2;
    if (!circleEdge)
        return radius;
    return outside ? radius - h : radius + h;
}

// Runs once per conversion before the first review, so a choice made for all remaining elements
// ends with the conversion it was made in.
void G2Nc_ResetReviewSettings(Workspace* w)
{
    if (w)
        G2Nc_ReviewSettings(w) = G2NcReviewSettings {};
}

// Returns 1 to keep the circle and 0 to drop it; a missing argument counts as drop. The circle
// itself is edited, so its values are final when this returns, and the caller stays its owner.
int G2Nc_ReviewCircle(Workspace* w, Layer* source, Layer* target, NcElement* circle)
{
    if (!w || !target || !circle)
        return 0;
    G2NcReviewSettings& s = G2Nc_ReviewSettings(w);
    Review r {w, source, target, circle};
    if (s.circleForAll) {
        // The settings come first so that the radii are worked out with the remembered tool.
        giveCircleSettings(r);
        computeRadii(r);
        setCircleRadius(r);
        regenerate(r);
        closeReview(r);
        // The last answer is repeated: after OK all remaining circles are kept, after Cancel all
        // are dropped.
        return s.circleLast;
    }
    Err_SetPanelKind(w, kErrorKind);
    Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(target));
    // Has to precede the dialog, whose opening already replaces the radius in the element.
    computeRadii(r);
    regenerate(r);
    r.kind = &kCircleReview;
    // The call returns when the dialog has closed, so passing the address of a local is sound. Any
    // result other than 1, a failure to open included, counts as drop.
    s.circleLast = Ui_DialogBoxParam(&kCircleTemplate, owner(w), reviewProc, reinterpret_cast<UiLParam>(&r)) == 1 ? 1 : 0;
    Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(target));
    closeReview(r);
    return s.circleLast;
}

// Returns 1 to keep the path and 0 to drop it. What reaches the path is the settings and any
// reversal; a trimmed outline stays in the preview, and keepPaths trims the path itself
// afterwards.
int G2Nc_ReviewMillPath(Workspace* w, Layer* source, Layer* target, NcElement* path)
{
    if (!w || !target || !path)
        return 0;
    G2NcReviewSettings& s = G2Nc_ReviewSettings(w);
    if (s.pathForAll) {
        Review r {w, source, target, path};
        givePathSettings(r, path);
        return s.pathLast;
    }
    Err_SetPanelKind(w, kErrorKind);
    Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(target));
    NcElement* preview = Nc_CopyElement(w, path, NcCopyTransform {});
    if (!preview)
        return 0;
    Review r {w, source, target, preview, path};
    // Cleared before the first draw, so that no box left from an earlier review is drawn.
    s.errorBoxShown = 0;
    regenerate(r);
    r.kind = &kPathReview;
    s.pathLast = Ui_DialogBoxParam(&kPathTemplate, owner(w), reviewProc, reinterpret_cast<UiLParam>(&r)) == 1 ? 1 : 0;
    // The box and then the preview are erased while both still exist; the path dialog does not
    // erase them when it closes.
    hideErrorBox(r);
    Disp_DrawNcElement(w, target, preview, 6);
    // On OK these are the values just accepted. After a Cancel they are the earlier ones, which
    // does no harm because the caller frees the path.
    givePathSettings(r, path);
    closeReview(r);
    Nc_FreeElement(preview);
    Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(target));
    return s.pathLast;
}

// The pointers refer to constants of the program, so they stay valid and must not be freed.
void G2Nc_ReviewTemplates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kCircleTemplate);
    out.push_back(&kPathTemplate);
}

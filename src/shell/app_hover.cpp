// Hover help: subclassed tool-window controls that show a help string in the main window's title.
#include "shell/app_hover.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app_menus.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "shell/internal/app_shell_state.h"
#include "platform/ui/ui_window.h"

namespace {

// Hover_Install swaps a control's window procedure for hoverProc and stores the list's address in
// the control's user data, which is how hoverProc finds the cell again. The first mouse move over
// a control takes the mouse capture, saves the main window's caption and writes the help string
// there. A later move outside the control, or a mouse button, ends that state. Capture, button
// flag and saved caption are one set per workspace, so one control at a time can show its help. A
// list must stay at the same address until Hover_RemoveAll has run, because the controls point to
// it.
struct HelpString {
    int id;
    const char* text;
};

// The ids have gaps, and Hover_String answers "" for those. The search is linear and takes the
// first match, so a new entry may go anywhere but needs an id of its own.
const HelpString kStrings[] = {
    {1100, "Currently active Layer. Hot Key = L"}, {1101, "Currently active Dcode. Hot Key = D"},
    {1105, "Ortho Angle Lock: 45,90 or 0(off), Hot Key = O"}, {1107, "Coordinate Readout. Click to input value"},
    {1109, "Display Grid. Click to change or use pulldown"}, {1110, "Snap to Grid. Hot Key = S"},
    {1111, "Grid visibility. Hot Key = V"}, {1112, "Object Snap. Hot Key = Z"},
    {1116, "Mirror Axis. Push to change"}, {1117, "Rotation Angle. Click to change or use pull down"},
    {1118, "Number of copies to make. Click to change"},
    {1119, "Copy data to another layer. Select data first, then push to select layer"},
    {1122, "Move data to another layer. Select data first, then push to select layer"},
    {1123, "Polarity of added data"}, {1124, "End Cap shape, Round or no end cap"},
    {1126, "Width of data to be added"}, {1129, "Next pin number in pin sequence"},
    {1130, "Current Net name. Click to change net name"}, {1141, "Toggles automatic inline pin detection mode"},
    {1142, "Checked = Draws are selectable"}, {1143, "Checked = Flashes are selectable"},
    {1144, "Push to add previous selection group to the current group"}, {1145, "Push to enter a dcode filter"},
    {1148, "Checked = Vias are selectable"}, {1149, "Checked = Components (parts) are selectable"},
    {1151, "Sets the pin type to SMT or Through"}, {1154, "Currently Active Padstack or Via"},
    {1155, "Push to TURN part 90 degrees"}, {1156, "Push to MIRROR part"},
    {1157, "Type in reference designator"}, {1158, "Type in device name"}, {1159, "To Select another Part"},
    {1160, "Cancel this command"}, {1161, "Text Style Settings. Push to change"},
    {1162, "Push to add all selectable objects to the current selection group"}, {1171, "Rename Pattern Names"},
    {1204, "Checked = Only Single layer pads and SMT pins selected as flashes"},
    {1205, "Select how segmented arcs are converted to true arcs"}, {1207, "Push to create test points"},
    {1208, "Push to select tester format to export"}, {1209, "Push to set test point creation filter"},
    {1210, "Select to add top alignment pin"}, {1211, "Select to add bottom alignment pin"},
    {1212, "Select to add thru alignment pin"},
    {1213, "Push to configure fixture, test probes, stiffeners, and drills"},
    {1214, "Push to generate test points"}, {1215, "Push to place test probes on test points"},
    {1216, "Push to check for probe collision and plate breakout"}, {1217, "Push to generate plate drills"},
    {1218, "Push to select tester format to export"},
    {1219, "Push to change display settings of fixture and test points"},
    {1220, "Select various stiffeners to add"}, {1221, "Checked = Drill data selectable"},
    {1222, "Checked = Mill data selectable"}, {1223, "Add Mill Path Line"}, {1224, "Add Mill Path Arc"},
    {1225, "Arc tangential to entry/exit"}, {1228, "Insert before path"}, {1229, "Insert after path"},
    {1230, "Operator message text"}, {1231, "Add Plated Drill Hit"}, {1232, "Add Unplated Drill Hit"},
    {1233, "Transparency mode. Hotkey = T"}, {1234, "Hilight Active Dcode.  Hotkey = H"},
    {1235, "Selected Drill Hit becomes first"}, {1236, "Selected Drill Hit becomes last"},
    {1237, "Distance to chamfer back from the vertex"}, {1238, "Fillet arc radius"},
    {1239, "Minimum angle at vertex to qualify for chamfer/fillet"},
    {1240, "Maximum angle at vertex to qualify for chamfer/fillet"},
    {1241, "Display Panel Settings dialog"}, {1242, "Display Panel Create/Edit dialog"},
    {1243, "Display Vent dialog"}, {1244, "Return to the CAM Editor"}, {1245, "Size Rule for Drill"},
    {1246, "Size Rules for Drill Sequence"}, {1247, "Layer(s) on which data exists"},
    {1248, "Return to the Panel Editor"},
};

// The result points into the vector, so it is good only until a cell is added or the list is
// cleared.
const HoverCell* cellOf(const HoverList& list, UiWindow* control)
{
    for (const HoverCell& cell : list.cells) {
        if (cell.control == control)
            return &cell;
    }
    return nullptr;
}

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Ends the hover on a mouse button. The caption is rebuilt by App_UpdateTitle here, whereas
// mouseMove puts back the saved text when the pointer leaves.
void release(Workspace* w, app_shell::Hover& hover)
{
    App_UpdateTitle(w);
    Ui_ReleaseCapture();
    hover.capture = nullptr;
}

void mouseMove(UiWindow* control, const HoverCell& cell, Workspace* w, UiLParam lParam)
{
    app_shell::Hover& hover = app_shell::Of(w).hover;
    // While a button is held no help starts, so a press that has just ended the hover is not
    // undone by the next small move.
    if (hover.buttonDown)
        return;
    // Capture keeps the moves coming to this control after the pointer has left it; without it the
    // leaving would go unseen. Because the test covers the whole workspace, a second control
    // cannot save the first one's help string as if it were the real caption.
    if (!hover.capture) {
        hover.capture = control;
        Ui_SetCapture(control);
        Ui_GetWindowText(mainOf(w), hover.savedTitle, sizeof hover.savedTitle);
        char text[160];
        std::snprintf(text, sizeof text, "%s", Hover_String(cell.stringId));
        Ui_SetWindowText(mainOf(w), text);
        return;
    }
    UiRect client {};
    Ui_GetClientRect(control, &client);
    int32_t x = Ui_ParamX(lParam);
    int32_t y = Ui_ParamY(lParam);
    // Captured moves arrive in this control's client coordinates, so a pointer to the left of it
    // or above it gives negative values.
    bool outside = x < client.left || y < client.top || x > client.right || y > client.bottom;
    if (hover.capture == control && outside) {
        Ui_SetWindowText(mainOf(w), hover.savedTitle);
        Ui_ReleaseCapture();
        hover.capture = nullptr;
    }
}

HoverList* listOf(UiWindow* control) { return reinterpret_cast<HoverList*>(Ui_GetUserData(control)); }

UiResult hoverProc(UiWindow* control, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    HoverList* list = listOf(control);
    const HoverCell* cell = list && list->w ? cellOf(*list, control) : nullptr;
    // Without a cell the control's own procedure is unknown, so there is nothing to pass the
    // message on to.
    if (!cell)
        return 0;
    auto own = reinterpret_cast<UiWndProc>(cell->ownProc);
    Workspace* w = list->w;
    app_shell::Hover& hover = app_shell::Of(w).hover;
    if (message == kWmMouseMove) {
        // The window calls in mouseMove could lead to code that changes the list, so it works on a
        // copy and not on a reference into the vector.
        HoverCell copy = *cell;
        mouseMove(control, copy, w, lParam);
    } else if (message == kWmLButtonDown || message == kWmLButtonUp) {
        // The flag is set before the release, so a move that follows the press already finds the
        // button down. The release of the button clears it, and the next move may show help again.
        hover.buttonDown = message == kWmLButtonDown;
        if (hover.capture == control)
            release(w, hover);
    }
    // A destroyed control must not stay recorded as the capture holder, or no other control could
    // start a hover. The own procedure was read above, so it still receives this message after the
    // user data is cleared.
    if (message == kWmDestroy) {
        if (hover.capture == control)
            hover.capture = nullptr;
        Ui_SetUserData(control, 0);
    }
    return Ui_CallWindowProc(own, control, message, wParam, lParam);
}

} // namespace

int Hover_Install(HoverList* list, Workspace* w, UiWindow* control, int stringId)
{
    // The cell is added before the control is touched, so running out of memory leaves the control
    // as it was.
    try {
        list->cells.push_back(HoverCell {stringId, control, nullptr});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    list->w = w;
    if (Ui_IsWindow(control)) {
        // The user data is set before the procedure is swapped, so hoverProc can reach the list
        // from its first message on. The control's user data is taken over by this and cannot hold
        // anything else.
        Ui_SetUserData(control, reinterpret_cast<intptr_t>(list));
        list->cells.back().ownProc = reinterpret_cast<void*>(Ui_SetWindowProc(control, hoverProc));
    }
    return 1;
}

void Hover_RemoveAll(HoverList* list, Workspace* w)
{
    for (const HoverCell& cell : list->cells) {
        // The own procedure goes back first and the list pointer is cleared second, the reverse of
        // the install order. A null ownProc marks a control that was not a window at install time
        // and has nothing to restore.
        if (Ui_IsWindow(cell.control) && cell.ownProc)
            Ui_SetWindowProc(cell.control, reinterpret_cast<UiWndProc>(cell.ownProc));
        // User data that names another list is left alone.
        if (Ui_IsWindow(cell.control) && listOf(cell.control) == list)
            Ui_SetUserData(cell.control, 0);
    }
    list->cells.clear();
    // The hover state is shared, so this also ends a hover that belongs to a control of another
    // list.
    if (app_shell::Hover* hover = app_shell::Find(w) ? &app_shell::Find(w)->hover : nullptr) {
        if (hover->capture)
            Ui_ReleaseCapture();
        hover->capture = nullptr;
        hover->buttonDown = false;
    }
}

const char* Hover_String(int stringId)
{
    for (const HelpString& s : kStrings) {
        if (s.id == stringId)
            return s.text;
    }
    return "";
}

// The selection modes of the edit commands and their commands (menu items 350 to 354, the
// macro statements "edit_group@" to "edit_inside@").
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "picking/cur_cursor.h"
#include "edit/select/edit_select.h"

namespace {

// Sets or clears one mode bit, checks or unchecks its menu item and chooses the glyph again;
// nothing when the bit is in that state already.
void setMode(Workspace* w, uint8_t bit, int32_t menuItem, int on)
{
    if (!w || !w->view)
        return;
    uint8_t& mode = w->view->cursorMode;
    if (((mode & bit) != 0) == (on != 0))
        return;
    mode = static_cast<uint8_t>(on ? (mode | bit) : (mode & ~bit));
    Cmd_Services().setMenuCheck(w, menuItem, on ? 1 : 0);
    Cur_SelectGlyph(w);
}

// A mode command from the menu, tool bar, a shortcut or a macro statement: the change lies
// between hiding and showing the cursor, and the command finishes at once, so that the edit
// command it interrupted resumes with the new mode.
template <class Change> void fromMenu(Workspace* w, int menu, Change change)
{
    if (!w || !w->view)
        return;
    if (menu)
        Cur_Hide(w);
    change();
    if (!menu)
        return;
    Cur_Show(w);
    if (w->command)
        w->command->done = 1;
}

uint8_t modeOf(Workspace* w) { return w && w->view ? w->view->cursorMode : 0; }

// The commands, each its switch run as from the menu.
struct ModeCommand {
    int32_t id;
    void (*run)(Workspace* w, int fromMenu);
};
constexpr ModeCommand kModeCommands[] = {{kEditCmdGroup, EditSel_ToggleGroup},
                                         {kEditCmdMultiple, EditSel_ToggleMultiple},
                                         {kEditCmdCross, EditSel_ToggleCross},
                                         {kEditCmdOutside, EditSel_SetOutside},
                                         {kEditCmdInside, EditSel_SetInside}};

int32_t modeCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    for (const ModeCommand& c : kModeCommands)
        if (c.id == route.id) {
            c.run(w, 1);
            return 1;
        }
    return 0;
}

} // namespace

void EditSel_GroupModeOn(Workspace* w) { setMode(w, kEditModeGroup, kEditCmdGroup, 1); }
void EditSel_GroupModeOff(Workspace* w) { setMode(w, kEditModeGroup, kEditCmdGroup, 0); }
void EditSel_MultipleModeOn(Workspace* w) { setMode(w, kEditModeMultiple, kEditCmdMultiple, 1); }
void EditSel_MultipleModeOff(Workspace* w) { setMode(w, kEditModeMultiple, kEditCmdMultiple, 0); }
void EditSel_CrossModeOn(Workspace* w) { setMode(w, kEditModeCross, kEditCmdCross, 1); }
void EditSel_CrossModeOff(Workspace* w) { setMode(w, kEditModeCross, kEditCmdCross, 0); }

void EditSel_ToggleGroup(Workspace* w, int menu)
{
    fromMenu(w, menu, [w] {
        const int on = (modeOf(w) & kEditModeGroup) ? 0 : 1;
        setMode(w, kEditModeGroup, kEditCmdGroup, on);
        setMode(w, kEditModeMultiple, kEditCmdMultiple, on);
    });
}

void EditSel_ToggleMultiple(Workspace* w, int menu)
{
    fromMenu(w, menu, [w] { setMode(w, kEditModeMultiple, kEditCmdMultiple, (modeOf(w) & kEditModeMultiple) ? 0 : 1); });
}

void EditSel_ToggleCross(Workspace* w, int menu)
{
    fromMenu(w, menu, [w] { setMode(w, kEditModeCross, kEditCmdCross, (modeOf(w) & kEditModeCross) ? 0 : 1); });
}

void EditSel_SetOutside(Workspace* w, int menu)
{
    fromMenu(w, menu, [w] {
        w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode | kEditModeOutside);
        Cur_SelectGlyph(w);
    });
}

void EditSel_SetInside(Workspace* w, int menu)
{
    fromMenu(w, menu, [w] {
        w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode & ~kEditModeOutside);
        Cur_SelectGlyph(w);
    });
}

// Bit 0x01 marks the plain single selection the command road starts commands with; it is no mode
// of its own, so group selection beside it is still group alone.
void EditSel_EndBareGroupMode(Workspace* w)
{
    if ((modeOf(w) & ~kEditModeSingle) == kEditModeGroup)
        EditSel_ToggleGroup(w, 0);
}

void Edit_RegisterSelectionModes()
{
    for (const ModeCommand& c : kModeCommands)
        Cmd_RegisterImmediate(c.id, modeCommand);
}

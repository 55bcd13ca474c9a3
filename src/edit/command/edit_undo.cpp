// The Undo and Redo commands over the undo journal.
#include "edit/command/edit_undo.h"

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"

namespace {

void undoOrRedo(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    if (event != kCmdEventStart)
        return;
    if (route.id == kCmdRedo)
        Undo_RedoStep(w);
    else
        Undo_UndoStep(w); // the executors end the command themselves
}

} // namespace

void Edit_RegisterUndoCommands()
{
    Cmd_RegisterInteractive(kCmdUndo, undoOrRedo);
    Cmd_RegisterInteractive(kCmdRedo, undoOrRedo);
}

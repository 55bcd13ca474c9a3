#pragma once
// Edit > Undo ("undo@", command 300) and Edit > Redo ("redo@", 301): each takes the newest step of
// the current editor's journal back, or puts it back again, and ends at once. While the running
// command claims Undo and Redo for itself the road gives them to it as its events 7 and 8 instead
// (Cmd_Start), so these handlers then never run.
void Edit_RegisterUndoCommands();

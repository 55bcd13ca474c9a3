#pragma once
// Shared steps of the command road between its files.
#include <cstdint>

struct Workspace;

namespace cmd_finish {

// Finishing a command whose done flag is set: the arrow cursor, the rubber band off, prompt 2, and
// for a current id above 0 the last repeatable command, step undo and redo withdrawn, the id and
// help context cleared and the pick filter's find iteration reset.
void Finish(Workspace* w);
// The suspended command resumes when there is one; otherwise Finish.
void FinishOrResume(Workspace* w);

} // namespace cmd_finish

namespace cmd_keys {

// Runs the action of a key that took effect on its key-up; ctrl: Ctrl was held.
void RunKey(Workspace* w, uint32_t key, bool ctrl);
// The mouse wheel at the cursor: turned away from the user (delta > 0) it zooms in, towards the
// user it zooms out, as the keypad's + and - do.
void Wheel(Workspace* w, int32_t delta);

} // namespace cmd_keys

// Forgets the router's last key, Ctrl flag and button (Cmd_ResetRoad).
void Cmd_ResetRouter();

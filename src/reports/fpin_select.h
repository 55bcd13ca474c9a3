#pragma once
// The part editor's "Pin List" box: the names of the pins of the part being edited, in pin-list
// order. Choosing a name runs "findfpin@" with it, so that a macro records every choice; Enter or
// Close ends the running command (the Find Pin command, which owns the box).
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// The box, or null after a warning when there is no part being edited or it has no pin.
UiWindow* FpinSel_Open(Workspace* w);
const UiDlgTemplate* FpinSel_Template();

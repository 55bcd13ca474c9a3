#pragma once
// The line style of new objects: polarity (bit 0x02 of the current drawing attribute's fill byte:
// set clear, cleared positive), end cap (bit 0x80: set round, cleared square) and width (internal
// units). The operations 10148 "setpolarity@", 10149 "setendcap@" and 10150 "setwidth@" change
// them and refresh the tool bar's field; other bits and fields are left as they are. Command 857
// opens the dialog "LINE_DLG" ("Line Style"), which changes them through the same operations.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

void Line_SetPolarity(Workspace* w, int32_t clear); // non-zero: clear polarity
void Line_SetEndCap(Workspace* w, int32_t round);   // non-zero: round ends
void Line_SetWidth(Workspace* w, int32_t width);
// The dialog: 1 when OK applied it, 0 when cancelled.
int Line_StyleDialog(Workspace* w, UiWindow* owner);
int32_t Line_StyleCmd(Workspace* w);
const UiDlgTemplate* Line_Template();

void Line_Register();

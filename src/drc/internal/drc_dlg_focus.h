#pragma once
// Enter in the DRC dialogs moves the focus on instead of closing them.
struct UiWindow;

// The focus goes to the next tab stop after the focused control, round to the first.
void DrcDlg_FocusNext(UiWindow* dialog);

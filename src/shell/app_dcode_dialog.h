#pragma once
// The D-code chooser of the aperture module, built on the dialog framework.
struct UiDlgTemplate;

// Fills the aperture module's shell services (the chooser, the warning and question boxes, the
// current workspace; entries already filled are kept) and registers command 850, which makes the
// chosen D-code current.
void App_RegisterDcodeChooser();
const UiDlgTemplate* DcodeDlg_ChooserTemplate();

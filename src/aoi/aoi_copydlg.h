#pragma once
// "Copy Setup Source" (the layer whose set-up is copied) and "Copy Setup Target" (the layers that
// receive its parameters, learn values and scan geometry; every other layer ticked at first).
// Headless each is answered by OK: the first layer copied to all the others.
struct UiWindow;
struct Workspace;

enum AoiCopyDlgId {
    kAoiCopySourceCancel = 201, kAoiCopySourceList = 202, kAoiCopySourceOk = 203,
    kAoiCopyTargetOk = 301, kAoiCopyTargetCancel = 302, kAoiCopyTargetList = 303, kAoiCopyTargetSource = 304,
    kAoiCopyTargetAll = 305, kAoiCopyTargetNone = 306,
};

// 1 when a source was chosen (and its target dialog run), 0 on Cancel.
int AoiDlg_CopySetup(Workspace* w, UiWindow* owner);

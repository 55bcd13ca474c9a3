#pragma once
// Analysis > Part to Part Spacing (command 1026): the dialog "DRC_FP_DLG" edits a copy of the
// design's part-to-part checks (list 1000 with Add, Delete, Load and Save of ".p2p" files; per
// part a combo box with every part first, any or specific angles, the kind and the clearance in
// the workspace's unit). Run and Close hand the copy back through the macro operations (Run then
// checks the design), Cancel drops it.
#include "platform/ui/ui_window.h"

struct P2pList;
struct UiDlgTemplate;
struct Workspace;

constexpr int32_t kP2pDlgCommand = 1026;
constexpr int kP2pDlgChecks = 1000;
constexpr int kP2pDlgAdd = 1001;
constexpr int kP2pDlgDelete = 1002;
constexpr int kP2pDlgLoad = 1003;
constexpr int kP2pDlgSave = 1004;
constexpr int kP2pDlgPart1 = 1010; // 1011 any angle, 1012 specific angles, 1013-1016 0/90/180/270
constexpr int kP2pDlgPart2 = 1020; // 1021-1026 likewise
constexpr int kP2pDlgKind = 1030;  // 1030-1033: O2O, P2P, O2P, P2O
constexpr int kP2pDlgClearance = 1034;
constexpr int kP2pDlgUnit = 1035;
constexpr int kP2pDlgRun = 1040;
constexpr int kP2pDlgClose = 1041;
constexpr int kP2pDlgCancel = 1042;

// Runs the dialog; kIdOk after Run (the check has run), 0 after Close, kIdCancel after Cancel.
UiResult P2p_Dialog(Workspace* w);
// The design's checks made equal to the copy by the macro operations: deletions first, then for
// each check of the copy its differing fields (a new one is added and gets all six).
void P2p_ApplyChecks(Workspace* w, const P2pList* copy);
const UiDlgTemplate* P2p_DialogTemplate();
void P2p_RegisterDialog();

#pragma once
// The Composites dialog of Tables > Composites ("COMPOSITE_DLG"): the design's composites edited
// on a working copy; OK applies the differences as the "edit_compo@", "edit_compo_bkg@",
// "reset_composite@" and "setcompo@" operations, so a macro replays them, in one undo step.
// 1 when OK changed anything; 0 on Cancel, when nothing changed, or without a design.
struct UiDlgTemplate;
struct Workspace;

int LyrCmd_CompositeDialog(Workspace* w);
const UiDlgTemplate* LyrCmd_CompositeTemplate();
// The model's dialog service and the Tables > Composites command (start-up).
void LyrCmd_RegisterComposites();

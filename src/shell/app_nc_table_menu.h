#pragma once
// The NC editor's Tables menu lists the design's NC tool tables after its own items: a separator,
// "%d: %s" for each of the first six numbered tables (commands 1242-1247, which open the NC Tool
// Table dialog on that table) and, past six, the entry that lists them all (1248).
struct Workspace;

// Takes the previous table entries out of the NC editor's menu and adds the current ones; the
// menu bar is redrawn when the NC editor shows it. Nothing while that menu is not loaded.
void NcTblMenu_Rebuild(Workspace* w);

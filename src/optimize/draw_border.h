#pragma once
// Draw To One-Up Border: lines and arcs that outline the board become the design's border
// outline, grown or shrunk by an offset. A pick collects the picked piece and every piece whose
// end lies within a mil of the chain's ends; the pieces are chained end to end (arcs as chords
// within the arc deviation) and, at Back or End, the dialog D2BDLG asks for the offset.
// Draw2Border_Set_Border@ (11175, the offset) makes the border and ends the command;
// Draw2Border_Cancel@ (11176) ends it with nothing changed.
//
// Glossary
//   chain   the joined paths of the picked pieces, as a list of points in order; the joining
//           compares the four end distances (chain first or last to path first or last): an exact
//           meeting wins (last-to-first, first-to-last, first-to-first, last-to-last in that
//           order), otherwise the smallest distance, ties to the earlier of the same order
//           first-first, first-last, last-first, last-last
//   offset  the border's growth (above 0) or shrink (below 0), internal units; the program run
//           keeps it between runs of the command
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct DrawAttr;
struct Item;
struct SList;
struct Workspace;

// The path of a piece: a line's vertices, an arc's chords from start to end within the
// deviation; nothing for other kinds.
std::vector<GeomPoint> D2b_PathOf(const Item* item, double deviation);
// Joins the path to the chain by the rule of the glossary; the meeting vertex stays once.
void D2b_JoinPath(std::vector<GeomPoint>* chain, std::vector<GeomPoint> path);
// The chain of the pieces: the first piece's path, then repeatedly the piece with the smallest
// distance between one of its ends and one of the chain's ends.
std::vector<GeomPoint> D2b_ChainPaths(std::vector<std::vector<GeomPoint>> paths);

// The offset border of the closed chain: a copy for offset 0; else the chain grown or shrunk, when
// that gives exactly one polygon. A new closed vertex list; *failed is set (and the list is a
// copy of the chain) when the offset border could not be made.
SList* D2b_MakeBorder(Workspace* w, const std::vector<GeomPoint>& closedChain, int32_t offset, bool* failed);

// The dialog's preview: the view zoomed to the border's extents grown on every side by 5% of
// their larger side (truncated), repainted, and the border drawn on it highlighted with the
// attribute's width (the current one when null).
Box D2b_PreviewBox(const SList* border);
void D2b_ShowPreview(Workspace* w, const SList* border, const DrawAttr* attr);

// The offset the program run keeps (0 at first).
int32_t D2b_Offset(Workspace* w);

// The command 621 and the operations 11175 and 11176 (start-up).
void D2b_RegisterCommands();

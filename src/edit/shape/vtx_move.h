#pragma once
// The vertex, segment and void editors that the edit operations over a selection call for the
// selection kinds 9, 10 and 30 to 34, under the edit state of the view.
//
// Codes 2, 5, 6, 7 and 10 move the highlighted vertices (bit 7 of the flag byte, or bit 3 for a
// line) of the line, outline or void the item names, each with the edit transform (the angle truncated
// toward zero to whole degrees); a polygon's closing vertex follows its first vertex and never
// moves by itself. Each moved vertex is journalled as a transform replay of its vertex kind, but
// for a turn by an angle other than a quarter turn its old point is kept instead, so that undo
// brings back exactly the coordinates the truncating turn lost. An
// outline or void is first moved on a trial copy: when the copy fails the polygon validity check
// the failure is reported and nothing changes. Code 11 deletes the highlighted vertices (an
// outline's or a void's after a trial); code 12 deletes the segment a line segment item names, or
// the highlighted vertices of an outline or void segment after a trial. A moved void that then
// overlaps other voids is merged with them. A whole void (kind 34) goes to the void editor
// (vtx_void.h) for codes 2 to 7 and 10.
struct SelItem;
struct Workspace;

// 1 when the item's object changed, 0 when nothing changed (refused, or a code or kind that does
// nothing here).
int Edit_VertexItem(Workspace* w, SelItem* item, int code);

// Registers the transform replays of the vertex kinds (9, 30, 32) with the journal, the model's
// link and unlink operations of those kinds staying, and the kind of a turned vertex's old point. Called once at start-up, after the model's
// journal kinds.
void Edit_RegisterVertexUndo();

#pragma once
// The coordinate entry "COORD_DLG": the next point of the running command typed as X and Y,
// absolute or relative to the last point, instead of clicked. Accepting moves the cursor there and
// sends the command a point event exactly as a click would (journaled), with ortho, object snap
// and grid snap off for that one point. One modeless dialog at a time, opened by a click on the
// status bar's coordinate field.
//
// Units     millimetres when the workspace unit is millimetres, inches otherwise; a value must
//           lie within ±715,000,000 internal units (after adding the reference point when
//           relative).
// Syntax    leading blanks, at most one '@' (relative), an optional sign, digits with at most one
//           point, trailing blanks after a digit. Empty (or blanks only) reads as 0.
#include <cstdint>

#include "model/geom_types.h"

struct Workspace;
struct UiDlgTemplate;

constexpr int kCoordXLabel = 1000;
constexpr int kCoordYLabel = 1001;
constexpr int kCoordX = 1002;
constexpr int kCoordY = 1003;
constexpr int kCoordAbs = 1004;
constexpr int kCoordRel = 1005;
constexpr int kCoordAutoPan = 1007;
constexpr int kCoordClose = 1999;

// A field's text: 1 when its syntax is valid; *relative whether it holds an '@', *digits whether it
// holds a digit, *value the number after the '@' (0 without digits).
int Coord_ParseField(const char* text, int* relative, int* digits, double* value);
// Syntax and range of one field's text (axis 0 X, 1 Y); relative when the text has an '@' or the
// dialog's mode is relative (then the reference point's coordinate counts too).
int Coord_FieldValid(Workspace* w, const char* text, int axis, int relativeMode);

void Coord_Open(Workspace* w);
void Coord_Close(Workspace* w);
void Coord_Refresh(Workspace* w);
// The reference points: Set makes the point the current one, Step first makes the current one the
// previous one; both refill the dialog's fields.
void Coord_SetReference(Workspace* w, GeomPoint p);
void Coord_StepReference(Workspace* w, GeomPoint p);
// The reference mark of relative entry drawn again after a repaint (nothing in absolute mode or
// with the dialog closed); Set and Step move it, the mode buttons and Close draw or erase it.
void Coord_RedrawReferenceMark(Workspace* w);

const UiDlgTemplate* Coord_Template();
// The status bar's coordinate field and the command road's picked-point hook.
void Coord_Register();

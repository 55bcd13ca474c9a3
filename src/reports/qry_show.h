#pragma once
// What the query window shows for a picked object and for a rule check violation.
//
// Qry_ShowObject fills the query box from line 1400 with the first item of the current selection
// by its selection kind (pins, components, nets, flashes, vias, layer objects, fixture probes),
// clears it from the next free line and fills its drop-down list where the object has one. An
// empty selection or a kind it does not describe empties the box. Showing an object with an
// aperture makes its layer and D-code current, so that the next Add command takes them.
//
// Long lengths read in inches when the unit is mil and in millimetres otherwise, with the
// precision's decimals and the unit name; areas in square inches or square millimetres.
#include <cstdint>

struct DrcViolation;
struct SelItem;
struct Workspace;

void Qry_ShowObject(Workspace* w);
// One selection item into the box (the item is not freed); the next free line.
int Qry_ShowItem(Workspace* w, int box, const SelItem* item);
// A violation of the rule check into the box (null clears it from line 1400).
void Qry_ShowDrcViolation(Workspace* w, int box, const DrcViolation* v);

int Qry_AddLongLength(Workspace* w, int box, int line, int label, double length);
int Qry_AddArea(Workspace* w, int box, int line, int label, double area);
int Qry_AddDcodeLine(Workspace* w, int box, int line, int32_t index);
int Qry_AddDcodeLines(Workspace* w, int box, int line, int32_t index);
int Qry_AddNetLine(Workspace* w, int box, int line, const char* net);

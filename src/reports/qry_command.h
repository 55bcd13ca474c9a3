#pragma once
// Info > Query: one interactive command for every query menu entry. The entry's case constant is
// the query kind, which fixes the pick filter, the window's title and the status prompt. Each
// pick replaces the window's contents; the design rule query (kind 18) picks recorded violations
// instead of objects, and repeated picks at one place cycle through the violations there.
//
// Kinds  0 all, 1 D-code, 2 part-editor pin, 4 part, 5 net, 7 padstack, 18 rule violation,
//        37 test point, 39 fixture probe, 41 stiffener, 45 NC data, 47 mill paths, 48 drill
//        paths, 49 tabs, 50 symbol, 51 drill sequence, 52 symbol drill, 58 step image.
#include <cstdint>

struct PickFilter;
struct Workspace;
struct Box;
struct DrcViolation;

constexpr int32_t kQryKindAll = 0;
constexpr int32_t kQryKindDcode = 1;
constexpr int32_t kQryKindNet = 5;
constexpr int32_t kQryKindViolation = 18;

void Qry_Command(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t kind);
// The pick filter of the kind over the visible layers (or the shown composite's).
void Qry_SetupFilter(Workspace* w, PickFilter* filter, int32_t kind);
void Qry_ClearSelection(Workspace* w);
// Whether the square of half-size range about (x, y) meets the design extents moved by an offset
// of a step-and-repeat index in use.
bool Qry_InStepImage(Workspace* w, int32_t x, int32_t y, int32_t range, const Box& extents);
// The next violation after the one shown last that the pick box meets is shown (1); with none the
// window is emptied and 0 answered.
int Qry_PickDrcViolation(Workspace* w, int32_t x, int32_t y, int32_t range);
// The text number (module 520) of a check kind bit.
int Qry_KindText(int32_t kind);
// The rule check's browsing: the violation in the second box (null closes it).
void Qry_ShowDrcCurrent(Workspace* w, const DrcViolation* v);

// The query commands with the command road and the rule check's box with its browsing; done once
// by the shell at start-up.
void Qry_RegisterModule();

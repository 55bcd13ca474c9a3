#pragma once
// Knockout statements (KO) of RS-274-X: D or C for the knockout polarity, then a box X, Y, I, J in
// the file unit, or K with a border width drawn around the whole design at the end of the read.
#include "gerber/internal/gbr_param_scan.h"

struct GbrParseContext;
struct GbrRun;
struct GbrRecord;
struct Workspace;

int Gbr_ParamKO(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// A block of a parameter section that no statement claims: the rest of a knockout whose polarity
// block came just before (%KOC*K0.1*%), else nothing. Returns 0.
int Gbr_KnockoutFollowOn(Workspace* w, const GbrRecord& rec, GbrParseContext* ctx);
// At the end of a read that made its context, before the composite is tidied: the border box of a
// K statement of that context, on its knockout layer.
void Gbr_FinishKnockout(GbrRun* run, Workspace* w, const GbrParseContext* ctx);

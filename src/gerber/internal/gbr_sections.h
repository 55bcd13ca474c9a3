#pragma once
// Parameter statements with files of their own: polarity (IP, LP) and step and repeat (SR).
#include <cstdint>

#include "gerber/internal/gbr_param_scan.h"

struct GbrParseContext;
struct Workspace;

int Gbr_ParamIP(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
int Gbr_ParamLP(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// At the end of a read that made its context: a composite of a single entry over a clear
// background is a plain positive layer and needs none, so it is deleted.
void Gbr_DropPlainComposite(Workspace* w, GbrParseContext* ctx);
// A composite the read leaves with a clear layer becomes the one the composite view shows, and
// the view comes on: the design then shows the clear areas clear, as the file images them.
void Gbr_ShowClearComposite(Workspace* w, const GbrParseContext* ctx);
// SR: X and Y repeat counts, I and J steps; an empty statement (or counts 1 and 1) ends the step
// and repeat. The context's step-and-repeat index follows.
int Gbr_ParamSR(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// The largest number of images one step and repeat may make.
constexpr int64_t kGbrMaxStepImages = 10000;

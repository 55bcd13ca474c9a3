#pragma once
// Parameter statements with files of their own: polarity (IP, LP) and step and repeat (SR).
#include <cstdint>

#include "gerber/internal/gbr_param_scan.h"

struct GbrParseContext;
struct Layer;
struct GbrRun;
struct Workspace;

int Gbr_ParamIP(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
int Gbr_ParamLP(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// At the end of a read that made its context: a composite of a single entry over a clear
// background is a plain positive layer and needs none, so it is deleted.
void Gbr_DropPlainComposite(Workspace* w, GbrParseContext* ctx);
// The end of a Fire read: a set of files is one image, so the read's layer joins the set's
// composite with the file's layer polarity; the first file that names a next file makes the
// composite (lowest free number, mirrored when its layer is, the layer's name as plot file name).
// The last file of a set with a negative image makes the background dark and turns every entry's
// polarity about. Answers hasNext: true when the read goes on to the next file, ctx->composite
// then naming the set's composite.
bool Gbr_FireEnterChainLayer(Workspace* w, GbrParseContext* ctx, bool hasNext);
// A composite the read leaves with a clear layer becomes the one the composite view shows, and
// the view comes on: the design then shows the clear areas clear, as the file images them.
void Gbr_ShowClearComposite(Workspace* w, const GbrParseContext* ctx);
// At the end of a read that made its context, the image statements that act on the whole image:
// a justify (IJ) moves what the read made so that its extent lies as the statement says about the
// origin (internal units); then a negative image (IPNEG) becomes a dark area over the image's
// extent on a layer of its own, under what the read made, whose polarities turn about, in the
// read's composite (made when the read had none). Neither is applied when the layer the read
// started on held data before it (the read's objects cannot be told from the others): a notice
// says so.
void Gbr_FinishImage(Workspace* w, GbrParseContext* ctx, Layer* startLayer, int32_t originX, int32_t originY);
// SR: X and Y repeat counts, I and J steps; an empty statement (or counts 1 and 1) ends the step
// and repeat. The context's step-and-repeat index follows.
int Gbr_ParamSR(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// AB: "ABD<n>" opens a block that defines D-code <n>, "AB" alone closes the innermost; 18 for a
// D-code outside D10 to D9999, 1 when malformed. Meanwhile the objects read are the block's.
int Gbr_ParamAB(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// LP inside an open block: the polarity of the block's objects that follow; no layer is made.
int Gbr_BlockPolarity(Workspace* w, GbrCursor& c, GbrParseContext* ctx);
// At the end of a read: blocks still open are closed as they stand, and the read says so.
void Gbr_CloseOpenBlocks(GbrRun* run, Workspace* w, GbrParseContext* ctx);
// True when the D-code number was defined by a block of the run.
bool Gbr_IsBlockDcode(const GbrRun* run, int32_t number);
// The largest number of images one step and repeat may make.
constexpr int64_t kGbrMaxStepImages = 10000;

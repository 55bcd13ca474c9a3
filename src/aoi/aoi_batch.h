#pragma once
// Writing a whole job: every layer's files, each announced to the AOI server (or kept as a flag
// file), and the macro operation that does it for a job file without asking anything.
#include <cstdint>
#include <string>

#include "aoi/aoi_net.h"

struct AoiCtx;
struct Workspace;

// Writes and announces every layer of the set-up's job, numbered 1, 2, ... in list order. With
// send the notices go to the stored server until one fails; after that, and without send or a
// server, every layer's notice is kept as a flag file. Each layer is logged. False at the first
// layer that could not be written (the later ones are not).
bool AoiNet_WriteJobLayers(AoiCtx* ctx, Workspace* w, bool send, const std::string& aoiSet,
                           const AoiNetDeadlines& deadlines = {});
// The operation "camtek_batch@ send, version,,,, path": loads the job file, opens its design and
// writes the job with AOI set "2v50" (version nonzero) or "2v20". 1 when every layer was
// written; 0 when the file is no job file or the job could not be read, opened or written.
int AoiFlow_Batch(Workspace* w, bool send, int32_t version, const std::string& jobPath);
// Registers the operations of the AOI job export.
void Aoi_RegisterOps();

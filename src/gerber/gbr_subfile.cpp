// The sub-file list of the import driver (see gbr_subfile.h) and the reading of placed sub-files.
#include "gerber/gbr_subfile.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/steprpt.h"

namespace {

// Longer paths are refused, not cut; one of exactly 260 characters is accepted.
constexpr size_t kMaxPathLength = 260;

int highestIndex(const GbrRun* run)
{
    // Entries without an index yet hold a negative one and never raise this, so the answer is 0
    // until an index has been given.
    int highest = 0;
    for (const FileAperture& f : run->subFiles)
        if (f.index > highest)
            highest = f.index;
    return highest;
}

} // namespace

int Gbr_CountFileApertures(const GbrRun* run) { return run ? static_cast<int>(run->subFiles.size()) : 0; }

int Gbr_RegisterFileAperture(GbrRun* run, int32_t dcode, const char* path, int orientation)
{
    if (!run || !path || !*path || std::strlen(path) > kMaxPathLength || orientation < 0 || orientation > 7)
        return 0;
    // A D-code places one sub-file: whichever entry had it gives it up.
    for (FileAperture& f : run->subFiles)
        if (f.dcode == dcode)
            f.dcode = 0;
    for (FileAperture& f : run->subFiles)
        if (f.path == path && f.orientation == orientation) {
            // The entry keeps its index and placements under the new D-code. The same path in
            // another orientation gets an entry of its own.
            f.dcode = dcode;
            return 1;
        }
    FileAperture f;
    f.path = path;
    f.dcode = dcode;
    f.orientation = orientation;
    run->subFiles.push_back(std::move(f));
    return 1;
}

FileAperture* Gbr_FindFileApertureByDcode(GbrRun* run, int32_t dcode)
{
    // 0 marks an entry that has lost its D-code, so a search for 0 must not find one.
    if (!run || dcode == 0)
        return nullptr;
    for (FileAperture& f : run->subFiles)
        if (f.dcode == dcode)
            return &f;
    return nullptr;
}

FileAperture* Gbr_FindFileApertureByPath(GbrRun* run, const char* path)
{
    if (!run)
        return nullptr;
    // Several orientations can share a path; the first one registered is answered.
    for (FileAperture& f : run->subFiles)
        if (path && f.path == path)
            return &f;
    return nullptr;
}

int Gbr_FileApertureIndex(const FileAperture* f) { return f ? f->index : -1; }
int32_t Gbr_FileApertureDcode(const FileAperture* f) { return f ? f->dcode : 0; }

int Gbr_PlaceFileApertureFlash(GbrRun* run, Workspace* w, int32_t dcode, int32_t point[2], bool* first)
{
    *first = false;
    FileAperture* f = Gbr_FindFileApertureByDcode(run, dcode);
    if (!f || !w)
        return 0;
    // The index is chosen at the first flash and kept for later ones. The search starts from the
    // highest index held by the listed sub-files.
    if (f->index < 0) {
        const int found = StepRpt_FindFreeAfter(w, highestIndex(run));
        f->index = found == kStepRptFull ? 255 : found;
    }
    GeomPoint p{point[0], point[1]};
    // Only the copy p is transformed; point keeps the file's own coordinates, which the pending
    // position needs.
    Plot_TransformPoint(&run->plot, &p);
    const int32_t layer = Layer_GetNumber(run->attr.layer);
    for (const FileAperture::Placement& at : f->placements)
        if (at.layer == layer) {
            // A later flash on the same layer answers its distance from the first placement:
            // (1000, 2000) and then (1500, 2600) give (500, 600), with first left false.
            point[0] = static_cast<int32_t>(int64_t(p.x) - at.x);
            point[1] = static_cast<int32_t>(int64_t(p.y) - at.y);
            return f->index;
        }
    *first = true;
    f->placements.push_back({layer, p.x, p.y});
    f->pending = true;
    // Kept untransformed because Gbr_PlaceFileApertures hands this position to Plot_PushState,
    // while the placement above holds the transformed one.
    f->pendingX = point[0];
    f->pendingY = point[1];
    return f->index;
}

void Gbr_PlaceFileApertures(GbrRun* run, Workspace* w)
{
    std::list<FileAperture> detached;
    // The run's list is emptied while files are read, so sub-files registered by a nested read go
    // into a separate list and do not disturb this loop.
    detached.swap(run->subFiles);
    for (FileAperture& f : detached) {
        if (!f.pending)
            continue;
        // Must be matched by the pop after the read, so that the next sub-file starts from the
        // placing file's state.
        Plot_PushState(&run->plot, f.orientation, f.pendingX, f.pendingY);
        if (DcodeTable* table = Dcode_TableOf(w))
            Dcode_ResetRemap(table);
        // A sub-file that cannot be opened reads nothing; the placing file's read goes on.
        Gbr_ReadFileIn(run, w, f.path.c_str(), -1, f.index, 0, 0, nullptr);
        Plot_PopState(&run->plot);
        // Cleared so that another call does not read the same placement again.
        f.pending = false;
    }
    // Entries registered during the reads go after the earlier ones, and the swap then gives the
    // run the joined list. Splicing moves list nodes without copying, so pointers to entries stay
    // valid.
    detached.splice(detached.end(), run->subFiles);
    run->subFiles.swap(detached);
}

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
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/steprpt.h"

struct FileAperture {
    struct Placement {
        int32_t layer; // layer number
        int32_t x, y;  // internal units after the interpreter transform
    };
    std::vector<Placement> placements;
    int index = -1;
    std::string path;
    int32_t dcode = 0;
    int orientation = 0;
    bool pending = false;
    int32_t pendingX = 0, pendingY = 0; // before the transform
};

namespace {

constexpr size_t kMaxPathLength = 260;

std::list<FileAperture> g_list; // a list keeps entries in place while it grows

int highestIndex()
{
    int highest = 0;
    for (const FileAperture& f : g_list)
        if (f.index > highest)
            highest = f.index;
    return highest;
}

} // namespace

void Gbr_ClearFileApertures(Workspace*) { g_list.clear(); }

int Gbr_CountFileApertures() { return static_cast<int>(g_list.size()); }

int Gbr_RegisterFileAperture(Workspace*, int32_t dcode, const char* path, int orientation)
{
    if (!path || !*path || std::strlen(path) > kMaxPathLength || orientation < 0 || orientation > 7)
        return 0;
    // A D-code places one sub-file: whichever entry had it gives it up.
    for (FileAperture& f : g_list)
        if (f.dcode == dcode)
            f.dcode = 0;
    for (FileAperture& f : g_list)
        if (f.path == path && f.orientation == orientation) {
            f.dcode = dcode;
            return 1;
        }
    FileAperture f;
    f.path = path;
    f.dcode = dcode;
    f.orientation = orientation;
    g_list.push_back(std::move(f));
    return 1;
}

FileAperture* Gbr_FindFileApertureByDcode(int32_t dcode)
{
    if (dcode == 0)
        return nullptr;
    for (FileAperture& f : g_list)
        if (f.dcode == dcode)
            return &f;
    return nullptr;
}

FileAperture* Gbr_FindFileApertureByPath(const char* path)
{
    for (FileAperture& f : g_list)
        if (path && f.path == path)
            return &f;
    return nullptr;
}

int Gbr_FileApertureIndex(const FileAperture* f) { return f ? f->index : -1; }
int32_t Gbr_FileApertureDcode(const FileAperture* f) { return f ? f->dcode : 0; }

int Gbr_PlaceFileApertureFlash(Workspace* w, int32_t dcode, int32_t point[2], bool* first)
{
    *first = false;
    FileAperture* f = Gbr_FindFileApertureByDcode(dcode);
    if (!f || !w || !w->drawAttr)
        return 0;
    if (f->index < 0) {
        const int found = StepRpt_FindFreeAfter(w, highestIndex());
        f->index = found == kStepRptFull ? 255 : found;
    }
    GeomPoint p{point[0], point[1]};
    Plot_TransformPoint(&p);
    const int32_t layer = Layer_GetNumber(w->drawAttr->layer);
    for (const FileAperture::Placement& at : f->placements)
        if (at.layer == layer) {
            point[0] = static_cast<int32_t>(int64_t(p.x) - at.x);
            point[1] = static_cast<int32_t>(int64_t(p.y) - at.y);
            return f->index;
        }
    *first = true;
    f->placements.push_back({layer, p.x, p.y});
    f->pending = true;
    f->pendingX = point[0];
    f->pendingY = point[1];
    return f->index;
}

void Gbr_PlaceFileApertures(Workspace* w)
{
    std::list<FileAperture> detached;
    detached.swap(g_list);
    for (FileAperture& f : detached) {
        if (!f.pending)
            continue;
        Plot_PushState(f.orientation, f.pendingX, f.pendingY);
        if (DcodeTable* table = Dcode_TableOf(w))
            Dcode_ResetRemap(table);
        // A sub-file that cannot be opened reads nothing; the placing file's read goes on.
        Gbr_ReadFile(w, f.path.c_str(), -1, f.index, 0, 0, nullptr);
        Plot_PopState();
        f.pending = false;
    }
    detached.splice(detached.end(), g_list);
    g_list.swap(detached);
}

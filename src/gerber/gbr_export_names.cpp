// The design's input files and the export file names proposed in their place.
#include "gerber/gbr_export_names.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <sys/stat.h>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/os/os_path.h"

namespace {

// Builds export file names that avoid the design's own input files. A list of input paths is
// gathered afresh on each call from the layer lists, the remembered name and the read files noted
// in the Gerber workspace record, and both the input check and the proposer compare against it by
// file identity. Gbr_NoteReadFile and Gbr_NoteExportFolder fill that record, so a proposal
// reflects only what was noted before it.
constexpr int kFileTypeGerberOut = 1001;

// The path made absolute against the working folder, "." and ".." resolved and links followed as
// far as the folders exist: one text for every way of naming the same place.
std::string resolved(const std::string& path)
{
    std::string absolute = path;
    // With the working folder /work, "out.gbr" becomes "/work/out.gbr"; an empty path becomes
    // /work itself.
    if (absolute.empty() || absolute[0] != '/') {
        char here[PATH_MAX] = "";
        Path_GetCurrentDir(here, sizeof here);
        absolute = std::string(here) + (absolute.empty() ? "" : "/" + absolute);
    }
    char out[PATH_MAX];
    // realpath fails when any part of the path is missing, which an export target often is.
    if (realpath(absolute.c_str(), out))
        return out;
    // A file that does not exist yet: its folder resolved, its name as it stands.
    const size_t slash = absolute.find_last_of('/');
    const std::string folder = absolute.substr(0, slash), name = absolute.substr(slash + 1);
    // For "/new.gbr" the folder part is empty, so the absolute text is returned as it is. The test
    // for "/" keeps a folder that resolves to the root from giving "//name".
    if (!folder.empty() && realpath(folder.c_str(), out))
        return std::string(out) + (std::string(out) == "/" ? "" : "/") + name;
    return absolute;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    // Device and inode also match hard links, whose resolved texts differ; the texts decide only
    // when at least one of the files cannot be examined.
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolved(a) == resolved(b);
}

void addLayerFiles(const LayerList* list, std::vector<std::string>* files)
{
    // A layer without a file name is skipped, since an empty path would resolve to the working
    // folder.
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->fileName[0])
            files->push_back(l->fileName);
}

std::vector<std::string> inputFiles(Workspace* w)
{
    std::vector<std::string> files;
    if (!w)
        return files;
    addLayerFiles(w->mainLayers, &files);
    // Both pointers may refer to one list, which is then added once.
    if (w->altLayers != w->mainLayers)
        addLayerFiles(w->altLayers, &files);
    if (w->remembered[0].name[0])
        files.push_back(w->remembered[0].name);
    if (Gbr_RecordIfMade(w))
        files.insert(files.end(), Gbr_RecordIfMade(w)->readFiles.begin(), Gbr_RecordIfMade(w)->readFiles.end());
    return files;
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name without its extension, and the extension without its point ("" for none; a leading
// point starts no extension).
void splitName(const std::string& name, std::string* stem, std::string* extension)
{
    const size_t point = name.find_last_of('.');
    // Only the last point splits: "board.top.gtl" gives "board.top" and "gtl".
    const bool has = point != std::string::npos && point > 0;
    *stem = has ? name.substr(0, point) : name;
    *extension = has ? name.substr(point + 1) : std::string();
}

std::string lowered(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which
    // non-ASCII bytes can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Proposer {
    std::string folder;
    std::string extension; // with its point
    std::vector<std::string> inputs;
    std::vector<std::string> taken; // the proposals so far, lowered

    bool free(const std::string& path) const
    {
        // Names differing only in case would be one file on a disk that ignores case.
        if (std::find(taken.begin(), taken.end(), lowered(path)) != taken.end())
            return false;
        // An existing file that is not an input still counts as free here.
        return std::none_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return sameFile(in, path); });
    }

    std::string propose(const std::string& stem)
    {
        std::string path = folder + stem + extension;
        // If "top.gbr" is an input and "top_2.gbr" was already proposed, the result is
        // "top_3.gbr".
        for (int n = 2; !free(path) && n < INT_MAX; ++n)
            path = folder + stem + "_" + std::to_string(n) + extension;
        taken.push_back(lowered(path));
        return path;
    }
};

} // namespace

void Gbr_NoteReadFile(Workspace* w, const char* path)
{
    GbrWorkspace* g = path && path[0] ? Gbr_WorkspaceOf(w) : nullptr;
    if (!g)
        return;
    // Resolved now, so a later change of working folder cannot alter which file is meant.
    const std::string file = resolved(path);
    if (std::find(g->readFiles.begin(), g->readFiles.end(), file) != g->readFiles.end())
        return;
    // At the limit the oldest note is dropped; a repeated read returned above and does not renew
    // its place.
    if (g->readFiles.size() >= kGbrReadFilesKept)
        g->readFiles.erase(g->readFiles.begin());
    g->readFiles.push_back(file);
}

bool Gbr_IsInputFile(Workspace* w, const char* path)
{
    if (!path || !path[0])
        return false;
    const std::vector<std::string> inputs = inputFiles(w);
    return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return sameFile(in, path); });
}

std::string Gbr_ExportFolder(Workspace* w)
{
    const GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (g && !g->lastExportFolder.empty())
        return g->lastExportFolder;
    std::string folder;
    if (w && w->fileNames[kEditorCam][0]) {
        const std::string design = resolved(w->fileNames[kEditorCam]);
        // Keeps the slash: "/jobs/a/board.x" gives "/jobs/a/".
        folder = design.substr(0, design.find_last_of('/') + 1);
    } else {
        folder = resolved(".");
    }
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

void Gbr_NoteExportFolder(Workspace* w, const char* file)
{
    GbrWorkspace* g = file && file[0] ? Gbr_WorkspaceOf(w) : nullptr;
    if (!g)
        return;
    const std::string path = resolved(file);
    g->lastExportFolder = path.substr(0, path.find_last_of('/') + 1);
}

std::vector<std::string> Gbr_ProposeExportFiles(Workspace* w, const std::vector<std::string>& names,
                                                const std::vector<std::string>& fallbacks, const std::string& ownExtension)
{
    Proposer p;
    p.folder = Gbr_ExportFolder(w);
    const char* extension = Model_Services().fileTypeExtension(w, kFileTypeGerberOut);
    // The caller's extension wins, then the configured one if not empty, then ".gbr".
    p.extension = !ownExtension.empty() ? ownExtension : extension && extension[0] ? extension : ".gbr";
    if (p.extension[0] != '.')
        p.extension.insert(0, ".");
    p.inputs = inputFiles(w);
    std::vector<std::string> stems(names.size()), extensions(names.size());
    std::map<std::string, int> alike;
    // All stems must be counted before any file is named, because the first row's name depends on
    // later rows.
    for (size_t k = 0; k < names.size(); ++k) {
        splitName(fileNameOf(names[k]), &stems[k], &extensions[k]);
        if (stems[k].empty() && k < fallbacks.size())
            splitName(fileNameOf(fallbacks[k]), &stems[k], &extensions[k]);
        ++alike[lowered(stems[k])];
    }
    std::vector<std::string> files;
    for (size_t k = 0; k < names.size(); ++k) {
        // With ".gbr" output, "board.gbr" and "board.GTL" become "board.gbr" and "board_GTL.gbr";
        // two rows both named "top.gbr" are told apart by propose's number instead.
        const bool otherExtension = !extensions[k].empty() && "." + lowered(extensions[k]) != lowered(p.extension);
        const bool tell = alike[lowered(stems[k])] > 1 && otherExtension;
        files.push_back(p.propose(tell ? stems[k] + "_" + extensions[k] : stems[k]));
    }
    return files;
}

// Safe names and folders of the AOI output.
#include "aoi/aoi_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aoi/aoi_text.h"
#include "platform/os/os_path.h"

// Tests and joins the parts of an output path, and makes or empties the folder it names. The
// functions share no state and do not call each other's checks, so the name and location tests
// belong before AoiPath_ClearFolder.
bool AoiPath_SafeComponent(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() >= static_cast<size_t>(kAoiTextSize))
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

std::string AoiPath_Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool AoiPath_StaysUnder(const std::string& folder, const std::string& path)
{
    return Path_LiesInside(folder.c_str(), path.c_str()) == 1;
}

bool AoiPath_MakeDir(const std::string& path, bool followLink)
{
    struct stat st {};
    // What already exists is judged by its type alone; mkdir runs only when this lookup fails.
    if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0)
        return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
}

void AoiPath_ClearFolder(const std::string& path, bool removeFolder)
{
    if (DIR* d = opendir(path.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string file = AoiPath_Join(path, e->d_name);
            struct stat st {};
            // lstat sees a link itself, so a link to a folder is unlinked while its target stays;
            // "." and ".." are folders and are skipped here.
            if (lstat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                unlink(file.c_str());
        }
        closedir(d);
    }
    if (removeFolder)
        rmdir(path.c_str());
}

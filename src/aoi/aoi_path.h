#pragma once
// Names the AOI output builds from free text (the job's base name, the AOI set name) become
// folders whose files are all deleted when a layer is written again: each must be one plain
// path component, and the folder it makes must stay under the Camtek output folder.
#include <string>

// One component: not empty, not "." or "..", at most 79 bytes, no '/' or '\\', no control
// character.
bool AoiPath_SafeComponent(const std::string& name);
// folder + '/' + name (no second '/' when the folder ends in one).
std::string AoiPath_Join(const std::string& folder, const std::string& name);
// Whether the existing path lies in the existing folder, both taken as real paths (links
// followed): a link planted inside the output folder cannot lead the clean-up out of it.
bool AoiPath_StaysUnder(const std::string& folder, const std::string& path);
// Makes the folder when missing; true when it is a folder afterwards. A link counts as a folder
// only when followLink is set (the output folder itself may be one).
bool AoiPath_MakeDir(const std::string& path, bool followLink = false);
// Deletes every plain file of the folder (not its sub-folders), then the folder itself when asked
// (which fails, keeping it, when anything else is left in it).
void AoiPath_ClearFolder(const std::string& path, bool removeFolder);

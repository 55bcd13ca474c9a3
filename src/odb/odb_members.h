#pragma once
// The member files of a job folder as they are stored: a file, or its compressed form beside it
// (<name>.z, gzip or compress, or <name>.zip holding it), undone in process; and the folders a
// job carries for its user (misc/info, input/, user/), kept whole and written back as read.
//
// Compressed members are undone into the job's own private folder and removed at once; what they
// expand to is capped, and a zip whose members climb, are absolute or are links is refused by the
// archive service. Only regular files are read; links are never followed.
#include <cstdint>
#include <string>
#include <vector>

// The names in a folder other than "." and "..", in name order.
std::vector<std::string> Odb_NamesIn(const std::string& folder);
// Makes the folder (0755) unless it exists; false when that is anything but a folder (a link is
// not followed).
bool Odb_MakeFolder(const std::string& path);

// A file the job keeps whole: written back byte for byte.
struct OdbKeptFile {
    std::string name; // the path inside its entry folder ("features.z", "eda/data")
    std::string data; // as stored
    std::string text; // what the readers read: data, or the member undone from .z or .zip
    bool compressed = false;
};

// Finds <folder>/<name>, else <name>.z, else <name>.zip (regular files only) and reads it into
// *out; compressed forms are undone in `scratch`, at most maxBytes. False when none exists.
// A member that cannot be undone is still kept (data) with an empty text, and *error says why.
bool Odb_ReadMember(const std::string& folder, const std::string& name, bool compressedForms,
                    const std::string& scratch, uint64_t maxBytes, OdbKeptFile* out, std::string* error);

// What a job carries whole below its folder: the files (names relative to the job folder) and
// every folder, empty ones included, in name order.
struct OdbKeptTree {
    std::vector<std::string> folders;
    std::vector<OdbKeptFile> files;
    bool IsEmpty() const { return folders.empty() && files.empty(); }
};

// Keeps <job>/<sub> (a file or a folder tree) into *tree; links, devices and files over maxBytes
// are skipped and named in *skipped; at most maxEntries entries are kept.
void Odb_KeepBelow(const std::string& job, const std::string& sub, uint64_t maxBytes, uint32_t maxEntries,
                   OdbKeptTree* tree, std::vector<std::string>* skipped);

// Writes the kept files below `folder` (each replaced whole), making the folders they need; a
// folder part that exists as anything but a folder fails.
bool Odb_WriteKept(const std::string& folder, const std::vector<OdbKeptFile>& kept);
bool Odb_WriteKeptTree(const std::string& job, const OdbKeptTree& tree);

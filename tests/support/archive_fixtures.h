#pragma once
// Helpers of the archive tests: fixture paths, scratch folders, and a canonical dump of a folder
// tree so that a wrong extraction prints as a readable diff.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace archive_test {

inline std::string fixture(const char* name)
{
    return Test_DataPath("") + "/archive/" + name;
}

inline bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

inline std::string readFile(const std::string& path)
{
    std::string data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            data.append(chunk, n);
        std::fclose(f);
    }
    return data;
}

inline bool writeFile(const std::string& path, const std::string& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

inline bool copyFile(const std::string& from, const std::string& to)
{
    return writeFile(to, readFile(from));
}

// A private scratch folder (removed with everything in it), written "folder / name" for a path
// inside it.
class ScratchFolder : public TempDir {
public:
    std::string operator/(const std::string& name) const { return file(name); }
};

inline std::string escaped(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

inline void collectTree(const std::string& root, const std::string& relative, std::vector<std::string>& lines)
{
    std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string rel = relative.empty() ? name : relative + "/" + name;
        std::string full = root + "/" + rel;
        struct stat st {};
        lstat(full.c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            lines.push_back("d " + rel);
            collectTree(root, rel, lines);
        } else if (S_ISREG(st.st_mode)) {
            lines.push_back("f " + rel + " " + escaped(readFile(full)));
        } else if (S_ISLNK(st.st_mode)) {
            char target[512];
            ssize_t n = readlink(full.c_str(), target, sizeof target - 1);
            lines.push_back("l " + rel + " -> " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0));
        } else {
            lines.push_back("? " + rel);
        }
    }
}

// One line per entry below root in path order: "d name" for a folder, "f name \"content\"" for
// a file, "l name -> target" for a symbolic link, "? name" for anything else.
inline std::string dumpTree(const std::string& root)
{
    std::vector<std::string> lines;
    collectTree(root, "", lines);
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The dump of a tree as seen from one folder up: every name prefixed with "folder/".
inline std::string underFolder(const std::string& folder, const std::string& tree)
{
    std::string out;
    for (size_t start = 0; start < tree.size();) {
        size_t end = tree.find('\n', start);
        out += tree.substr(start, 2) + folder + "/" + tree.substr(start + 2, end + 1 - start - 2);
        start = end + 1;
    }
    return out;
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* item = readdir(dir)) {
            std::string name = item->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The tree inside board.tar, board.tgz, board.zip and the compressed tars (make_fixtures.py).
inline const char* const kBoardTree =
    "d board\n"
    "d board/matrix\n"
    "f board/matrix/matrix \"UNITS=MM\\nSTEP {\\n   NAME=pcb\\n}\\n\"\n"
    "d board/misc\n"
    "f board/misc/info \"JOB_NAME=board\\nODB_VERSION_MAJOR=7\\n\"\n"
    "d board/steps\n"
    "d board/steps/pcb\n"
    "d board/steps/pcb/layers\n"
    "d board/steps/pcb/layers/top\n"
    "f board/steps/pcb/layers/top/features \"$0 r10\\nP 1.0 2.0 0 P 0 0\\n\"\n"
    "f board/steps/pcb/profile \"S P 0\\nOB 0 0 I\\nOS 1 0\\nOE\\nSE\\n\"\n"
    "d board/symbols\n";

} // namespace archive_test

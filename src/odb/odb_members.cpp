/*
 * Reads job members from disk into memory and writes them back from the stored bytes. A single
 * member is looked up by name, plain form first, and a compressed one is undone through a scratch
 * folder so that readers get its text while the stored data stays as it was. Whole folder trees
 * are gathered recursively, parents before their contents, and written back folders first. File
 * contents come in through one bounded reader that accepts regular files only.
 */
#include "odb/odb_members.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "odb/odb_files.h"
#include "odb/odb_text.h"
#include "platform/os/os_archive.h"
#include "platform/os/os_replace.h"

namespace {

// A regular file read whole without following a link; false when there is none or it is bigger
// than the limit.
bool readRegular(const std::string& path, uint64_t maxBytes, std::string* data)
{
    // Non-blocking: a FIFO in a job folder must not hang the read (it is refused below).
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // The checks are made on the open descriptor, so they hold for the very file that is read, and
    // the size is bounded before the buffer is allocated.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (ok) {
        data->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < data->size()) {
            ssize_t n = ::read(fd, data->data() + done, data->size() - done);
            // A read of 0 bytes counts as failure too: the file became shorter than the size taken
            // above, and a partly filled buffer must not pass as the whole file.
            ok = n > 0;
            done += ok ? static_cast<size_t>(n) : 0;
        }
    }
    ::close(fd);
    return ok;
}

std::string reportText(const OsArchiveReport& report)
{
    if (!report.refused.empty())
        return "refused member " + report.refused.front().member;
    return report.error.empty() ? std::string("nothing could be read") : report.error;
}

// A .z member: one gzip or compress stream.
bool undoStream(const std::string& path, const std::string& scratch, uint64_t maxBytes, std::string* text,
                std::string* error)
{
    // The output name is fixed, so two calls must not use one scratch folder at the same time. The
    // file is unlinked whether or not the undoing worked.
    std::string out = scratch + "/member";
    OsArchiveReport report;
    bool ok = Os_DecompressFile(path.c_str(), out.c_str(), &report, maxBytes) && readRegular(out, maxBytes, text);
    ::unlink(out.c_str());
    if (!ok)
        *error = reportText(report);
    return ok;
}

// A .zip member: the file of that name in it, or its only file.
bool undoZip(const std::string& path, const std::string& name, const std::string& scratch, uint64_t maxBytes,
             std::string* text, std::string* error)
{
    std::string folder = scratch + "/member.unzip";
    // An existing folder is an error here, unlike in Odb_MakeFolder: leftovers of another archive
    // would otherwise be listed among this one's names.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        *error = "cannot make " + folder;
        return false;
    }
    OsExtractOptions options;
    options.maxBytes = maxBytes;
    options.maxMembers = 64;
    options.refuseLinks = true;
    OsArchiveReport report;
    bool ok = Os_ExtractArchiveWith(path.c_str(), folder.c_str(), &report, options);
    std::vector<std::string> names = Odb_NamesIn(folder);
    // For "features", a zip holding "features" and "notes" gives "features"; one holding just
    // "data" gives "data"; one holding "a" and "b" gives no choice and fails. Only top-level names
    // are considered, and if the chosen one is a folder, readRegular refuses it.
    std::string chosen = std::find(names.begin(), names.end(), name) != names.end() ? name
                         : names.size() == 1                                       ? names.front()
                                                                                   : std::string();
    ok = ok && !chosen.empty() && readRegular(folder + "/" + chosen, maxBytes, text);
    if (!ok)
        *error = report.ok() ? "no file " + name + " in it" : reportText(report);
    Odb_RemoveTree(folder);
    return ok;
}

// Makes every folder the relative name passes through below `folder`.
bool makeParents(const std::string& folder, const std::string& name)
{
    // Only parts followed by a slash are made: "a/b/c" makes "a" and then "a/b", but not "c". A
    // name without a slash makes nothing.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        if (!Odb_MakeFolder(folder + "/" + name.substr(0, slash)))
            return false;
    }
    return true;
}

struct TreeKeeper {
    const std::string& job;
    uint64_t maxBytes;
    uint32_t maxEntries;
    OdbKeptTree* tree;
    std::vector<std::string>* skipped;

    // Folders and files share one limit, counted over what the tree already holds, so repeated
    // calls on the same tree add up.
    bool room() const { return tree->folders.size() + tree->files.size() < maxEntries; }

    // Depth first in name order. A path that does not exist is passed over silently, while one
    // refused for its kind, its size or lack of room is listed in skipped. With room for 2
    // entries, folder "input" and its file "a" are kept and "b" is skipped. A refused folder is
    // listed once, without its contents.
    void keep(const std::string& rel)
    {
        std::string path = job + "/" + rel;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return;
        if (!room() || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
            skipped->push_back(path);
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            tree->folders.push_back(rel);
            for (const std::string& name : Odb_NamesIn(path))
                keep(rel + "/" + name);
            return;
        }
        OdbKeptFile file{rel, {}, {}, false};
        if (!readRegular(path, maxBytes, &file.data)) {
            skipped->push_back(path);
            return;
        }
        // Nothing is undone in a kept tree: even a .z file gets its stored bytes as text.
        file.text = file.data;
        tree->files.push_back(std::move(file));
    }
};

} // namespace

std::vector<std::string> Odb_NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the result the same on each run. A folder that
    // cannot be opened gives an empty list, just like an empty one.
    std::sort(names.begin(), names.end());
    return names;
}

bool Odb_MakeFolder(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Makes the last part only, so the parent has to exist; makeParents therefore goes from the
    // outermost folder inwards.
    return ::mkdir(path.c_str(), 0755) == 0;
}


bool Odb_ReadMember(const std::string& folder, const std::string& name, bool compressedForms,
                    const std::string& scratch, uint64_t maxBytes, OdbKeptFile* out, std::string* error)
{
    // A maxBytes of 0 selects the general limit, and a larger value is cut down to it. This limit
    // applies to the expanded text; the stored file is read under kOdbMaxFileBytes.
    uint64_t limit = maxBytes ? std::min<uint64_t>(maxBytes, kOdbMaxFileBytes) : kOdbMaxFileBytes;
    for (const char* form : {"", ".z", ".zip"}) {
        std::string stored = name + form;
        std::string path = folder + "/" + stored;
        OdbKeptFile file{stored, {}, {}, form[0] != '\0'};
        if (readRegular(path, kOdbMaxFileBytes, &file.data)) {
            bool undone = !file.compressed;
            if (undone)
                file.text = file.data;
            else if (std::string_view(form) == ".z")
                undone = undoStream(path, scratch, limit, &file.text, error);
            else
                undone = undoZip(path, name.substr(name.rfind('/') + 1), scratch, limit, &file.text, error);
            // A failed undo may leave part of the text behind; it is cleared so that no reader
            // takes a fragment for the member. The result is still true, so callers detect this
            // case by the empty text and *error.
            if (!undone)
                file.text.clear();
            *out = std::move(file);
            return true;
        }
        if (!compressedForms)
            break;
    }
    return false;
}

void Odb_KeepBelow(const std::string& job, const std::string& sub, uint64_t maxBytes, uint32_t maxEntries,
                   OdbKeptTree* tree, std::vector<std::string>* skipped)
{
    uint64_t limit = maxBytes ? std::min<uint64_t>(maxBytes, kOdbMaxFileBytes) : kOdbMaxFileBytes;
    TreeKeeper keeper{job, limit, maxEntries ? maxEntries : UINT32_MAX, tree, skipped};
    keeper.keep(sub);
}

bool Odb_WriteKept(const std::string& folder, const std::vector<OdbKeptFile>& kept)
{
    for (const OdbKeptFile& file : kept) {
        if (!makeParents(folder, file.name))
            return false;
        std::string path = folder + "/" + file.name;
        // Writes data rather than text, so a compressed member goes back compressed. The first
        // failure ends the loop, and files written before it stay in place.
        if (!Os_ReplaceFile(path.c_str(), file.data.data(), file.data.size(), nullptr, nullptr))
            return false;
    }
    return true;
}

bool Odb_WriteKeptTree(const std::string& job, const OdbKeptTree& tree)
{
    for (const std::string& folder : tree.folders) {
        // The added slash makes makeParents create the last part as well, which is how empty
        // folders come back.
        if (!makeParents(job, folder + "/"))
            return false;
    }
    return Odb_WriteKept(job, tree.files);
}

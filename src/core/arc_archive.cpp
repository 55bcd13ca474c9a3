#include "core/arc_archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_archive.h"
#include "platform/os/os_process.h"

namespace {

constexpr int kArcModule = 900;
constexpr int kMsgCannotRead = 1;
constexpr int kMsgMemberRefused = 2;
constexpr int kMsgMoreRefused = 3;
constexpr int kMsgCannotMakeFolder = 4;
constexpr int kMsgCannotWrite = 5;
constexpr int kMsgFileLeftOut = 6;
constexpr int kMsgMoreLeftOut = 7;
constexpr int kMsgFirstReason = 20; // + OsArchiveRefusal, in its order

// Refused members are named one by one up to this count, the rest counted in one message, so a
// hostile archive cannot bury the user in boxes.
constexpr size_t kNamedRefusals = 3;

// Process-wide: the extraction folder is found once per run, as the archive service promises.
std::string g_extractDir;
// Process-wide: whether g_extractDir was found yet (an empty folder is never found).
bool g_extractDirKnown = false;

bool extensionIs(const char* path, const char* extension)
{
    char ext[kPathMax];
    Path_GetExtension(path, ext, sizeof ext);
    return Str_CompareNoCase(ext, extension) == 0;
}

// The path with its extension replaced; empty when the result would not fit a path text.
std::string withExtension(const char* path, const char* extension)
{
    char out[2 * kPathMax];
    if (std::strlen(path) >= kPathMax)
        return "";
    Str_CopyN(out, path, sizeof out);
    Path_StripExtension(out);
    Path_AddExtension(out, extension, sizeof out);
    return std::strlen(out) < kPathMax ? out : "";
}

void reportRefusals(const char* archive, const OsArchiveReport& report, int named, int more)
{
    size_t count = report.refused.size();
    for (size_t i = 0; i < count && i < kNamedRefusals; ++i) {
        // The reason is copied out of the catalogue's cache before the report formats into the
        // shared message buffer.
        char reason[kMsgBufferSize];
        int number = kMsgFirstReason + static_cast<int>(report.refused[i].reason);
        Str_CopyN(reason, Msg_GetText(kArcModule, number), sizeof reason);
        Msg_ReportMessage(kSevError, kArcModule, named, report.refused[i].member.c_str(), archive,
                          static_cast<const char*>(reason));
    }
    if (count > kNamedRefusals)
        Msg_ReportMessage(kSevError, kArcModule, more, static_cast<int>(count - kNamedRefusals), archive);
}

void reportUnpackProblems(const char* archive, const OsArchiveReport& report)
{
    if (!report.error.empty())
        Msg_ReportMessage(kSevError, kArcModule, kMsgCannotRead, archive, report.error.c_str());
    reportRefusals(archive, report, kMsgMemberRefused, kMsgMoreRefused);
}

void reportWriteProblems(const std::string& written, const OsArchiveReport& report)
{
    if (!report.error.empty())
        Msg_ReportMessage(kSevError, kArcModule, kMsgCannotWrite, written.c_str(), report.error.c_str());
    reportRefusals(written.c_str(), report, kMsgFileLeftOut, kMsgMoreLeftOut);
}

bool reportFolder(const std::string& folder, int error)
{
    Msg_ReportMessage(kSevError, kArcModule, kMsgCannotMakeFolder, folder.c_str(), std::strerror(error));
    return false;
}

// The folder that holds the new target folder, ending in '/'.
std::string targetParent(const char* archive)
{
    std::string parent = Arc_ExtractDir();
    if (parent[0] == '.') {
        char folder[kPathMax];
        Path_GetDirectory(archive, folder, sizeof folder);
        parent = folder[0] ? folder : "./";
    }
    if (parent.back() != '/')
        parent += '/';
    return parent;
}

// Makes the new folder named after the unpacked name without extension; a unique one when that
// name is taken. Reports and returns false when no folder could be made.
bool makeTarget(const char* archive, const char* unpackedName, std::string& target)
{
    std::string parent = targetParent(archive);
    errno = 0;
    if (!Arc_MakePath(parent.c_str()))
        return reportFolder(parent, errno ? errno : ENOTDIR); // no errno: a file is in the way
    char name[kPathMax];
    Path_GetFileName(unpackedName, name, sizeof name);
    Path_StripExtension(name);
    std::string path = parent + name;
    if (path.size() + std::strlen("XXXXXX") >= kPathMax)
        return reportFolder(path, ENAMETOOLONG);
    if (mkdir(path.c_str(), 0700) == 0) {
        target = path;
        return true;
    }
    if (errno != EEXIST)
        return reportFolder(path, errno);
    std::string pattern = path + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return reportFolder(pattern, errno);
    target = pattern;
    return true;
}

bool unpackInto(const char* archive, ArcKind kind, const char* unpacked, const std::string& target)
{
    OsArchiveReport report;
    bool ok;
    if (kind == kArcCompressed && !extensionIs(unpacked, "tar")) {
        char name[kPathMax];
        Path_GetFileName(unpacked, name, sizeof name);
        ok = Os_DecompressFile(archive, (target + "/" + name).c_str(), &report);
    } else {
        ok = Os_ExtractArchive(archive, target.c_str(), &report);
    }
    if (!ok)
        reportUnpackProblems(archive, report);
    return ok;
}

} // namespace

ArcKind Arc_KindOf(const char* archive)
{
    char ext[kPathMax];
    Path_GetExtension(archive, ext, sizeof ext);
    size_t length = std::strlen(ext);
    if (length == 0)
        return kArcUnknown;
    if (Str_CompareNoCase(ext, "zip") == 0)
        return kArcZip;
    if (Str_CompareNoCase(ext, "tar") == 0)
        return kArcTar;
    if (ext[length - 1] == 'z' || ext[length - 1] == 'Z')
        return kArcCompressed;
    return kArcUnknown;
}

void Arc_DecompressedName(const char* archive, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    Str_CopyN(out, archive ? archive : "", static_cast<int>(size));
    if (Arc_KindOf(out) != kArcCompressed)
        return;
    if (extensionIs(out, "tgz") || extensionIs(out, "taz")) {
        Path_StripExtension(out);
        Path_AddExtension(out, "tar", size);
    } else if (extensionIs(out, "gz") || extensionIs(out, "z")) {
        Path_StripExtension(out);
    } else {
        out[std::strlen(out) - 1] = '\0';
    }
}

int Arc_Extract(const char* archive, char* targetOut, size_t size)
{
    if (targetOut && size > 0)
        targetOut[0] = '\0';
    ArcKind kind = Arc_KindOf(archive);
    if (kind == kArcUnknown)
        return 0;
    if (std::strlen(archive) >= kPathMax) {
        Msg_ReportMessage(kSevError, kArcModule, kMsgCannotRead, archive, std::strerror(ENAMETOOLONG));
        return 0;
    }
    char unpacked[kPathMax];
    Arc_DecompressedName(archive, unpacked, sizeof unpacked);
    std::string target;
    if (!makeTarget(archive, unpacked, target))
        return 0;
    if (unpackInto(archive, kind, unpacked, target)) {
        if (targetOut)
            Str_CopyN(targetOut, target.c_str(), static_cast<int>(size));
        return 1;
    }
    // A folder left empty (the archive could not even be opened) is taken away again; one with
    // partial contents stays for the caller to inspect.
    if (rmdir(target.c_str()) != 0 && targetOut)
        Str_CopyN(targetOut, target.c_str(), static_cast<int>(size));
    return 0;
}

int Arc_CreateTgz(const char* archive, const char* source)
{
    if (!archive || !archive[0] || !source || !source[0]) {
        Msg_ReportMessage(kSevError, kArcModule, kMsgCannotWrite, archive, std::strerror(EINVAL));
        return 0;
    }
    std::string tarPath = withExtension(archive, "tar");
    std::string tgzPath = withExtension(archive, "tgz");
    if (tarPath.empty() || tgzPath.empty()) {
        Msg_ReportMessage(kSevError, kArcModule, kMsgCannotWrite, archive, std::strerror(ENAMETOOLONG));
        return 0;
    }
    unlink(tarPath.c_str());
    OsArchiveReport report;
    if (!Os_WriteTar(tarPath.c_str(), source, &report)) {
        reportWriteProblems(tarPath, report);
        return 0;
    }
    if (!Os_GzipFile(tarPath.c_str(), tgzPath.c_str(), &report)) {
        reportWriteProblems(tgzPath, report);
        return 0;
    }
    return 1;
}

std::string Arc_ExtractDir()
{
    if (!g_extractDirKnown) {
        char folder[kPathMax] = "";
        Pref_ReadString("Archivers", "EXTRACT_DIR", "", folder, kPathMax);
        // Linux has no short-path limit to work around, so an unset folder is simply the
        // temporary folder; nothing is made at the file-system root or written back.
        if (!folder[0])
            Path_TempDir(folder, kPathMax);
        g_extractDir = folder;
        g_extractDirKnown = true;
    }
    return g_extractDir;
}

void Arc_ResetExtractDir()
{
    g_extractDir.clear();
    g_extractDirKnown = false;
}

int Arc_MakePath(const char* folder)
{
    return Path_MakeDirectories(folder);
}

int Arc_RunProgram(const char* const argv[], const char* workDir, const char* outputFile)
{
    return Os_RunProgram(argv, workDir, outputFile) >= 0 ? 1 : 0;
}

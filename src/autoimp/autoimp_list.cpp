// The job's file list: entries, names, sorting, the Format column and the pairing of aperture
// files with Gerber files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/msg_catalog.h"
#include "platform/os/os_path.h"

namespace {

// Builds and queries the job's vector of entries. AutoImp_ListFiles fills it through
// AutoImp_AddFile, and recognition then sets each entry's type and import mark.
// AutoImp_PairApertureFiles reads both, so it has to run after recognition. The path helpers are
// private here, and thin wrappers lend them to the recognisers.
constexpr size_t kPathMaxChars = 260;
constexpr int kAutoImpModule = 319;
constexpr int kMsgLinkOutside = 7;

// Indexed by AutoImpType, so the order has to follow the enum's values.
constexpr const char* kTypeNames[kAiTypeCount] = {
    "Unknown", "RS-274-D", "RS-274-X", "RS-274-X No Apertures", "Fire 9XX0", "Barco", "Gap", "Aperture",
    "HP-GL", "HP-GL/2", "DXF", "NC Data", "Trazel/Galdex", "IPC-D-350", "IPC-D-356", "ASCII", "Document"};

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part after the last dot of the name, without the dot: "a.b.gbr" gives "gbr" here and "a.b"
// from baseOf. The directory is cut off first, so a dot in a folder name does not count.
std::string extensionOf(const std::string& path)
{
    const std::string name = nameOf(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string baseOf(const std::string& path)
{
    const std::string name = nameOf(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Relies on the four Gerber-family types being the consecutive values 1 to 4; a type inserted
// between them would count as Gerber too.
bool isGerber(int32_t type) { return type >= kAiRs274d && type <= kAiFire; }
bool isApertureFile(int32_t type) { return type == kAiGap || type == kAiAperture; }

} // namespace

std::string AutoImp_FileName(const std::string& path) { return nameOf(path); }
std::string AutoImp_Extension(const std::string& path) { return extensionOf(path); }
std::string AutoImp_BaseName(const std::string& path) { return baseOf(path); }

const char* AutoImp_TypeName(int32_t type)
{
    return type >= 0 && type < kAiTypeCount ? kTypeNames[type] : kTypeNames[0];
}

std::string AutoImp_FormatText(const AutoImpJob& job, const AutoImpFile& file)
{
    (void)job;
    const AutoImpFormat& f = file.format;
    if (file.type == kAiFire && !file.referringFile.empty())
        return nameOf(file.referringFile).substr(0, 79);
    if (isGerber(file.type)) {
        if (!f.valid)
            return "Unknown";
        char text[48];
        // A valid format with units 1, zeroSuppression 0, mode 0 and 3.3 digits reads "MLA3.3".
        std::snprintf(text, sizeof text, "%c%c%c%d.%d", f.units != 0 ? 'M' : 'E', f.zeroSuppression != 0 ? 'T' : 'L',
                      f.mode != 0 ? 'I' : 'A', f.integerDigits, f.decimalDigits);
        return text;
    }
    if (file.type == kAiGap)
        return "Kyvex GAP";
    if (file.type == kAiAperture)
        return file.hasFlavour ? file.flavour.name.substr(0, 79) : "Unknown";
    if (file.type == kAiIpc356)
        return "Netlist";
    if (file.type == kAiDocument && strcasecmp(extensionOf(file.path).c_str(), "gbrjob") == 0)
        return "Gerber job";
    if (file.type == kAiNcData) {
        static constexpr const char* kKinds[] = {"SM1000 - ", "SM3000 - ", "Excellon - "};
        // A kind outside the table falls back to Excellon, which keeps the index in range.
        const int kind = file.ncKind >= 0 && file.ncKind <= 2 ? file.ncKind : 2;
        return std::string(kKinds[kind]) + (file.ncMill ? "Mill" : "Drill");
    }
    return "";
}

// Returns a pointer into the vector, which holds only until the next file is added, since growth
// may move the entries. A path longer than 260 characters is refused with null, and duplicates are
// not looked for.
AutoImpFile* AutoImp_AddFile(AutoImpJob* job, const char* path, int64_t size)
{
    if (!job || !path || std::strlen(path) > kPathMaxChars)
        return nullptr;
    AutoImpFile file;
    file.path = path;
    file.size = size;
    job->files.push_back(file);
    return &job->files.back();
}

AutoImpFile* AutoImp_FindFile(AutoImpJob* job, const char* path)
{
    if (!job || !path)
        return nullptr;
    for (AutoImpFile& f : job->files)
        if (strcasecmp(f.path.c_str(), path) == 0)
            return &f;
    return nullptr;
}

// Any value of how other than 1 or 2 sorts by extension. Being stable, a sort by path followed by
// one by extension leaves the paths ordered within each extension. Entries move, so pointers from
// AutoImp_AddFile or AutoImp_FindFile no longer name the same file afterwards.
void AutoImp_SortFiles(AutoImpJob* job, int how)
{
    auto key = [how](const AutoImpFile& a, const AutoImpFile& b) {
        if (how == 2)
            return a.size < b.size;
        if (how == 1)
            return a.path < b.path;
        return extensionOf(a.path) < extensionOf(b.path);
    };
    std::stable_sort(job->files.begin(), job->files.end(), key);
}

int AutoImp_ListFiles(AutoImpJob* job)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(job->directory, ec);
    if (ec)
        return 0;
    std::string folder = job->directory;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> names;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a regular file passes here and needs the
        // check below.
        if (name.empty() || name[0] == '.' || !entry.is_regular_file(ec))
            continue;
        // A link may name any file of the system: the job reads only what lies in its folder, as
        // a photoplot file's include does.
        if (entry.is_symlink(ec) && Path_LiesInside(job->directory.c_str(), (folder + name).c_str()) != 1) {
            Msg_ReportMessage(kSevWarning, kAutoImpModule, kMsgLinkOutside, (folder + name).c_str());
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end()); // the listing order of the folder is not defined on Linux
    for (const std::string& name : names) {
        const std::string path = folder + name;
        // When the size cannot be read, file_size yields its all-ones value, stored as -1; the
        // entry stays listed, but AutoImp_RecogniseAll skips the tests for it.
        AutoImp_AddFile(job, path.c_str(), static_cast<int64_t>(std::filesystem::file_size(path, ec)));
    }
    return 1;
}

// With one marked aperture file only singleApertureFile is set; with several it is cleared and the
// Gerber files carry mappings instead. Given top.apt and bot.apt, TOP.gbr gets top.apt by base
// name, and drill.gbr gets whichever of the two comes first in the list.
void AutoImp_PairApertureFiles(AutoImpJob* job)
{
    int32_t count = 0;
    std::string first;
    for (const AutoImpFile& f : job->files) {
        if (isApertureFile(f.type) && f.import) {
            if (count++ == 0)
                first = f.path;
        }
    }
    job->singleApertureFile = first;
    if (count > 1) {
        for (const AutoImpFile& a : job->files) {
            if (!isApertureFile(a.type) || !a.import)
                continue;
            for (AutoImpFile& g : job->files)
                if (isGerber(g.type) && strcasecmp(baseOf(g.path).c_str(), baseOf(a.path).c_str()) == 0)
                    g.mappedAperture = a.path;
        }
        for (AutoImpFile& g : job->files)
            if (isGerber(g.type) && g.mappedAperture.empty())
                g.mappedAperture = first;
        job->singleApertureFile.clear();
    }
    // The wizard reads this count to decide whether to show the assignment page, which needs at
    // least two.
    job->apertureFileCount = count;
}

// Reading and writing the directory tree of a job: the order of its files, which are required,
// which optional, and the legal names that alone become path parts.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/pref_settings.h"
#include "odb/odb_job.h"
#include "odb/odb_string.h"

namespace {

// Both names are looked up directly under the program folder. read() fails without the first; the
// second is used when the job's own font is absent or cannot be read.
constexpr const char* kSystemAttributes = "SysAttr.att";
constexpr const char* kProgramFont = "standard.odb";

// lstat does not follow links, so a symbolic link counts as no file even when it points to a
// regular one.
bool isFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder that cannot be opened gives an empty list, the same as one without subfolders. Names
// starting with a dot are passed over, which also drops "." and "..", and symbolic links to
// folders are left out because lstat looks at the link itself.
std::vector<std::string> subfolders(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            struct stat st {};
            if (name[0] != '.' && ::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the entries load, and later be written, in the same
    // order on every run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The tree walk, a friend of the job.
struct OdbJobTree {
    OdbJob& job;

    // A file of an unpacked job as the user knows it: "<archive>: <job>/matrix/matrix" rather
    // than its place in the private folder.
    std::string shown(const std::string& path) const
    {
        const std::string& location = job.location_;
        // The slash is part of the comparison, so a neighbour with a longer name is not taken for
        // the private folder. With location "/tmp/a", the path "/tmp/a/job/matrix/matrix" is cut
        // at 7 to "job/matrix/matrix", while "/tmp/ab/x" comes back unchanged.
        if (!job.unpacked_ || path.compare(0, location.size() + 1, location + "/") != 0)
            return path;
        return job.path_ + ": " + path.substr(location.size() + 1);
    }

    // Keeps <folder>/<name>, or the first of its compressed forms that exists, undone in the
    // private folder; one that cannot be undone is listed and still written back as stored.
    void keep(std::vector<OdbKeptFile>& kept, const std::string& folder, const std::string& name, bool compressedForms)
    {
        OdbKeptFile file;
        std::string error;
        // A false result adds nothing and logs nothing. Since keep returns no value, a caller that
        // must know whether something was found compares the size of the list before and after, as
        // readStep does.
        if (!Odb_ReadMember(folder, name, compressedForms, job.privateDir_, job.options_.maxBytes, &file, &error))
            return;
        if (!error.empty())
            job.log_.AddMessage(Odb_Message(kOdbMsgJob, 23, shown(folder + "/" + file.name).c_str(), error.c_str()));
        kept.push_back(std::move(file));
    }

    // misc/info, input/ and user/ as they are.
    void carry(const std::string& dir)
    {
        std::vector<std::string> skipped;
        for (const char* sub : {"misc/info", "input", "user"})
            Odb_KeepBelow(dir, sub, job.options_.maxBytes, job.options_.maxMembers, &job.carried_, &skipped);
        // Paths left out are logged one by one but do not make the read fail.
        for (const std::string& path : skipped)
            job.log_.AddMessage(Odb_Message(kOdbMsgJob, 24, shown(path).c_str()));
    }

    // A structured file: a missing required one is reported (809/3).
    bool readKeyFile(OdbKeyFile& file, const std::string& path, bool required, bool* present = nullptr)
    {
        // Being there and being readable are joined here: a file that exists but is refused by
        // Odb_ReadStructured counts as not found, so a required one gets the same error as a
        // missing one.
        bool found = isFile(path) && Odb_ReadStructured(file, path, &job.log_, shown(path));
        if (present)
            *present = found;
        // For an optional file the result is true whether or not it was read; `present` is the way
        // to tell the two apart.
        if (found || !required)
            return true;
        job.ReportError(3, shown(path));
        return false;
    }

    // The plain features file into its records, else a compressed form kept whole.
    void readFeatures(OdbFeaturesFile& file, const std::string& folder, bool* present, std::vector<OdbKeptFile>& kept)
    {
        std::string path = folder + "/features";
        *present = isFile(path) && Odb_ReadFeatures(file, path, &job.log_, shown(path));
        // This also runs when a plain features file exists but could not be read into records.
        // hasFeatures then stays false, and whatever keep finds is written back through the kept
        // list instead of writeFeatures.
        if (!*present)
            keep(kept, folder, "features", true);
    }

    bool writeFeatures(const OdbFeaturesFile& file, bool present, const std::string& folder)
    {
        // Nothing to write counts as success, so callers can chain this call without testing the
        // flag first.
        if (!present || Odb_WriteFeatures(file, folder + "/features"))
            return true;
        job.ReportError(4, folder + "/features");
        return false;
    }

    // Names from the matrix and from folder listings are joined into paths, for reading and again
    // for writing, so each passes through here first. A refused name is logged and its entry
    // skipped; the rest of the job is still read.
    bool legal(const std::string& name, const std::string& where)
    {
        if (Odb_IsLegalName(name))
            return true;
        job.log_.AddMessage(Odb_Message(kOdbMsgJob, 17, name.c_str(), where.c_str()));
        return false;
    }

    void readLayer(OdbLayerDir& layer, const std::string& folder)
    {
        // The dictionary is handed over before attrlist is read; steps, symbols and wheels keep
        // the same order. Nothing in a layer is required, which is why this method has no result
        // to return.
        layer.attrs.SetDictionary(&job.dictionary_);
        readKeyFile(layer.attrs, folder + "/attrlist", false);
        keep(layer.kept, folder, "components", true);
        readFeatures(layer.features, folder, &layer.hasFeatures, layer.kept);
        readKeyFile(layer.tools, folder + "/tools", false, &layer.hasTools);
        keep(layer.kept, folder, "notes", false);
    }

    bool readStep(OdbStepDir& step, const std::string& folder)
    {
        step.attrs.SetDictionary(&job.dictionary_);
        // The header is the one file a step cannot do without; its absence ends the read of the
        // whole job, not just of this step.
        if (!readKeyFile(step.header, folder + "/stephdr", true))
            return false;
        keep(step.kept, folder, "profile", false);
        readKeyFile(step.attrs, folder + "/attrlist", false);
        // Layers come from the matrix rows, not from what lies in the folder. A subfolder without
        // a row is not loaded and so not written back, while a row without a subfolder still gets
        // an empty OdbLayerDir, for which writeLayer makes a folder.
        for (const OdbMatrixLayer* row : job.matrix_.Layers()) {
            if (!legal(row->name, folder + "/layers"))
                continue;
            auto layer = std::make_unique<OdbLayerDir>();
            layer->name = row->name;
            layer->type = row->type;
            readLayer(*layer, folder + "/layers/" + row->name);
            step.layers.push_back(std::move(layer));
        }
        keep(step.kept, folder, "eda/data", true);
        // The reference netlist is a fallback for the cadnet one. If kept holds 1 file and cadnet
        // adds another, the size is 2 and refnet is skipped; if it is still 1, refnet is tried.
        size_t before = step.kept.size();
        keep(step.kept, folder, "netlists/cadnet/netlist", false);
        if (step.kept.size() == before)
            keep(step.kept, folder, "netlists/refnet/netlist", false);
        // Cancelling is looked at once the step has been read to its end; read() then drops this
        // step and stops.
        return !job.cancelled_;
    }

    void readEntries(std::vector<std::unique_ptr<OdbEntryDir>>& entries, const std::string& folder,
                     const char* const files[], size_t fileCount)
    {
        // The matrix does not list symbols or wheels, so here the folder listing decides what
        // exists, unlike the layers of a step.
        for (const std::string& name : subfolders(folder)) {
            if (!legal(name, folder))
                continue;
            auto entry = std::make_unique<OdbEntryDir>();
            entry->name = name;
            entry->attrs.SetDictionary(&job.dictionary_);
            std::string at = folder + "/" + name;
            readKeyFile(entry->attrs, at + "/attrlist", false);
            for (size_t i = 0; i < fileCount; ++i) {
                // Symbols pass "features", which is parsed into records; wheels pass "dcodes",
                // which is kept whole, compressed or not.
                if (std::string(files[i]) == "features")
                    readFeatures(entry->features, at, &entry->hasFeatures, entry->kept);
                else
                    keep(entry->kept, at, files[i], true);
            }
            entries.push_back(std::move(entry));
        }
    }

    // The order matters: the matrix supplies the rows that the step and layer walks follow, and
    // both dictionaries are read before the first attrlist. On false the job keeps whatever was
    // loaded up to then.
    bool read()
    {
        const std::string& dir = job.jobDir_;
        if (!readKeyFile(job.matrix_, dir + "/matrix/matrix", true))
            return false;
        std::string program = job.options_.programDir.empty() ? Pref_ProgramDir() : job.options_.programDir;
        // One trailing slash is removed because the paths below add their own: "/opt/odb/" becomes
        // "/opt/odb", and "/" becomes empty, which still gives a path from the root.
        if (!program.empty() && program.back() == '/')
            program.pop_back();
        if (!readKeyFile(job.dictionary_.system, program + "/" + kSystemAttributes, true))
            return false;
        // The flag is kept so that write() creates misc/userattr only for a job from which one was
        // read.
        readKeyFile(job.dictionary_.user, dir + "/misc/userattr", false, &job.hasUserAttr_);
        readKeyFile(job.attrs_, dir + "/misc/attrlist", false);
        readFont(dir + "/fonts/standard", program + "/" + kProgramFont);
        for (const OdbMatrixStep* row : job.matrix_.Steps()) {
            if (!legal(row->name, dir + "/steps"))
                continue;
            auto step = std::make_unique<OdbStepDir>();
            step->name = row->name;
            // The step joins job.steps_ only after it was read in full, so a failed or cancelled
            // one never appears there.
            if (!readStep(*step, dir + "/steps/" + row->name))
                return false;
            job.steps_.push_back(std::move(step));
        }
        static const char* const kSymbolFiles[] = {"features"};
        static const char* const kWheelFiles[] = {"dcodes"};
        readEntries(job.symbols_, dir + "/symbols", kSymbolFiles, 1);
        readEntries(job.wheels_, dir + "/wheels", kWheelFiles, 1);
        carry(dir);
        return !job.cancelled_;
    }

    // A job without its own font is listed and drawn with the program's.
    void readFont(const std::string& path, const std::string& programFont)
    {
        // A font file that exists but cannot be read is treated like a missing one and replaced by
        // the program's.
        job.fontFromJob_ = isFile(path) && Odb_ReadFont(job.font_, path, &job.log_, shown(path));
        if (job.fontFromJob_)
            return;
        job.log_.AddMessage(Odb_Message(kOdbMsgJob, 3, shown(path).c_str()));
        Odb_ReadFont(job.font_, programFont, &job.log_);
    }

    bool writeKeyFile(const OdbKeyFile& file, const std::string& path)
    {
        if (Odb_WriteStructured(file, path))
            return true;
        job.ReportError(4, path);
        return false;
    }

    bool folderMade(const std::string& path)
    {
        if (Odb_MakeFolder(path))
            return true;
        job.ReportError(1, path);
        return false;
    }

    bool writeLayer(const OdbLayerDir& layer, const std::string& folder)
    {
        // The folder is made even for a layer with nothing in it. After that, the first failure
        // stops the remaining files of the layer.
        if (!folderMade(folder))
            return false;
        bool ok = true;
        if (!layer.attrs.IsEmpty())
            ok = writeKeyFile(layer.attrs, folder + "/attrlist");
        // Attributes are written when there are any, tools whenever the file was read, even if it
        // held nothing.
        if (ok && layer.hasTools)
            ok = writeKeyFile(layer.tools, folder + "/tools");
        return ok && writeFeatures(layer.features, layer.hasFeatures, folder) && Odb_WriteKept(folder, layer.kept);
    }

    bool writeStep(const OdbStepDir& step, const std::string& folder)
    {
        // The parent folders come first, since writeLayer makes just the layer's own folder below
        // them.
        if (!folderMade(folder) || !folderMade(folder + "/layers"))
            return false;
        bool ok = writeKeyFile(step.header, folder + "/stephdr");
        if (ok && !step.attrs.IsEmpty())
            ok = writeKeyFile(step.attrs, folder + "/attrlist");
        for (const auto& layer : step.layers) {
            if (ok)
                ok = writeLayer(*layer, folder + "/layers/" + layer->name);
        }
        return ok && Odb_WriteKept(folder, step.kept);
    }

    bool writeEntries(const std::vector<std::unique_ptr<OdbEntryDir>>& entries, const std::string& folder)
    {
        // Returning before folderMade keeps a job without symbols or wheels from gaining an empty
        // folder for them.
        if (entries.empty())
            return true;
        if (!folderMade(folder))
            return false;
        for (const auto& entry : entries) {
            std::string at = folder + "/" + entry->name;
            if (!folderMade(at))
                return false;
            if (!entry->attrs.IsEmpty() && !writeKeyFile(entry->attrs, at + "/attrlist"))
                return false;
            if (!writeFeatures(entry->features, entry->hasFeatures, at) || !Odb_WriteKept(at, entry->kept))
                return false;
        }
        return true;
    }

    bool write(const std::string& dir)
    {
        // The empty string stands for the job folder itself and must come first, as the others lie
        // inside it. The symbols and wheels folders are left to writeEntries.
        for (const char* sub : {"", "/matrix", "/misc", "/fonts", "/steps"}) {
            if (!folderMade(dir + sub))
                return false;
        }
        bool ok = writeKeyFile(job.matrix_, dir + "/matrix/matrix");
        if (ok && job.hasUserAttr_)
            ok = writeKeyFile(job.dictionary_.user, dir + "/misc/userattr");
        if (ok && !job.attrs_.IsEmpty())
            ok = writeKeyFile(job.attrs_, dir + "/misc/attrlist");
        // The font is written whichever file it came from, so a job drawn with the program's font
        // has its own fonts/standard once written.
        if (ok && !Odb_WriteFont(job.font_, dir + "/fonts/standard")) {
            job.ReportError(4, dir + "/fonts/standard");
            ok = false;
        }
        // Once ok is false the loop runs on without writing, and the rest is skipped too. Files
        // already written stay where they are.
        for (const auto& step : job.steps_) {
            if (ok)
                ok = writeStep(*step, dir + "/steps/" + step->name);
        }
        ok = ok && writeEntries(job.symbols_, dir + "/symbols") && writeEntries(job.wheels_, dir + "/wheels");
        if (ok && !Odb_WriteKeptTree(dir, job.carried_)) {
            job.ReportError(4, dir);
            ok = false;
        }
        return ok;
    }
};

bool OdbJob::Read()
{
    // The tree walk starts from the job folder, so it must not begin before Locate has succeeded.
    if (!Locate())
        return false;
    OdbJobTree tree{*this};
    return tree.read();
}

bool OdbJob::WriteTree(const std::string& folder)
{
    if (name_.empty())
        return false;
    // Odb_MakeLegalName changes its argument, so it works on a copy and the job keeps its name as
    // it was.
    std::string name = name_;
    Odb_MakeLegalName(name);
    OdbJobTree tree{*this};
    return tree.write(folder + "/" + name);
}

/*
 * Ties a job to a path and to a private temporary folder, finds its directory tree, answers
 * lookups in it and packs it for export. Init comes first: it empties the object, makes the
 * private folder and places the error log there, and both Locate and Pack refuse to run without
 * that folder. Locate accepts a job folder as it is or unpacks an archive into the private folder,
 * and leaves the job's folder, parent and name in the members. Errors pass through ReportError,
 * whose cancelled state lasts until Release. Release removes the private folder and clears the
 * rest, so the object can be bound again.
 */
#include "odb/odb_job.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/pref_settings.h"
#include "odb/odb_files.h"
#include "odb/odb_string.h"
#include "platform/os/os_archive.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"
#include "platform/ui/ui_msgbox.h"

namespace {

std::string lastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A leading dot does not count as an extension, so ".tgz" stays whole. For "job.tar.gz" the first
// cut leaves "job.tar" and the second "job".
std::string withoutExtension(const std::string& name)
{
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    // "job.tar.gz" names the job "job".
    if (base.size() > 4 && Odb_EqualsNoCase(std::string_view(base).substr(base.size() - 4), ".tar"))
        base.resize(base.size() - 4);
    return base;
}

// lstat does not follow a link, so a symbolic link to a folder is not taken for a folder.
bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name of the first refused member says more than the general error, which serves when no
// member was refused.
std::string refusalText(const OsArchiveReport& report)
{
    if (!report.refused.empty())
        return report.refused.front().member;
    return report.error;
}

} // namespace

OdbJob::OdbJob(OdbJobOptions options) : options_(std::move(options))
{
    attrs_.SetDictionary(&dictionary_);
}

OdbJob::~OdbJob()
{
    Release();
}

bool OdbJob::ReportError(int number, const std::string& path)
{
    // Once cancelled, later errors neither ask again nor enter the log; the caller just gets
    // false.
    if (cancelled_)
        return false;
    std::string text = Odb_Message(kOdbMsgJob, number, path.c_str());
    std::string caption = Msg_GetText(kOdbMsgJob, exporting_ ? 10 : 11);
    // The message is logged before the question, so the log holds it whatever the answer is.
    log_.AddMessage(text);
    bool goOn = options_.ask ? options_.ask(text, caption)
                             : Ui_SystemMessageBox(nullptr, text.c_str(), caption.c_str(),
                                                   kMbOkCancel | kMbIconExclamation) != kIdCancel;
    if (!goOn)
        cancelled_ = true;
    return !cancelled_;
}

bool OdbJob::Init(const std::string& path, bool exporting)
{
    Release();
    path_ = path;
    exporting_ = exporting;
    name_ = lastComponent(path);
    char made[kPathMax];
    const char* root = options_.tempRoot.empty() ? nullptr : options_.tempRoot.c_str();
    if (!Os_MakeTempDir(root, "trazel-odb-", made, sizeof made)) {
        ReportError(1, root ? options_.tempRoot : "temporary folder");
        return false;
    }
    // Set only after the folder exists: a failed Init leaves it empty, and that is what Locate and
    // Pack test.
    privateDir_ = made;
    // A path ending in a slash gives an empty name, and the log is then named after "job".
    log_.Prepare(privateDir_ + "/" + (name_.empty() ? std::string("job") : name_));
    return true;
}

bool OdbJob::Unpack(const std::string& archive)
{
    std::string folder = privateDir_ + "/unpacked";
    if (::mkdir(folder.c_str(), 0700) != 0) {
        ReportError(1, folder);
        return false;
    }
    OsExtractOptions options;
    options.maxBytes = options_.maxBytes;
    options.maxMembers = options_.maxMembers;
    options.refuseLinks = true;
    OsArchiveReport report;
    // The log gets the refused member or the cause, and what was unpacked so far is removed before
    // the user is asked. OK in that box does not rescue the read: the result is false either way.
    if (!Os_ExtractArchiveWith(archive.c_str(), folder.c_str(), &report, options)) {
        log_.AddMessage(Odb_Message(kOdbMsgJob, 16, archive.c_str(), refusalText(report).c_str()));
        Odb_RemoveTree(folder);
        ReportError(2, archive);
        return false;
    }
    unpacked_ = true;
    return FindUnpackedJob(folder);
}

// The unpacked folder is the job itself, or holds the job folder as its first entry.
bool OdbJob::FindUnpackedJob(const std::string& folder)
{
    std::string job = folder;
    if (!Odb_IsJobDirectory(job)) {
        std::vector<std::string> names = Odb_NamesIn(folder);
        job = names.empty() ? std::string() : folder + "/" + names.front();
    }
    // The first entry may be a plain file or a link, so it must be a real folder before it is
    // tested as a job.
    if (job.empty() || !isFolder(job) || !Odb_IsJobDirectory(job)) {
        std::string text = Odb_Message(kOdbMsgJob, 15, path_.c_str());
        log_.AddMessage(text);
        if (!options_.ask)
            Ui_SystemMessageBox(nullptr, text.c_str(), Msg_GetText(kOdbMsgJob, 14), kMbOk | kMbIconExclamation);
        // Marks the job cancelled without going through ReportError, so the errors that follow
        // stay silent.
        cancelled_ = true;
        Odb_RemoveTree(folder);
        return false;
    }
    jobDir_ = job;
    // For a job at "unpacked/board" the location ends in "unpacked" and the name becomes "board",
    // replacing the one taken from the archive's file name.
    location_ = job.substr(0, job.rfind('/'));
    name_ = lastComponent(job);
    return true;
}

bool OdbJob::Locate()
{
    if (path_.empty() || privateDir_.empty())
        return false;
    if (isFolder(path_)) {
        std::string folder = path_;
        std::string name;
        // The split turns the folder into the job's parent and gives the job's own name apart.
        // Nothing is copied: the job folder stays where it is, outside the private folder that
        // Release removes.
        if (!Odb_SplitJobDirectory(folder, &name)) {
            log_.AddMessage(Odb_Message(kOdbMsgJob, 15, path_.c_str()));
            cancelled_ = true;
            return false;
        }
        location_ = folder;
        name_ = name;
        jobDir_ = folder + "/" + name;
        return true;
    }
    name_ = withoutExtension(lastComponent(path_));
    return Unpack(path_);
}

// May be called repeatedly, as Init and the destructor do. Pointers got from FindStep, FindSymbol
// or FindAttr are dead afterwards.
void OdbJob::Release()
{
    if (!privateDir_.empty())
        Odb_RemoveTree(privateDir_);
    privateDir_.clear();
    jobDir_.clear();
    location_.clear();
    unpacked_ = false;
    cancelled_ = false;
    fontFromJob_ = false;
    log_.Reset();
    matrix_.Clear();
    dictionary_.system.Clear();
    dictionary_.user.Clear();
    hasUserAttr_ = false;
    attrs_.Clear();
    font_.Clear();
    // The pointer is dropped without deleting the font, which belongs to the design.
    strokeFont_ = nullptr;
    steps_.clear();
    symbols_.clear();
    wheels_.clear();
    carried_ = {};
}

OdbStepDir* OdbJob::FindStep(const std::string& name) const
{
    for (const auto& step : steps_) {
        if (Odb_EqualsNoCase(step->name, name))
            return step.get();
    }
    return nullptr;
}

OdbEntryDir* OdbJob::FindSymbol(const std::string& name) const
{
    for (const auto& symbol : symbols_) {
        if (Odb_EqualsNoCase(symbol->name, name))
            return symbol.get();
    }
    return nullptr;
}

const OdbAttrValue* OdbJob::FindAttr(const OdbStepDir* step, const OdbLayerDir* layer, const std::string& name) const
{
    // The nearest level that has the attribute wins, and a null layer or step just skips its
    // level.
    if (layer) {
        if (const OdbAttrValue* v = layer->attrs.FindValue(name))
            return v;
    }
    if (step) {
        if (const OdbAttrValue* v = step->attrs.FindValue(name))
            return v;
    }
    return attrs_.FindValue(name);
}

FontRec* OdbJob::StandardFont(Workspace* w)
{
    // Null doubles as "not made yet", so a build that gave no font is tried again on the next
    // call.
    if (!strokeFont_)
        strokeFont_ = Odb_BuildStrokeFont(w, font_);
    return strokeFont_;
}

OdbDynamicContext OdbJob::DynamicContext(const OdbStepDir* step, const OdbLayerDir* layer, double xInch,
                                         double yInch) const
{
    OdbDynamicContext c;
    Odb_SetNow(c);
    c.job = name_;
    c.step = step ? step->name : "";
    c.layer = layer ? layer->name : "";
    c.xInch = xInch, c.yInch = yInch;
    // Attributes are looked up when a text is expanded, not now. The function holds the job, step
    // and layer by pointer, so the context must not outlive them or a Release.
    c.attribute = [this, step, layer](std::string_view name, std::string* text) {
        const OdbAttrValue* v = FindAttr(step, layer, std::string(name));
        if (v)
            *text = v->DisplayText();
        return v != nullptr;
    };
    return c;
}

bool OdbJob::Pack(const std::string& archive)
{
    if (privateDir_.empty() || name_.empty())
        return false;
    std::string out = privateDir_ + "/packed";
    if (!isFolder(out) && ::mkdir(out.c_str(), 0700) != 0) {
        ReportError(1, out);
        return false;
    }
    if (!WriteTree(out))
        return false;
    // With the name "board" the tree lies in "packed/board", is gathered into "board.tar" beside
    // it and compressed from there into the target. Compression is skipped when the tar fails; the
    // tar and the tree are removed in both cases.
    std::string tar = privateDir_ + "/" + name_ + ".tar";
    OsArchiveReport report;
    bool ok = Os_WriteTar(tar.c_str(), (out + "/" + name_).c_str(), &report) &&
              Os_GzipFile(tar.c_str(), archive.c_str(), &report);
    ::unlink(tar.c_str());
    Odb_RemoveTree(out);
    if (!ok) {
        // The detailed cause goes into the log first, as the message of ReportError names just the
        // archive.
        log_.AddMessage(report.error);
        ReportError(4, archive);
    }
    return ok;
}

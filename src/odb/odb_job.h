#pragma once
// An ODB++ job: its directory tree read from a folder or from an archive (.tgz, .tar, .zip), and
// written back or packed into a .tgz.
//
// Safety: every job gets its own private folder (mkdtemp, mode 0700) for its error log, the
// members it decompresses and, for an archive, the unpacked tree. Unpacking refuses members that
// are absolute, climb with "..", are links of any kind, devices, FIFOs or sockets, and stops at a
// size and a member limit; a job with any member refused is not read. Only legal ODB++ names
// (odb_string.h) become parts of paths. Releasing the job removes its private folder, never
// following a link, and nothing else; a job read from a folder is never touched. Every file
// written replaces the old one whole.
//
// Features files (of layers and of user symbols) are read into their records (odb_features.h) and
// written from them; a compressed form (features.z) is kept whole.
// The components, EDA data, notes, profile and netlist files are kept as read and written back
// unchanged; the import reads them into their records (odb_components.h, odb_eda.h, odb_notes.h,
// odb_features.h, odb_netlist.h).
// The wheel files are kept as read and written back unchanged; the import makes the first
// wheel's D-codes apertures (odb_symbols.h).
// The step header and tools files are read into their records (odb_stephdr.h, odb_tools.h) and
// written back as read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "odb/odb_attr.h"
#include "odb/odb_features.h"
#include "odb/odb_font.h"
#include "odb/odb_matrix.h"
#include "odb/odb_members.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_string.h"
#include "odb/odb_tools.h"

struct OdbJobOptions {
    std::string programDir;    // SysAttr.att and standard.odb; empty: the program folder
    std::string tempRoot;      // where the job's private folder is made; empty: $TMPDIR or /tmp
    uint64_t maxBytes = 0;     // what an archive may unpack to; 0: the archive service's limit
    uint32_t maxMembers = 100000;
    // Asked for every error the OK/Cancel box shows: false (Cancel) stops the job.
    // Null: a message box.
    std::function<bool(const std::string& text, const std::string& caption)> ask;
};

struct OdbLayerDir {
    std::string name;
    int type = kOdbTypeDocument;
    OdbAttrValueList attrs;
    OdbToolsFile tools;
    OdbFeaturesFile features;
    bool hasTools = false, hasFeatures = false;
    std::vector<OdbKeptFile> kept;
};

struct OdbStepDir {
    std::string name;
    OdbStepHeader header;
    OdbAttrValueList attrs;
    std::vector<std::unique_ptr<OdbLayerDir>> layers;
    std::vector<OdbKeptFile> kept;
};

// A symbol or wheel folder.
struct OdbEntryDir {
    std::string name;
    OdbAttrValueList attrs;
    OdbFeaturesFile features; // a symbol's
    bool hasFeatures = false;
    std::vector<OdbKeptFile> kept;
};

class OdbJob {
public:
    explicit OdbJob(OdbJobOptions options = {});
    ~OdbJob();
    OdbJob(const OdbJob&) = delete;
    OdbJob& operator=(const OdbJob&) = delete;

    // Binds the job to a folder or archive path (import) or a target (export); makes the private
    // folder and prepares the error log in it.
    bool Init(const std::string& path, bool exporting);
    // Locates (unpacking an archive) and reads the whole tree. Missing optional files are no
    // error; what a real job lacks is listed in the error log.
    bool Read();
    // Writes the tree as <folder>/<name>; the folder must exist.
    bool WriteTree(const std::string& folder);
    // Writes the tree into the private folder and packs it into the archive (a .tgz), which is
    // replaced only when complete.
    bool Pack(const std::string& archive);
    // Removes the private folder and everything the job unpacked or made; the job is empty.
    void Release();

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    const std::string& JobDir() const { return jobDir_; }
    const std::string& PrivateDir() const { return privateDir_; }
    bool Unpacked() const { return unpacked_; }
    bool Cancelled() const { return cancelled_; }
    OdbErrorLog& Log() { return log_; }
    const OdbMatrixFile& Matrix() const { return matrix_; }
    const OdbAttrDictionary& Attributes() const { return dictionary_; }
    const OdbAttrValueList& JobAttrs() const { return attrs_; }
    const OdbFontHeader& Font() const { return font_; }
    bool FontFromJob() const { return fontFromJob_; }
    const std::vector<std::unique_ptr<OdbStepDir>>& Steps() const { return steps_; }
    const std::vector<std::unique_ptr<OdbEntryDir>>& Symbols() const { return symbols_; }
    const std::vector<std::unique_ptr<OdbEntryDir>>& Wheels() const { return wheels_; }
    // misc/info, input/ and user/: carried whole.
    const OdbKeptTree& Carried() const { return carried_; }
    OdbStepDir* FindStep(const std::string& name) const;
    OdbEntryDir* FindSymbol(const std::string& name) const;
    // The attribute of that name on the layer, else the step, else the job; null when none.
    const OdbAttrValue* FindAttr(const OdbStepDir* step, const OdbLayerDir* layer, const std::string& name) const;

    // The design's stroke font made from the job's standard font, made once per job; null when
    // the font has no characters.
    FontRec* StandardFont(Workspace* w);
    double StandardFontSize() const { return font_.xSize; }

    // What the dynamic texts of a feature on that step and layer (either may be null) at that
    // point expand from: names, the date now, and the attributes by FindAttr.
    OdbDynamicContext DynamicContext(const OdbStepDir* step, const OdbLayerDir* layer, double xInch, double yInch) const;

    // The OK/Cancel report of the job tree: message 809/number with the path; false when the
    // job is cancelled (also earlier).
    bool ReportError(int number, const std::string& path);

private:
    friend struct OdbJobTree;
    friend struct OdbExportBuilder; // builds the tree of an export in place
    bool Locate();
    bool Unpack(const std::string& archive);
    bool FindUnpackedJob(const std::string& folder);
    bool ReadRoot();

    OdbJobOptions options_;
    OdbErrorLog log_;
    std::string path_, name_, location_, jobDir_, privateDir_;
    bool exporting_ = false, unpacked_ = false, cancelled_ = false, fontFromJob_ = false;
    OdbMatrixFile matrix_;
    OdbAttrDictionary dictionary_;
    bool hasUserAttr_ = false;
    OdbAttrValueList attrs_;
    OdbFontHeader font_;
    std::vector<std::unique_ptr<OdbStepDir>> steps_;
    std::vector<std::unique_ptr<OdbEntryDir>> symbols_, wheels_;
    OdbKeptTree carried_;
    FontRec* strokeFont_ = nullptr; // the design's once made
};

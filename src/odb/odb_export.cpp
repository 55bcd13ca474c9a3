// The export driver: the job's tree built from the design, then written or packed.
#include "odb/odb_export.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "odb/odb_components.h"
#include "odb/odb_contour.h"
#include "odb/odb_export_layers.h"
#include "odb/odb_export_steps.h"
#include "odb/odb_files.h"
#include "odb/odb_job.h"
#include "odb/odb_notes.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_symbols.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// The comparison is strict, so a text that is nothing but the tail does not match: the path ".tgz"
// alone counts as a folder name.
bool endsWithNoCase(const std::string& text, const char* tail)
{
    // The tail is measured once and compared with the last characters of the text, so "JOB.TGZ"
    // matches ".tgz".
    std::string_view t(tail);
    return text.size() > t.size() && Odb_EqualsNoCase(std::string_view(text).substr(text.size() - t.size()), t);
}

const char* archiveExtension(const std::string& path)
{
    // Only a gzip'd tar is packed: any other name is the job's folder, as named.
    for (const char* ext : {".tar.gz", ".tgz"}) {
        // The result is the literal, not the path's own spelling. The caller cuts the name by its
        // length and takes a non-null answer as the order to pack.
        if (endsWithNoCase(path, ext))
            return ext;
    }
    return nullptr;
}

std::string lastComponent(const std::string& path)
{
    // A path without a slash is its own last component; one that ends in a slash gives an empty
    // name.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The export places copies (component graphics) that it frees again: nothing it does is journalled.
struct NotJournalled {
    Workspace* w;
    // The tag stays in force until the guard leaves its scope, so every return after it pops the
    // tag again. The workspace must outlive the guard.
    explicit NotJournalled(Workspace* workspace) : w(workspace) { Undo_PushTag(w, 0); }
    ~NotJournalled() { Undo_PopTag(w); }
    // A copy would pop the tag a second time.
    NotJournalled(const NotJournalled&) = delete;
    NotJournalled& operator=(const NotJournalled&) = delete;
};

// The folder the job's own folder is made in: "job" gives ".", "/job" gives "/", and "/a/job"
// gives "/a".
std::string parentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The id type under which the EDA data lists a row's features. Whatever is neither copper nor
// drill, rout rows included, counts as a plain layer.
OdbFidType fidTypeOf(int rowType)
{
    if (rowType == kOdbTypeSignal || rowType == kOdbTypePowerGround || rowType == kOdbTypeMixed)
        return OdbFidType::Copper;
    return rowType == kOdbTypeDrill ? OdbFidType::Hole : OdbFidType::Layer;
}

} // namespace

// Builds the job's parts in a fixed order. buildMatrix fills the rows that buildSteps walks, and
// buildSteps collects the used D-codes from which buildWheel and buildSymbols work. Calling the
// last two earlier would leave them with an empty set.
struct OdbExportBuilder {
    Workspace* w;
    OdbJob& job;
    OdbExportReport& report;
    std::vector<OdbExportRow> rows;
    // One source of names for the steps, the wheel and the symbols, so a feature and its symbol
    // entry get their name from the same place.
    OdbDesignApertures apertures{w};
    // The indices used by all steps together. The set keeps each once and in ascending order,
    // which is also the order of the wheel and the symbols.
    std::set<int32_t> used;

    void setName(const std::string& name) { job.name_ = name; }

    // Answers false so that a caller can report and give up in one return statement.
    bool fail(int number, const std::string& what)
    {
        job.ReportError(number, what);
        return false;
    }

    bool buildMatrix()
    {
        rows = Odb_BuildExportRows(w);
        // Checked before the job's matrix is cleared, so a design without rows leaves that matrix
        // as it was.
        if (rows.empty())
            return fail(25, job.name_);
        job.matrix_.Clear();
        bool panel = w->editorMode == kEditorPanel;
        // Columns count from 1. A panel export has "panel" in column 1 and "pcbdata" in column 2;
        // otherwise "pcbdata" is column 1. buildSteps makes the steps in the same order.
        int column = 1;
        if (panel)
            job.matrix_.AppendChild(new OdbMatrixStep(column++, "panel"));
        job.matrix_.AppendChild(new OdbMatrixStep(column, "pcbdata"));
        // Matrix rows count from 1, whereas the row index given to the layer export counts from 0.
        for (size_t i = 0; i < rows.size(); ++i)
            job.matrix_.AppendChild(new OdbMatrixLayer(static_cast<int>(i + 1), rows[i].name, rows[i].type,
                                                       rows[i].negative));
        report.rows = static_cast<int>(rows.size());
        return true;
    }

    bool readFont()
    {
        std::string program = job.options_.programDir.empty() ? Pref_ProgramDir() : job.options_.programDir;
        // One trailing slash is dropped before the file name is added, so "/opt/app/" and
        // "/opt/app" lead to the same file.
        if (!program.empty() && program.back() == '/')
            program.pop_back();
        std::string path = program + "/standard.odb";
        if (!Odb_ReadFont(job.font_, path, &job.log_))
            return fail(26, path);
        return true;
    }

    // Makes one layer of a step. Component rows get no features here; addEdaData gives them their
    // components file later.
    std::unique_ptr<OdbLayerDir> layerOf(OdbLayerExportContext& c, const OdbExportRow& row)
    {
        auto layer = std::make_unique<OdbLayerDir>();
        layer->name = row.name;
        layer->type = row.type;
        int made = 0;
        switch (row.kind) {
        case OdbRowKind::Plain: made = Odb_ExportPlainRow(c, row, layer->features); break;
        case OdbRowKind::Drill: made = Odb_ExportDrillRow(c, row, layer->features); break;
        case OdbRowKind::Rout: made = Odb_ExportRoutRow(c, row, layer->features); break;
        default: break;
        }
        layer->hasFeatures = !layer->features.features.empty();
        if (row.kind == OdbRowKind::Drill || row.kind == OdbRowKind::Rout) {
            Odb_FillToolsFile(row.layer, layer->tools);
            layer->hasTools = !layer->tools.Children().IsEmpty();
        }
        // The count runs over all steps, so a panel export adds the panel's features to the
        // board's.
        report.features += made;
        return layer;
    }

    void buildStep(const std::string& name, bool panelStep)
    {
        auto step = std::make_unique<OdbStepDir>();
        step->name = name;
        // Each step has a fresh context; what it counted and used is merged into the builder once
        // its layers are done.
        OdbLayerExportContext c;
        c.w = w;
        c.apertures = &apertures;
        c.panelStep = panelStep;
        OdbEdaCollector eda;
        // The panel step collects no net data, and the null pointer switches the noting off in the
        // layer export.
        c.eda = panelStep ? nullptr : &eda;
        for (size_t i = 0; i < rows.size(); ++i) {
            c.row = static_cast<int32_t>(i);
            c.fidType = fidTypeOf(rows[i].type);
            step->layers.push_back(layerOf(c, rows[i]));
        }
        used.insert(c.usedApertures.begin(), c.usedApertures.end());
        report.skippedTexts += c.skippedTexts;
        Odb_FillStepHeader(step->header, panelStep ? Odb_PanelRepeats(w, "pcbdata") : std::vector<OdbStepRepeat>());
        std::vector<std::string> names;
        for (const OdbExportRow& row : rows)
            names.push_back(row.name);
        // This must come before addEdaData, which only replaces the text of an "eda/data" entry
        // already in the step and adds none itself.
        Odb_AddStepFiles(w, *step, names, panelStep);
        if (!panelStep) {
            addEdaData(*step, names, eda);
            addNotes(*step);
        }
        job.steps_.push_back(std::move(step));
    }

    // The design's notes go to the first layer that stands for no design layer, or for one of
    // type 4, else to the first layer.
    void addNotes(OdbStepDir& step)
    {
        const std::vector<OdbNoteRecord> notes = Odb_DesignNotes(w, std::time(nullptr));
        if (notes.empty() || step.layers.empty())
            return;
        size_t at = 0;
        // Walking down lets the lowest matching row win. With matches at rows 1 and 3, the
        // position is first 3, then 1; without a match it stays 0.
        for (size_t i = rows.size(); i-- > 0;) {
            if (i < step.layers.size() && (!rows[i].layer || rows[i].layer->type == kLayerTypeNew))
                at = i;
        }
        const std::string text = Odb_NotesText(notes);
        step.layers[at]->kept.push_back(OdbKeptFile{"notes", text, text, false});
        report.notes = static_cast<int>(notes.size());
    }

    // The board step's EDA data, and the components files that refer to its nets.
    void addEdaData(OdbStepDir& step, const std::vector<std::string>& names, const OdbEdaCollector& collected)
    {
        OdbComponentsFile top, bottom;
        // This call also fills both components files, so it has to run before their texts are made
        // below.
        const OdbEdaFile eda = Odb_DesignEdaData(w, names, collected, &top, &bottom);
        for (OdbKeptFile& k : step.kept) {
            if (k.name == "eda/data")
                k.data = k.text = Odb_EdaDataText(eda, std::time(nullptr));
        }
        // Rows and layers run in parallel: layer i was made from row i.
        for (size_t i = 0; i < rows.size() && i < step.layers.size(); ++i) {
            const bool onBottom = rows[i].kind == OdbRowKind::ComponentBottom;
            if (rows[i].kind != OdbRowKind::ComponentTop && !onBottom)
                continue;
            std::string text = Odb_ComponentsText(onBottom ? bottom : top, onBottom);
            step.layers[i]->kept.push_back(OdbKeptFile{"components", text, text, false});
        }
        report.packages = static_cast<int>(eda.packages.size());
        report.nets = static_cast<int>(eda.nets.size());
    }

    void buildSteps()
    {
        job.steps_.clear();
        if (w->editorMode == kEditorPanel)
            buildStep("panel", true);
        buildStep("pcbdata", false);
        report.steps = static_cast<int>(job.steps_.size());
    }

    // Divides the used D-codes between wheel and symbols. A custom aperture is a user symbol
    // whatever its name; any other, or an index without an aperture, is one only if its name does
    // not parse as a standard symbol. The parsed numbers are not needed.
    bool isUserSymbol(int32_t index, const std::string& name) const
    {
        const Aperture* ap = Model_Services().getAperture(w, index);
        double numbers[6];
        return (ap && ap->GetType() == kApTypeCustom) || OdbSymbol_ParseStandard(name, numbers) == kOdbSymNone;
    }

    void buildWheel()
    {
        OdbWheelFile wheel;
        for (int32_t index : used) {
            std::string name = apertures.SymbolName(index);
            if (!isUserSymbol(index, name))
                wheel.dcodes.push_back({ApBase_DcodeIndexToNumber(index), name});
        }
        auto entry = std::make_unique<OdbEntryDir>();
        entry->name = job.name_;
        std::string text = Odb_WheelText(wheel);
        entry->kept.push_back(OdbKeptFile{"dcodes", text, text, false});
        report.wheelDcodes = static_cast<int>(wheel.dcodes.size());
        job.wheels_.clear();
        job.wheels_.push_back(std::move(entry));
    }

    void buildSymbols()
    {
        job.symbols_.clear();
        for (int32_t index : used) {
            std::string name = apertures.SymbolName(index);
            // Several indices can share a name; the entry made for the lowest one serves them all.
            if (!isUserSymbol(index, name) || job.FindSymbol(name))
                continue;
            const Aperture* ap = Model_Services().getAperture(w, index);
            // The geometry is made at the origin, as a symbol is drawn around its own centre. It
            // belongs to this method and is deleted after the export.
            PEGeom g = ap ? ap->NewGeometryAt(0, 0) : nullptr;
            auto entry = std::make_unique<OdbEntryDir>();
            entry->name = name;
            if (g) {
                Odb_ExportGeom(entry->features, g);
                KyvexPE_DeleteGeom(g);
            }
            // Set even when there was no geometry, so a name that features refer to still has its
            // entry with a features file.
            entry->hasFeatures = true;
            job.symbols_.push_back(std::move(entry));
        }
        report.symbols = static_cast<int>(job.symbols_.size());
    }

    // Packing takes the whole path. The tree takes only the parent, because the job's name
    // supplies the last folder.
    bool write(const std::string& path, bool compress)
    {
        if (compress)
            return job.Pack(path);
        return job.WriteTree(parentOf(path));
    }
};

bool Odb_ExportDesign(Workspace* w, OdbJob& job, const std::string& path, OdbExportReport* report)
{
    OdbExportReport counted;
    // This return and the two reported ones below leave the caller's report untouched. Once
    // building has begun, the counts reached so far are handed over even on failure.
    if (!w || path.empty())
        return false;
    const char* ext = archiveExtension(path);
    std::string name = lastComponent(path);
    // For "out/job.tar.gz" the last component has 10 characters and the extension 7, which leaves
    // "job".
    if (ext)
        name.resize(name.size() - std::string_view(ext).size());
    if (!Odb_IsLegalName(name))
        return job.ReportError(31, name), false;
    if (!Dsn_Of(w))
        return job.ReportError(25, name), false;
    // Must stand before the steps are built, since they place and free the component graphics.
    NotJournalled quiet(w);
    OdbExportBuilder b{w, job, counted, {}, OdbDesignApertures(w), {}};
    b.setName(name);
    // The font is not read when the matrix failed, so only the first failure is reported.
    bool ok = b.buildMatrix() && b.readFont();
    if (ok) {
        b.buildSteps();
        b.buildWheel();
        b.buildSymbols();
        ok = b.write(path, ext != nullptr);
    }
    if (report)
        *report = counted;
    return ok;
}

// Recognition: a chain of recognisers tried on every file of the job, cheapest and most specific
// first; each answers 0 recognised, 1 not, 2 cancelled. RS-274-D files then get a format guessed
// from their coordinates or the job's default. No recogniser changes state a later file reads:
// every guess starts afresh and the DPF test leaves the reader's unit alone.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "apertures/aplist_catalogue.h"
#include "apertures/aplist_template.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/pref_settings.h"
#include "designfile/dsn_probe.h"
#include "gerber/barco_read.h"
#include "gerber/hpgl_read.h"

namespace {

// Gives each file of the job a type, a format where one applies, and an import mark.
// AutoImp_RecogniseAll reads the settings and aperture flavours, then sends the files, smallest
// first, through runChain, where the first test that does not answer kNo decides. RS-274-D files
// leave the chain without a format and get one from a guess or from the job's default. The guess
// session and the default format are shared by the whole scan, so a result from one file can serve
// the others; finishScan uses them for files still without a format. A cancel ends the scan at
// once.
enum Answer : int { kYes = 0, kNo = 1, kCancel = 2 };
// The highest mismatch score that still counts as a match.
constexpr int kAcceptedScore = 1500;

bool extIs(const AutoImpFile& f, const char* ext) { return strcasecmp(AutoImp_Extension(f.path).c_str(), ext) == 0; }
// Turns a bit of the import defaults into an import mark. In an NC-only run just kAiBitNc is set,
// so a Gerber file still gets its type but the mark 0.
int32_t mark(const AutoImpJob* job, uint32_t bit) { return (job->importDefaults & bit) ? 1 : 0; }
// The callback is optional; without one the scan does not stop here.
bool cancelled(const AutoImpJob* job) { return job->guess.cancelled && job->guess.cancelled(); }

// The lowest template score among the flavours (of the file's extension when asked); -1 none.
int bestFlavour(AutoImpJob* job, const AutoImpFile& f, bool sameExtension)
{
    // Starting one above the limit with a strict comparison accepts 1500 and rejects 1501. Of two
    // equal scores the earlier flavour wins.
    int best = -1, bestScore = kAcceptedScore + 1;
    for (size_t i = 0; i < job->flavours.size(); i++) {
        const AutoImpFlavour& fl = job->flavours[i];
        if (sameExtension && strcasecmp(fl.extension.c_str(), AutoImp_Extension(f.path).c_str()) != 0)
            continue;
        const int score = ApTmpl_MismatchScore(job->workspace, f.path.c_str(), fl.templatePath.c_str());
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Looks only at flavours whose extension equals the file's, so a list with an unusual extension
// passes on to the later tests and may still be caught by guessApertureFile.
int testApertureFile(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitApertures) || f->size > job->maxApertureFileSize)
        return kNo;
    if (cancelled(job))
        return kCancel;
    if (extIs(*f, "gap") && AutoImp_HasGapHeader(*f)) {
        f->type = kAiGap;
        f->import = mark(job, kAiBitApertures);
        return kYes;
    }
    const int best = bestFlavour(job, *f, true);
    if (best < 0)
        return kNo;
    f->type = kAiAperture;
    f->hasFlavour = true;
    // A copy, so the entry does not depend on the job's flavour vector, which collectFlavours
    // clears.
    f->flavour = job->flavours[static_cast<size_t>(best)];
    f->import = mark(job, kAiBitApertures);
    return kYes;
}

int testDesignFile(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitDesign) || !(extIs(*f, "pcb") || extIs(*f, "cam")))
        return kNo;
    DsnProbe probe{};
    if (Dsn_ProbeFile(f->path.c_str(), &probe) != 1)
        return kNo;
    // The import mark is not touched, so a design file is recognised but keeps its initial 0.
    f->type = kAiDesign;
    return kYes;
}

int testGerber(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitGerber))
        return kNo;
    if (cancelled(job))
        return kCancel;
    FormatGuess g;
    GbrGuess_Reset(&g, job->defaultFormat.units == 1 ? 1 : 0);
    const int r = GbrGuess_FirstPass(&job->guess, f->path.c_str(), &g);
    if (r != kGuessDone)
        return r == kGuessCancelled ? kCancel : kNo;
    // The format parameter outranks the Fire one: a file with both becomes RS-274-X, and with an
    // aperture count of 0 it becomes kAiRs274xNoApertures.
    if (g.formatParameter)
        f->type = g.apertures ? kAiRs274x : kAiRs274xNoApertures;
    else if (g.fireParameter)
        f->type = kAiFire;
    else
        f->type = kAiRs274d;
    f->format.aperturesDefined = g.apertures;
    // RS-274-D does not state its format, so both format and mark wait for AutoImp_RecogniseAll,
    // which sets the mark only once a valid format is there.
    if (f->type != kAiRs274d) {
        AutoImp_FormatFromGuess(&f->format, g);
        f->import = mark(job, kAiBitGerber);
    }
    return kYes;
}

int testDxf(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitDxf) || !extIs(*f, "dxf") || !AutoImp_ProbeDxf(f->path.c_str()))
        return kNo;
    f->type = kAiDxf;
    f->import = mark(job, kAiBitDxf);
    return kYes;
}

// NC data as the NC reader recognises it; the format is the one the reader takes from the file,
// and for SM1000 and SM3000 (whose digits the file does not tell) it stays invalid.
int testNcData(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitNc))
        return kNo;
    AutoImpNcProbe probe;
    if (!AutoImp_ProbeNc(f->path.c_str(), job->defaultFormat.units == 1, &probe))
        return kNo;
    f->type = kAiNcData;
    f->ncKind = probe.kind;
    f->ncMill = probe.mill;
    f->import = mark(job, kAiBitNc);
    f->format.units = probe.metric;
    f->format.zeroSuppression = probe.zeros;
    f->format.mode = probe.incremental;
    // Returning before valid is set keeps the SM1000 and SM3000 formats invalid, though their
    // units, zeros and mode are already filled in.
    if (probe.kind != kAiNcExcellon)
        return kYes;
    f->format.valid = 1;
    f->format.integerDigits = probe.intDigits;
    f->format.decimalDigits = probe.decDigits;
    return kYes;
}

int testHpgl(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitHpgl))
        return kNo;
    if (cancelled(job))
        return kCancel;
    HpglProbeResult probe{};
    // A non-zero result is passed up as a cancel and so ends the whole scan, not just this file; a
    // file that is not HP-GL shows as kind 0 instead.
    if (Hpgl_Probe(job->workspace, f->path.c_str(), &probe) != 0)
        return kCancel;
    if (probe.kind == 0)
        return kNo;
    f->type = probe.kind == 2 ? kAiHpgl2 : kAiHpgl;
    f->hpglProbe[0] = probe.kind;
    f->hpglProbe[1] = probe.needsSheetSize;
    f->hpglProbe[2] = probe.outOfRange;
    f->import = mark(job, kAiBitHpgl);
    return kYes;
}

int testBarco(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitBarco))
        return kNo;
    FILE* file = std::fopen(f->path.c_str(), "rb");
    if (!file)
        return kNo;
    // The file is already open at this point, so the cancel path has to close it as well.
    if (cancelled(job)) {
        std::fclose(file);
        return kCancel;
    }
    const int r = Barco_TestFile(file);
    std::fclose(file);
    if (r != 0)
        return kNo;
    f->type = kAiBarco;
    f->import = mark(job, kAiBitBarco);
    return kYes;
}

int testIpc(AutoImpJob* job, AutoImpFile* f)
{
    if (!(job->scanOptions & kAiBitIpc))
        return kNo;
    if (cancelled(job))
        return kCancel;
    const int kind = AutoImp_ProbeIpc(f->path.c_str());
    if (kind == 0)
        return kNo;
    // The probe answers 2 for IPC-D-356 and 1 for IPC-D-350. The import mark stays 0 for both.
    f->type = kind == 2 ? kAiIpc356 : kAiIpc350;
    return kYes;
}

// The second try at aperture files, with every flavour whatever its extension. It stands last in
// the chain because it accepts any file name; placed earlier, it could claim files that a more
// specific test would recognise.
int guessApertureFile(AutoImpJob* job, AutoImpFile* f)
{
    if (f->size > job->maxApertureFileSize)
        return kNo;
    if (cancelled(job))
        return kCancel;
    if (AutoImp_HasGapHeader(*f)) {
        f->type = kAiGap;
        f->import = 1;
        return kYes;
    }
    const int best = bestFlavour(job, *f, false);
    if (best < 0)
        return kNo;
    f->type = kAiAperture;
    f->hasFlavour = true;
    f->flavour = job->flavours[static_cast<size_t>(best)];
    f->import = 1;
    return kYes;
}

// Judges by name alone: "README.1" matches through its base name and "read.me" through its
// extension. It runs after the whole chain, so a .txt file holding Gerber or NC data is typed by
// its content first.
int testText(AutoImpFile* f)
{
    if (extIs(*f, "doc") || extIs(*f, "wpd")) {
        f->type = kAiDocument;
        return kYes;
    }
    if (strcasecmp(AutoImp_BaseName(f->path).c_str(), "readme") == 0 || extIs(*f, "txt") || extIs(*f, "log") ||
        extIs(*f, "me")) {
        f->type = kAiAscii;
        return kYes;
    }
    return kNo;
}

// A job description that CAD tools write beside the data (a Gerber job file): a document that
// names the data files, read by none of the importers. Known by its extension before any reader
// looks at its text.
int testJobFile(AutoImpJob*, AutoImpFile* f)
{
    if (!extIs(*f, "gbrjob"))
        return kNo;
    f->type = kAiDocument;
    return kYes;
}

// The array order is the priority. kNo from every test leaves the type at kAiUnknown, as the tests
// set it only when they answer kYes.
int runChain(AutoImpJob* job, AutoImpFile* f)
{
    int (*const chain[])(AutoImpJob*, AutoImpFile*) = {testJobFile, testApertureFile, testDesignFile, testGerber,
                                                       testDxf,     testNcData,       testHpgl,       testBarco,
                                                       testIpc,     guessApertureFile};
    for (auto* test : chain) {
        const int r = test(job, f);
        if (r != kNo)
            return r;
    }
    return testText(f) == kYes ? kYes : kNo;
}

// The RS-274-D file's own guess; a complete one also becomes the job's default when it has none.
int guessRs274d(AutoImpJob* job, AutoImpFile* f)
{
    FormatGuess g;
    GbrGuess_Reset(&g, job->defaultFormat.units == 1 ? 1 : 0);
    const int r = GbrGuess_File(&job->guess, f->path.c_str(), &g);
    if (r == kGuessDone) {
        AutoImp_FormatFromGuess(&f->format, g);
        // Unless every file is to be scanned, later RS-274-D files take this default without a
        // guess of their own, so the first successful guess settles the format for them.
        if (!job->defaultFormat.valid)
            job->defaultFormat = f->format;
    }
    return r;
}

void readSettings(AutoImpJob* job)
{
    char text[64] = {};
    Pref_ReadString("AutoImport", "MaxApertureFileSize", "", text, sizeof text);
    long size = 0;
    // An empty value means the key is not set; the default is written back so that it shows up in
    // the settings. A value that is zero, negative or not a number leaves the job's limit as it
    // was.
    if (!text[0]) {
        std::snprintf(text, sizeof text, "%lu", 32767ul);
        Pref_WriteString("AutoImport", "MaxApertureFileSize", text);
    } else if (std::sscanf(text, "%ld", &size) == 1 && size > 0) {
        job->maxApertureFileSize = size;
    }
    static constexpr struct {
        const char* key;
        uint32_t bit;
    } kScans[] = {{"Scan_For_HPGL", kAiBitHpgl},   {"Scan_For_Barco", kAiBitBarco}, {"Scan_For_IPC_D_350", kAiBitIpc},
                  {"Scan_For_DXF", kAiBitDxf},     {"Scan_For_Trazel_PCB", kAiBitDesign},
                  {"Scan_For_NC_Data", kAiBitNc}};
    // Each key is written back in normal form: "no" becomes "No", and anything else becomes "Yes".
    // Clearing the DXF bit, for instance, turns 0xff into 0xef. Gerber and aperture files have no
    // key here, so their bits stay as the job set them.
    for (const auto& s : kScans) {
        char value[16] = {};
        Pref_ReadString("AutoImport", s.key, "Yes", value, sizeof value);
        const bool off = strcasecmp(value, "No") == 0;
        Pref_WriteString("AutoImport", s.key, off ? "No" : "Yes");
        if (off)
            job->scanOptions &= ~s.bit;
    }
}

void collectFlavours(AutoImpJob* job)
{
    job->flavours.clear();
    ArlEntry* list = Ap_FindListFiles(job->workspace, job->directory.c_str());
    // The strings are copied into the job, which is why the list can be freed right after.
    for (ArlEntry* e = list; e; e = e->next)
        job->flavours.push_back({e->name, e->path, e->extension});
    Ap_FreeListFileNames(list);
}

void finishScan(AutoImpJob* job, bool anyRs274d)
{
    // Reached when no RS-274-D file gave a complete guess: the best candidate the session
    // collected over all files becomes the default.
    if (anyRs274d && !job->defaultFormat.valid) {
        FormatGuess best;
        if (GbrGuess_Best(&job->guess, &best, nullptr) == 0)
            AutoImp_FormatFromGuess(&job->defaultFormat, best);
    }
    if (job->defaultFormat.valid) {
        for (AutoImpFile& f : job->files) {
            if (f.type == kAiRs274d && !f.format.valid) {
                // AutoImp_RecogniseAll has already stored the invalid format as the detected one,
                // so both copies are replaced together.
                f.format = f.formatAsDetected = job->defaultFormat;
                f.import = mark(job, kAiBitGerber);
            }
        }
    }
    for (AutoImpFile& f : job->files) {
        if (f.type != kAiFire)
            continue;
        for (const auto& [owner, name] : job->guess.subfiles) {
            // Subfiles are matched by file name without regard to case, and a file that names
            // itself keeps its mark. If a.fir names b.fir, b.fir loses its mark and records the
            // path of a.fir; with several owners the last one stays.
            if (strcasecmp(AutoImp_FileName(f.path).c_str(), name.c_str()) == 0 && owner != f.path) {
                f.import = 0;
                f.referringFile = owner;
            }
        }
    }
}

} // namespace

// Any value other than 0 or 1 for units, mode or zeros becomes 2, unknown. The format counts as
// valid even then, so a reader of it has to allow for unknown fields.
void AutoImp_FormatFromGuess(AutoImpFormat* format, const FormatGuess& g)
{
    format->valid = 1;
    format->units = g.units == 0 || g.units == 1 ? g.units : 2;
    format->mode = g.mode == 0 || g.mode == 1 ? g.mode : 2;
    format->zeroSuppression = g.trailing == 0 || g.trailing == 1 ? g.trailing : 2;
    format->integerDigits = g.integerDigits;
    format->decimalDigits = g.decimalDigits;
    format->aperturesDefined = g.apertures;
}

int AutoImp_HasGapHeader(const AutoImpFile& file)
{
    FILE* f = std::fopen(file.path.c_str(), "rb");
    if (!f)
        return 0;
    char line[256];
    int found = 0;
    // Only the first 50 reads are examined, and a line longer than the buffer takes several of
    // them. GAPFile must be the whole first word of a line, in any case; blank lines are passed
    // over.
    for (int n = 0; n < 50 && !found && std::fgets(line, sizeof line, f); n++) {
        char word[16] = {};
        if (std::sscanf(line, "%15s", word) == 1 && strcasecmp(word, "GAPFile") == 0)
            found = 1;
    }
    std::fclose(f);
    return found;
}

int AutoImp_RecogniseAll(AutoImpJob* job)
{
    readSettings(job);
    collectFlavours(job);
    // Smallest files first, so the default format comes from the smallest RS-274-D file whose
    // guess succeeds.
    AutoImp_SortFiles(job, 2);
    // Both resets come before the loop because the session gathers the best guess and the Fire
    // subfiles across all files, and finishScan reads them at the end.
    GbrGuess_ResetBest(&job->guess);
    job->guess.subfiles.clear();
    bool anyRs274d = false;
    for (AutoImpFile& f : job->files) {
        int r = kNo;
        // A file that already has a type keeps it, and an empty one stays unknown.
        if (f.type == kAiUnknown && f.size > 0)
            r = runChain(job, &f);
        if (r != kCancel && f.type == kAiRs274d) {
            anyRs274d = true;
            // Without a scan of each file, a known default saves the guess. Otherwise the file is
            // guessed, and the default steps in only when the guess finds nothing.
            if (!job->perFileScan && job->defaultFormat.valid) {
                f.format = job->defaultFormat;
            } else {
                r = guessRs274d(job, &f);
                if (r == kGuessNot && job->defaultFormat.valid)
                    f.format = job->defaultFormat;
            }
            if (f.format.valid)
                f.import = mark(job, kAiBitGerber);
        }
        // Kept beside the current values, which can change later, as a record of what the scan
        // found.
        f.firstType = f.type;
        f.formatAsDetected = f.format;
        // Leaving here skips finishScan and the sort by path, so after a cancel the list is still
        // ordered by size.
        if (r == kCancel || cancelled(job))
            return 2;
    }
    finishScan(job, anyRs274d);
    // The order by path also decides which aperture file AutoImp_PairApertureFiles takes as the
    // first when it runs straight after the scan.
    AutoImp_SortFiles(job, 1);
    return 0;
}

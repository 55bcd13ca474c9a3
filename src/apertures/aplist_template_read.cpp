// Reading an aperture list with a template, its error logs and the template operations.
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_template.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_warn.h"
#include "apertures/internal/ap_kept.h"
#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "apertures/internal/aplist_template.h"
#include "model/aperture_base.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"

namespace {

// Loads a template and a list, cuts the list into lines, and turns lines that fit a shape format
// into apertures in the workspace's D-code table. Control runs from the registered operations
// through Ap_ImportByTemplate and ApTmpl_ReadList to ApTmpl_ReadListText, which hands one line at
// a time to takeLine and, for a definition, defineValues. The unit in ListState carries over
// between lines, so they must be read in order. Ap_FindTemplateFile has to run before an import,
// which uses the path it stored. Problems gather in a log that is written once reading ends.
constexpr int kMsgDcodeTable = 821;

constexpr int kTmplModule = 556;
// Reading stops at this many unmatched lines, which bounds the log when the template does not suit
// the list at all.
constexpr int kMaxUnmatched = 300;

// Shape indexes 0 to 7 (round, square, rectangle, oblong, donut, target, thermal, octagon).
const int kTypeOfShape[8] = {1, 2, 3, 9, 7, 4, 5, 8};

void logText(std::vector<std::string>* log, int line, int number, const char* argument, std::string_view text)
{
    char message[700];
    Str_FormatChecked(message, sizeof message, Msg_GetText(kTmplModule, number), argument);
    ApTmpl_Log(log, line, message, text);
}

// The aperture of a shape format's values at its index: put there while remapping or when the
// entry is empty, otherwise found among or added to the table.
bool defineValues(Workspace* w, const ApTemplate* t, int shape, const TmplValues& v, int unit, int line,
                  std::string_view text, std::vector<std::string>* log)
{
    DcodeTable* table = Dcode_TableOf(w);
    // A D-code number wins over an aperture number when the line has both. Aperture numbers count
    // from 1, so 1 is index 0.
    const int32_t index = v.hasDcode ? ApBase_DcodeNumberToIndex(v.dcode) : v.apid - 1;
    char error[300];
    if (!Dcode_IsValidIndex(table, index)) {
        std::snprintf(error, sizeof error, "D%d: %s", static_cast<int>(v.dcode), Msg_GetText(kMsgDcodeTable, 1));
        logText(log, line, 15, error, text);
        return false;
    }
    // Stays null for a custom shape, which sends such a line into the refusal below with the
    // general message, as reason is empty.
    Aperture* ap = nullptr;
    char reason[200] = "";
    if (shape >= 0 && shape < 8) {
        // The eight standard shapes use only slots 0 and 1 and the angle. Both lengths are
        // converted with the unit in force at this line.
        const int32_t a = ApTmpl_Length(t, unit, v.values[0]), b = ApTmpl_Length(t, unit, v.values[1]);
        ap = Dcode_NewAperture(kTypeOfShape[shape], a, b, v.angle, nullptr, nullptr);
    } else if (shape != kTmplCustom) {
        ap = ApTmpl_NewExtended(w, t, shape, v, unit, reason, sizeof reason);
    }
    if (!ap || !Ap_Validate(ap)) {
        Ap_Delete(ap);
        std::snprintf(error, sizeof error, "D%d: %s", static_cast<int>(v.dcode), reason[0] ? reason : Msg_GetText(kMsgDcodeTable, 2));
        logText(log, line, 15, error, text);
        return false;
    }
    // Dcode_PutAt gets the pointer itself, and the aperture is deleted here only if that call does
    // not return 1. On the Dcode_FindOrAdd path below it is deleted in either case.
    if (Dcode_IsRemapping(table) || Dcode_IsUndefined(table, index)) {
        if (Dcode_PutAt(table, index, &ap) != 1)
            Ap_Delete(ap);
        return true;
    }
    Dcode_FindOrAdd(table, ap, -1);
    Ap_Delete(ap);
    return true;
}

// The unit picks which format list is tried and how lengths convert. It starts as the template's
// and changes when a FMT_UNIT line is taken; ended is set by skipUntil alone.
struct ListState {
    int unit;
    bool ended = false;
};

// 1 taken, 0 not matched, -1 the list ends.
int takeLine(Workspace* w, const ApTemplate* t, ListState* s, std::string_view line, int number, bool define,
             std::vector<std::string>* log)
{
    // List 4 is tried first whatever the unit, then the list of the current unit. Within each, the
    // first format that takes the line wins.
    for (const std::vector<TmplFormat>* list : {&t->formats[4], &t->formats[s->unit]}) {
        for (const TmplFormat& f : *list) {
            TmplValues v;
            if (!ApTmpl_Match(t, f, line, &v))
                continue;
            if (f.kind == kTmplSkip)
                return 1;
            if (f.kind == kTmplSkipEof)
                return -1;
            if (f.kind == kTmplUnit) {
                // A FMT_UNIT format that read no $UNIT word changes nothing, and the search goes
                // on.
                if (!v.hasUnit)
                    continue;
                // The unit indexes t->formats, so a negative code is replaced by 0.
                s->unit = v.unit >= 0 ? v.unit : 0;
                return 1;
            }
            // A shape format brings its own shape; a generic one takes it from the $SHAPE word in
            // the line.
            const int shape = f.kind >= 0 ? f.kind : v.shape;
            // The result is ignored: the line counts as taken, so it is not logged a second time
            // as unmatched.
            if (f.kind == kTmplCustom) { // recognised, refused by the definition
                defineValues(w, t, shape, v, s->unit, number, line, log);
                return 1;
            }
            // A format of kind 2 passes over a line whose shape word has code 0. Without a D-code
            // or aperture number there is no index to define, so the next format is tried.
            if (!v.hasShape || v.shape < 0 || (f.kind >= 0 && v.shape != f.kind) || (!v.hasDcode && !v.hasApid))
                continue;
            // A failed definition is logged and the search continues, so a later format may still
            // take the line. When only counting, the match alone is enough.
            if (!define || defineValues(w, t, shape, v, s->unit, number, line, log))
                return 1;
        }
    }
    return 0;
}

std::vector<std::string> splitLines(const ApTemplate* t, std::string_view list, std::vector<std::string>* log)
{
    std::vector<std::string> lines;
    std::string current;
    int number = 1;
    bool cut = false;
    // The number in a too-long message follows "\n" only, although the template's own end
    // characters also finish a line.
    for (char c : list) {
        if (c == '\n' || t->lineEnds.find(c) != std::string::npos) {
            lines.push_back(current);
            current.clear();
            cut = false;
            number += c == '\n' ? 1 : 0;
            continue;
        }
        // Characters past kTmplLine - 1 are dropped up to the next line end. The cut flag keeps
        // this to one log entry per line.
        if (current.size() >= kTmplLine - 1) {
            if (!cut)
                ApTmpl_Log(log, number, Msg_GetText(kTmplModule, 10), current);
            cut = true;
            continue;
        }
        // Delimiters become blanks here, so matching knows blanks only: with "," as a delimiter,
        // "D10,ROUND" is matched as "D10 ROUND". The "\r" of a "\r\n" ending becomes a trailing
        // blank.
        current.push_back(c == '\r' || t->blanks.find(c) != std::string::npos ? ' ' : c);
    }
    // Keeps a last line that has no line end.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// After HEADER lines: non-blank lines up to a skip-until match (then its count), a SKIPEOF match
// (the list ends) or a line of a format (read normally).
size_t skipUntil(const ApTemplate* t, const std::vector<std::string>& lines, size_t i, ListState* s)
{
    for (; i < lines.size(); ++i) {
        if (ApList_FirstNonBlank(lines[i]) == '\0')
            continue;
        TmplValues v;
        // A match at index 4 with a count of 2 returns 7: the matched line and the next two are
        // passed over, blank ones included. The result can lie past the end, which the caller
        // tests.
        for (const TmplFormat& f : t->skipUntil)
            if (ApTmpl_Match(t, f, lines[i], &v))
                return i + 1 + static_cast<size_t>(f.skipCount);
        for (const std::vector<TmplFormat>* list : {&t->formats[4], &t->formats[s->unit]})
            for (const TmplFormat& f : *list)
                if (ApTmpl_Match(t, f, lines[i], &v)) {
                    s->ended = f.kind == kTmplSkipEof;
                    // Returns the line itself, not the one after it, so that takeLine still reads
                    // it.
                    return i;
                }
    }
    return i;
}

// Nothing is written for an empty log; a log that cannot be written is not opened.
void writeLog(const char* path, const std::vector<std::string>& log)
{
    if (log.empty())
        return;
    std::string errPath(path);
    // Only a dot after the last slash starts an extension: "a.b/list" becomes "a.b/list.err", and
    // "a.b/list.txt" becomes the same.
    const size_t slash = errPath.find_last_of('/'), dot = errPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        errPath.erase(dot);
    errPath += ".err";
    char head[600];
    Str_FormatChecked(head, sizeof head, Msg_GetText(kTmplModule, 1), path);
    std::string text = std::string(head) + "\n";
    for (const std::string& entry : log)
        text += entry;
    // The log replaces the last one whole, then opens in the user's text editor (not headless).
    if (Os_ReplaceFile(errPath.c_str(), text.data(), text.size(), nullptr, nullptr))
        App_EditTextFile(errPath.c_str());
}

// The caller frees the result with ApTmpl_Free. With warn set, an unreadable file brings up a
// warning box and template errors go to a log beside the template; without it both failures are
// silent.
ApTemplate* loadTemplate(Workspace* w, const char* templatePath, bool warn)
{
    std::string text;
    if (!ApList_LoadFile(templatePath, &text)) {
        if (warn) {
            char message[600];
            Str_FormatChecked(message, sizeof message, Msg_GetText(kTmplModule, 3), templatePath ? templatePath : "");
            Ap_Services().warningBox(w, message, Msg_GetText(kTmplModule, 8));
        }
        return nullptr;
    }
    std::vector<std::string> log;
    const int plotUnit = w && w->settings ? w->settings->machineUnit[0] : 0;
    ApTemplate* t = ApTmpl_Parse(text, plotUnit, &log);
    if (!t && warn)
        writeLog(templatePath, log);
    return t;
}

// Succeeds even when no such template exists; the failure then shows at the load or merge.
uint8_t setTemplateOp(Workspace* w, const CmdOpCall& call)
{
    Ap_FindTemplateFile(w, call.text ? call.text : "");
    return 1;
}

// A list or template that could not be read is a failure of the statement.
uint8_t loadOp(Workspace* w, const CmdOpCall& call) { return call.text && ApTmpl_Load(w, call.text) ? 1 : 0; }

uint8_t mergeOp(Workspace* w, const CmdOpCall& call)
{
    return call.text && Ap_ImportByTemplate(w, call.text, 1) ? 1 : 0;
}

} // namespace

ApTmplResult ApTmpl_ReadListText(Workspace* w, const ApTemplate* t, std::string_view list, bool define,
                                 std::vector<std::string>* log)
{
    ApTmplResult r{0, 0};
    // The table is needed only for defining, so a mismatch count gets past this test without one.
    if (!t || (define && !Dcode_TableOf(w)))
        return r;
    const std::vector<std::string> lines = splitLines(t, list, log);
    ListState s{t->unit};
    // Header lines are skipped by index, so blank lines count among them.
    size_t i = t->header > 0 ? static_cast<size_t>(t->header) : 0;
    if (!t->skipUntil.empty())
        i = skipUntil(t, lines, i, &s);
    // The counts are still zero here, which ApTmpl_MismatchScore turns into 10,000.
    if (i >= lines.size() || s.ended) {
        log->push_back(std::string("*** ") + Msg_GetText(kTmplModule, 7) + " ***\n");
        return r;
    }
    for (; i < lines.size(); ++i) {
        if (ApList_FirstNonBlank(lines[i]) == '\0')
            continue;
        ++r.lines;
        const int taken = takeLine(w, t, &s, lines[i], static_cast<int>(i) + 1, define, log);
        if (taken < 0)
            break;
        if (taken == 0) {
            ++r.unmatched;
            ApTmpl_Log(log, static_cast<int>(i) + 1, Msg_GetText(kTmplModule, 12), lines[i]);
            if (r.unmatched >= kMaxUnmatched)
                break;
        }
    }
    return r;
}

int ApTmpl_ReadListWith(Workspace* w, std::string_view list, const char* templatePath, const char* logPath)
{
    ApTemplate* t = loadTemplate(w, templatePath, true);
    if (!t)
        return 0;
    std::vector<std::string> log;
    ApTmpl_ReadListText(w, t, list, true, &log);
    if (logPath)
        writeLog(logPath, log);
    ApTmpl_Free(t);
    return 1;
}

// The list is loaded first, so when it cannot be opened the template is not touched and no log is
// written.
int ApTmpl_ReadList(Workspace* w, const char* listPath, const char* templatePath)
{
    std::string list;
    if (!ApList_LoadFile(listPath, &list))
        return 0;
    return ApTmpl_ReadListWith(w, list, templatePath, listPath);
}

int ApTmpl_MismatchScore(Workspace* w, const char* listPath, const char* templatePath)
{
    ApTemplate* t = loadTemplate(w, templatePath, false);
    std::string list;
    if (!t || !ApList_LoadFile(listPath, &list)) {
        ApTmpl_Free(t);
        return 10000;
    }
    std::vector<std::string> log;
    const ApTmplResult r = ApTmpl_ReadListText(w, t, list, false, &log);
    ApTmpl_Free(t);
    // 3 unmatched of 40 lines gives 750. The division cuts toward zero, so 1 of 20,001 scores 0: a
    // zero does not prove that every line matched.
    return r.lines == 0 ? 10000 : static_cast<int>(int64_t{10000} * r.unmatched / r.lines);
}

void Ap_FindTemplateFile(Workspace* w, const char* name)
{
    ApTableKept* kept = Ap_KeptRecord(w);
    if (!kept)
        return;
    char candidate[kPathMax];
    const char* folders[3] = {nullptr, Pref_StartDir(), Pref_ProgramDir()};
    for (const char* folder : folders) {
        if (folder)
            Path_Join(folder, name, candidate, sizeof candidate);
        else
            Str_CopyN(candidate, name, sizeof candidate);
        // Stored before the test, so when no candidate exists the last path tried remains and is
        // the one named in loadTemplate's warning.
        kept->currentTemplate = candidate;
        if (candidate[0] && Path_Exists(candidate))
            return;
    }
}

// The pointer looks into the kept string, so a later Ap_FindTemplateFile can invalidate it; copy
// the text to hold it longer.
const char* ApTmpl_CurrentTemplate(Workspace* w)
{
    const ApTableKept* kept = Ap_KeptRecord(w);
    return kept ? kept->currentTemplate.c_str() : "";
}

// The table is cleared before either file is opened, so a result of 0 leaves it cleared.
int ApTmpl_Load(Workspace* w, const char* listPath)
{
    Dcode_Clear(Dcode_TableOf(w));
    return Ap_ImportByTemplate(w, listPath, 1);
}

int Ap_ImportByTemplate(Workspace* w, const char* listPath, int warn)
{
    if (!w || !listPath)
        return 0;
    // The list name and the modified mark are set before reading, so they stay when the import
    // fails.
    w->remembered[0].kind = -1;
    Str_CopyN(w->remembered[0].name, listPath, static_cast<int>(sizeof w->remembered[0].name));
    App_SetModified(w);
    if (ApTmpl_ReadList(w, listPath, ApTmpl_CurrentTemplate(w)) != 1)
        return 0;
    // The undefined check and the list refresh need the finished table, so they run only after a
    // successful read.
    if (warn)
        Dcode_WarnUndefined(w, Dcode_TableOf(w), 1);
    Ap_Services().refreshDcodeList(w);
    return 1;
}

void ApTmpl_RegisterOperations()
{
    Cmd_RegisterOp(10360, setTemplateOp);
    Cmd_RegisterOp(10361, loadOp);
    Cmd_RegisterOp(10362, mergeOp);
}

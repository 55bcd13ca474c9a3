// The IPC-D-350 import: the file check, the parameter and comment records, the net-name
// cross-reference and the work done after the last record.
#include "translators/ipc350/ipc350_import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/units_display.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/units.h"
#include "model/vertex.h"
#include "picking/cur_cursor.h"
#include "platform/os/os_path.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/ipc350/ipc350_state.h"
#include "translators/trx_services.h"

namespace {

// Runs the import from the menu command down to the finished design. The command has the file
// checked and, if the user agrees, starts the import operation, which checks the path again and
// reads it inside the common import frame. Reading goes record by record: parameters change the
// shared state, comments go to a text file beside the input, and features are passed to
// Ipc350_FeatureRecord. Apertures, drill layers, net names and composites are adjusted only after
// the last record, since these steps need the whole file.
constexpr int kMsgIpc350Commands = 436;

constexpr int kModule = 437;
constexpr int kFileKindIpc = 1012;

// Both columns are included and blanks are kept, unlike word(); comparisons must therefore match
// the full width, as with "COND" in columns 10-13.
std::string columns(const char* rec, int from, int to)
{
    return std::string(rec + from - 1, static_cast<size_t>(to - from + 1));
}

// The first word at or after the column, ending at a blank or the record's end; empty when only
// blanks follow.
std::string word(const char* rec, int col)
{
    int i = col - 1;
    while (i < kIpc350RecordSize && rec[i] == ' ')
        ++i;
    int j = i;
    while (j < kIpc350RecordSize && rec[j] != ' ')
        ++j;
    return std::string(rec + i, static_cast<size_t>(j - i));
}

// Reads no sign and gives 0 when there is no digit, so callers cannot tell a blank field from a
// zero. An int is enough because no caller asks for more than 8 columns.
int decimalAt(const char* rec, int col, int width)
{
    int v = 0;
    int i = col - 1;
    const int end = std::min(kIpc350RecordSize, col - 1 + width);
    while (i < end && rec[i] == ' ')
        ++i;
    for (; i < end && std::isdigit(static_cast<unsigned char>(rec[i])); ++i)
        v = v * 10 + (rec[i] - '0');
    return v;
}

void copyText(char* field, const std::string& text) { Str_CopyN(field, text.c_str(), kWsLineTextSize); }

// Applies from the next record on: toInternal converts with the workspace's editor unit, and
// landAt reads radians to interpret the rotation column.
void setUnits(Ipc350ReadState* s, int32_t unit, int32_t precision, int radians)
{
    Units_SetEditorUnit(s->w, unit);
    Units_SetDecimals(s->w, precision);
    s->radians = radians;
}

void layerCompositeRecord(Ipc350ReadState* s, int32_t number)
{
    const char* rec = s->r->record;
    // paramRecord has taken 1 off the number, so a blank or zero field arrives as -1 and is
    // ignored.
    if (number < 0)
        return;
    // Layer numbers stand every three columns from 18, two digits each; a blank in the first of
    // them ends the list. "01 03" adds layers 0 and 2.
    for (int col = 18; col <= 69 && rec[col - 1] != ' '; col += 3) {
        const int layer = decimalAt(rec, col, 2);
        if (layer < 1)
            continue;
        // The composite is fetched inside the loop, so a record without a valid layer does not
        // create an empty one. Each entry goes behind the last existing index, and a second record
        // for the same number extends the composite.
        Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(s->w), number);
        if (c)
            Cmpst_SetEntry(s->w, number, Cmpst_CountEntries(c) ? c->last->index + 1 : 0, layer - 1, -2, nullptr);
    }
}

void paramRecord(Ipc350ReadState* s)
{
    const char* rec = s->r->record;
    WsSettings* st = s->w->settings;
    const std::string key = word(rec, 4);
    if (key == "JOB") {
        copyText(st->ipcJob, columns(rec, 10, 72));
    } else if (key == "DIM") {
        st->ipcDim = static_cast<uint8_t>(rec[9]);
    } else if (key == "TITLE" || key == "NUM" || key == "REV") {
        copyText(st->ipcTexts[key == "TITLE" ? 0 : key == "NUM" ? 1 : 2], columns(rec, 10, 72));
    } else if (key == "TOL") {
        // Only rows 0 to 8 are accepted; the digit is used directly as the array index below, so
        // this test also keeps it in bounds.
        if (!std::isdigit(static_cast<unsigned char>(rec[10])) || rec[10] == '9')
            return;
        const int i = rec[10] - '0';
        st->ipcTolerance[0][i] = decimalAt(rec, 13, 1);
        st->ipcTolerance[1][i] = decimalAt(rec, 15, 6);
        st->ipcTolerance[2][i] = decimalAt(rec, 22, 6);
    } else if (key == "UNITS") {
        const std::string u = word(rec, 10);
        // SI means millimetres with radians. For CUST column 15 decides: '1' gives millimetres
        // with degrees, '2' mils with radians, and anything else mils with degrees.
        if (u == "SI")
            setUnits(s, kUnitsMm, 1000, 1);
        else if (u == "CUST")
            setUnits(s, rec[14] == '1' ? kUnitsMm : kUnitsMil, rec[14] == '1' ? 1000 : 10, rec[14] == '2' ? 1 : 0);
    } else if (key == "SCALE") {
        // The scale is written in ten-thousandths: 00010000 is 1.0 and 00005000 is 0.5.
        s->scale = decimalAt(rec, 10, 8) * 0.0001;
    } else if (key == "IMAGE") {
        // Has to come before the polarity changes, because pending points are drawn with the
        // s->clear in force when they were read.
        Ipc350_FinishDefinitionOutline(s);
        s->conductive = columns(rec, 10, 13) == "COND" ? 1 : 0;
        const bool negative = columns(rec, 15, 17) == "NEG";
        s->polarity = negative ? -1 : 1;
        s->clear = negative ? 1 : 0;
    } else if (key == "LAYER") {
        layerCompositeRecord(s, decimalAt(rec, 10, 2) - 1);
    }
}

// Beside the input, named like it with ".txt"; an existing file is never overwritten: the first
// free "_<n>" name is taken instead.
std::string textFilePath(const std::string& input)
{
    std::string base = input;
    const size_t slash = base.find_last_of('/');
    // A dot counts as the start of an extension only after the last slash, so "/a.b/job" keeps its
    // folder and becomes "/a.b/job.txt", while "/d/x.ipc" becomes "/d/x.txt".
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base.erase(dot);
    std::string path = base + ".txt";
    for (int n = 1; Path_Exists(path.c_str()) && n < 1000; ++n)
        path = base + "_" + std::to_string(n) + ".txt";
    // Empty when the names up to "_999" are taken; the comments are then not written, and the
    // import goes on.
    return Path_Exists(path.c_str()) ? std::string() : path;
}

void commentRecord(Ipc350ReadState* s)
{
    const char* rec = s->r->record;
    char first[81] = "", full[16] = "", shortName[7] = "";
    // The widths in the format match the buffers with one place left for the terminator. All three
    // words must be present for the line to count as a cross-reference.
    if (std::sscanf(rec, "C %80s %15s %6s", first, full, shortName) == 3 && std::strcmp(first, "Trazel_NETNAME") == 0) {
        // The first entry for a full name is kept and later ones are ignored.
        const bool known = std::any_of(s->netNames.begin(), s->netNames.end(),
                                       [&](const Ipc350NetName& e) { return e.full == full; });
        if (!known)
            s->netNames.push_back({full, shortName});
    }
    if (!s->textFile) {
        s->textPath = textFilePath(s->path);
        // The file is created at the first comment, so an input without comments leaves none. Mode
        // "wx" fails if the file exists by now, which keeps the rule against overwriting even
        // after the name was checked.
        s->textFile = s->textPath.empty() ? nullptr : std::fopen(s->textPath.c_str(), "wx");
        if (!s->textFile)
            return;
    }
    std::fprintf(s->textFile, "%s\n", rec);
}

// Runs after the last record because features name their nets by the short form, in six columns;
// renaming earlier would make later records create a second net. Short names that no net uses are
// skipped.
void applyNetNames(Ipc350ReadState* s)
{
    for (const Ipc350NetName& e : s->netNames)
        if (Net* n = Net_FindByName(s->w, e.shortName.c_str()))
            Net_SetName(n, e.full.c_str());
}

// The drill layers go above every other layer, plated first, under their default names.
void renumberDrillLayers(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    // Starts at -1, so without other layers the first drill layer becomes 0. With layers 0 to 3,
    // plated becomes 4 and unplated 5; if only one of them exists it takes the 4.
    int32_t highest = -1;
    for (Layer* l = list->head; l; l = l->next)
        if (l->number != kIpc350PlatedDrillLayer && l->number != kIpc350UnplatedDrillLayer)
            highest = std::max(highest, l->number);
    // Both are found before either moves: the list's lookup takes it to be in number order.
    Layer* const drills[] = {Layer_Find(list, kIpc350PlatedDrillLayer), Layer_Find(list, kIpc350UnplatedDrillLayer)};
    for (Layer* l : drills) {
        if (!l)
            continue;
        // Unlinking, renumbering and appending at the tail keeps the list in number order, since
        // each new number is higher than all before it.
        Layer_Unlink(list, l);
        Layer_SetNumberQuiet(l, ++highest);
        Layer_InsertAfter(list, list->tail, l);
        Layer_SetDefaultName(l);
    }
}

void applyLayerStates(Ipc350ReadState* s)
{
    CompositeList* list = Cmpst_DesignList(s->w);
    for (Composite* c = list ? list->first : nullptr; c; c = c->next) {
        for (CompositeEntry* e = c->first; e; e = e->next)
            for (const Ipc350LayerState& st : s->layerStates)
                if (e->layer && e->layer->number == st.layer) {
                    e->polarity = st.polarity;
                    e->value = st.conductive;
                }
        const CompositeEntry* firstNamed = c->first;
        while (firstNamed && !firstNamed->layer)
            firstNamed = firstNamed->next;
        // The first entry that has a layer decides the background: clear when its polarity is 1,
        // dark otherwise. A composite without any such entry keeps its setting.
        if (firstNamed)
            Cmpst_SetBackgroundOp(s->w, c->number, firstNamed->polarity == 1 ? kCmpstClear : kCmpstDark);
    }
}

// The file's last line has no line end and is shorter than a record (and no end record 999): the
// file stops inside that record. The stream is left at its start.
bool endsInsideRecord(FILE* f)
{
    std::string tail;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        // One byte more than a record is enough: if that tail holds no line end, the last line is
        // at least a full record long and does not count as cut.
        const long from = std::max(0L, size - static_cast<long>(kIpc350RecordSize) - 1);
        if (size > 0 && std::fseek(f, from, SEEK_SET) == 0) {
            tail.resize(static_cast<size_t>(size - from));
            // Shrunk to the bytes really read. After a failed seek or read the tail is empty, and
            // the file is taken as not cut.
            tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        }
    }
    std::rewind(f);
    if (tail.empty() || tail.back() == '\n' || tail.back() == '\r')
        return false;
    const size_t end = tail.find_last_of("\r\n");
    const std::string last = end == std::string::npos ? tail : tail.substr(end + 1);
    return last.size() < static_cast<size_t>(kIpc350RecordSize) && last.compare(0, 3, "999") != 0;
}

// A definition can take items after its aperture was made: a later block of the same name adds to
// it, or a record inside the block names it. The custom apertures (rotated copies too) took their
// extents from what it held then; they are rebuilt from the whole definitions, as the design
// file's open makes them.
void rebuildCustomApertures(Workspace* w)
{
    DcodeTable* t = Dcode_TableOf(w);
    for (int32_t i = 0; i <= t->highestDefined; ++i)
        if (Aperture* ap = Dcode_GetAperture(t, i); ap && ap->GetCustomDef())
            ApBase_Rebuild(ap);
}

// Sends each record to its handler by the first character and passes over characters it does not
// know. Only a feature error stops the loop, and it has been reported by then. Lines after the 999
// record are still read, and ended stays true once set.
int readRecords(Ipc350ReadState* s, bool cut)
{
    bool ended = false;
    while (Ipc350_ReadRecord(s->r)) {
        const char* rec = s->r->record;
        ended = ended || std::strncmp(rec, "999", 3) == 0;
        if (rec[0] == 'P')
            paramRecord(s);
        else if (rec[0] == 'C')
            commentRecord(s);
        else if (std::isdigit(static_cast<unsigned char>(rec[0])) && std::strncmp(rec, "999", 3) != 0)
            if (Ipc350_FeatureRecord(s))
                return 1;
    }
    // A file cut short keeps what came before the cut: refused rather than read in part.
    if (cut)
        return Ipc350_RecordError(s, 30, s->r->record);
    return ended ? 0 : Ipc350_RecordError(s, 29, s->r->record);
}

// Releases what a read may leave open, including an outline left by a feature error. It must run
// before the comment file is removed, so that the file is closed by then.
void finishRead(Ipc350ReadState* s)
{
    if (s->outline)
        Vtx_FreeList(s->outline, 1);
    s->outline = nullptr;
    if (s->textFile)
        std::fclose(s->textFile);
    s->textFile = nullptr;
}

} // namespace

// Reports the message with path, line number and the detail without its trailing blanks. It
// returns 1 so that a caller can report and fail in one return statement.
int Ipc350_RecordError(Ipc350ReadState* s, int number, const char* detail)
{
    std::string text = detail ? detail : "";
    text.erase(text.find_last_not_of(' ') + 1);
    Msg_ReportMessage(kSevError, kModule, number, s->path.c_str(), static_cast<int>(s->r->line), text.c_str());
    return 1;
}

// Returns 0 on success and 1 on failure, the reverse of Ipc350_CheckFile and Ipc350_OpImport.
int Ipc350_ReadFile(Workspace* w, const char* path)
{
    FILE* f = path ? Os_OpenRegularFile(path) : nullptr;
    if (!f) {
        Msg_ReportMessage(kSevError, kModule, 14, path ? path : "");
        return 1;
    }
    Ipc350Reader r;
    r.file = f;
    Ipc350ReadState s;
    s.w = w;
    s.r = &r;
    s.path = path;
    // Done before the first record is read, because it moves the file position and then sets it
    // back to the start.
    const bool cut = endsInsideRecord(f);
    const int result = readRecords(&s, cut);
    std::fclose(f);
    finishRead(&s);
    if (result == 0) {
        rebuildCustomApertures(w);
        renumberDrillLayers(w);
        applyNetNames(&s);
        applyLayerStates(&s);
        if (!s.textPath.empty() && !s.textPath.empty() && Path_Exists(s.textPath.c_str())) {
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 1), s.textPath.c_str());
            Ui_WarningBox(w, text, Msg_GetText(kModule, 2));
        }
    } else if (!s.textPath.empty()) {
        // The design stays as it was: so does the folder.
        std::remove(s.textPath.c_str());
    }
    return result;
}

// Returns 1 when the scan accepts the file. Otherwise it returns 0 after showing a warning and
// writing the same text to stderr, with the number of the offending line when the scan found one.
int Ipc350_CheckFile(Workspace* w, const char* path)
{
    char text[kMsgBufferSize];
    FILE* f = path ? Os_OpenRegularFile(path) : nullptr;
    if (!f) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 14), path ? path : "");
        std::fprintf(stderr, "%s\n", text);
        Ui_WarningBox(w, text, Msg_GetText(kModule, 13));
        return 0;
    }
    int flag3x7 = 0;
    int32_t badLine = 0;
    const int ok = Ipc350_ScanFile(f, &flag3x7, -1, &badLine);
    std::fclose(f);
    if (ok)
        return 1;
    Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 11), path, static_cast<int>(badLine));
    std::string message = text;
    if (flag3x7)
        message += Msg_GetText(kModule, 12);
    std::fprintf(stderr, "%s\n", message.c_str());
    Ui_WarningBox(w, message.c_str(), Msg_GetText(kModule, 13));
    return 0;
}

int Ipc350_OpImport(Workspace* w, const char* path)
{
    if (!w || !path || !*path)
        return 0;
    // Checked before the import frame starts, so a file that fails the scan never reaches the
    // design.
    if (!Ipc350_CheckFile(w, path))
        return 0;
    CadxImportOptions options;
    char notice[kMsgBufferSize];
    Str_FormatChecked(notice, sizeof notice, Msg_GetText(kMsgIpc350Commands, 4), path);
    options.notice = notice;
    options.waitCursor = true;
    const auto read = [&] { return Ipc350_ReadFile(w, path) == 0; };
    // Makes the first composite in use the current one; without any, the current one stays.
    const auto kept = [&] {
        CompositeList* composites = Cmpst_DesignList(w);
        for (Composite* c = composites ? composites->first : nullptr; c; c = c->next)
            if (Cmpst_IsUsed(c)) {
                Cmpst_SetCurrentOp(w, c->number);
                break;
            }
    };
    return Cadx_RunImport(w, options, read, kept) ? 1 : 0;
}

int32_t Ipc350_CmdImport(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    Trx_Services().showPrompt(w, Msg_GetText(kMsgIpc350Commands, 1));
    const std::string path = Trx_Services().chooseFile(w, kFileKindIpc, 0);
    // The order spares the user a question: a cancelled dialog gives an empty path and ends here,
    // and saving is offered only for a file that passed the check.
    if (!path.empty() && Ipc350_CheckFile(w, path.c_str()) && Trx_Services().askSaveChanges(w, Msg_GetText(kMsgIpc350Commands, 8)))
        Cmd_RunOp(w, 10029, 0, 0, 0, 0, 0, path.c_str());
    // Set on every way out, cancelled or not, so the command does not stay active; likewise the
    // cursor hidden above is shown again.
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 1;
}

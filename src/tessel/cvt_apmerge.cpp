// The converter's aperture table over a whole design: usage marks, merging another aperture list
// through the remap list, purging and compacting, the aperture map file and the merge report.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "apertures/obj_remap.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "model/capdef.h"
#include "platform/os/os_path.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_console.h"

namespace {

// Runs the whole-table work on the converter's apertures: usage marks, merging, purging,
// compacting, and the map and report text of a merge. During a merge, Cvt_ApMergeIndex puts its
// pairs at the front of the record's remap list, and Cvt_ApMapText later turns that list into the
// map file. Cvt_ApPushRemap and Cvt_ApPopRemap set the list aside and bring it back, so their
// calls must nest. Purging and compacting both decide by the usage marks. Apertures and marks live
// in the workspace's D-code table; remap lists, grow records and the report's name live in
// CvtApRecord.
constexpr int kApModule = 323;
constexpr int kTableFull = 1, kTableFullNote = 2, kDeleteDefinitions = 40, kDeleteCaption = 41, kUsedEmpty = 43, kUsedEmptyLine = 44,
              kCompactUsedEmpty = 52;
constexpr const char* kMapFileName = "aperture.map";
constexpr int kReportNames = 100;

// Null unless the table has room for all 9990 entries, so an index that passes validIndex is also
// within entries.
DcodeTable* tableOf(Workspace* w) {
    DcodeTable* t = Dcode_TableOf(w);
    return t && t->entries && t->capacity >= CVT_AP_ENTRIES ? t : nullptr;
}
bool validIndex(int32_t i) { return i >= 0 && i < CVT_AP_ENTRIES; }

// A warning of the converter's catalogue module through the core's report, which the console
// shows as a line on standard error.
void report(const std::string& text) { Msg_Report(text.c_str(), kSevWarning, 0); }

std::string formatted(int number, int32_t value) {
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kApModule, number), static_cast<int>(value));
    return text;
}

// A null name becomes an empty one, and the fixed field holds at most 31 characters and the
// terminator.
CvtApRemap remapNode(int32_t incoming, int32_t index, int type, int32_t size1, int32_t size2, const char* name) {
    CvtApRemap n{incoming, index, type, size1, size2};
    Str_CopyN(n.custom, name ? name : "", sizeof n.custom);
    return n;
}

// The definitions of the working library that no entry of the table flashes.
std::vector<CapDef*> unusedDefinitions(Workspace* w, const DcodeTable* t) {
    // The pointers are gathered before anything is deleted: a caller that deleted during the walk
    // would read next from a definition already gone.
    std::vector<CapDef*> out;
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    for (CapDef* d = list ? list->first : nullptr; d; d = d->next)
        if (t->FindCustom(d) < 0) out.push_back(d);
    return out;
}

// The entries moved down over the free gaps: the new index of each old one (-1 for an empty one);
// true when any entry moved.
bool closeUp(DcodeTable* t, std::vector<int32_t>& map) {
    // With apertures at 0, 2 and 5, index 0 stays, 2 moves to 1 and 5 to 2; the map then holds 0,
    // 1 and 2 at those places and -1 elsewhere. k never passes i, so a move lands on a gap or on
    // an index already vacated and overwrites no aperture.
    int32_t k = 0;
    bool moved = false;
    const int32_t last = std::min(t->highestDefined, CVT_AP_ENTRIES - 1);
    for (int32_t i = 0; i <= last; ++i) {
        if (t->IsUndefinedAt(i)) continue;
        if (i != k) {
            t->MoveEntry(i, k);
            moved = true;
        }
        map[i] = k++;
    }
    // k is now the count of apertures, so three of them give 2 and an empty table gives -1.
    t->highestDefined = k - 1;
    return moved;
}

// What the converter keeps by index follows the entries.
void followMap(Workspace* w, CvtApRecord* r, const std::vector<int32_t>& map) {
    // A pair whose table entry is empty has -1 in the map and keeps its old index.
    for (CvtApRemap& n : r->remap)
        if (validIndex(n.index) && map[n.index] >= 0) n.index = map[n.index];
    // The grow records move with their entries.
    std::map<int32_t, CvtApGrow> moved;
    // Old and new indexes overlap: with 1 going to 0 and 2 going to 1, index 1 is both a source
    // and a target, so the records are built up in a separate map. A record whose entry is empty
    // is dropped here.
    for (const auto& [index, grow] : r->grow)
        if (validIndex(index) && map[index] >= 0) moved[map[index]] = grow;
    r->grow.swap(moved);
    // The user's current D-code stays on the same aperture, not on the same number; a current
    // index that is empty is left alone.
    const int32_t current = Dcode_Current(w);
    if (validIndex(current) && map[current] >= 0) Dcode_SetCurrent(w, map[current]);
}

std::string reportHead(const char* loaded, const char* dateText) {
    std::string text = "Aperture merge report\n";
    text += std::string("Loading file ") + (loaded ? loaded : "") + "\n";
    text += std::string("Created ") + dateText + "\n";
    text += " Old    New\n";
    text += "Dcode  Dcode     Shape          Size         Name\n";
    text += "-----  -----   ---------  -----------------  ----\n";
    return text;
}

} // namespace

void Cvt_ApSetMark(Workspace* w, int32_t index, int used) {
    DcodeTable* t = tableOf(w);
    if (!t || !validIndex(index)) return;
    // The qualified name calls DcodeTable's own method directly, without virtual dispatch.
    if (used)
        t->DcodeTable::MarkUsed(index);
    else
        t->DcodeTable::ClearUsed(index);
}

int Cvt_ApGetMark(Workspace* w, int32_t index) {
    const DcodeTable* t = tableOf(w);
    return t && validIndex(index) && t->entries[index].used ? 1 : 0;
}

int Cvt_ApAnyMarked(Workspace* w) {
    for (int32_t i = 0; tableOf(w) && i < CVT_AP_ENTRIES; ++i)
        if (Cvt_ApGetMark(w, i)) return 1;
    return 0;
}

int Cvt_ApAnyMarkedEmpty(Workspace* w) {
    const DcodeTable* t = tableOf(w);
    // The lines are collected first so that one message lists all the entries found, in index
    // order.
    std::string lines;
    for (int32_t i = 0; t && i < CVT_AP_ENTRIES; ++i)
        if (t->entries[i].used && t->IsUndefinedAt(i))
            lines += "\n" + formatted(kUsedEmptyLine, ApBase_DcodeIndexToNumber(i));
    if (lines.empty()) return 0;
    report(Msg_GetText(kApModule, kUsedEmpty) + lines);
    return 1;
}

void Cvt_ApRecomputeMarks(Workspace* w) {
    if (DcodeTable* t = tableOf(w)) Dcode_RecomputeUsage(w, t);
}

int32_t Cvt_ApMergeIndex(Workspace* w, int32_t incoming, int type, int32_t size1, int32_t size2,
                         const char* customName) {
    CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr;
    if (!r) return incoming;
    // The exact search is used, so an incoming rectangle of 50 by 50 is looked up as a rectangle
    // and not turned into a square.
    const int32_t index = Cvt_ApFindOrAddExact(w, type, size1, size2, customName);
    // No pair is recorded on this path, so the map file will not mention the incoming index.
    if (index < 0) {
        report(formatted(kTableFull, ApBase_DcodeIndexToNumber(incoming)) + "\n" +
               Msg_GetText(kApModule, kTableFullNote));
        return incoming;
    }
    // Merging the same pair again moves it to the front instead of listing it twice. Pairs with
    // the same incoming index but another table index are kept.
    auto same = std::find_if(r->remap.begin(), r->remap.end(),
                             [&](const CvtApRemap& n) { return n.incoming == incoming && n.index == index; });
    if (same != r->remap.end()) r->remap.erase(same);
    r->remap.push_front(remapNode(incoming, index, type, size1, size2, customName));
    return index;
}

void Cvt_ApPushRemap(Workspace* w) {
    if (CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr) {
        // A moved-from deque has no guaranteed content, so the clear is what makes the new list
        // start empty.
        r->saved.push_back(std::move(r->remap));
        r->remap.clear();
    }
}

void Cvt_ApPopRemap(Workspace* w) {
    CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr;
    if (!r || r->saved.empty()) return;
    // The list built since the matching push is discarded here; whoever needs it must read it
    // before the pop.
    r->remap = std::move(r->saved.back());
    r->saved.pop_back();
}

// The marks are not recomputed here, so the caller must have them up to date: an unmarked aperture
// is deleted. Other entries keep their indexes, and closing the gaps is left to Cvt_ApCompact.
int Cvt_ApPurge(Workspace* w) {
    DcodeTable* t = tableOf(w);
    if (!t) return 0;
    int deleted = 0;
    for (int32_t i = 0; i <= t->highestDefined && i < CVT_AP_ENTRIES; ++i)
        if (!t->entries[i].used && !t->IsUndefinedAt(i) && t->Remove(i)) {
            ++deleted;
            if (CvtApRecord* r = Cvt_ApRecord(w)) r->grow.erase(i);
        }
    // This comes after the removals so that definitions flashed only by the entries just deleted
    // count as unused too.
    const std::vector<CapDef*> unused = unusedDefinitions(w, t);
    if (unused.empty()) return deleted;
    // The console's answer is fixed; the question goes to the log so that the kept definitions
    // are accounted for.
    report(std::string(Msg_GetText(kApModule, kDeleteCaption)) + ": " + Msg_GetText(kApModule, kDeleteDefinitions));
    // Deleted definitions are not added to the result, which counts table entries alone.
    if (Cvt_AskYesNo() == kUiYes)
        for (CapDef* d : unused) Obj_DeleteCapDef(w, Obj_DesignCapDefs(w, 0), d, 1);
    return deleted;
}

int Cvt_ApDeleteUnusedDefinitions(Workspace* w) {
    const DcodeTable* t = tableOf(w);
    if (!t) return 0;
    const std::vector<CapDef*> unused = unusedDefinitions(w, t);
    for (CapDef* d : unused) Obj_DeleteCapDef(w, Obj_DesignCapDefs(w, 0), d, 1);
    return static_cast<int>(unused.size());
}

int Cvt_ApCompact(Workspace* w) {
    DcodeTable* t = tableOf(w);
    if (!t) return 0;
    // Marks made stale by edits would hide a reference to an empty entry, which the renumbering
    // would then lose.
    Cvt_ApRecomputeMarks(w);
    if (t->FirstUsedUndefined() >= 0) {
        report(Msg_GetText(kApModule, kCompactUsedEmpty));
        return 2;
    }
    // Indexes above the highest defined one are never visited by closeUp and keep this -1.
    std::vector<int32_t> map(static_cast<size_t>(t->capacity), -1);
    if (!closeUp(t, map)) return 0;
    // The design's references are renumbered with the same map that moved the entries. Both steps
    // must happen together, or objects would point at other apertures.
    Ap_RemapDcodes(w, map.data());
    followMap(w, Cvt_ApRecord(w), map);
    // The marks are worked out again from the references as they stand after the renumbering.
    Cvt_ApRecomputeMarks(w);
    App_SetModified(w);
    return 1;
}

std::string Cvt_ApMapText(Workspace* w) {
    CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr;
    std::string text;
    // Without a record the loop runs over an empty list and the text is empty. Lines come out in
    // list order, newest pair first.
    for (const CvtApRemap& n : r ? r->remap : std::deque<CvtApRemap>{}) {
        // A custom line needs at most 57 bytes: two numbers of up to 11 characters, two spaces, a
        // 31-character name, the newline and the terminator.
        char line[96];
        const char* shape = n.type == CVT_AP_CUSTOM ? n.custom : Cvt_ShapeName(n.type);
        snprintf(line, sizeof line, "%d %d %s\n", static_cast<int>(ApBase_DcodeIndexToNumber(n.incoming)),
                 static_cast<int>(ApBase_DcodeIndexToNumber(n.index)), shape);
        text += line;
    }
    return text;
}

// An empty remap list still writes a file, one of no bytes.
int Cvt_ApWriteMapFile(Workspace* w, const char* folder) {
    if (!tableOf(w) || !folder || !*folder) return 0;
    char path[kPathMax];
    Path_Join(folder, kMapFileName, path, sizeof path);
    const std::string text = Cvt_ApMapText(w);
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

std::string Cvt_ApMapFolder(const std::string& outputName) {
    char folder[kPathMax] = "";
    if (outputName.empty()) {
        const char* base = Pref_BaseDir();
        Str_CopyN(folder, base ? base : "", sizeof folder);
        if (*folder && !Path_MakeDirectories(folder)) *folder = '\0';
        return folder;
    }
    Path_GetDirectory(outputName.c_str(), folder, sizeof folder);
    // A bare file name has no directory part, so the map file goes to the current folder.
    return *folder ? folder : "./";
}

std::string Cvt_ApReportName(const char* designPath) {
    if (!designPath || !*designPath) return "";
    char stem[kPathMax];
    Str_CopyN(stem, designPath, sizeof stem);
    Path_StripExtension(stem);
    for (int n = 0; n < kReportNames; ++n) {
        // The extra 16 bytes leave room for the suffix after the longest stem. For board.brd with
        // board.r00 and board.r01 present, the loop answers board.r02.
        char name[kPathMax + 16];
        snprintf(name, sizeof name, "%s.r%02d", stem, n);
        if (!Path_Exists(name)) return name;
    }
    return "";
}

int Cvt_ApOpenReport(Workspace* w, const char* designPath, const char* loaded, const char* dateText) {
    CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr;
    const std::string name = r ? Cvt_ApReportName(designPath) : "";
    if (name.empty()) return 0;
    char now[64] = "";
    if (!dateText) {
        const time_t t = time(nullptr);
        struct tm local {};
        localtime_r(&t, &local);
        strftime(now, sizeof now, "%a %b %d %H:%M:%S %Y\n", &local);
    }
    const std::string text = reportHead(loaded, dateText ? dateText : now);
    if (!Os_WriteFileAtomic(name.c_str(), text.data(), text.size())) return 0;
    // The record changes after the head has been written, so a failed write leaves the earlier
    // path and open flag as they were.
    r->reportPath = name;
    r->reportOpen = true;
    return 1;
}

// Grow records and the report's name and flag survive the reset; the saved lists go too, so a
// later pop finds nothing to restore.
int Cvt_ApReset(Workspace* w) {
    if (CvtApRecord* r = tableOf(w) ? Cvt_ApRecord(w) : nullptr) {
        r->remap.clear();
        r->saved.clear();
    }
    Cvt_ApRecomputeMarks(w);
    return 0;
}

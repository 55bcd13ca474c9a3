// Reading aperture lists into the D-code table: the shared definitions of the layouts, the
// dispatcher over the seventeen layouts and the numbered operations.
#include "apertures/aplist_read.h"

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_dialog.h"
#include "apertures/capbuild.h"
#include "apertures/aplist_gap.h"
#include "apertures/aplist_template.h"
#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_warn.h"
#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "model/aperture_base.h"
#include "model/units.h"

namespace {

constexpr int kListModule = 432;
constexpr int32_t kOpReadList = 10028;
constexpr int32_t kOpSaveGap = 10054;
constexpr int32_t kOpMergeList = 10192;

// Only the unit code changes here; no value is scaled. With format 5 and unit 2 the reader gets
// unit 0, so a size of 50 in the list counts as 50 mil. With format 8 and unit 0 it gets unit 2.
// Units 1 and 3 pass through unchanged in every family.
int familyUnit(int format, int unit)
{
    switch (format) {
    case 1: case 5: case 6: case 7: case 11: case 12: case 13: case 14: case 15:
        return unit == 2 ? 0 : unit;
    case 2: case 8: case 9: case 10:
        return unit == 0 ? 2 : unit;
    default:
        return unit;
    }
}

// Formats 2 and 10 share one reader. Formats 16 and 17 have no case because ApList_ReadText hands
// them to the templates before it calls this; a format without a case answers 1, the result for a
// wrong layout.
int dispatch(ApListCtx& c, int format, std::string_view text)
{
    switch (format) {
    case 1: return ApList_ReadFormat1(c, text);
    case 2: case 10: return ApList_ReadFormat2(c, text);
    case 3: return ApList_ReadFormat3(c, text);
    case 4: return ApList_ReadFormat4(c, text);
    case 5: return ApList_ReadFormat5(c, text);
    case 6: return ApList_ReadFormat6(c, text);
    case 7: return ApList_ReadFormat7(c, text);
    case 8: return ApList_ReadFormat8(c, text);
    case 9: return ApList_ReadFormat9(c, text);
    case 11: return ApList_ReadFormat11(c, text);
    case 12: return ApList_ReadFormat12(c, text);
    case 13: return ApList_ReadFormat13(c, text);
    case 14: return ApList_ReadFormat14(c, text);
    case 15: return ApList_ReadFormat15(c, text);
    default: return 1;
    }
}

// One warning for every position of the read that lay outside the table.
void warnSkippedPositions(const ApListCtx& c)
{
    // The count and the first line are gathered by ApList_PositionIndex during the read, so a list
    // with many bad positions still gives a single box.
    if (c.positionsSkipped == 0)
        return;
    char text[256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kListModule, 20), c.positionsSkipped, c.firstSkippedLine);
    Ap_Services().warningBox(c.w, text, Msg_GetText(kListModule, 5));
}

void showNotice(Workspace* w, int number, const char* path)
{
    char text[512];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kListModule, number), path);
    Meter_ShowNotice(w, "%s", text);
}

// Keeps the format and path that Ap_ReplayListRemap later reads again. Both callers do this before
// the read, so a list that then fails is remembered as well.
void remember(Workspace* w, int format, const char* path)
{
    w->remembered[0].kind = format;
    Str_CopyN(w->remembered[0].name, path, static_cast<int>(sizeof w->remembered[0].name));
    App_SetModified(w);
}

void refreshDcodeList(Workspace* w)
{
    Ap_Services().refreshDcodeList(w);
}

// Format 0 takes its unit from the GAP file, so `unit` is not passed on. `bad` is filled by the
// GAP read alone; for formats 1 to 17 it keeps the zeros the caller gave it.
int readAny(Workspace* w, int format, int unit, const char* path, GapBadDcodes* bad = nullptr)
{
    if (format == 0)
        return Gap_ReadFile(w, path, bad);
    return ApList_Read(w, format, unit, path);
}

// After a read: the tool bar follows the table whenever the read changed it (skipped lines
// included), and every failure is reported. While a macro plays the box is not shown: the
// responder answers it and logs its text (on standard error when headless), so the failed
// statement's line quotes it.
void finishRead(Workspace* w, const char* path, int result, const GapBadDcodes& bad)
{
    if (result == 0 || result == kGapBadDcode)
        refreshDcodeList(w);
    ApList_ReportError(w, path, result, Msg_GetText(kListModule, 5), &bad);
}

// A list that could not be read is a failure of the statement, also in a macro, where the box is
// not shown.
uint8_t readListOp(Workspace* w, const CmdOpCall& call)
{
    // Only result 0 is a success. A GAP read that skipped bad D-codes (18) also fails the
    // statement, although its other lines were read into the table.
    return call.text && Ap_ReadListFile(w, call.a[0], call.text) == 0 ? 1 : 0;
}

uint8_t mergeListOp(Workspace* w, const CmdOpCall& call)
{
    return call.text && ApList_LoadOp(w, call.a[0], call.text) == 0 ? 1 : 0;
}

uint8_t saveGapOp(Workspace* w, const CmdOpCall& call)
{
    return call.text && call.text[0] && Gap_WriteFile(w, call.text) ? 1 : 0;
}

} // namespace

// `names` and `codes` run in parallel and must both hold `count` items. The whole word has to
// match, in any case of letters; the first match wins, and `other` is the answer when none does.
int ApList_WordCode(const char* word, const char* const* names, const int* codes, int count, int other)
{
    for (int i = 0; i < count; ++i)
        if (ApList_EqualNoCase(word, names[i]))
            return codes[i];
    return other;
}

int32_t ApList_Length(const ApListCtx& c, double value) { return Units_FromUser(value, c.unit); }

// The null type stands for "no aperture here" and removes the entry instead of defining it. An
// index outside the table is dropped without being counted; positions that should be reported go
// through ApList_PositionIndex first.
void ApList_DefineIndex(ApListCtx& c, int32_t index, int type, int32_t x, int32_t y)
{
    if (!Dcode_IsValidIndex(c.table, index))
        return;
    if (type == kApTypeNull)
        Dcode_Remove(c.table, index);
    else
        Dcode_DefineAt(c.table, index, type, x, y, 0.0, nullptr, nullptr);
}

void ApList_DefineDcode(ApListCtx& c, int32_t dcode, int type, int32_t x, int32_t y)
{
    ApList_DefineIndex(c, ApBase_DcodeNumberToIndex(dcode), type, x, y);
}

void ApList_RemoveDcode(ApListCtx& c, int32_t dcode)
{
    const int32_t index = ApBase_DcodeNumberToIndex(dcode);
    if (Dcode_IsValidIndex(c.table, index))
        Dcode_Remove(c.table, index);
}

// Positions count from 1 and table indexes from 0, so position 1 gives index 0 and position
// kDcodeCapacity gives the last entry. On false `index` is not written, and the caller must skip
// the line.
bool ApList_PositionIndex(ApListCtx& c, int32_t position, int line, int32_t* index)
{
    if (position >= 1 && position <= kDcodeCapacity) {
        *index = position - 1;
        return true;
    }
    // The test sees the count before it grows, so the line is stored for the first bad position
    // and later ones only raise the count.
    if (c.positionsSkipped++ == 0)
        c.firstSkippedLine = line;
    return false;
}

int ApList_ReadText(Workspace* w, int format, int unit, std::string_view text, const char* logPath)
{
    DcodeTable* t = Dcode_TableOf(w);
    if (!t || format < 1 || format > kApListFormats)
        return 1;
    // The template formats return here, so neither the removal of empty entries nor the warning
    // about positions below runs for them.
    if (format == 16 || format == 17) {
        char path[kPathMax];
        Path_Join(Pref_ProgramDir(), format == 16 ? "mentor7.arl" : "mentor8.arl", path, sizeof path);
        ApTmpl_ReadListWith(w, text, path, logPath);
        return 0;
    }
    // The skip count and first line start at 0 for each read, so the warning speaks of this list
    // alone.
    ApListCtx c{w, t, familyUnit(format, unit), 0, 0};
    const int result = dispatch(c, format, text);
    // This also runs after a result of 1: entries defined before the layout broke stay in the
    // table, except those without any size.
    ApList_RemoveEmpty(t);
    warnSkippedPositions(c);
    return result;
}

int ApList_Read(Workspace* w, int format, int unit, const char* path)
{
    if (format < 1 || format > kApListFormats)
        return 1;
    std::string text;
    // The file is loaded whole before the table is touched, so result 3 leaves every entry as it
    // was.
    if (!ApList_LoadFile(path, &text))
        return 3;
    return ApList_ReadText(w, format, unit, text, path);
}

void ApList_RemoveEmpty(DcodeTable* table)
{
    if (!table)
        return;
    // The bound is taken once, so it stays put even if a removal changes highestDefined. Both
    // sizes must be 0: an entry of 10 by 0 stays. The whole table is searched, including entries
    // that were there before the read.
    for (int32_t i = 0, last = table->highestDefined; i <= last; ++i)
        if (Dcode_IsDefined(table, i) && Dcode_GetSizeX(table, i) == 0 && Dcode_GetSizeY(table, i) == 0)
            Dcode_Remove(table, i);
}

void ApList_ReportError(Workspace* w, const char* path, int result, const char* caption, const GapBadDcodes* bad)
{
    char text[600] = "";
    // Result 3 takes text 1 and result 1 takes text 2. For 18 the detailed text needs a count
    // above 0, since the first line and D-code mean nothing without one; otherwise the general
    // text 3 is used.
    if (result == 3 || result == 1)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kListModule, result == 3 ? 1 : 2), path);
    else if (result == kGapBadDcode && bad && bad->count > 0)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kListModule, 7), 10, 9999, path, bad->count,
                          static_cast<int>(bad->firstDcode), bad->firstLine);
    else if (result == kGapBadDcode)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kListModule, 3), 10, 9999, path);
    else
        return;
    Ap_Services().warningBox(w, text, caption ? caption : "");
}

int Ap_ReadListFile(Workspace* w, int format, const char* path)
{
    if (!w || !path)
        return 1;
    showNotice(w, 6, path);
    // Read alone, the list is a load of its own: its D-codes go through the remapping as an
    // import's would, so that a list never changes the apertures of the layers read before.
    const bool ownLoad = !Dcode_IsRemapping(Dcode_TableOf(w));
    if (ownLoad)
        Dcode_StartRemap(w);
    // The reset is done in both cases. Inside a load that is already running, the remap is reset
    // for this list but neither started nor ended here.
    Dcode_ResetRemap(Dcode_TableOf(w));
    remember(w, format, path);
    const int unit = w->settings ? w->settings->machineUnit[0] : 0;
    GapBadDcodes bad;
    const int result = readAny(w, format, unit, path, &bad);
    // Ended only when it was started above, so that a surrounding load keeps its remap running,
    // and before finishRead refreshes the D-code list.
    if (ownLoad)
        Dcode_EndRemap(w);
    finishRead(w, path, result, bad);
    Meter_HideNotice(w);
    return result;
}

int Ap_ReplayListRemap(Workspace* w)
{
    DcodeTable* t = Dcode_TableOf(w);
    // A negative kind or an empty name means there is no list to replay.
    if (!w || !Dcode_IsRemapping(t) || w->remembered[0].kind < 0 || !w->remembered[0].name[0])
        return 1;
    Dcode_ResetRemap(t);
    const int unit = w->settings ? w->settings->machineUnit[0] : 0;
    // The unit is not remembered with the list; it comes from the current settings, as in
    // Ap_ReadListFile. Result 18 counts as not read here and gives 1.
    return readAny(w, w->remembered[0].kind, unit, w->remembered[0].name) == 0 ? 0 : 1;
}

int ApList_LoadOp(Workspace* w, int format, const char* path)
{
    if (!w || !path)
        return 1;
    showNotice(w, 4, path);
    remember(w, format, path);
    // The table is cleared before the file is opened, so a list that cannot be read leaves no
    // earlier apertures behind.
    Dcode_Clear(Dcode_TableOf(w));
    const int unit = w->settings ? w->settings->unit : 0;
    GapBadDcodes bad;
    const int result = readAny(w, format, unit, path, &bad);
    // The check for used D-codes without an aperture runs only after a full read; with result 18
    // the box about the skipped lines is shown instead.
    if (result == 0)
        Dcode_WarnUndefined(w, Dcode_TableOf(w), 1);
    finishRead(w, path, result, bad);
    Meter_HideNotice(w);
    return result;
}

void ApList_RegisterOperations()
{
    Cmd_RegisterOp(kOpReadList, readListOp);
    Cmd_RegisterOp(kOpSaveGap, saveGapOp);
    Cmd_RegisterOp(kOpMergeList, mergeListOp);
    ApTmpl_RegisterOperations();
    ApFile_RegisterCommands();
    CapBuild_RegisterOperations();
}

// Import reports and notices.
#include "nc/files/nc_report.h"

#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "ncdata/nc_tool_map.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_msgbox.h"

constexpr int kMsgNcImport = 740;

void NcReport_Add(NcImportReport* report, const char* format, const char* argument)
{
    // Without a report or a format nothing is added; a null argument is formatted as an empty
    // text.
    if (!report || !format)
        return;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, format, argument ? argument : "");
    report->notices.emplace_back(text);
}

void NcReport_Warn(NcImportReport* report, const char* format, const char* argument)
{
    if (!report || !format)
        return;
    NcReport_Add(report, format, argument);
    // The checks above guarantee that NcReport_Add has just appended, so back() is this very text.
    // Being in both lists, it is shown once on the desktop from the notices and once in a macro
    // from the warnings.
    report->warnings.push_back(report->notices.back());
}

namespace {

void addCounted(NcImportReport* report, int number, const NcCountedLines& lines)
{
    if (lines.count == 0)
        return;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, number), lines.count, lines.first.c_str());
    report->notices.emplace_back(text);
}

} // namespace

// The caller picks the counter by member pointer, for example &NcImportReport::cutLines.
void NcReport_NoteLine(NcImportReport* report, NcCountedLines NcImportReport::*kind, const char* line)
{
    if (!report)
        return;
    NcCountedLines& lines = report->*kind;
    // Only the call that finds a count of 0 stores its text; if that line is null, the quote stays
    // empty however many follow.
    if (lines.count++ == 0 && line) {
        size_t n = std::strlen(line);
        // One trailing "*" is dropped, so "X1Y1*" is kept as "X1Y1". The test of n keeps an empty
        // line from being read before its start.
        lines.first.assign(line, n > 0 && line[n - 1] == '*' ? n - 1 : n);
    }
}

// The counts are not reset, so a second call on the same report would add the same notices again.
void NcReport_AddLineNotices(NcImportReport* report)
{
    if (!report)
        return;
    addCounted(report, 14, report->cutLines);
    addCounted(report, 15, report->farBlocks);
    addCounted(report, 17, report->badSizes);
    // Formatted here and not by addCounted, because this text takes the file name ahead of the
    // count and the quoted line.
    if (report->toolUpMoves.count > 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 25), report->file.c_str(), report->toolUpMoves.count,
                          report->toolUpMoves.first.c_str());
        report->notices.emplace_back(text);
    }
}

namespace {

constexpr int kGuessBoxSeconds = 5;

} // namespace

// A null workspace or one without a command block counts as no macro, so messages are then shown.
bool NcReport_MacroRunning(const Workspace* w) { return w && w->command && w->command->busy; }

// Needs a report, unlike the functions above that accept null.
void NcReport_ToolMap(NcImportReport* report, NcToolMap* map, SList* elements, const NcToolTable* table,
                      bool drillFile)
{
    report->renumbered = NcToolMap_FirstRenumbered(map) != nullptr;
    if (report->renumbered)
        NcReport_Add(report, Msg_GetText(kMsgNcImport, 22), "");
    report->drillMap.clear();
    for (const NcToolMapEntry* e = map ? map->first : nullptr; e; e = e->next) {
        // A tool number not found in the map's table still gets its row, with id and size 0.
        const NcTool* tool = NcTool_FindTool(map->table, e->toolNumber);
        report->drillMap.push_back(NcDrillMapRow{e->fileNumber, tool ? tool->id : 0, tool ? tool->size : 0});
    }
    report->tableTypeChanged = NcToolMap_DeriveTypes(map, elements, drillFile) != 0;
    // Without a table the flag is still set, but there is no name to put in a notice.
    if (report->tableTypeChanged && table)
        NcReport_Add(report, Msg_GetText(kMsgNcImport, 7), table->name);
}

void NcReport_Error(Workspace* w, NcImportReport* report, int number, const char* path)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, number), path ? path : "");
    // The notice is kept in a macro too, though NcReport_Show does not say it there, since it is
    // not among the warnings.
    if (report)
        report->notices.emplace_back(text);
    if (!NcReport_MacroRunning(w))
        Msg_Report(text, kSevError, 0);
}

void NcReport_Show(Workspace* w, const NcImportReport& report, int kind)
{
    if (!w)
        return;
    // A guessed number format goes to the log, and is said on the desktop: in the box of the other
    // notices when there is one, else in a box of its own that closes itself after 5 seconds, as
    // an import's other information does, so that it never holds an import up. A macro keeps
    // quiet about it.
    if (!report.formatGuess.empty())
        std::fprintf(stderr, "[import] %s\n", report.formatGuess.c_str());
    // This return comes before the macro branch, so counted lines on their own are reported only
    // if NcReport_AddLineNotices has already run on the report. Warnings made by NcReport_Warn
    // cannot be lost here, as each is also a notice.
    if (report.notices.empty()) {
        if (!report.formatGuess.empty() && !NcReport_MacroRunning(w))
            Ui_TimedMessageBox(w, report.formatGuess.c_str(), Msg_GetText(kMsgNcImport, kind == 2 ? 3 : 4), kMbOk | kMbIconInformation,
                               kGuessBoxSeconds);
        return;
    }
    if (NcReport_MacroRunning(w)) {
        // What the file lost is said in a macro too (a headless run logs it), as the photoplot
        // reader says it; the other notices keep quiet.
        NcImportReport lost;
        // Only the counters and the file name are copied into a fresh report, so the call below
        // rebuilds just their texts and leaves the const report alone.
        lost.cutLines = report.cutLines;
        lost.farBlocks = report.farBlocks;
        lost.badSizes = report.badSizes;
        lost.toolUpMoves = report.toolUpMoves;
        lost.file = report.file;
        NcReport_AddLineNotices(&lost);
        for (const std::string& n : report.warnings)
            Msg_Report(n.c_str(), kSevWarning, 0);
        for (const std::string& n : lost.notices)
            Msg_Report(n.c_str(), kSevWarning, 0);
        return;
    }
    std::string all;
    for (const std::string& n : report.notices)
        all += (all.empty() ? "" : "\n") + n;
    // The notices are not empty at this point, so the guess can always start with a line break.
    if (!report.formatGuess.empty())
        all += "\n" + report.formatGuess;
    Ui_Warn(w, all.c_str(), Msg_GetText(kMsgNcImport, kind == 2 ? 3 : 4));
}

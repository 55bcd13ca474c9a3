/*
 * Keeps two text logs for each workspace, a data log and a time-stamped summary log, whose paths
 * and on/off flags live in one workspace record. Every write opens the file, appends and closes it
 * again, so no file stays open between calls. Starting a summary first moves an existing file
 * aside; stopping it appends that older content below the new lines, so the newest period stands
 * first. Starting and stopping the data log also leaves a line in the summary if that is on. The
 * registered operations pass their text on to these functions.
 */
#include "polygons/log_files.h"

#include <cstdio>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"

namespace {

// Numbers of texts in the kLogMsg catalogue; captions and messages share one numbering.
constexpr int kCaptionData = 1;
constexpr int kCaptionSummary = 2;
constexpr int kCannotCreate = 3;
constexpr int kCannotWrite = 4;
constexpr int kDataStarted = 5;
constexpr int kDataStopped = 6;
constexpr int kCannotKeepAside = 7;
constexpr int kSavedUnreadable = 8;
constexpr int kSavedNotCopied = 9;
constexpr int kSavedNotRemoved = 10;
constexpr int kSummaryStopped = 11;

// Each title ends in its own line feed, because createWithHeader puts the stamp line straight
// after it.
constexpr const char* kDataHeader = "' Tolvane Technologies Data Log File Version: 1.0\n";
constexpr const char* kSummaryHeader = "' Tolvane Technologies Summary Log File Version: 1.0\n";

// Both arguments are plain message numbers, text first and caption second, so the compiler does
// not notice a swap.
void warn(Workspace* w, int text, int caption) { Ui_WarningBox(w, Msg_GetText(kLogMsg, text), Msg_GetText(kLogMsg, caption)); }

// Only spaces count as blank, and so does an empty string; a tab or a line feed makes the text
// worth writing.
bool blank(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// Paths are held whole: no length limit beyond what the file system refuses itself.
bool usablePath(const char* path) { return path && path[0]; }

// Makes the file afresh with its header: the title line and "' " with the version stamp.
bool createWithHeader(Workspace* w, const std::string& path, const char* title)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const std::string text = std::string(title) + "' " + Log_Services().versionStamp(w) + "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close comes first in the test so that it also happens after a short write; buffered data
    // may fail only at this point.
    return std::fclose(f) == 0 && written;
}

bool append(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// The older content back below the period's lines: a line feed, then the kept file whole; the
// kept file goes. Its failures are reported; the flag stays while the kept file does.
void putBackOlderContent(Workspace* w, LogWsState* s)
{
    std::FILE* in = std::fopen(s->savedPath.c_str(), "rb");
    if (!in) {
        warn(w, kSavedUnreadable, kCaptionSummary);
        return;
    }
    std::FILE* out = std::fopen(s->summaryPath.c_str(), "ab");
    if (!out) {
        std::fclose(in);
        warn(w, kCannotCreate, kCaptionSummary);
        return;
    }
    bool copied = std::fputc('\n', out) != EOF;
    char block[4096];
    // A failed write ends the loop before the next read. A file of 10000 bytes goes over as 4096,
    // 4096 and 1808.
    for (size_t n; copied && (n = std::fread(block, 1, sizeof block, in)) > 0;)
        copied = std::fwrite(block, 1, n, out) == n;
    // A read error and the end of the file both end the loop with 0 bytes, and only ferror tells
    // them apart; it must be asked before the close.
    copied = !std::ferror(in) && copied;
    std::fclose(in);
    copied = std::fclose(out) == 0 && copied;
    if (!copied) {
        warn(w, kSavedNotCopied, kCaptionSummary);
        return;
    }
    // Removed only after a complete copy and a good close, so until then the kept file still holds
    // the whole older content.
    if (std::remove(s->savedPath.c_str()) != 0) {
        // Room for the path plus 512 characters for the message around it; if formatting fails,
        // the box appears with an empty text.
        std::vector<char> text(s->savedPath.size() + 512);
        if (Str_FormatChecked(text.data(), text.size(), Msg_GetText(kLogMsg, kSavedNotRemoved), s->savedPath.c_str()) < 0)
            text[0] = '\0';
        Ui_WarningBox(w, text.data(), Msg_GetText(kLogMsg, kCaptionSummary));
        return;
    }
    s->savedContent = false;
}

const char* textOf(const CmdOpCall& call) { return call.text ? call.text : ""; }

} // namespace

// The members register themselves through *this, which works because the SvcTable base is built
// before them. Each one gets a default function that does nothing or returns a fixed value.
LogServices::LogServices()
    : SvcTable("polygons"), versionStamp(*this, "versionStamp", kSvcRequired, [](Workspace*) { return std::string(); }),
      readPattern(*this, "readPattern", kSvcRequired, [](Workspace*, const char*, PolyFillParams*) { return 0; }),
      writePattern(*this, "writePattern", kSvcRequired, [](Workspace*, const char*, const PolyFillParams*) { return 0; }),
      chooseLayer(*this, "chooseLayer", kSvcRequired, [](Workspace*, UiWindow*) { return -2; }),
      showStatus(*this, "showStatus", kSvcRequired, [](Workspace*, const char*) {}),
      joinLines(*this, "joinLines", kSvcRequired, [](Workspace*, SelList*, int32_t) {}),
      commandToolBar(*this, "commandToolBar", kSvcRequired, [](Workspace*, double, const int32_t*, int) {}),
      checkToolBarBox(*this, "checkToolBarBox", kSvcRequired, [](Workspace*, int32_t, int) {}),
      dcodeFilterText(*this, "dcodeFilterText", kSvcRequired, [](Workspace*) { return ""; }),
      clearDcodeFilterText(*this, "clearDcodeFilterText", kSvcRequired, [](Workspace*) {}),
      rubberBox(*this, "rubberBox", kSvcRequired, [](Workspace*, const GeomPoint*) {})
{
}

namespace {

// Process-wide: the logs' one services table, filled once at start-up.
LogServices g_services;

} // namespace

LogServices& Log_Services() { return g_services; }

LogWsState* Log_State(Workspace* w) { return WsRecord<LogWsState>(w, kWsSlotLogs); }

int Log_DataOn(Workspace* w, const char* path)
{
    LogWsState* s = Log_State(w);
    if (!s)
        return 0;
    // Switched off before the path is tried, so a failed start leaves the log off instead of
    // writing on to the earlier file.
    s->dataOn = false;
    if (!usablePath(path) || !createWithHeader(w, path, kDataHeader)) {
        warn(w, kCannotCreate, kCaptionData);
        return 0;
    }
    s->dataPath = path;
    s->dataOn = true;
    // The message and the path are joined with nothing between them, so any space has to come from
    // the message text.
    Log_WriteSummary(w, {Msg_GetText(kLogMsg, kDataStarted), s->dataPath});
    return 1;
}

void Log_DataOff(Workspace* w)
{
    LogWsState* s = Log_State(w);
    if (!s || !s->dataOn)
        return;
    Log_WriteSummary(w, {Msg_GetText(kLogMsg, kDataStopped)});
    s->dataOn = false;
}

bool Log_DataIsOn(Workspace* w)
{
    const LogWsState* s = WsRecordIfMade<LogWsState>(w, kWsSlotLogs);
    return s && s->dataOn;
}

void Log_WriteData(Workspace* w, const char* text)
{
    // Empty text writes nothing, and a line feed is added here; Log_WriteDataRecord writes its
    // record as given, so its callers bring their own line ends.
    if (text && text[0])
        Log_WriteDataRecord(w, std::string(text) + "\n");
}

void Log_WriteDataRecord(Workspace* w, const std::string& record)
{
    if (!Log_DataIsOn(w))
        return;
    // A failed write leaves the data log on, so the next record is tried again, and warned about
    // again; Log_WriteSummary switches its log off instead.
    if (!append(Log_State(w)->dataPath, record))
        warn(w, kCannotWrite, kCaptionData);
}

int Log_SummaryOn(Workspace* w, const char* path)
{
    LogWsState* s = Log_State(w);
    if (!s)
        return 0;
    Log_SummaryOff(w); // a running period is closed first, so its kept content is not overwritten
    if (!usablePath(path)) {
        warn(w, kCannotCreate, kCaptionSummary);
        return 0;
    }
    s->summaryPath = path;
    s->savedPath = s->summaryPath + ".tmp";
    // Opening for reading only tests whether an older file exists; it is closed again before the
    // rename, which some systems refuse for an open file.
    if (std::FILE* old = std::fopen(path, "rb")) {
        std::fclose(old);
        // The rename has to come before createWithHeader, which opens the path with "wb" and would
        // empty the older content.
        if (std::rename(path, s->savedPath.c_str()) == 0)
            s->savedContent = true;
        else
            warn(w, kCannotKeepAside, kCaptionSummary);
    }
    if (!createWithHeader(w, s->summaryPath, kSummaryHeader)) {
        warn(w, kCannotCreate, kCaptionSummary);
        return 0;
    }
    s->summaryOn = true;
    return 1;
}

void Log_SummaryOff(Workspace* w)
{
    LogWsState* s = Log_State(w);
    if (!s || !s->summaryOn)
        return;
    // The stop line goes in before the older content is put back, so that it closes this period's
    // lines and not the older ones. If it cannot be written, the kept file is left where it is.
    if (!append(s->summaryPath, Log_TimeStamp() + " " + Msg_GetText(kLogMsg, kSummaryStopped) + "\n"))
        warn(w, kCannotCreate, kCaptionSummary);
    else if (s->savedContent)
        putBackOlderContent(w, s);
    s->summaryOn = false;
}

bool Log_SummaryIsOn(Workspace* w)
{
    const LogWsState* s = WsRecordIfMade<LogWsState>(w, kWsSlotLogs);
    return s && s->summaryOn;
}

void Log_WriteSummary(Workspace* w, const std::vector<std::string>& texts)
{
    if (!Log_SummaryIsOn(w))
        return;
    std::string joined;
    // Blank texts drop out and the rest are joined without a separator: "Read ", " " and "a.pat"
    // give "Read a.pat".
    for (const std::string& t : texts)
        if (!blank(t))
            joined += t;
    // With nothing but blank texts there is no line at all, rather than a lone time stamp.
    if (joined.empty())
        return;
    if (!append(Log_State(w)->summaryPath, Log_TimeStamp() + " " + joined + "\n")) {
        // Cleared before the box is shown, so later summary lines return early and the warning is
        // not repeated for each of them.
        Log_State(w)->summaryOn = false;
        warn(w, kCannotWrite, kCaptionSummary);
    }
}

std::string Log_TimeStamp()
{
    const std::tm local = Clock_LocalTime();
    // The format gives 19 characters for a four-digit year, which fits with its terminator.
    char text[32] = "";
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// The operations answer success: a log that fails has said so in its box, and the macro goes on.
void Log_RegisterOps()
{
    Cmd_RegisterOp(10974, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Log_DataOn(w, textOf(c));
        return 1;
    });
    Cmd_RegisterOp(10975, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        Log_DataOff(w);
        return 1;
    });
    Cmd_RegisterOp(10976, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Log_SummaryOn(w, textOf(c));
        return 1;
    });
    Cmd_RegisterOp(10977, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        Log_SummaryOff(w);
        return 1;
    });
    // A missing text arrives as an empty one, which Log_WriteSummary drops as blank; the operation
    // still answers 1.
    Cmd_RegisterOp(10978, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Log_WriteSummary(w, {textOf(c)});
        return 1;
    });
    Cmd_RegisterOp(10979, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Log_WriteData(w, textOf(c));
        return 1;
    });
}

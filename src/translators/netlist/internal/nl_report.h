#pragma once
// The import report "netlist.err" and the messages of the netlist commands.
//
// The report belongs to one import: the import creates it (in the report folder), writes its
// header, and adds one line per finding, each a catalogue text formatted with the finding's
// values. A reader or builder used on its own passes no report and writes nothing. Messages go
// through the model's message-box service.
#include <cstdio>

#include "core/msg_catalog.h"
#include "core/str_text.h"

struct Workspace;

constexpr int kNlMsgImport = 757;
constexpr int kNlMsgExport = 758;
constexpr int kNlMsgFormat = 617;
constexpr const char* kNlReportName = "netlist.err";

struct NlReport {
    FILE* file = nullptr; // the open "netlist.err"; null when none
};

// Opens the report and writes its header; true when this call opened it (false when it was open
// already or cannot be made).
bool NlReport_Open(NlReport* report, Workspace* w, const char* netlistPath);
void NlReport_Close(NlReport* report);
void NlReport_Path(Workspace* w, char* out, int size);    // the workspace's report folder and "netlist.err"
void NlReport_Text(NlReport* report, const char* text);   // the text and a line end; nothing without a report

template <class... Args>
void NlReport_Message(NlReport* report, int module, int number, Args... args)
{
    if (!report || !report->file)
        return;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(module, number), args...);
    NlReport_Text(report, text);
}

// A message box (severity 3 warning, 4 information).
void Nl_ShowBox(Workspace* w, const char* text, const char* caption, int severity);

template <class... Args>
void Nl_ShowMessage(Workspace* w, int module, int number, int captionNumber, int severity, Args... args)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(module, number), args...);
    Nl_ShowBox(w, text, Msg_GetText(module, captionNumber), severity);
}

void Nl_OpenInEditor(Workspace* w, const char* path);

#pragma once
// The job report: every layer set-up of a job with its basic parameters, learn-type values and
// scan geometry, shown in "Job Report", saved as a text file or printed.
#include <string>
#include <vector>

struct AoiJob;
struct AoiMachine;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiReportId {
    kAoiReportClose = 100, kAoiReportPrint = 101, kAoiReportSave = 102, kAoiReportName = 104,
    kAoiReportCount = 105, kAoiReportLearn = 106, kAoiReportShapes = 107, kAoiReportLayer = 108,
};

// The text file's content; date is the ctime text (with its newline).
std::string AoiRpt_Text(Workspace* w, const AoiMachine& m, const AoiJob& job, const std::string& date);
// The printed lines after the two heading lines (job name, date).
std::vector<std::string> AoiRpt_PrintedLines(Workspace* w, const AoiMachine& m, const AoiJob& job);
// Writes the text report whole; false when the file cannot be written.
bool AoiRpt_SaveText(Workspace* w, const AoiMachine& m, const AoiJob& job, const std::string& path);
int AoiRpt_ShowDialog(Workspace* w, UiWindow* owner);

const UiDlgTemplate* AoiRpt_Template();

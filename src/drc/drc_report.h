#pragma once
// The DRC error report of one run: a header, one block per check (its rule, pass and layers, its
// start, each violation, its end with the time used and the count) and a trailer. The report is
// written to a private temporary file (mkstemp: no guessable name, no fixed fallback); closing
// puts it in front of the earlier contents of the error file, replaces the error file whole and
// offers to open it in the external text editor (started with an argument vector, never a shell;
// headless the request is only logged).
//
// The state is the run's: the caller (the DRC run) holds a DrcReport from Open to Close. Every
// call does nothing when the report is not open (its temporary file could not be made).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "model/drc_data.h"

struct Workspace;

// The file type of DRC data, the rules files and the error file, in the file dialogs.
constexpr int kFileTypeDrcData = 1004;

struct DrcReport {
    DrcReport() = default;
    DrcReport(const DrcReport&) = delete;
    DrcReport& operator=(const DrcReport&) = delete;
    // A report never closed (a macro that ended inside the run, the program's end) leaves no
    // temporary file behind.
    ~DrcReport();

    std::FILE* file = nullptr; // the temporary file, null when the report is not open
    std::string path;          // its path
    std::string designName;    // the CAM design's file name, for the header
    std::time_t start = 0;
    int checkCount = 0; // violations written by the current check
    int runCount = 0;   // and by the whole run
    bool netsExtracted = false; // the run extracted the nets itself: net names are not the design's
};

// The error file: the path of the rule settings as given (case kept), or "errors.<ext>" in the
// working folder, <ext> the DRC data file type's extension in effect ("drc" without one).
std::string DrcRpt_ErrorFilePath(Workspace* w);
// The name of a check kind (1 << bit) as the report and the browsing name it; "" for no check.
std::string DrcRpt_KindName(int32_t kind);
// Starts the report; false when the temporary file cannot be made (warned unless a macro plays).
bool DrcRpt_Open(Workspace* w, DrcReport* r, const char* designName);
std::time_t DrcRpt_BeginCheck(Workspace* w, DrcReport* r, int bit, int32_t passId, int32_t layer1, int32_t layer2,
                              int32_t value, const char* text1, const char* text2);
void DrcRpt_WriteViolation(Workspace* w, DrcReport* r, const DrcViolation& v);
void DrcRpt_EndCheck(Workspace* w, DrcReport* r, int bit, int32_t passId, int32_t layer1, int32_t layer2,
                     int32_t value, std::time_t started);
// Ends the report, merges it into the error file and, when no macro plays, tells the user; the
// temporary file is deleted in every case. False (and an error box naming the error file) when
// the error file could not be written, and for a report that is not open.
bool DrcRpt_Close(Workspace* w, DrcReport* r);

#pragma once
// The converter program: its command line and switch table, its streams and debug level, the
// progress lines, the reading of the design and the run of the conversion. One frame record per
// run, owned by Cvt_Main; the conversion gets it as its parameter.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tessel/pi_reader.h"

enum CvtValueType : int {
    CVT_NONE = 0, CVT_INTEGER = 1, CVT_REAL = 2, CVT_TEXT = 3, CVT_CHAR = 4, CVT_INPUT_FILE = 5, CVT_OUTPUT_FILE = 6
};
enum CvtSwitchId : int { CVT_SW_READ = 100, CVT_SW_WRITE = 150, CVT_SW_DEBUG = 200, CVT_SW_COMMS = 250, CVT_SW_NOINPUT = 300 };
constexpr int CVT_MAX_SWITCHES = 30;
constexpr int CVT_APP_FIRST = 500, CVT_APP_LAST = 700;
constexpr size_t CVT_NAME_SIZE = 512;

struct CvtSwitch {
    std::string name;
    int id = 0;
    int valueCount = 0;  // -1: every following argument that is no switch
    int valueType = CVT_NONE;
    bool given = false;
    std::vector<std::string> values;
};

struct OsReplacement;

struct CvtFrame {
    std::vector<CvtSwitch> switches;
    std::string programName = "tessel";  // argv[0] after its last "/", without ".exe"
    FILE* input = stdin;
    FILE* output = stdout;
    // The design file named by -w is written beside it and takes its place only once written
    // whole: a failed conversion leaves an earlier file as it was.
    OsReplacement* replacement = nullptr;
    bool written = false; // the design was written whole
    std::string inputName, outputName;
    bool noInput = false;
    int32_t debugLevel = 0;
    PiReader reader;
    // Where the progress lines go: standard output, or standard error when the design goes there.
    FILE* progress = stdout;
    // The pause after a failed conversion, so that a console reader sees its message; a harness
    // that runs many conversions in one process goes without it.
    int failureWaitMs = 10000;
};

// The whole run; the exit status: 0 when the design was converted and written (or an information
// option answered), else 1.
int Cvt_Main(int argc, char** argv);
// Whether a command line is the converter's (any of its switches or information options).
bool Cvt_IsConverterCommandLine(int argc, char** argv);

void Cvt_NormalizeArgs(int argc, char** argv);
void Cvt_InitSwitches(CvtFrame& f);
// 0 parsed; -1 after the parser's messages and the usage; 1 when an information option was
// answered (the run then ends with 0).
int Cvt_ParseSwitches(CvtFrame& f, const std::vector<std::string>& args);
// 1 when the argument was -i, -h or -help and its text was written, else 0.
int Cvt_HandlePrefixOptions(const std::string& arg);
void Cvt_PrintUsage(FILE* out);
void Cvt_PrintHelp(FILE* out);
void Cvt_PrintVersions(FILE* out);
void Cvt_SetDebugLevel(CvtFrame& f, int32_t level);
int Cvt_OpenStreams(CvtFrame& f, bool noInput);
int Cvt_OpenInput(CvtFrame& f, bool noInput);
int Cvt_OpenOutput(CvtFrame& f);
void Cvt_Cleanup(CvtFrame& f);
// A time-stamped progress line when the level does not exceed the debug level.
void Cvt_Progress(const CvtFrame& f, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// An error line on standard error when its level does not exceed the debug level.
void Cvt_PrintError(const CvtFrame& f, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Application switches (ids 500 to 700), appended before parsing.
int Cvt_AddAppSwitch(CvtFrame& f, const char* name, int id, int valueCount, int valueType);
int Cvt_HasAppSwitch(const CvtFrame& f, int id);
int Cvt_AppSwitchValueCount(const CvtFrame& f, int id);
int Cvt_GetAppSwitchValue(const CvtFrame& f, int id, int index, std::string* out);

// The conversion of the loaded design into a Trazel design file on the frame's output stream.
void Cvt_Convert(CvtFrame& f);

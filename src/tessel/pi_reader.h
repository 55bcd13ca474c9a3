#pragma once
// The top of the query interface: one Corrin design read from a stream into a fresh pool of the
// form store, its main forms and format, the design-wide flags the accessors test, the user units
// and the start time stamp. The reader record owns the query record of the open design; whoever
// runs a conversion owns the reader record.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tessel/addr_query.h"
#include "tessel/rd_xfm_types.h"

// The query statuses every accessor sets.
enum PiStatus : int32_t {
    PI_OK = 0, PI_ABSENT = 1, PI_NOT_IN_DATASET = 2, PI_FAILED = 3, PI_BAD_SELECTOR = 4, PI_BAD_UNITS = 5,
    PI_BAD_SCALE = 6, PI_BAD_ITERATOR = 7, PI_WRONG_KIND = 8, PI_WRONG_TYPE = 9, PI_NO_OBJECT = 10,
    PI_RANGE = 12, PI_NO_DESIGN = 15, PI_NO_KINDS = 16, PI_NO_OWNER = 17
};

// The identifiers a design's DATASET list may name, by their codes.
enum PiDataset : int32_t {
    PI_DS_ARCHIVE = 23001, PI_DS_PAD_EVAL, PI_DS_PARTIAL, PI_DS_PIN_SIGNALS, PI_DS_PLACE_RULES, PI_DS_PP_EVAL,
    PI_DS_ROUTE_ISO, PI_DS_ROUTE_RULES, PI_DS_XFER_FILE
};
constexpr int PI_DATASETS = 9;

struct PiStartTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string text;
};

struct PiReader {
    PiReader();
    ~PiReader();
    PiReader(const PiReader&) = delete;
    PiReader& operator=(const PiReader&) = delete;

    ReaderSession& session;
    AddrQuery query;  // its iterator nodes and kept references outlive each design
    FILE* input = nullptr;
    FILE* output = nullptr;
    uint16_t debug = 0;
    int32_t poolCounter = 0;
    bool dummyPoolMade = false;
    std::string poolName;  // the current design's pool; empty when none
    FdsValue root = 0;
    int32_t version = 0, revision = 0;
    uint16_t fmtIs[4] = {};       // exactly 3.0, 4.0, 5.0, 6.0
    uint16_t fmtAtLeast[4] = {};  // at least 3, 4, 5, 6
    uint16_t dataset[PI_DATASETS] = {};  // by code - 23001
    uint16_t pcb = 0, subcircuit = 0;
    int32_t originX = 0, originY = 0;
    double scale = 100000.0;
    PiStartTime start;
    RdXfmState xfm;  // the placement transform and its caches, reset with each design
    // The copied texts of the accessors, one buffer each, valid until the accessor's next call.
    std::array<std::string, 64> texts;
};

// Every message of this family goes through the reader core's message output.
void Pi_Init(PiReader& r, int32_t* status);
void Pi_Close(PiReader& r, int32_t* status);
void Pi_SetInput(PiReader& r, FILE* stream);
void Pi_SetOutput(PiReader& r, FILE* stream);
void Pi_SetDebug(PiReader& r, uint16_t on);
uint16_t Pi_IsDebugOn(const PiReader& r);
// Loads the input stream as a design: status 0, or 3 after the reader's message.
void Pi_OpenDesign(PiReader& r, int structureCheck, int semanticCheck, int32_t* status);
void Pi_CheckDesign(PiReader& r, int structureCheck, int semanticCheck, int32_t* status);
void Pi_WriteDesign(PiReader& r, int32_t* status);
// 0 for the versions 3.0 to 6.0, else 1.
uint16_t Pi_IsSupportedFormat(int32_t version, int32_t revision);
int32_t Pi_GetFormatVersion(const PiReader& r, int32_t* status);
int32_t Pi_GetFormatRevision(const PiReader& r, int32_t* status);
const char* Pi_GetFormatName(PiReader& r, int32_t* status);
int32_t Pi_GetApplication(PiReader& r, int32_t* status);
void Pi_SetUnits(PiReader& r, int32_t originX, int32_t originY, double scale, int32_t unitKind, int32_t* status);
void Pi_ToUserPoint(const PiReader& r, int32_t x, int32_t y, float* outX, float* outY, int32_t* status);
void Pi_ToUserLength(const PiReader& r, int32_t length, float* out, int32_t* status);
// "Jan" 1 ... "Dec" 12 (case matters), anything else 0.
int Pi_MonthNumber(const char* text);
void Pi_StampStartTime(PiReader& r);
// The date text of a time (seconds dropped), in a buffer of the reader's.
std::string Pi_FormatDate(time_t t);
// The message number a status is reported with (and its severity), and the report itself.
int32_t Pi_StatusMessage(int32_t status, int* severity);
void Pi_ReportStatus(int32_t status);

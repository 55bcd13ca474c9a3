// The reader's plain values: the format, the application, the user units, the start time stamp
// and the messages of the query statuses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tessel/addr_design.h"
#include "tessel/addr_ids.h"
#include "tessel/pi_reader.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_report.h"

namespace {

// Keeps the plain values of an open design's reader record and turns them into what callers ask
// for. The format and application readers first test root, which is 0 while no design is open, and
// then answer from the record or from forms under the root. Pi_SetUnits stores the origin and
// scale that both conversions to user units apply, so it has to run before them when the defaults
// do not fit. The time stamps of the run and of Pi_FormatDate share fillStamp, and reporting goes
// through one table of statuses.
constexpr int32_t kUnitsDsu = 14001, kUnitsImperial = 14002, kUnitsMetric = 14003;

// One row ties a query status to the message number and severity it is reported with.
struct StatusMessage {
    int32_t status, message;
    int severity;
};
// Statuses 11, 13, 14 and 999 have rows here although PiStatus gives them no name. Rows are found
// by value, so their order does not matter.
const StatusMessage kStatusMessages[] = {
    {0, 19070009, 4},  {1, 19070010, 1},  {2, 19070011, 1},  {3, 19070012, 1},  {4, 19070017, 1},
    {5, 19070018, 1},  {6, 19070019, 1},  {7, 19070013, 1},  {8, 19070014, 1},  {9, 19070015, 1},
    {10, 19070016, 1}, {11, 19070022, 2}, {12, 19070020, 1}, {13, 19070021, 1}, {14, 19070024, 2},
    {15, 19070002, 1}, {16, 19070007, 1}, {17, 19070008, 1}, {999, 19070023, 1},
};

// The number at an offset of the standard date text; 0 when there is none.
int numberAt(const char* text, size_t offset) { return atoi(text + offset); }

// Formats the local time as text and cuts the fields out by position: month at 4, day at 8, hour
// at 11, minute at 14, second at 17, year at 20. The strftime format and these offsets must change
// together. atoi stops at the first non-digit and reads decimal, so "09:07:30" at offset 11 gives
// hour 9.
void fillStamp(PiStartTime& t, time_t when) {
    char text[32] = {};
    struct tm local {};
    localtime_r(&when, &local);
    strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
    char month[4] = {text[4], text[5], text[6], 0};
    t.month = Pi_MonthNumber(month);
    t.day = numberAt(text, text[8] == ' ' ? 9 : 8);
    t.hour = numberAt(text, 11);
    t.minute = numberAt(text, 14);
    t.second = numberAt(text, 17);
    t.year = numberAt(text, 20);
    t.text = Util_FormatDate(t.year, t.month, t.day, t.hour, t.minute);
}

} // namespace

int32_t Pi_GetFormatVersion(const PiReader& r, int32_t* status) {
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    // The numbers held in the record are not handed out while root is 0.
    return r.root ? r.version : 0;
}

int32_t Pi_GetFormatRevision(const PiReader& r, int32_t* status) {
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    return r.root ? r.revision : 0;
}

// The format name goes into the reader's last text buffer, kept to 15 characters.
const char* Pi_GetFormatName(PiReader& r, int32_t* status) {
    std::string& buffer = r.texts.back();
    // Cleared first, so a missing design, FORMAT form or identifier gives "" and not the name of
    // an earlier call.
    buffer.clear();
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    if (!r.root) return buffer.c_str();
    const FdsValue format = Addr_Member(r.query, ADDR_T_VORLAX, r.root, "FORMAT");
    const FdsValue name = format ? FDSformGetEntity(format, 0) : 0;
    if (name && FdsKindOf(name) == FDS_IDENT) buffer.assign(FDSstringGetPtrValue(name));
    if (buffer.size() > 15) buffer.resize(15);
    return buffer.c_str();
}

int32_t Pi_GetApplication(PiReader& r, int32_t* status) {
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    // Without a design the answer is code 13000 together with status 15; otherwise
    // Util_TechnologyCode chooses the code, also for an ident of 0.
    if (!r.root) return 13000;
    AddrQuery& q = r.query;
    const FdsValue info = Addr_Member(q, ADDR_T_VORLAX, r.root, "FILEINFO");
    const FdsValue app = Addr_Member(q, ADDR_T_FILEINFO, info, "APPLICATION");
    const FdsValue ident = app ? FDSformGetEntity(app, 0) : 0;
    return Util_TechnologyCode(ident);
}

void Pi_SetUnits(PiReader& r, int32_t originX, int32_t originY, double scale, int32_t unitKind, int32_t* status) {
    *status = PI_OK;
    // The three unit codes are consecutive, so a range test covers them. Both refusals return
    // before anything is stored and leave the earlier origin and scale in force.
    if (unitKind < kUnitsDsu || unitKind > kUnitsMetric) {
        *status = PI_BAD_UNITS;
        return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0)) {
        *status = PI_BAD_SCALE;
        return;
    }
    r.originX = originX;
    r.originY = originY;
    // The stored scale is the number of design units in one user unit. With metric units, scale 1
    // and origin 50000, x = 250000 becomes (250000 - 50000) / 100000 = 2.0.
    r.scale = unitKind == kUnitsImperial ? scale * 2540000.0 : unitKind == kUnitsMetric ? scale * 100000.0 : scale;
}

// The coordinate is widened to double before the origin is subtracted, so two far apart int32_t
// values cannot overflow.
void Pi_ToUserPoint(const PiReader& r, int32_t x, int32_t y, float* outX, float* outY, int32_t* status) {
    *status = PI_OK;
    *outX = static_cast<float>((static_cast<double>(x) - r.originX) / r.scale);
    *outY = static_cast<float>((static_cast<double>(y) - r.originY) / r.scale);
}

// A length is a difference, so only the scale applies and the origin is left out.
void Pi_ToUserLength(const PiReader& r, int32_t length, float* out, int32_t* status) {
    *status = PI_OK;
    *out = static_cast<float>(length / r.scale);
}

int Pi_MonthNumber(const char* text) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A null text ends the loop before strcmp sees it and gives 0; "Mar" matches at index 2 and
    // gives 3.
    for (int m = 0; text && m < 12; ++m)
        if (strcmp(text, kMonths[m]) == 0) return m + 1;
    return 0;
}

void Pi_StampStartTime(PiReader& r) { fillStamp(r.start, time(nullptr)); }

// Works on a stamp of its own, so the start time in the reader record stays as it was.
std::string Pi_FormatDate(time_t t) {
    PiStartTime stamp;
    fillStamp(stamp, t);
    return stamp.text;
}

int32_t Pi_StatusMessage(int32_t status, int* severity) {
    for (const StatusMessage& m : kStatusMessages)
        if (m.status == status) {
            *severity = m.severity;
            return m.message;
        }
    *severity = 1;
    // A status without a row, such as 18, gets this general message with severity 1.
    return 19070025;
}

void Pi_ReportStatus(int32_t status) {
    int severity = 1;
    const int32_t message = Pi_StatusMessage(status, &severity);
    Sem_ReportMessage(message, severity);
}

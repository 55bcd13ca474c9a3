#pragma once
// What the profiler's collector keeps between replaying an event file and writing its reports.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geodra/sdb/stt_statist.h"

inline constexpr const char* kSttEventFile = "statist.txt";
inline constexpr const char* kSttRecordedFile = "rec.txt";
inline constexpr const char* kSttCrossFile = "stt_crs.txt";
inline constexpr const char* kSttTableFile = "bre_prof.txt";
inline constexpr const char* kSttListFile = "stt_ex.txt";
inline constexpr const char* kSttScriptFile = "stt_stt";

// One event as read back from the event file (ticks since the run's start).
struct SttEvent {
    int proc = 0;
    int64_t ticks = 0;
    int value = 0;
    int repeat = 1;
};

struct SttProc {
    std::string name;
    int kind = 0;
};

// One procedure's values in one snapshot (seconds, percents, calls).
struct SttSnapRecord {
    double time = 0, own = 0, ownPct = 0, full = 0, fullPct = 0, calls = 0;
};

struct SttCall {
    int proc = 0, caller = 0;
    double start = 0, end = 0;
};

struct Statist::Collected {
    std::string header;            // the event file's first line, without its line end
    double tickSeconds = 0;
    std::vector<SttProc> procs;    // by procedure number; 0 unused
    std::vector<SttEvent> events;
    // Snapshots in order, the last one holding the whole run; each has one record per procedure.
    std::vector<std::vector<SttSnapRecord>> snapshots;
    std::vector<SttCall> calls;    // every call, for the timeline
    int count() const { return int(procs.size()); }
};

// Reads an event file; false when it cannot be opened.
bool Sdb_SttReadEvents(const std::string& path, Statist::Collected& out);
// Replays the events: snapshots and calls into `out`, the cross table's report text into `cross`.
void Sdb_SttReplay(Statist::Collected& out, int numReg, std::string& cross);
std::string Sdb_SttTableText(const Statist::Collected& c);
std::string Sdb_SttListText(const Statist::Collected& c);
std::string Sdb_SttScriptText(const Statist::Collected& c, int barScale);

// printf onto the end of a report text.
template <class... Args>
void Sdb_SttAppendf(std::string& out, const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    out += text;
}

#pragma once
// The profiler of the area engine and the geometry checks. A run owns one Statist; instrumented
// procedures open a sensor on it on entry and close it on exit. Between InitAll and StopAll each
// opening and closing is a time-stamped event, buffered and flushed to a text event file; the
// collector replays that file as a call stack and writes own times, times with callees, call
// counts, a caller-by-callee cross table, interval snapshots and a drawing script of the call
// timeline into the run's folder.
//
// Procedure numbers live in the callers' id variables (one short per procedure, -1 for a plain
// procedure, -2 for one whose back-to-back calls merge into one, -3 for a snapshot mark): the
// profiler writes the number into the variable on first use and puts the variable back to its
// first value when it is destroyed, so a number never outlives the profiler that gave it (the
// variables, a procedure's statics, outlive the profiler).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geodra/geodra_api.h"

class GEODRA_API Statist {
public:
    static constexpr int kMaxProc = 225;     // distinct procedures, the profiler's own among them
    static constexpr int kNameMax = 60;      // characters of a procedure name
    static constexpr int kBufferEvents = 2000;
    static constexpr int kWriteAbove = 1000; // a flush while on writes only when more are buffered

    // The tick source: a monotonic count, and the seconds one count lasts.
    using Clock = int64_t (*)(void* context);
    struct Options {
        std::string folder;       // where the files go; empty: $TMPDIR, else /tmp
        Clock clock = nullptr;    // null: the steady clock in nanoseconds
        void* clockContext = nullptr;
        double tickSeconds = 0.0; // 0: that of the steady clock
        std::string designName;   // named in the header line; empty: that of the default database
    };

    Statist();
    explicit Statist(Options options);
    ~Statist();
    Statist(const Statist&) = delete;
    Statist& operator=(const Statist&) = delete;

    static std::string DefaultFolder();
    const std::string& Folder() const { return folder_; }
    std::string FilePath(const char* name) const { return folder_ + "/" + name; }
    bool IsOn() const { return on_; }

    void Start(const char* name, short& id, int value);
    void End(short id, int value);
    void SetNumReg(int count) { numReg_ = count; }
    // Turns the profiler on; the event file is `path`, or statist.txt in the folder (created when
    // missing). false, and still off, when the event file cannot be created.
    bool InitAll(const char* path = nullptr);
    // Turns it off, flushes, collects and writes the reports. false when a file could not be
    // written (each report is replaced whole or left as it was).
    bool StopAll();
    bool ExportToExcel();
    bool ExportToAutocad();
    // Replays an event file (rec.txt in the folder when it exists, else `path`, else the last
    // run's event file, else statist.txt in the folder) and writes stt_crs.txt. false when no file can be read or the report cannot be written.
    bool CollectStt(const char* path = nullptr);
    bool WriteToExcel(const char* path = nullptr) const;
    bool WriteToCad(const char* path = nullptr, int barScale = 8) const;

    int ProcCount() const { return usedProc_ - 1; }
    const char* ProcName(int number) const;
    int ProcKind(int number) const;
    int BufferedEvents() const { return int(buf_.size()); }
    double TickSeconds() const { return tickSeconds_; }

    struct Collected; // what a collection keeps for the reports

private:
    struct ProcItem {
        char name[kNameMax + 1] = {};
        int kind = 0;
        short written = 0;
        short* idVar = nullptr;
    };
    struct SttItem {
        int64_t time = 0;
        int value = 0;
        int repeat = 1;
        short proc = 0;
    };
    int64_t Now() const;
    void Append(short proc, int value);
    void MoveToFile();
    void Compress();
    bool Release(bool ok);

    std::string folder_;
    Clock clock_ = nullptr;
    void* clockContext_ = nullptr;
    double tickSeconds_ = 0.0;
    std::string designName_;

    bool on_ = false;
    std::vector<ProcItem> table_;
    int usedProc_ = 1;
    std::vector<SttItem> buf_;
    size_t compId_ = 0;
    std::FILE* sttFile_ = nullptr;
    std::string eventPath_; // the event file InitAll made, read back when no other is named
    short sttId_ = -1;
    int numReg_ = 0;
    int64_t allStart_ = 0;
    int64_t pause_ = 0;
    bool tickWritten_ = false;
    Collected* collected_ = nullptr;
};

// Opens a sensor of the procedure on entry and closes it on exit. A null or stopped profiler costs
// one test.
class GEODRA_API SttSensor {
public:
    SttSensor(Statist* stt, const char* name, short& id) : stt_(stt && stt->IsOn() ? stt : nullptr), id_(&id)
    {
        if (stt_)
            stt_->Start(name, id, 0);
    }
    ~SttSensor()
    {
        if (stt_)
            stt_->End(*id_, 0);
    }
    SttSensor(const SttSensor&) = delete;
    SttSensor& operator=(const SttSensor&) = delete;

private:
    Statist* stt_;
    short* id_;
};

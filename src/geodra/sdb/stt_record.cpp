// Recording: sensors' events go to a buffer and from there to the event file.
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/stt_collect.h"
#include "geodra/sdb/stt_statist.h"

namespace {

int64_t steadyNanoseconds(void*)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr double kSteadyTick = 1e-9;

// The first value a caller's id variable holds for a procedure of this kind.
short firstId(int kind)
{
    // The reverse of the mapping in Start, which reads -2 as kind 1, -3 as kind 2 and any other
    // negative value as kind 0. The two must change together, or a variable put back here would
    // register as another kind the next time.
    return kind == 1 ? -2 : kind == 2 ? -3 : -1;
}

} // namespace

Statist::Statist() : Statist(Options()) {}

// The table has one slot more than kMaxProc because slot 0 stays unused: events carry the number
// with a sign, and 0 has none. The option tickSeconds counts only together with a caller's own
// clock; the steady clock brings its own tick.
Statist::Statist(Options options)
    : folder_(options.folder.empty() ? DefaultFolder() : options.folder),
      clock_(options.clock ? options.clock : steadyNanoseconds), clockContext_(options.clockContext),
      tickSeconds_(options.clock ? options.tickSeconds : kSteadyTick), designName_(std::move(options.designName)),
      table_(kMaxProc + 1)
{
    if (tickSeconds_ <= 0.0)
        tickSeconds_ = kSteadyTick;
    buf_.reserve(kBufferEvents);
}

Statist::~Statist()
{
    // Events still in the buffer are dropped here, since only MoveToFile writes them. StopAll has
    // to run first if they are to be kept.
    if (sttFile_)
        std::fclose(sttFile_);
    // The stored pointers are followed, so the id variables must still exist. One that no longer
    // holds the number given here is left alone.
    for (int i = 1; i < usedProc_; ++i)
        if (table_[i].idVar && *table_[i].idVar == i)
            *table_[i].idVar = firstId(table_[i].kind);
    if (sttId_ > 0)
        sttId_ = -1;
    Release(true);
}

std::string Statist::DefaultFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

const char* Statist::ProcName(int number) const
{
    return number >= 1 && number < usedProc_ ? table_[number].name : "";
}

int Statist::ProcKind(int number) const
{
    return number >= 1 && number < usedProc_ ? table_[number].kind : -1;
}

int64_t Statist::Now() const
{
    return clock_(clockContext_);
}

bool Statist::InitAll(const char* path)
{
    // Starting again while on ends the current run first, reports included, before the new event
    // file is opened.
    if (on_)
        StopAll();
    std::string file = path && *path ? std::string(path) : FilePath(kSttEventFile);
    if (!path || !*path) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
    }
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f)
        return false;
    sttFile_ = f;
    eventPath_ = file;
    pause_ = 0;
    tickWritten_ = false;
    // Procedure numbers carry over from one run to the next, but the new file has no definitions
    // yet, so each procedure's line must be written again.
    for (int i = 1; i < usedProc_; ++i)
        table_[i].written = 0;
    buf_.clear();
    compId_ = 0;
    Release(true);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16], clockText[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(clockText, sizeof clockText, "%H:%M:%S", &local);
    std::string name = designName_;
    if (name.empty()) {
        DBS_Database* db = SDB::GetDefaultDB();
        name = db ? db->GetFileName().GetText() : "Untitled";
    }
    std::fprintf(sttFile_, "Profiler results for %s. Date %s Time %s\n", name.c_str(), date, clockText);
    on_ = true;
    // Has to be set before the first Start, because Append subtracts it. Start registers nothing
    // while the profiler is off, so this first pair gives the profiler itself number 1; the replay
    // and the reports count on that.
    allStart_ = Now();
    Start("Statist", sttId_, 0);
    End(sttId_, 0);
    return true;
}

void Statist::Start(const char* name, short& id, int value)
{
    if (!on_ || id == 0)
        return;
    if (id < 0) {
        // With all numbers taken, the id stays negative. End skips such an id as well, so no end
        // is recorded without its start.
        if (usedProc_ > kMaxProc)
            return;
        ProcItem& p = table_[usedProc_];
        p.kind = id == -2 ? 1 : id == -3 ? 2 : 0;
        p.written = 0;
        std::snprintf(p.name, sizeof p.name, "%s", name ? name : "");
        p.idVar = &id;
        id = short(usedProc_++);
    }
    Append(id, value);
}

// An end is stored as the negated number: procedure 7 starts as 7 and ends as -7.
void Statist::End(short id, int value)
{
    if (on_ && id > 0 && id < usedProc_)
        Append(short(-id), value);
}

void Statist::Append(short proc, int value)
{
    // The flush must come before the time stamp. It adds its own duration to pause_, which is then
    // taken out of the event's time: with allStart_ at 1000, pause_ at 200 and the clock at 1500,
    // the event is stamped 300.
    if (buf_.size() >= size_t(kBufferEvents))
        MoveToFile();
    SttItem e;
    e.time = Now() - pause_ - allStart_;
    e.value = value;
    e.proc = proc;
    buf_.push_back(e);
}

void Statist::MoveToFile()
{
    if (!sttFile_)
        return;
    const int64_t begin = Now();
    if (!tickWritten_) {
        // Twelve places: a nanosecond tick written with six would read back as 0.
        std::fprintf(sttFile_, "T %.12f\n", tickSeconds_);
        tickWritten_ = true;
    }
    bool merged = false;
    // Definitions go out before any event that uses them, and only for procedures new since the
    // last flush.
    for (int i = 1; i < usedProc_; ++i) {
        if (!table_[i].written) {
            std::fprintf(sttFile_, "F%3d, %u, %s\n", i, unsigned(table_[i].kind), table_[i].name);
            table_[i].written = 1;
        }
        merged = merged || table_[i].kind == 1;
    }
    if (merged)
        Compress();
    // While on, a buffer that merging has shrunk to kWriteAbove events or fewer stays in memory,
    // where later calls can still merge with it.
    if (!on_ || buf_.size() > size_t(kWriteAbove)) {
        for (const SttItem& e : buf_) {
            if (e.repeat > 1)
                std::fprintf(sttFile_, "N%d\n", e.repeat);
            if (e.value == 0)
                std::fprintf(sttFile_, "%3d, %" PRId64 "\n", e.proc, e.time);
            else
                std::fprintf(sttFile_, "%3d, %" PRId64 ", %d\n", e.proc, e.time, e.value);
        }
        buf_.clear();
        compId_ = 0;
    }
    std::fflush(sttFile_);
    pause_ += Now() - begin;
}

// Back-to-back calls of a merged procedure (an end followed at once by a new start) become one
// call of the summed length: the first call's start moves later by the gap and counts one more.
void Statist::Compress()
{
    if (buf_.empty())
        return;
    // Everything up to compId_ was compressed by an earlier pass; its last event is looked at
    // again because the next start may follow it directly.
    size_t kept = compId_;
    for (size_t i = compId_ + 1; i < buf_.size(); ++i) {
        const SttItem e = buf_[i];
        const SttItem& last = buf_[kept];
        if (e.proc > 0 && table_[e.proc].kind == 1 && last.proc == -e.proc) {
            size_t j = kept;
            while (j > 0 && buf_[j - 1].proc != e.proc)
                --j;
            // No start is found when an earlier flush has already written it; the end and the new
            // start then stay as they are.
            if (j > 0) {
                SttItem& first = buf_[j - 1];
                // Calls from 10 to 15 and from 20 to 26 have a gap of 5, so the start moves to 15.
                // With the end at 26 the length is 11, the sum of 5 and 6.
                first.time += e.time - last.time;
                first.repeat += e.repeat;
                first.value += e.value;
                --kept; // the end goes, and the new start with it
                continue;
            }
        }
        buf_[++kept] = e;
    }
    buf_.resize(kept + 1);
    compId_ = kept;
}

bool Statist::StopAll()
{
    if (!on_)
        return false;
    // Cleared before the flush, because MoveToFile writes a short buffer only when the profiler is
    // off.
    on_ = false;
    MoveToFile();
    std::fclose(sttFile_);
    sttFile_ = nullptr;
    bool ok = CollectStt();
    // The report call stands on the left of && so that it runs even when the collection failed.
    ok = WriteToExcel() && ok;
    return Release(ok);
}

bool Statist::ExportToExcel()
{
    bool ok = CollectStt();
    ok = WriteToExcel() && ok;
    return Release(ok);
}

bool Statist::ExportToAutocad()
{
    bool ok = CollectStt();
    ok = WriteToCad(nullptr, 8) && ok;
    return Release(ok);
}

// Collecting: the event file is replayed as a call stack into times, counts, snapshots and the
// caller-by-callee cross table.
#include "geodra/sdb/stt_collect.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/os/os_path.h"

namespace {

// One "F" line: "F%3d, %u, %s". false ends the reading (a number beyond the table).
bool readProc(const std::string& line, Statist::Collected& out)
{
    int number = 0;
    unsigned kind = 0;
    if (std::sscanf(line.c_str(), "F%d, %u", &number, &kind) != 2 || number < 1 || number > Statist::kMaxProc)
        return false;
    const size_t first = line.find(',');
    const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
    std::string name = second == std::string::npos ? std::string() : line.substr(std::min(line.size(), second + 2));
    if (int(out.procs.size()) <= number)
        out.procs.resize(size_t(number) + 1);
    out.procs[size_t(number)] = {name.substr(0, Statist::kNameMax), int(kind)};
    return true;
}

// One event line: "%3d, %lld" or "%3d, %lld, %d". false ends the reading.
bool readEvent(const std::string& line, int repeat, Statist::Collected& out)
{
    SttEvent e;
    int64_t ticks = 0;
    const int fields = std::sscanf(line.c_str(), "%d, %" SCNd64 ", %d", &e.proc, &ticks, &e.value);
    if (fields < 2 || e.proc == 0)
        return false;
    const int number = e.proc < 0 ? -e.proc : e.proc;
    if (number >= int(out.procs.size()))
        return false; // an event of a procedure the file never defined
    e.ticks = ticks;
    e.repeat = repeat;
    out.events.push_back(e);
    return true;
}

} // namespace

bool Sdb_SttReadEvents(const std::string& path, Statist::Collected& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    out = Statist::Collected();
    std::getline(in, out.header);
    int repeat = 1;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line[0] == 'F') {
            if (!readProc(line, out))
                break;
        } else if (line[0] == 'T') {
            std::sscanf(line.c_str(), "T %lf", &out.tickSeconds);
        } else if (line[0] == 'N') {
            const long n = std::strtol(line.c_str() + 1, nullptr, 10);
            repeat = int(std::clamp(n, 1L, long(INT32_MAX)));
        } else {
            if (!readEvent(line, repeat, out))
                break;
            repeat = 1;
        }
    }
    if (out.procs.empty())
        out.procs.resize(1);
    return true;
}

bool Statist::CollectStt(const char* path)
{
    const std::string recorded = FilePath(kSttRecordedFile);
    std::error_code ec;
    std::string file = std::filesystem::exists(recorded, ec) ? recorded
                       : path && *path                       ? std::string(path)
                       : !eventPath_.empty()                 ? eventPath_
                                                             : FilePath(kSttEventFile);
    Release(true);
    collected_ = new Collected();
    if (!Sdb_SttReadEvents(file, *collected_)) {
        Release(true);
        return false;
    }
    if (collected_->tickSeconds <= 0)
        collected_->tickSeconds = tickSeconds_;
    std::string cross;
    Sdb_SttReplay(*collected_, numReg_, cross);
    return Os_WriteFileAtomic(FilePath(kSttCrossFile).c_str(), cross.data(), cross.size());
}

bool Statist::WriteToExcel(const char* path) const
{
    if (!collected_ || collected_->count() < 3 || collected_->snapshots.empty())
        return true; // nothing to tabulate
    const std::string table = Sdb_SttTableText(*collected_);
    const std::string list = Sdb_SttListText(*collected_);
    const std::string target = path && *path ? std::string(path) : FilePath(kSttTableFile);
    bool ok = Os_WriteFileAtomic(target.c_str(), table.data(), table.size());
    return Os_WriteFileAtomic(FilePath(kSttListFile).c_str(), list.data(), list.size()) && ok;
}

bool Statist::WriteToCad(const char* path, int barScale) const
{
    if (!collected_)
        return false;
    const std::string script = Sdb_SttScriptText(*collected_, barScale);
    const std::string target = path && *path ? std::string(path) : FilePath(kSttScriptFile);
    return Os_WriteFileAtomic(target.c_str(), script.data(), script.size());
}

bool Statist::Release(bool ok)
{
    delete collected_;
    collected_ = nullptr;
    return ok;
}

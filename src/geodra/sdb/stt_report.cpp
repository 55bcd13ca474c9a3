// The profiler's snapshot reports and its timeline drawing script.
#include <algorithm>
#include <cstdio>

#include "geodra/sdb/stt_collect.h"

namespace {

void splitTime(double seconds, int& hours, int& minutes, double& rest)
{
    // Both conversions cut toward zero, so the remainder stays below a minute: 7384.25 seconds
    // become 2 hours, 3 minutes and 4.25 seconds.
    hours = int(seconds / 3600);
    minutes = int((seconds - hours * 3600.0) / 60);
    rest = seconds - hours * 3600.0 - minutes * 60.0;
}

} // namespace

std::string Sdb_SttTableText(const Statist::Collected& c)
{
    static constexpr const char* kTitles[] = {"Function Time", "Function Percentage", "Function + Child Time",
                                              "Function + Child Percentage", "Hit Count"};
    std::string out = c.header + "\n\n";
    for (int table = 0; table < 5; ++table) {
        Sdb_SttAppendf(out, "%s\n\n", kTitles[table]);
        // The last snapshot holds the totals of the run and is headed Total instead of its time.
        // Writing the test as s + 1 keeps it correct with no snapshots, where size() - 1 would
        // wrap round.
        for (size_t s = 0; s + 1 < c.snapshots.size(); ++s)
            Sdb_SttAppendf(out, ",%8.3f", c.snapshots[s].empty() ? 0.0 : c.snapshots[s][0].time);
        out += ",Total\n";
        for (int p = 1; p < c.count(); ++p) {
            out += c.procs[size_t(p)].name;
            for (const auto& snap : c.snapshots) {
                const SttSnapRecord& r = snap[size_t(p - 1)];
                // The order must match kTitles, because the table number picks from both.
                const double v[] = {r.own, r.ownPct, r.full, r.fullPct, r.calls};
                Sdb_SttAppendf(out, ",%8.3f", v[table]);
            }
            out += "\n";
        }
        out += "\n\n";
    }
    return out;
}

std::string Sdb_SttListText(const Statist::Collected& c)
{
    std::string out = c.header + "\n\n";
    for (const auto& snap : c.snapshots) {
        int hours = 0, minutes = 0;
        double rest = 0;
        // All records of a snapshot carry the same time, so the first one speaks for them; there
        // is none when no procedure is known.
        splitTime(snap.empty() ? 0.0 : snap[0].time, hours, minutes, rest);
        Sdb_SttAppendf(out, "Time %3d hours %2d minutes %8.5f seconds\n\n", hours, minutes, rest);
        out += "Curnt Tm,   Own Time,    Own %,  Full Time,   Full %,     Count, PROCESS\n";
        for (int p = 1; p < c.count(); ++p) {
            const SttSnapRecord& r = snap[size_t(p - 1)];
            // The count is kept as a double and needs the cast to fit the %ld format.
            Sdb_SttAppendf(out, "%8.3f, %10.5f, %8.3f, %10.5f, %8.3f,  %8ld, %s\n", r.time, r.own, r.ownPct, r.full,
                    r.fullPct, long(r.calls), c.procs[size_t(p)].name.c_str());
        }
        out += "\n";
    }
    return out;
}

// The timeline: every call longer than 0.1 ms as a bracket from its caller's level up to its own;
// then per snapshot a bar chart of the procedures' own percentages, barScale units wide in all.
std::string Sdb_SttScriptText(const Statist::Collected& c, int barScale)
{
    // The height of one procedure number in the drawing. Procedure 4 called from 2 rises from 0.05
    // to 0.1, and a call without a caller starts at 0.
    constexpr double kLevel = 0.025;
    std::string out;
    Sdb_SttAppendf(out, "; %s\n\n", c.header.c_str());
    for (const SttCall& call : c.calls) {
        // This also drops calls that were not closed, since their end equals their start.
        if (call.end - call.start <= 0.0001)
            continue;
        const double own = kLevel * call.proc, caller = kLevel * call.caller;
        Sdb_SttAppendf(out, "L %s\n[\n", c.procs[size_t(call.proc)].name.c_str());
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", call.start, caller);
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", call.start, own);
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", call.end, own);
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", call.end, caller);
        out += "]\n";
    }
    // At least 1, so that the width below does not divide by zero. A barScale of 8 with 4
    // procedures gives slots 2 wide, with bars filling 1.6 of each.
    const int procs = std::max(1, c.count() - 1);
    const double width = double(std::max(1, barScale)) / procs;
    double y = -kLevel * 4; // the charts stand below the timeline, one under the other
    for (const auto& snap : c.snapshots) {
        out += "L Snapshot\n[\n";
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", 0.0, y);
        Sdb_SttAppendf(out, "P %-10.5f,%-10.5f\n", double(std::max(1, barScale)), y);
        out += "]\n";
        // The profiler gets no bar, and its slot at the left stays free.
        for (int p = 2; p < c.count(); ++p) {
            const double height = snap[size_t(p - 1)].ownPct / 100.0;
            if (height > 0)
                Sdb_SttAppendf(out, "B INSERT BOX %f,%f %f %f 0.0\n", width * (p - 1), y - height, width * 0.8, height);
        }
        // Own percentages reach 100 at most, so a bar is no taller than 1 and a quarter unit
        // remains between charts. The baselines run -0.1, -1.35, -2.6 and so on.
        y -= 1.25;
    }
    return out;
}

// The replay of an event file: own and full times, calls, interval snapshots and the cross table.
#include <algorithm>
#include <cstdio>

#include "geodra/sdb/stt_collect.h"

namespace {

// Time is in ticks while events are replayed; crossText turns it into seconds in place.
struct Cell {
    double time = 0, pct = 0;
    long calls = 0;
};

// Own and full times stay in ticks here; snapshot converts them as it copies.
struct Acc {
    double own = 0, full = 0, calls = 0, values = 0;
};

// The state of one pass over the events. run gathers totals for the whole file, interval only
// those since the last snapshot, and both are indexed by procedure number, so slot 0 stays empty.
// stack holds the open calls, innermost last, and callStart grows and shrinks with it.
struct Replay {
    Statist::Collected& c;
    int n;                                   // procedure numbers 1 .. n - 1
    std::vector<Acc> run, interval;
    std::vector<std::vector<Cell>> cross;    // row caller, column callee
    std::vector<int> stack;
    std::vector<size_t> callStart;           // per stack entry: index into c.calls

    explicit Replay(Statist::Collected& collected)
        : c(collected), n(collected.count()), run(size_t(n)), interval(size_t(n)),
          cross(size_t(n), std::vector<Cell>(size_t(n)))
    {
    }

    // Spreads the ticks since the previous event over the stack.
    void moveTime(double dt)
    {
        if (stack.empty() || dt <= 0)
            return;
        // With 2, 3 and 4 on the stack and 10 ticks passed, 4 gains 10 own, each of the three
        // gains 10 full, and the cells (4,4), (2,3) and (3,4) gain 10 each. The diagonal thus
        // carries own time.
        const int top = stack.back();
        run[size_t(top)].own += dt;
        interval[size_t(top)].own += dt;
        cross[size_t(top)][size_t(top)].time += dt;
        for (size_t i = 0; i < stack.size(); ++i) {
            // A procedure on the stack twice (recursion) gains the time once.
            if (std::find(stack.begin(), stack.begin() + long(i), stack[i]) != stack.begin() + long(i))
                continue;
            run[size_t(stack[i])].full += dt;
            interval[size_t(stack[i])].full += dt;
        }
        // While the profiler itself is innermost, no caller is charged for its callee.
        if (top == 1)
            return;
        for (size_t i = 1; i < stack.size(); ++i)
            cross[size_t(stack[i - 1])][size_t(stack[i])].time += dt;
    }

    void apply(const SttEvent& e)
    {
        const int p = e.proc < 0 ? -e.proc : e.proc;
        run[size_t(p)].values += e.value;
        interval[size_t(p)].values += e.value;
        const double at = double(e.ticks) * c.tickSeconds;
        if (e.proc > 0) {
            run[size_t(p)].calls += e.repeat;
            interval[size_t(p)].calls += e.repeat;
            // Must run before the push below, while the top of the stack is still the caller.
            if (!stack.empty())
                cross[size_t(stack.back())][size_t(p)].calls += e.repeat;
            callStart.push_back(c.calls.size());
            // The end is set equal to the start until the closing event arrives, so a call that is
            // not closed keeps length zero. Caller 0 means that nothing was open.
            c.calls.push_back({p, stack.empty() ? 0 : stack.back(), at, at});
            stack.push_back(p);
        } else if (!stack.empty() && stack.back() == p) {
            // Reached only when the end matches the innermost open call. Any other end leaves the
            // stack as it is, though its value has already been added above.
            c.calls[callStart.back()].end = at;
            callStart.pop_back();
            stack.pop_back();
        }
    }

    void snapshot(double at, const std::vector<Acc>& acc)
    {
        // The profiler, number 1, is left out of the total and keeps zero percentages. Full times
        // are measured against the same sum of own times: if 2 has 30 own and calls 3 with 70,
        // then 2 shows 30 and 100 percent and 3 shows 70 and 70.
        double total = 0;
        for (int p = 2; p < n; ++p)
            total += acc[size_t(p)].own;
        const double t = c.tickSeconds;
        std::vector<SttSnapRecord> records(size_t(std::max(0, n - 1)));
        for (int p = 1; p < n; ++p) {
            const Acc& a = acc[size_t(p)];
            // Records start at procedure 1, so procedure p sits at index p - 1; the reports index
            // them the same way.
            SttSnapRecord& r = records[size_t(p - 1)];
            r = {at, a.own * t, 0, a.full * t, 0, a.calls};
            if (p >= 2 && total > 0) {
                r.ownPct = a.own / total * 100.0;
                r.fullPct = a.full / total * 100.0;
            }
        }
        c.snapshots.push_back(std::move(records));
    }

    void run_all(int numReg);
};

void Replay::run_all(int numReg)
{
    const std::vector<SttEvent>& ev = c.events;
    if (ev.empty())
        return;
    const int64_t first = ev.front().ticks;
    double span = double(ev.back().ticks - first);
    int marks = 0;
    for (const SttEvent& e : ev)
        marks += e.proc < 0 && c.procs[size_t(-e.proc)].kind == 2;
    // Snapshot marks replace the even spacing. Multiplying the span cancels the division below, so
    // a step is longer than the whole recording and no snapshot falls due by time.
    if (marks > 0) {
        numReg = marks;
        span *= marks;
    }
    numReg = std::max(1, numReg);
    // The extra tick keeps the step above zero even when all events share one time. A span of 1000
    // ticks in 4 parts gives a step of 251.
    const double step = span / numReg + 1;
    double due = double(first) + step;
    int taken = 0;
    for (size_t i = 0; i < ev.size(); ++i) {
        const SttEvent& e = ev[i];
        // The time since the previous event belongs to the calls open before this one, so it is
        // spread before the event changes the stack.
        moveTime(double(e.ticks - (i ? ev[i - 1].ticks : first)));
        apply(e);
        const bool mark = e.proc < 0 && c.procs[size_t(-e.proc)].kind == 2;
        const bool last = i + 1 == ev.size();
        // The last event takes a snapshot whatever the count, so the tail of the recording is not
        // lost.
        if (last || ((double(e.ticks) >= due || mark) && taken < numReg)) {
            snapshot(double(e.ticks - first) * c.tickSeconds, interval);
            std::fill(interval.begin(), interval.end(), Acc());
            due = double(e.ticks) + step;
            ++taken;
        }
    }
    // The totals of the whole run come last, stamped one second after the final event. The reports
    // rely on this position for their Total column.
    snapshot(double(ev.back().ticks - first) * c.tickSeconds + 1, run);
}

std::string padded(const std::string& name)
{
    // Cut or filled to exactly ten characters, the width of the number cells below it.
    std::string s = name.substr(0, 10);
    s.resize(10, ' ');
    return s;
}

// How a row of a cross table ends.
enum class RowEnd { Sum, Hundred, Nothing };

// One of the four tables: value(row, column) per cell; only the sum rows carry column totals.
template <class Value>
void crossTable(std::string& out, const Replay& r, const char* cellFormat, RowEnd end, Value value)
{
    out += "          ,";
    for (int p = 2; p < r.n; ++p)
        out += padded(r.c.procs[size_t(p)].name) + ",";
    out += "Total\n";
    std::vector<double> columns(size_t(r.n));
    for (int row = 2; row < r.n; ++row) {
        out += padded(r.c.procs[size_t(row)].name) + ",";
        double sum = 0;
        for (int col = 2; col < r.n; ++col) {
            const double v = value(row, col);
            Sdb_SttAppendf(out, cellFormat, v);
            sum += v;
            columns[size_t(col)] += v;
        }
        // Hundred writes a constant and does not add up the cells; Nothing leaves the row without
        // a figure.
        if (end == RowEnd::Sum)
            Sdb_SttAppendf(out, "%10.5f\n", sum);
        else if (end == RowEnd::Hundred)
            Sdb_SttAppendf(out, "%10.3f\n", 100.0);
        else
            out += "\n";
    }
    out += "Total      ,";
    if (end == RowEnd::Sum) {
        double grand = 0;
        for (int col = 2; col < r.n; ++col) {
            Sdb_SttAppendf(out, cellFormat, columns[size_t(col)]);
            grand += columns[size_t(col)];
        }
        Sdb_SttAppendf(out, "%10.5f", grand);
    }
    out += "\n";
}

std::string crossText(Replay& r)
{
    // Taken while the cells still hold ticks. After the loop below, the tick length would be
    // applied twice; for the same reason this function can run only once per Replay.
    double total = 0;
    for (int p = 2; p < r.n; ++p)
        total += r.cross[size_t(p)][size_t(p)].time * r.c.tickSeconds;
    for (auto& row : r.cross)
        for (Cell& cell : row) {
            cell.time *= r.c.tickSeconds;
            cell.pct = total > 0 ? cell.time / total * 100.0 : 0.0;
        }
    std::string out = r.c.header + "\n\n";
    char line[128];
    // A total of 3725.5 seconds is shown as 1 hour, 2 minutes and 5.5 seconds.
    const int hours = int(total / 3600);
    const int minutes = int((total - hours * 3600.0) / 60);
    std::snprintf(line, sizeof line, "Time =============%3d hours%3d minutes %8.5f seconds\n\n", hours, minutes,
                  total - hours * 3600.0 - minutes * 60.0);
    out += line;
    crossTable(out, r, "%10.5f,", RowEnd::Sum, [&](int a, int b) { return r.cross[size_t(a)][size_t(b)].time; });
    out += "\n\nPercent================================\n\n";
    crossTable(out, r, "%10.3f,", RowEnd::Sum, [&](int a, int b) { return r.cross[size_t(a)][size_t(b)].pct; });
    out += "\n\nCount==================================\n\n";
    crossTable(out, r, "%10.0f,", RowEnd::Nothing, [&](int a, int b) { return double(r.cross[size_t(a)][size_t(b)].calls); });
    out += "\n\nPercent along function ========================\n\n";
    crossTable(out, r, "%10.3f,", RowEnd::Hundred, [&](int a, int b) {
        // The share of a caller's own row: times of 3 and 1 give 75 and 25 percent. A row without
        // time gives zeros and avoids the division.
        double row = 0;
        for (int col = 2; col < r.n; ++col)
            row += r.cross[size_t(a)][size_t(col)].time;
        return row > 0 ? r.cross[size_t(a)][size_t(b)].time / row * 100.0 : 0.0;
    });
    return out;
}

} // namespace

void Sdb_SttReplay(Statist::Collected& c, int numReg, std::string& cross)
{
    // The replay works on c by reference and appends to its calls and snapshots. The cross table
    // has to come second, since run_all fills the cells it prints.
    Replay r(c);
    r.run_all(numReg);
    cross = crossText(r);
}

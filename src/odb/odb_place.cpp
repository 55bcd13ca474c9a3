// The placements of the steps of an imported job.
#include "odb/odb_place.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "odb/odb_job.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_string.h"

namespace {

// The state of one Odb_PlaceSteps run. The outer vectors of out and repeats are indexed like
// job.Steps(). made counts the repeat images over all steps, and cut remembers that the limit was
// already reported. The run fills the first five fields by position, so their order matters.
struct Placer {
    const OdbJob& job;
    OdbErrorLog* log;
    std::vector<std::vector<OdbPlacement>> out;
    std::vector<std::vector<OdbStepRepeat>> repeats;
    std::vector<int> onPath; // the steps whose repeats are being expanded, outermost first
    int64_t made = 0;
    bool cut = false;
};

// A key that is missing, unreadable or not finite counts as 0. In a millimetre header 50.8 gives 2
// inches.
double headerInch(const OdbStepDir& step, const char* key)
{
    const std::string* text = step.header.Find(key);
    double value = 0;
    if (!text || !Odb_ParseDouble(*text, &value) || !std::isfinite(value))
        return 0;
    return Odb_StepHeaderUnits(step.header) == OdbUnits::Mm ? value / 25.4 : value;
}

OdbPointUnits headerPoint(const OdbStepDir& step, const char* x, const char* y)
{
    return {Odb_InchToUnits(headerInch(step, x)), Odb_InchToUnits(headerInch(step, y))};
}

OdbPointUnits negated(OdbPointUnits p)
{
    // Widened first, because negating the smallest int32_t would overflow.
    return {static_cast<int32_t>(-int64_t{p.x}), static_cast<int32_t>(-int64_t{p.y})};
}

// Added in 64 bits and then held within the coordinate limit, so a far-off placement sticks at the
// limit instead of wrapping to the other side.
OdbPointUnits sum(OdbPointUnits a, OdbPointUnits b)
{
    int64_t x = int64_t{a.x} + b.x, y = int64_t{a.y} + b.y;
    auto clamp = [](int64_t v) { return static_cast<int32_t>(v > kOdbCoordLimit ? kOdbCoordLimit : v < -kOdbCoordLimit ? -kOdbCoordLimit : v); };
    return {clamp(x), clamp(y)};
}

// A step placed with its datum at `at`: its origin moves onto that point.
OdbPlacement rootPlacement(const OdbStepDir& step, OdbPointUnits at, OdbPlaceKind kind)
{
    OdbPlacement p;
    // With the origin at (1, 2) and the target (5, 5) the offset is (4, 3), which carries the
    // origin to (5, 5).
    p.offset = sum(at, negated(headerPoint(step, "X_ORIGIN", "Y_ORIGIN")));
    p.kind = kind;
    p.origin = OdbPlaceOrigin::Explicit;
    return p;
}

// The first of several steps with the same name, ignoring case; lastIndexOf gives the last one.
int stepIndex(const OdbJob& job, const std::string& name)
{
    const auto& steps = job.Steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (Odb_EqualsNoCase(steps[i]->name, name))
            return static_cast<int>(i);
    }
    return -1;
}

void logCycle(Placer& pl, int parent, const std::string& child)
{
    if (!pl.log)
        return;
    pl.log->BeginFile(pl.job.Steps()[parent]->name + "/stephdr");
    pl.log->AddError(0, Odb_Message(kOdbMsgJob, 40, child.c_str(), pl.job.Steps()[parent]->name.c_str()));
}

// Takes one image from the budget of the whole run. Once it is used up, each further call returns
// false, but the message is logged a single time.
bool roomFor(Placer& pl)
{
    if (pl.made < kOdbMaxStepImages)
        return ++pl.made, true;
    if (!pl.cut && pl.log) {
        pl.log->AddError(0, Odb_Message(kOdbMsgJob, 41, static_cast<long>(kOdbMaxStepImages)));
    }
    pl.cut = true;
    return false;
}

// One image of a record: the child's datum lands at the record's point, the child turned by
// -ANGLE after its mirror.
OdbPlacement image(const OdbPlacement& q, const OdbStepRepeat& r, double x, double y, OdbPointUnits childDatum)
{
    OdbPlacement a;
    OdbTransform local;
    local.Mirror(r.mirror);
    // Whole degrees only: 450.4 becomes 90.4 and then 90. The remainder is taken first, which
    // keeps the value in the range of int.
    int angle = static_cast<int>(std::lround(std::fmod(r.angle, 360.0)));
    local.Rotate(-angle);
    a.transform = q.transform.Compose(local);
    // The child maps a point p to T(p) + offset, so the offset is the mapped record point less
    // T(datum). Unturned, with the point at (10, 0) and the datum at (1, 1), it is (9, -1), and
    // the datum lands on (10, 0).
    a.offset = sum(q.Map({Odb_InchToUnits(x), Odb_InchToUnits(y)}), negated(a.transform.ApplyUnits(childDatum)));
    a.kind = q.kind;
    a.origin = OdbPlaceOrigin::Repeat;
    // A mirrored child in a mirrored parent comes out unmirrored.
    a.mirror = q.mirror != r.mirror;
    // The remainder of a negative number is negative in C++, so 360 is added and the remainder
    // taken again: 0 less 90 gives 270.
    a.angle = ((q.angle - angle) % 360 + 360) % 360;
    return a;
}

void expand(Placer& pl, int parent, const OdbPlacement& q, int excluded);

void expandRecord(Placer& pl, int parent, const OdbPlacement& q, const OdbStepRepeat& r, int excluded)
{
    int child = stepIndex(pl.job, r.name);
    // A record naming an unknown step is skipped silently. An excluded step is skipped with
    // everything below it.
    if (child < 0 || child == excluded)
        return;
    // A step already on the path would expand into itself without end; the record is logged and
    // left out.
    for (int s : pl.onPath) {
        if (s == child)
            return logCycle(pl, parent, r.name);
    }
    const OdbStepDir& k = *pl.job.Steps()[child];
    OdbPointUnits datum = headerPoint(k, "X_DATUM", "Y_DATUM");
    // The record stands in the parent's header, so the parent's units apply, whatever the child
    // uses.
    double scale = Odb_StepHeaderUnits(pl.job.Steps()[parent]->header) == OdbUnits::Mm ? 1 / 25.4 : 1;
    for (int32_t i = 0; i < r.nx; ++i) {
        for (int32_t j = 0; j < r.ny; ++j) {
            if (!roomFor(pl))
                return;
            // With x 1, dx 3 and nx 2 the images lie at 1 and 4. A count of 0 in either direction
            // makes none.
            OdbPlacement a = image(q, r, (r.x + i * r.dx) * scale, (r.y + j * r.dy) * scale, datum);
            pl.out[child].push_back(a);
            expand(pl, child, a, excluded);
        }
    }
}

// Every image below one placement of the parent, depth first.
void expand(Placer& pl, int parent, const OdbPlacement& q, int excluded)
{
    // Paired with the pop below, so the path holds just the steps from the root down to here. As
    // no step can be on it twice, the recursion is at most as deep as the job has steps.
    pl.onPath.push_back(parent);
    for (const OdbStepRepeat& r : pl.repeats[parent])
        expandRecord(pl, parent, q, r, excluded);
    pl.onPath.pop_back();
}

void placeRoot(Placer& pl, int step, const OdbPlacement& p, int excluded)
{
    // The root itself does not count against the image limit; only repeats do.
    pl.out[step].push_back(p);
    expand(pl, step, p, excluded);
}

int lastIndexOf(const OdbJob& job, const std::string& name)
{
    int found = -1;
    for (size_t i = 0; i < job.Steps().size(); ++i) {
        if (Odb_EqualsNoCase(job.Steps()[i]->name, name))
            found = static_cast<int>(i);
    }
    return found;
}

void placeChosen(Placer& pl, const std::string& chosen, bool panel)
{
    const auto& steps = pl.job.Steps();
    const bool choosePanel = Odb_EqualsNoCase(chosen, "panel");
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!Odb_EqualsNoCase(steps[i]->name, chosen))
            continue;
        OdbPointUnits datum = headerPoint(*steps[i], "X_DATUM", "Y_DATUM");
        // With a datum of (2, 1) and the origin at zero, the step is offset by (-2, -1) when the
        // panel is placed too, by (2, 1) when the panel itself is chosen, and by nothing
        // otherwise.
        OdbPointUnits at = panel ? negated(datum) : choosePanel ? datum : OdbPointUnits{};
        placeRoot(pl, static_cast<int>(i), rootPlacement(*steps[i], at, OdbPlaceKind::Board), -1);
    }
    if (!panel)
        return;
    // The chosen step already has its board placement, so the panel's expansion leaves it out
    // instead of placing it again.
    const int excluded = lastIndexOf(pl.job, chosen);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!Odb_EqualsNoCase(steps[i]->name, "panel") || static_cast<int>(i) == excluded)
            continue;
        OdbPointUnits datum = headerPoint(*steps[i], "X_DATUM", "Y_DATUM");
        placeRoot(pl, static_cast<int>(i), rootPlacement(*steps[i], datum, OdbPlaceKind::Panel), excluded);
    }
}

} // namespace

std::vector<std::vector<OdbPlacement>> Odb_PlaceSteps(const OdbJob& job, const std::string& chosen, bool panel,
                                                      OdbErrorLog* log)
{
    Placer pl{job, log, {}, {}, {}};
    const auto& steps = job.Steps();
    pl.out.resize(steps.size());
    // Read once for each step in step order, because the expansion may visit the same step many
    // times.
    for (const auto& s : steps)
        pl.repeats.push_back(Odb_StepRepeats(s->header, nullptr, s->name + "/stephdr"));
    // A single step becomes the board whatever name was chosen, and its repeats are not expanded.
    if (steps.size() == 1 && !panel) {
        OdbPointUnits datum = headerPoint(*steps[0], "X_DATUM", "Y_DATUM");
        pl.out[0].push_back(rootPlacement(*steps[0], datum, OdbPlaceKind::Board));
    } else {
        placeChosen(pl, chosen, panel);
    }
    // Gives each step at least one placement. The Unplaced kind and the Fallback origin tell these
    // from real ones.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (pl.out[i].empty()) {
            OdbPlacement p = rootPlacement(*steps[i], headerPoint(*steps[i], "X_DATUM", "Y_DATUM"), OdbPlaceKind::Unplaced);
            p.origin = OdbPlaceOrigin::Fallback;
            pl.out[i].push_back(p);
        }
    }
    return pl.out;
}

std::vector<OdbBoardImage> Odb_BoardImages(const OdbJob& job, const std::string& chosen, const OdbPlacement& board)
{
    std::vector<OdbBoardImage> images;
    const int step = stepIndex(job, chosen);
    // Past this test the job has at least two steps, so the single-step case of Odb_PlaceSteps
    // cannot apply below.
    if (step < 0 || stepIndex(job, "panel") < 0 || stepIndex(job, "panel") == step)
        return images;
    // The panel placed flat: each of its images of the board takes a board point p to T(p) + o,
    // and the design holds p at p + board.offset, so the image puts the design's origin at
    // o - T(board.offset).
    const auto flat = Odb_PlaceSteps(job, "panel", false, nullptr);
    // Leaves out the fallback placement a board gets when the panel does not repeat it.
    for (const OdbPlacement& p : flat[static_cast<size_t>(step)]) {
        if (p.origin != OdbPlaceOrigin::Repeat)
            continue;
        const OdbPointUnits moved = p.transform.ApplyUnits(board.offset);
        // Unturned, with the image at (10, 5) and the board offset (2, 1), the result is (8, 4): a
        // design point p + (2, 1) then lands on p + (10, 5).
        images.push_back(OdbBoardImage{sum(p.offset, negated(moved)), p.angle, p.mirror});
    }
    return images;
}

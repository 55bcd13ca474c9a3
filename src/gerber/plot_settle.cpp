// Filled areas settled on a second thread: a queue of chains the thread works through in order.
#include "gerber/internal/plot_settle.h"

#include <memory>
#include <utility>

#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// A waiting thread is woken (a system call for the interpreter) once this many areas wait for it,
// or for a large one: areas come by the thousand on a panel, most of them small.
constexpr size_t kWakeAfter = 8;

} // namespace

PlotAreaSettler::PlotAreaSettler() : thread_([this] { run(); }) {}

PlotAreaSettler::~PlotAreaSettler()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    for (PEGeomRec* area : discarded_)
        Poly_DeleteGeom(area);
    for (PlotSettledArea& a : areas_)
        Poly_DeleteGeom(a.area);
}

void PlotAreaSettler::add(PlotSettledArea area, bool large)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        areas_.push_back(std::move(area));
        wake = workerWaits_ && (large || areas_.size() - settledCount_ >= kWakeAfter);
    }
    if (wake)
        changed_.notify_all();
}

void PlotAreaSettler::movePlaces(const Item* after, Item* now, const ItemRef* refAfter, ItemRef* refNow)
{
    std::lock_guard<std::mutex> hold(mutex_);
    for (PlotSettledArea& a : areas_) {
        if (a.after == after)
            a.after = now;
        if (a.refAfter == refAfter)
            a.refAfter = refNow;
    }
}

void PlotAreaSettler::discard(PEGeomRec* area)
{
    if (!area)
        return;
    std::lock_guard<std::mutex> hold(mutex_);
    discarded_.push_back(area);
}

size_t PlotAreaSettler::count()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return areas_.size();
}

bool PlotAreaSettler::takeOldest(bool wait, PlotSettledArea* out)
{
    std::unique_lock<std::mutex> hold(mutex_);
    if (wait && !areas_.empty() && settledCount_ == 0) {
        // The thread may be waiting for more areas before it starts on these.
        if (workerWaits_)
            changed_.notify_all();
        interpreterWaits_ = true;
        changed_.wait(hold, [this] { return areas_.empty() || settledCount_ > 0; });
        interpreterWaits_ = false;
    }
    if (areas_.empty() || settledCount_ == 0)
        return false;
    *out = std::move(areas_.front());
    areas_.pop_front();
    --settledCount_;
    return true;
}

void PlotAreaSettler::run()
{
    std::unique_lock<std::mutex> hold(mutex_);
    std::vector<PEGeomRec*> freeing;
    // The engine's room for an area, kept from one to the next.
    const std::unique_ptr<PEAreaRoomRec, void (*)(PEAreaRoom)> room(Poly_NewAreaRoom(), Poly_DeleteAreaRoom);
    for (;;) {
        if (!discarded_.empty()) {
            freeing.swap(discarded_);
            hold.unlock();
            for (PEGeomRec* area : freeing)
                Poly_DeleteGeom(area);
            freeing.clear();
            hold.lock();
        }
        workerWaits_ = true;
        changed_.wait(hold, [this] { return stopping_ || settledCount_ < areas_.size(); });
        workerWaits_ = false;
        if (stopping_)
            return;
        // The area's place in the queue stays while the lock is let go: the interpreter takes only
        // settled areas, which are all before it.
        std::vector<GeomPoint> outline = std::move(areas_[settledCount_].outline);
        hold.unlock();
        // The engine reads the outline's points where they stand, with no chain made of them.
        const GeomPoint* at = outline.data();
        auto next = [](void* self) {
            const GeomPoint*& p = *static_cast<const GeomPoint**>(self);
            const cs_POINTREC q{p->x, p->y};
            ++p;
            return q;
        };
        PEGeomRec* area = Poly_EnclosedAreaOfRingAsideIn(room.get(), int32_t(outline.size()), next, &at);
        outline = {};
        hold.lock();
        areas_[settledCount_].area = area;
        ++settledCount_;
        if (interpreterWaits_)
            changed_.notify_all();
    }
}

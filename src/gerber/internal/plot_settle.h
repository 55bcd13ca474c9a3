#pragma once
// Filled areas settled on a second thread. A filled area whose outline is not simple (cut-ins run
// out to holes and back, edges doubled back over, crossing loops) is what the outline encloses,
// which the polygon engine works out; on a large photoplot that is a third of the import. While
// the reader goes on with the blocks after such an area, its enclosed area is worked out here, and
// the interpreter enters the area's polygons into the design afterwards, in the place the area
// would have taken: after the design item and the layer reference that were last when it ended.
//
// Only the engine's work is done on the second thread, on a chain of the outline that belongs to
// it; the design is touched by the interpreter's thread alone. The interpreter enters settled
// areas in the order they were given, and waits for all of them wherever anything but a plain
// data block could look at what came before (plot_area.cpp, gbr_read.cpp).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/draw_attr.h"
#include "model/geom_types.h"

struct Item;
struct ItemRef;
struct PEGeomRec;

// One filled area given to be settled.
struct PlotSettledArea {
    // The outline's points in order; the thread makes the engine's chain of them itself, so that
    // the chain's pieces are made and freed by the allocator of one thread.
    std::vector<GeomPoint> outline;
    PEGeomRec* area = nullptr;  // what it encloses, once settled (null: nothing)
    DrawAttr attr{};            // the drawing attribute when the area ended
    int32_t tag = 0;
    Item* after = nullptr;       // the design list's last item then (null: the list was empty)
    ItemRef* refAfter = nullptr; // and the last entry of the layer's references
    uint64_t serial = 0;         // the interpreter's count of areas given
};

class PlotAreaSettler {
public:
    PlotAreaSettler();
    // Stops the thread, wherever it is; areas not taken are freed.
    ~PlotAreaSettler();
    PlotAreaSettler(const PlotAreaSettler&) = delete;
    PlotAreaSettler& operator=(const PlotAreaSettler&) = delete;

    // Settled after every area given before it; a large area has the thread start on it at once.
    void add(PlotSettledArea area, bool large);
    // The areas not taken that were given the place `after` (`refAfter`) go after `now` (`refNow`):
    // an area entered before them put its polygons there.
    void movePlaces(const Item* after, Item* now, const ItemRef* refAfter, ItemRef* refNow);
    // A settled area taken and entered: its geometry goes back to the thread, which made it, to be
    // freed there. Freed on the interpreter's thread, each of its pieces would take the lock of the
    // other thread's allocator, against that thread's own allocations.
    void discard(PEGeomRec* area);
    size_t count();                 // given and not taken
    // The oldest area given and not taken, into out once it is settled: waiting for it, or, without
    // wait, false when it is not settled yet. False as well when no area is left.
    bool takeOldest(bool wait, PlotSettledArea* out);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PlotSettledArea> areas_; // oldest first; the settled ones before the others
    size_t settledCount_ = 0;           // how many of areas_ are settled
    std::vector<PEGeomRec*> discarded_; // entered areas' geometry, to be freed by the thread
    bool stopping_ = false;
    bool workerWaits_ = false;      // the thread waits for areas
    bool interpreterWaits_ = false; // the interpreter waits for the oldest area
    std::thread thread_;
};

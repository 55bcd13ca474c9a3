#pragma once
// The candidate index of one check: the checked objects with their shapes, filed in a uniform
// grid over their extents whose cell size follows the objects' own sizes, so that a search meets
// only the objects near it and the work grows with the number of objects, not its square. An
// object spanning very many cells is kept apart and met by every search (a plane's outline, a
// board-sized polygon: few of them).
//
// Order: objects keep the order they were added in; a search from object i meets only objects
// after it, so that a self-pair search meets each unordered pair once, by the earlier object.
#include <cstdint>
#include <vector>

#include "drc/drc_check.h"

struct SelItem;

class DrcIndex {
public:
    DrcIndex() = default;
    ~DrcIndex() { clear(); }
    DrcIndex(const DrcIndex&) = delete;
    DrcIndex& operator=(const DrcIndex&) = delete;

    // Takes the item (released with the index) with its shape, filed under the box.
    void add(SelItem* item, const DrcShape& shape, Box filed);
    // Files every object added; call once before searching.
    void build();
    // Releases the items; the index is empty.
    void clear();

    size_t size() const { return entries_.size(); }
    const DrcShape& shape(size_t i) const { return entries_[i].shape; }
    // Calls f(index) once for every object after `after` (all with after = -1) whose filed box
    // meets the query box; f answers false to stop. False when it was stopped.
    template <class F>
    bool search(Box query, int64_t after, F f)
    {
        ++stamp_;
        for (int32_t i : big_)
            if (i > after && meets(i, query) && !f(static_cast<size_t>(i)))
                return false;
        if (entries_.empty() || nx_ == 0)
            return true;
        int c0, r0, c1, r1;
        cellRange(query, &c0, &r0, &c1, &r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (int32_t i : cells_[static_cast<size_t>(r) * nx_ + c]) {
                    Entry& e = entries_[static_cast<size_t>(i)];
                    if (i <= after || e.stamp == stamp_)
                        continue;
                    e.stamp = stamp_;
                    if (meets(i, query) && !f(static_cast<size_t>(i)))
                        return false;
                }
        return true;
    }

private:
    struct Entry {
        SelItem* item;
        DrcShape shape;
        Box filed;
        uint32_t stamp;
    };
    bool meets(int32_t i, const Box& q) const;
    void cellRange(const Box& b, int* c0, int* r0, int* c1, int* r1) const;

    std::vector<Entry> entries_;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<int32_t> big_;
    Box bounds_{};
    int nx_ = 0, ny_ = 0;
    int64_t cellW_ = 1, cellH_ = 1;
    uint32_t stamp_ = 0;
};

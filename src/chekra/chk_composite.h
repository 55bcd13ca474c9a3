#pragma once
// The table of composite layers: layers of analysis geometry that exist only inside the section,
// addressed by negative layer numbers. Composite id n has the entry at position n + 1 while that
// is below 256 (ids 0 to 254: layers -1 to -255); larger ids take positions from 256 on in the
// order they are first met. Position 0 is never handed out; the table keeps at least 256 entries.
// Entries are held by pointer, so an entry stays where it is when the table grows.
#include <cstdint>
#include <memory>
#include <vector>

#include "geodra/sgu/sgu_polylist.h"

// One composite layer: its id word (the id + 1; 0 while free), the input list (copper and mask),
// the result list and the scan over the input list, all owned.
class ComLyr : public ComLayer {
public:
    ComLyr() = default;
};

class ComDB {
public:
    static constexpr int32_t kDirect = 256;

    ComDB();
    ComDB(const ComDB&) = delete;
    ComDB& operator=(const ComDB&) = delete;
    ~ComDB();

    // Frees every composite layer and drops the entries beyond the first 256.
    void ClearComDB();
    // The layer number of a composite id (its sign dropped), registering the id when it is new.
    int32_t LayById(int32_t id);
    // The entry at the layer number's position (sign dropped), registered or not; null beyond.
    ComLyr* GetByLay(int32_t layer) const;
    int32_t GetCount() const { return int32_t(entries_.size()); }

private:
    std::vector<std::unique_ptr<ComLyr>> entries_;
};

#include "chekra/chk_composite.h"

#include <cstdlib>

namespace {

int32_t magnitude(int32_t v)
{
    // The most negative id has no positive twin: it is taken as the largest.
    return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

} // namespace

ComDB::ComDB()
{
    entries_.reserve(kDirect);
    for (int32_t i = 0; i < kDirect; ++i)
        entries_.push_back(std::make_unique<ComLyr>());
}

ComDB::~ComDB()
{
    ClearComDB();
}

void ComDB::ClearComDB()
{
    for (auto& e : entries_)
        if (e->id) {
            e->DelAll();
            e->id = 0;
        }
    entries_.resize(kDirect);
}

int32_t ComDB::LayById(int32_t id)
{
    int32_t m = magnitude(id);
    // An id word is the id + 1; the largest id keeps its word in range.
    int32_t n = m == INT32_MAX ? INT32_MAX : m + 1;
    if (n < kDirect) {
        entries_[size_t(n)]->id = n;
        return -n;
    }
    int32_t firstFree = -1;
    for (int32_t p = kDirect; p < GetCount(); ++p) {
        if (entries_[size_t(p)]->id == n)
            return -p;
        if (firstFree < 0 && entries_[size_t(p)]->id == 0)
            firstFree = p;
    }
    if (firstFree < 0) {
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.size() + kDirect);
        entries_.push_back(std::make_unique<ComLyr>());
        firstFree = GetCount() - 1;
    }
    entries_[size_t(firstFree)]->id = n;
    return -firstFree;
}

ComLyr* ComDB::GetByLay(int32_t layer) const
{
    int32_t p = magnitude(layer);
    return p < GetCount() ? entries_[size_t(p)].get() : nullptr;
}

// The add index of an analysis result list (see internal/err_add_index.h).
#include "model/internal/err_add_index.h"

#include <algorithm>

namespace {

// 100 mil: a hit's or a marker's box lies in one or a few cells.
constexpr int64_t kCell = 1270000;
// A box over more cells than this is kept apart.
constexpr int64_t kMaxCells = 64;

// Rounds down, where plain division would round toward zero and give the cells on both sides of 0
// the same number. For example -1 gives (-1 - 1269999) / 1270000 = -1, while 0 gives 0.
int64_t cellOf(int32_t v) { return (int64_t{v} - (v < 0 ? kCell - 1 : 0)) / kCell; }
// The inner cast to 32 bits stops a negative cy from being sign-extended over the half that holds
// cx.
uint64_t keyOf(int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy)); }

struct Span {
    int64_t x0, y0, x1, y1;
    int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// The widening is done in 64 bits and then clamped, so a box at the edge of the coordinate range
// cannot wrap round.
Span spanOf(const ErrBox& b, int64_t reach)
{
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Span{cellOf(clamp(b.xmin - reach)), cellOf(clamp(b.ymin - reach)), cellOf(clamp(b.xmax + reach)),
                cellOf(clamp(b.ymax + reach))};
}

std::pair<int32_t, int32_t> placeKey(ErrPlace p) { return {p.number, p.composite}; }

// A record is filed in each cell its box covers, or apart when the box is inverted or too large.
// Eight by eight cells (64) still go into the grid; nine by eight (72) do not.
void file(ErrAddIndex* x, uint64_t order, AnalysisResult* r)
{
    if (!Err_BoxIsProper(r->box)) {
        x->apart.emplace_back(order, r);
        return;
    }
    const Span s = spanOf(r->box, 0);
    if (s.count() > kMaxCells) {
        x->apart.emplace_back(order, r);
        return;
    }
    for (int64_t cy = s.y0; cy <= s.y1; ++cy)
        for (int64_t cx = s.x0; cx <= s.x1; ++cx)
            x->cells[keyOf(cx, cy)].emplace_back(order, r);
}

} // namespace

void ErrAddIndexSlot::reset()
{
    delete p_;
    p_ = nullptr;
}

bool Err_BoxIsProper(const ErrBox& b) { return b.xmin <= b.xmax && b.ymin <= b.ymax; }

// When this is false the caller must scan the whole list instead of asking for candidates. The
// proper-box test comes first because the cell count of an inverted box means nothing.
bool Err_AddIndexReaches(const ErrBox& b, int64_t reach)
{
    constexpr int64_t kMaxLookupCells = 4096;
    return Err_BoxIsProper(b) && spanOf(b, reach).count() <= kMaxLookupCells;
}

// The index holds pointers into the records, so erasing a record must raise the list's version,
// which makes the next call here rebuild. Filing in list order gives the order numbers the
// sequence of the list.
ErrAddIndex* Err_AddIndexOf(ResultList* l)
{
    ErrAddIndex* x = l->addIndex.get();
    if (x && x->version == l->version)
        return x;
    x = new ErrAddIndex;
    l->addIndex.set(x);
    x->version = l->version;
    for (AnalysisResult& r : l->records)
        Err_AddIndexFile(x, &r);
    return x;
}

void Err_AddIndexFile(ErrAddIndex* x, AnalysisResult* r)
{
    file(x, x->next++, r);
    int32_t& h = x->highest[placeKey(r->place)];
    h = std::max(h, r->number);
}

// Call this after r->box has changed, with the old box in before. The old order number is kept, so
// that lookups still return the record at its list position.
void Err_AddIndexRefile(ErrAddIndex* x, AnalysisResult* r, const ErrBox& before)
{
    if (before == r->box)
        return;
    // Its order is found where it was filed; filed again under the new box (a cell it was in
    // already holds it twice, which the lookup takes once).
    uint64_t order = 0;
    bool found = false;
    auto look = [&](const std::vector<std::pair<uint64_t, AnalysisResult*>>& v) {
        for (const auto& [o, p] : v)
            if (p == r) {
                order = o;
                found = true;
                return;
            }
    };
    look(x->apart);
    if (!found && Err_BoxIsProper(before)) {
        // One cell is enough to look in, as file() put the record in every cell of its old box.
        const Span s = spanOf(before, 0);
        auto it = x->cells.find(keyOf(s.x0, s.y0));
        if (it != x->cells.end())
            look(it->second);
    }
    if (!found)
        return;
    std::erase_if(x->apart, [&](const auto& e) { return e.second == r; });
    file(x, order, r);
}

// The result is in list order and may hold records that do not touch the box, so the caller still
// tests each one. Sorting by order number first also brings the duplicates from neighbouring cells
// together for unique().
void Err_AddIndexCandidates(const ErrAddIndex* x, const ErrBox& box, int64_t reach, std::vector<AnalysisResult*>* out)
{
    std::vector<std::pair<uint64_t, AnalysisResult*>> found(x->apart.begin(), x->apart.end());
    const Span s = spanOf(box, reach);
    for (int64_t cy = s.y0; cy <= s.y1; ++cy)
        for (int64_t cx = s.x0; cx <= s.x1; ++cx) {
            auto it = x->cells.find(keyOf(cx, cy));
            if (it != x->cells.end())
                found.insert(found.end(), it->second.begin(), it->second.end());
        }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out->clear();
    for (const auto& e : found)
        out->push_back(e.second);
}

// Zero for a place without records, so the first number given out there is 1.
int32_t Err_AddIndexHighest(const ErrAddIndex* x, ErrPlace place)
{
    auto it = x->highest.find(placeKey(place));
    return it == x->highest.end() ? 0 : it->second;
}

// Joining line segments: chains followed from seeds through the pieces of their layer whose ends
// meet, committed as one LINE each. The continuation search looks only at pieces with an end
// inside the square of half size max(tolerance, 1,270) about the chain's end: the layer's pieces
// are indexed once by their end points in cells of that size, and candidates are taken in the
// layer's reference-list order, as a window collection would give them.
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/ws_settings.h"
#include "display/disp_sel.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_list.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "edit/arcs/arcs.h"
#include "edit/arcs/internal/arcs_run.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int kMsgArcs = 726; // the meter titles of the join

struct Piece {
    Item* item;
    int order; // position in the layer's reference list
};

// The pieces of one layer and aperture, indexed by the cells of their end points: one vector
// sorted by cell and reference-list order, searched by cell.
class PieceIndex {
public:
    PieceIndex(Workspace* w, Layer* layer, int32_t aperture, bool arcs, int32_t cell) : cell_(cell > 0 ? cell : 1)
    {
        if (!layer || !layer->itemRefs)
            return;
        int order = 0;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next, ++order) {
            Item* it = r->item;
            const int kind = Item_GetKind(it);
            if (!it || it->aperture != aperture || !(kind == kItemLine || (arcs && kind == kItemArc)))
                continue;
            GeomPoint a{}, b{};
            if (!arcsdetail::pieceEnds(w, it, &a, &b))
                continue;
            entries_.push_back(Entry{pack(key(a.x), key(a.y)), Piece{it, order}});
            if (key(a.x) != key(b.x) || key(a.y) != key(b.y))
                entries_.push_back(Entry{pack(key(b.x), key(b.y)), Piece{it, order}});
        }
        std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) {
            return x.cell != y.cell ? x.cell < y.cell : x.piece.order < y.piece.order;
        });
    }
    // The pieces with an end inside the square of half size h about p, in reference-list order.
    void near(GeomPoint p, int32_t h, std::vector<Piece>* out) const
    {
        out->clear();
        const int64_t x0 = key(int64_t(p.x) - h), x1 = key(int64_t(p.x) + h);
        const int64_t y0 = key(int64_t(p.y) - h), y1 = key(int64_t(p.y) + h);
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy) {
                const uint64_t c = pack(cx, cy);
                auto it = std::lower_bound(entries_.begin(), entries_.end(), c,
                                           [](const Entry& e, uint64_t v) { return e.cell < v; });
                for (; it != entries_.end() && it->cell == c; ++it)
                    out->push_back(it->piece);
            }
        std::sort(out->begin(), out->end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
        out->erase(std::unique(out->begin(), out->end(), [](const Piece& a, const Piece& b) { return a.item == b.item; }),
                   out->end());
    }

private:
    struct Entry {
        uint64_t cell;
        Piece piece;
    };
    int64_t key(int64_t v) const { return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_); }
    static uint64_t pack(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(y)); }

    int64_t cell_;
    std::vector<Entry> entries_;
};

struct Chain {
    std::vector<Item*> items; // seed first
    SList* path = nullptr;
    Layer* layer = nullptr;
    int32_t aperture = 0;
    Net* net = nullptr;
    bool mixedNets = false; // pieces of two nets: the chain has none
};

class Joiner {
public:
    Joiner(Workspace* w, bool fixed, int32_t tolerance, bool arcs) : w_(w), fixed_(fixed), tol_(tolerance), arcs_(arcs) {}
    ~Joiner()
    {
        for (Chain& c : chains_)
            if (c.path)
                Vtx_FreeList(c.path, 1);
    }
    bool used(const Item* it) const { return used_.count(it) != 0; }
    // The chain of a seed; false (and the seed unused) when neither end continues.
    bool build(Item* seed)
    {
        SList* path = arcsdetail::piecePath(w_, seed);
        if (!path)
            return false;
        const int32_t t = fixed_ ? tol_ : Arcs_ApertureXSize(w_, seed);
        const PieceIndex& index = indexFor(Item_GetLayer(seed), seed->aperture, std::max(t, kJoinTakeAtOnce) * 2);
        used_.insert(seed);
        Chain c;
        c.items.push_back(seed);
        SList* front = extend(index, Vtx_GetPoint(Vtx_First(path)), t, &c);
        SList* back = extend(index, Vtx_GetPoint(Vtx_Last(path)), t, &c);
        if (!front && !back) {
            used_.erase(seed);
            Vtx_FreeList(path, 1);
            return false;
        }
        if (front) {
            Vtx_Reverse(front);
            Vtx_JoinAndFree(front, path);
            path = front;
        }
        if (back)
            Vtx_JoinAndFree(path, back);
        c.path = path;
        c.layer = Item_GetLayer(seed);
        c.aperture = seed->aperture;
        c.net = commonNet(c.items, &c.mixedNets);
        chains_.push_back(c);
        return true;
    }
    size_t pending() const { return chains_.size(); }
    const Chain& last() const { return chains_.back(); }
    // Drops the last chain (its pieces become free again), or every chain.
    void rejectLast()
    {
        if (chains_.empty())
            return;
        for (Item* it : chains_.back().items)
            used_.erase(it);
        if (chains_.back().path)
            Vtx_FreeList(chains_.back().path, 1);
        chains_.pop_back();
    }
    void cancelAll()
    {
        while (!chains_.empty())
            rejectLast();
    }
    // The chain holding the item; -1 when none.
    int chainOf(const Item* it) const
    {
        for (size_t i = 0; i < chains_.size(); ++i)
            if (std::find(chains_[i].items.begin(), chains_[i].items.end(), it) != chains_[i].items.end())
                return int(i);
        return -1;
    }
    void reject(int index)
    {
        if (index < 0 || size_t(index) >= chains_.size())
            return;
        std::swap(chains_[size_t(index)], chains_.back());
        rejectLast();
    }
    // The design may change between the picks of a command: the indices are made again.
    void forgetIndices() { indices_.clear(); }
    // Replaces every chain's pieces by its LINE; the new LINEs in chain order.
    std::vector<Item*> commit()
    {
        std::vector<Item*> made;
        for (Chain& c : chains_) {
            for (Item* it : c.items)
                arcsdetail::deletePiece(w_, it);
            DrawAttr attr{c.layer, c.aperture, 1, -1};
            int isDesign = 0;
            SList* list = c.net ? c.net->objects : Item_EditorItemList(w_, &isDesign);
            Item* line = Item_CreateLine(w_, list, c.path, &attr, c.net, c.net ? 1 : isDesign);
            c.path = nullptr;
            if (line) {
                App_SetModified(w_);
                arcsdetail::drawItem(w_, line);
                made.push_back(line);
            }
        }
        chains_.clear();
        used_.clear(); // the committed pieces are gone
        return made;
    }

private:
    // The index of a layer's pieces of one aperture, made once per run.
    const PieceIndex& indexFor(Layer* layer, int32_t aperture, int32_t cell)
    {
        auto& slot = indices_[std::make_tuple(layer, aperture, cell)];
        if (!slot)
            slot = std::make_unique<PieceIndex>(w_, layer, aperture, arcs_, cell);
        return *slot;
    }
    // Follows one end; the extension (starting after p) or null when nothing continues.
    SList* extend(const PieceIndex& index, GeomPoint p, int32_t t, Chain* c)
    {
        SList* ext = nullptr;
        for (;;) {
            SList* next = findNext(index, p, t, c);
            if (!next)
                return ext;
            if (!ext)
                ext = next;
            else
                Vtx_JoinAndFree(ext, next);
            p = Vtx_GetPoint(Vtx_Last(ext));
        }
    }
    SList* findNext(const PieceIndex& index, GeomPoint p, int32_t t, Chain* c)
    {
        Item* best = nullptr;
        bool bestReversed = false;
        int32_t bestDistance = 0;
        index.near(p, std::max(t, kJoinTakeAtOnce), &near_);
        for (const Piece& piece : near_) {
            if (used(piece.item))
                continue;
            GeomPoint a{}, b{};
            arcsdetail::pieceEnds(w_, piece.item, &a, &b);
            const int32_t m = Geom_Distance(p.x, p.y, a.x, a.y), o = Geom_Distance(p.x, p.y, b.x, b.y);
            const bool reversed = !(m < o);
            const int32_t d = reversed ? o : m;
            if (d > t)
                continue;
            if (d <= kJoinTakeAtOnce) {
                best = piece.item, bestReversed = reversed;
                break;
            }
            if (!best || d < bestDistance)
                best = piece.item, bestReversed = reversed, bestDistance = d;
        }
        if (!best)
            return nullptr;
        used_.insert(best);
        c->items.push_back(best);
        SList* path = arcsdetail::piecePath(w_, best);
        if (path && bestReversed)
            Vtx_Reverse(path);
        return path;
    }
    static Net* commonNet(const std::vector<Item*>& items, bool* mixed)
    {
        Net* net = nullptr;
        for (Item* it : items) {
            Net* n = Item_GetOwner(it);
            if (!n)
                continue;
            if (net && n != net) {
                *mixed = true;
                return nullptr;
            }
            net = n;
        }
        return net;
    }

    Workspace* w_;
    bool fixed_;
    int32_t tol_;
    bool arcs_;
    std::unordered_set<const Item*> used_;
    std::vector<Piece> near_; // the candidates of the current search
    std::vector<Chain> chains_;
    std::map<std::tuple<Layer*, int32_t, int32_t>, std::unique_ptr<PieceIndex>> indices_;
};

} // namespace

// The pending chains of the Join Segments command.
struct JoinPending {
    Joiner joiner;
    JoinPending(Workspace* w) : joiner(w, false, 0, true) {}
};

namespace {

Item* lineOf(const SelItem* s)
{
    if (!s || s->kind != kSelObject)
        return nullptr;
    Item* it = static_cast<Item*>(Sel_ItemObject(s));
    return Item_GetKind(it) == kItemLine ? it : nullptr;
}

} // namespace

int Join_SelectionToLines(Workspace* w, SelList* selection, int fixed, int32_t tolerance)
{
    if (!w || !selection)
        return 1;
    Joiner joiner(w, fixed != 0, tolerance, false);
    // Finding the chains changes nothing yet: a Cancel there drops them and the selection stays.
    const int count = SelList_Count(selection);
    int done = 0;
    Meter_Update(Msg_GetText(kMsgArcs, 3), 0);
    for (SelItem* s = selection->first; s; s = s->next) {
        if (Item* it = lineOf(s); it && !joiner.used(it))
            joiner.build(it);
        const int percent = int(int64_t(++done) * 100 / std::max(count, 1));
        if (!Meter_Update(nullptr, std::max(percent, 1))) {
            Meter_Update(nullptr, -1);
            joiner.cancelAll();
            return 0;
        }
    }
    Meter_Update(nullptr, -1);
    Meter_UpdateNoCancel(Msg_GetText(kMsgArcs, 4), 0);
    // The chained pieces leave the selection before they are deleted.
    for (SelItem* s = selection->first; s;) {
        SelItem* next = s->next;
        if (Item* it = lineOf(s); it && joiner.used(it)) {
            SelList_Unlink(selection, s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
    for (Item* line : joiner.commit())
        SelList_Append(selection, arcsdetail::selItemOf(w, line));
    Meter_UpdateNoCancel(nullptr, -1);
    return 1;
}

int Join_Segments(Workspace* w, SelList* seeds, int32_t tolerance)
{
    if (!w || !seeds)
        return 1;
    Joiner joiner(w, true, tolerance, false);
    for (SelItem* s = seeds->first; s; s = s->next)
        if (Item* it = lineOf(s); it && !joiner.used(it))
            joiner.build(it);
    joiner.commit();
    return 1;
}

JoinPending* Join_NewPending(Workspace* w) { return w ? new JoinPending(w) : nullptr; }

void Join_FreePending(JoinPending* p) { delete p; }

int Join_PickChain(JoinPending* p, Item* seed, int* mixedNets)
{
    if (!p || !seed || p->joiner.used(seed))
        return 1;
    p->joiner.forgetIndices();
    if (!p->joiner.build(seed))
        return 1;
    if (mixedNets)
        *mixedNets = p->joiner.last().mixedNets ? 1 : 0;
    return 4;
}

int Join_PendingCount(const JoinPending* p) { return p ? int(p->joiner.pending()) : 0; }

int Join_RejectLast(JoinPending* p)
{
    if (!p || !p->joiner.pending())
        return 0;
    p->joiner.rejectLast();
    return 1;
}

int Join_RejectItem(JoinPending* p, const Item* item)
{
    const int index = p ? p->joiner.chainOf(item) : -1;
    if (index < 0)
        return 0;
    p->joiner.reject(index);
    return 1;
}

void Join_CancelAll(JoinPending* p)
{
    if (p)
        p->joiner.cancelAll();
}

int Join_CommitAll(JoinPending* p) { return p ? int(p->joiner.commit().size()) : 0; }

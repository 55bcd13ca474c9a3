// The event cursor, the page pools and the boundary pieces' bag.
#include "geodra/sas/sas_events.h"

#include <algorithm>
#include <cmath>
#include <new>

// Moves a bounds-checked cursor over a scan's event array and recycles sweep and boundary pieces
// through free chains. A boundary piece's next field links its chain while in use and the free
// chain once given back, so a caller must read it before giving the piece back. Chain walks stop
// after as many steps as the bag has pieces, which ends them on a looped chain.
EventIter::EventIter(const SAS_Scan& scan)
    : begin_(scan.Items().data()), end_(scan.Items().data() + scan.Items().size()), cur_(begin_)
{
}

const SYS_Point* EventIter::GetPoint(SYS_Point* buf) const
{
    // A crossing's node is its point, so buf stays untouched here and callers must use the
    // returned pointer.
    if (cur_->GetType() == XItem::kSwap) return static_cast<const SYS_Point*>(cur_->node);
    *buf = cur_->GetPnt();
    return buf;
}

int EventIter::GoToIdx(int i)
{
    if (i < 0 || i >= end_ - begin_) return 0;
    cur_ = begin_ + i;
    return 1;
}

int EventIter::GoToXi(const XItem* item)
{
    if (item < begin_ || item >= end_) return 0;
    cur_ = item;
    return 1;
}

int EventIter::GetNext()
{
    // Stops on the last event, never at end_, so the current event stays readable.
    if (cur_ + 1 >= end_) return 0;
    ++cur_;
    return 1;
}

int EventIter::GetPrev()
{
    if (cur_ <= begin_) return 0;
    --cur_;
    return 1;
}

SAS_Seg* SAS_SegArr::NewSeg()
{
    void* at = pool_.NewItem();
    return at ? new (at) SAS_Seg() : nullptr;
}

Bnd_SegArr::Bnd_SegArr()
{
    bag_.Init(sizeof(Bnd_Seg), 1024);
}

Bnd_Seg* Bnd_SegArr::NewSeg()
{
    Bnd_Seg* s = free_;
    if (s) {
        // A reused piece keeps its old fields, the deleted kind included; only next is cleared
        // below.
        free_ = s->next;
    } else {
        Bnd_Seg fresh;
        s = static_cast<Bnd_Seg*>(bag_.Create(&fresh));
        if (!s) return nullptr;
    }
    s->next = nullptr;
    return last_ = s;
}

void Bnd_SegArr::DelSeg(Bnd_Seg* s)
{
    if (!s) return;
    s->kind = kDeleted;
    s->next = free_;
    free_ = s;
}

int Bnd_SegArr::DelChn(Bnd_Seg* s)
{
    if (!s) return 1;
    Bnd_Seg* last = s;
    int guard = bag_.GetCount();
    for (; last->next && guard > 0; --guard) {
        last->kind = kDeleted;
        last = last->next;
    }
    // With five pieces in the bag, a, b, c leaves guard at 3; c then links to the old free head
    // and a is taken next.
    last->next = free_;
    free_ = s;
    return guard > 0 ? 1 : 0;
}

void Bnd_SegArr::DelAll()
{
    free_ = nullptr;
    Bnd_Seg* prev = nullptr;
    // Rebuilds the free chain in bag order from every piece, so pieces still in use become invalid
    // too.
    for (void* it = bag_.GetFirst(nullptr); it; it = bag_.GetNext(nullptr)) {
        Bnd_Seg* s = static_cast<Bnd_Seg*>(it);
        s->kind = kDeleted;
        s->next = nullptr;
        if (prev) prev->next = s;
        else free_ = s;
        prev = s;
    }
}

void Bnd_SegArr::PrintBnd(const Bnd_Seg* s, const char* name, std::FILE* file) const
{
    if (!s || !file) return;
    if (name) std::fprintf(file, "L%s\n[\n", name);
    else std::fputs("LBOUND\n[\n", file);
    const Bnd_Seg* last = s;
    for (int guard = bag_.GetCount(); s && guard > 0; s = s->next, --guard) {
        const SYS_Point p = s->GetStartPoint();
        std::fprintf(file, "P %ld,%ld\n", long(p.x), long(p.y));
        if (s->IsArc())
            std::fprintf(file, "C %ld,%ld,%ld\n", std::lround(s->u), std::lround(s->v), std::lround(s->w));
        last = s;
    }
    const SYS_Point e = last->GetEndPoint();
    std::fprintf(file, "P %ld,%ld\n]\n", long(e.x), long(e.y));
    std::fflush(file);
}

void Bnd_SegArr::MinMaxBox(const Bnd_Seg* s, SYS_Point& min, SYS_Point& max) const
{
    if (!s) return;
    min = max = s->GetStartPoint();
    for (int guard = bag_.GetCount(); s && guard > 0; s = s->next, --guard) {
        min.x = std::min(min.x, s->x2);
        max.x = std::max(max.x, s->x2);
        // An arc can bulge past both its ends in Y, so its range is used, not its end points.
        min.y = std::min(min.y, s->low);
        max.y = std::max(max.y, s->high);
    }
}

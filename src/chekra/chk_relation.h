#pragma once
// One-to-many relations between analysis records: the owner keeps the first member and the count,
// the members form a circular ring through their links and name their owner. A member outside
// every list links to itself and has no owner. Members are appended at the tail, so the ring order
// is the order of inclusion. Template -> thermals and thermal -> starved thermals are both this.
#include <cstdint>

#include "chekra/chk_record.h"

struct ChkRingHead {
    DbAddr first = 0;
    int32_t count = 0;
};

struct ChkRingLink {
    DbAddr next = 0;
    DbAddr prev = 0;
    DbAddr owner = 0;

    void InitAlone(const void* self) { next = prev = Db_ToAddr(self), owner = 0; }
};

template <class O, class M, ChkRingHead O::*Head, ChkRingLink M::*Link>
struct ChkRelation {
    static M* member(DbAddr a) { return Db_To<M>(a); }
    static ChkRingLink& link(M* m) { return m->*Link; }
    static ChkRingHead& head(O* o) { return o->*Head; }

    static O* Owner(const M* s) { return Db_To<O>((s->*Link).owner); }

    // Takes s out of its owner's list (the list must hold it).
    static void TakeOut(O* o, M* s)
    {
        s->RecordModifyObject();
        o->RecordModifyObject();
        ChkRingLink& l = link(s);
        DbAddr self = Db_ToAddr(s);
        if (head(o).first == self)
            head(o).first = l.next == self ? 0 : l.next;
        M* prev = member(l.prev);
        prev->RecordModifyObject();
        link(prev).next = l.next;
        M* next = member(l.next);
        next->RecordModifyObject();
        link(next).prev = l.prev;
        l.InitAlone(s);
        --head(o).count;
        s->NotifyDataChanged();
    }

    static void Include(O* t, M* s)
    {
        s->RecordModifyObject();
        t->RecordModifyObject();
        if (O* o = Owner(s); o && head(o).count > 0)
            TakeOut(o, s);
        ChkRingLink& l = link(s);
        DbAddr self = Db_ToAddr(s);
        if (head(t).first) {
            M* first = member(head(t).first);
            M* last = member(link(first).prev);
            l.next = head(t).first;
            l.prev = Db_ToAddr(last);
            last->RecordModifyObject();
            link(last).next = self;
            first->RecordModifyObject();
            link(first).prev = self;
        } else {
            head(t).first = self;
        }
        l.owner = Db_ToAddr(t);
        ++head(t).count;
        s->NotifyDataChanged();
    }

    // Only a member of this owner's own list is taken out: anything else would cut another ring.
    static void Exclude(O* t, M* s)
    {
        if (head(t).count > 0 && Owner(s) == t)
            TakeOut(t, s);
    }

    static M* Next(const O* t, const M* r)
    {
        const ChkRingHead& h = t->*Head;
        if (!r)
            return member(h.first);
        DbAddr next = (r->*Link).next;
        return next == h.first ? nullptr : member(next);
    }

    static M* Prev(const O* t, const M* r)
    {
        const ChkRingHead& h = t->*Head;
        if (!h.first)
            return nullptr;
        DbAddr last = (member(h.first)->*Link).prev;
        if (!r)
            return member(last);
        return Db_ToAddr(r) == h.first ? nullptr : member((r->*Link).prev);
    }

    // Deletes every member (each member's destructor takes it out); whatever stays is released.
    static void DeleteMembers(O* t)
    {
        for (int guard = head(t).count; head(t).first && guard >= 0; --guard)
            member(head(t).first)->Delete();
        while (M* m = member(head(t).first)) {
            DbAddr self = Db_ToAddr(m);
            head(t).first = link(m).next == self ? 0 : link(m).next;
            link(member(link(m).prev)).next = link(m).next;
            link(member(link(m).next)).prev = link(m).prev;
            link(m).InitAlone(m);
            --head(t).count;
        }
        head(t).count = 0;
    }
};

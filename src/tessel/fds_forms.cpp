// Forms and their entity lists: each key keeps its form records and a store of entity words from
// which the lists of two or more entities are cut, one block a list. A block may hold spare words
// after its list, so that a list that moved can grow again where it lies.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tessel/fds_internal.h"

namespace {

constexpr uint32_t kFree = 1, kHasForms = 2;
// Flag bits 2-15: the spare words after a list in its block (none for a list of fewer than two).
constexpr uint32_t kSpareShift = 2, kSpareBits = 0x3FFF;
constexpr int32_t kSpareMax = static_cast<int32_t>(kSpareBits);
// A list that must move to a new block and will hold this many entities or more gets half as many
// words again of room, so that lists of one key growing in turn do not move at every value.
constexpr int32_t kRoomFrom = 16;

void setCount(FdsForm& f, int32_t n) { f.flags = (f.flags & 0xFFFF) | (static_cast<uint32_t>(n) << 16); }
int32_t spareOf(const FdsForm& f) { return static_cast<int32_t>((f.flags >> kSpareShift) & kSpareBits); }
void setSpare(FdsForm& f, int32_t n) {
    f.flags = (f.flags & ~(kSpareBits << kSpareShift)) | (static_cast<uint32_t>(n) << kSpareShift);
}
// The words of a form's block: its list and the room after it; 0 for a list held in the record.
int32_t blockWords(const FdsForm& f) {
    const int32_t count = Fds_CountOf(f);
    return count >= 2 ? count + spareOf(f) : 0;
}

// A block of n words of the key's entity store: a free block of exactly n words, the tail of a
// longer one (never leaving a one-word rest), else new words at the high-water mark.
int32_t getElist(FdsKeyEntry& e, int32_t n) {
    if (n < 2) {
        FDSerror("getElist", FDS_EBADLEN);
        return -1;
    }
    int32_t prev = -1;
    for (int32_t b = e.freeBlockHead; b != -1; prev = b, b = static_cast<int32_t>(e.store[static_cast<size_t>(b)])) {
        int32_t length = static_cast<int32_t>(e.store[static_cast<size_t>(b) + 1]);
        if (length == n) {
            uint32_t next = e.store[static_cast<size_t>(b)];
            if (prev == -1)
                e.freeBlockHead = static_cast<int32_t>(next);
            else
                e.store[static_cast<size_t>(prev)] = next;
            return b;
        }
        if (length > n + 1) {
            e.store[static_cast<size_t>(b) + 1] = static_cast<uint32_t>(length - n);
            return b + length - n;
        }
    }
    int32_t at = static_cast<int32_t>(e.store.size());
    e.store.resize(e.store.size() + static_cast<size_t>(n), 0);
    return at;
}

// Unlinks a free block from the list, given the block linked before it (-1: it is the head).
void unlinkBlock(FdsKeyEntry& e, int32_t prev, int32_t b) {
    const uint32_t next = e.store[static_cast<size_t>(b)];
    if (prev == -1)
        e.freeBlockHead = static_cast<int32_t>(next);
    else
        e.store[static_cast<size_t>(prev)] = next;
}

// Returns a block to the store, joined with the free blocks on either side of it; what ends the
// store shrinks it instead.
void freeElist(FdsKeyEntry& e, int32_t at, int32_t n) {
    if (n < 2 || at < 0 || static_cast<size_t>(at) + static_cast<size_t>(n) > e.store.size()) {
        FDSerror("freeElist", FDS_EBADLEN);
        return;
    }
    int32_t before = -1, beforePrev = -1, after = -1, afterPrev = -1;
    for (int32_t b = e.freeBlockHead, prev = -1; b != -1; prev = b, b = static_cast<int32_t>(e.store[static_cast<size_t>(b)])) {
        const int32_t length = static_cast<int32_t>(e.store[static_cast<size_t>(b) + 1]);
        if (b + length == at) before = b, beforePrev = prev;
        if (at + n == b) after = b, afterPrev = prev;
    }
    if (after != -1) {
        n += static_cast<int32_t>(e.store[static_cast<size_t>(after) + 1]);
        if (beforePrev == after) beforePrev = afterPrev;  // unlinking after relinks before
        unlinkBlock(e, afterPrev, after);
    }
    if (before != -1) {
        unlinkBlock(e, beforePrev, before);
        n += at - before;
        at = before;
    }
    if (static_cast<size_t>(at + n) == e.store.size()) {
        e.store.resize(static_cast<size_t>(at));
        return;
    }
    // Linked last, as blocks always were.
    e.store[static_cast<size_t>(at)] = 0xFFFFFFFFu;
    e.store[static_cast<size_t>(at) + 1] = static_cast<uint32_t>(n);
    if (e.freeBlockHead == -1) {
        e.freeBlockHead = at;
        return;
    }
    int32_t tail = e.freeBlockHead;
    while (e.store[static_cast<size_t>(tail)] != 0xFFFFFFFFu) tail = static_cast<int32_t>(e.store[static_cast<size_t>(tail)]);
    e.store[static_cast<size_t>(tail)] = static_cast<uint32_t>(at);
}

// The entities of a form as a vector (a copy: the store may move under later calls).
std::vector<FdsValue> entitiesOf(const FdsKeyEntry& e, const FdsForm& f) {
    int32_t n = Fds_CountOf(f);
    if (n == 0) return {};
    if (n == 1) return {f.entities};
    auto first = e.store.begin() + static_cast<ptrdiff_t>(f.entities);
    return {first, first + n};
}

// Replaces a form's list by the given values, in a new block; the old block returns to the store.
int setEntities(FdsKeyEntry& e, FdsForm& f, const FdsValue* values, int32_t n) {
    const int32_t old = blockWords(f);
    uint32_t block = 0;
    if (n >= 2) {
        int32_t at = getElist(e, n);
        if (at < 0) return FDS_ENOMEM;
        memcpy(&e.store[static_cast<size_t>(at)], values, static_cast<size_t>(n) * 4);
        block = static_cast<uint32_t>(at);
    } else if (n == 1) {
        block = values[0];
    }
    if (old >= 2) freeElist(e, static_cast<int32_t>(f.entities), old);
    f.entities = block;
    setCount(f, n);
    setSpare(f, 0);
    return 0;
}

int setEntities(FdsKeyEntry& e, FdsForm& f, const std::vector<FdsValue>& values) {
    return setEntities(e, f, values.data(), static_cast<int32_t>(values.size()));
}

// Moves a non-empty list to a new block with n values put in at a position, copied straight from
// where it lay, with room to grow again there when it is long.
[[gnu::noinline]] int moveEntities(FdsKeyEntry& e, FdsForm& f, int32_t at, const FdsValue* values, int32_t n) {
    const int32_t count = Fds_CountOf(f), need = count + n;
    const int32_t room = need < kRoomFrom ? 0 : std::min({need / 2, kSpareMax, FDS_MAX_ENTITIES - need});
    const int32_t block = getElist(e, need + room);
    if (block < 0) return FDS_ENOMEM;
    // Read after the block is made: making it may have moved the store.
    FdsValue* list = &e.store[static_cast<size_t>(block)];
    const FdsValue* old = count == 1 ? &f.entities : &e.store[f.entities];
    memcpy(list, old, static_cast<size_t>(at) * sizeof(FdsValue));
    memcpy(list + at, values, static_cast<size_t>(n) * sizeof(FdsValue));
    memcpy(list + at + n, old + at, static_cast<size_t>(count - at) * sizeof(FdsValue));
    if (count >= 2) freeElist(e, static_cast<int32_t>(f.entities), blockWords(f));
    f.entities = static_cast<uint32_t>(block);
    setCount(f, need);
    setSpare(f, room);
    return 0;
}

// Makes room for n values at a position of a non-empty list and puts them there: in the room its
// block has, else where it lies when its block ends the key's store, so that adding to the newest
// form one value at a time stays linear; any other list moves.
int insertEntities(FdsKeyEntry& e, FdsForm& f, int32_t at, const FdsValue* values, int32_t n) {
    const int32_t count = Fds_CountOf(f);
    if (count < 2) return moveEntities(e, f, at, values, n);
    const int32_t spare = spareOf(f);
    if (n > spare) {
        if (static_cast<size_t>(f.entities) + static_cast<size_t>(count + spare) != e.store.size())
            return moveEntities(e, f, at, values, n);
        e.store.resize(e.store.size() + static_cast<size_t>(n - spare), 0);
    }
    FdsValue* list = &e.store[f.entities];
    memmove(list + at + n, list + at, static_cast<size_t>(count - at) * sizeof(FdsValue));
    memcpy(list + at, values, static_cast<size_t>(n) * sizeof(FdsValue));
    setCount(f, count + n);
    if (spare) setSpare(f, n > spare ? 0 : spare - n);
    return 0;
}

// Takes n entities from a position of a list, the rest closing up where they lie. A list left with
// fewer than two goes back into the record and its block to the store; the words a list gives up
// stay its room, unless its block ends the key's store (which then shrinks) or more than half of
// the block would be room (which then goes back to the store).
void removeEntities(FdsKeyEntry& e, FdsForm& f, int32_t at, int32_t n) {
    const int32_t count = Fds_CountOf(f), left = count - n;
    if (left <= 1) {
        FdsValue kept = 0;
        if (left == 1) kept = count == 1 ? f.entities : e.store[f.entities + static_cast<uint32_t>(at == 0 ? n : 0)];
        if (count >= 2) freeElist(e, static_cast<int32_t>(f.entities), blockWords(f));
        f.entities = kept;
        setCount(f, left);
        setSpare(f, 0);
        return;
    }
    const int32_t spare = spareOf(f) + n;
    FdsValue* list = &e.store[f.entities];
    memmove(list + at, list + at + n, static_cast<size_t>(count - at - n) * sizeof(FdsValue));
    const size_t end = static_cast<size_t>(f.entities) + static_cast<size_t>(left);
    setCount(f, left);
    if (end + static_cast<size_t>(spare) == e.store.size()) {
        e.store.resize(end);
        setSpare(f, 0);
    } else if (spare > kSpareMax || (spare >= 2 && spare > left)) {
        freeElist(e, static_cast<int32_t>(end), spare);
        setSpare(f, 0);
    } else {
        setSpare(f, spare);
    }
}

// Counts a change of an entity list other than values added at its end, for the indexes over lists
// that must know when positions or first entities may have changed.
void noteListEdit() {
    if (FdsPool* pool = Fds_CurrentPool()) ++pool->listEdits;
}

bool validOwner(FdsValue owner) {
    if (!FdsIsValue(owner)) return true;
    if (FdsKindOf(owner) != FDS_FORM) return false;
    FdsPool* pool = Fds_CurrentPool();
    uint16_t key = FdsFormKey(owner);
    return pool && key < pool->keys.size() && FdsFormIndex(owner) < pool->keys[key].forms.size();
}

} // namespace

int Fds_FormPtr(FdsValue form, const char* function, FdsKeyEntry** entry, FdsForm** record) {
    FdsPool* pool = Fds_CurrentPool();
    uint16_t key = FdsFormKey(form);
    uint32_t index = FdsFormIndex(form);
    if (FdsKindOf(form) != FDS_FORM || !pool || key >= pool->keys.size() || index >= pool->keys[key].forms.size())
        return FDSerror(function, FDS_EBADFORM);
    *entry = &pool->keys[key];
    *record = &(*entry)->forms[index];
    return 0;
}

int FDSformCreate(FdsValue owner, uint16_t key, const char* keyword, FdsValue* out) {
    *out = 0;
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return FDSerror("FDSformCreate", FDS_ENOPOOL);
    if (key == FDS_NOKEY) {
        int rc = FDSkeyCreate(keyword, &key);
        if (rc) return rc;
    }
    if (key >= pool->keys.size()) return FDSerror("FDSformCreate", FDS_EBADKEY);
    if (!validOwner(owner)) return FDSerror("FDSformCreate", FDS_EBADFORM);
    FdsKeyEntry& e = pool->keys[key];
    uint32_t index;
    if (e.reuse && e.freeFormHead != -1) {
        index = static_cast<uint32_t>(e.freeFormHead);
        e.freeFormHead = static_cast<int32_t>(e.forms[index].entities);
    } else {
        if (e.forms.size() >= FDS_MAX_FORMS) return FDSerror("FDSformCreate", FDS_EMANYFORMS);
        index = static_cast<uint32_t>(e.forms.size());
        e.forms.emplace_back();
    }
    FdsForm& f = e.forms[index];
    f.owner = owner;
    f.plist = 0;
    f.flags = 0;  // no count, no room, not free
    f.entities = 0;
    *out = FDS_FORM + (static_cast<uint32_t>(key) << 19) + index;
    return 0;
}

int FDSformCreateChild(FdsValue owner, uint16_t position, uint16_t key, const char* keyword, FdsValue* out) {
    int rc = FDSformCreate(owner, key, keyword, out);
    if (rc == 0 && FdsIsValue(owner)) rc = FDSformAddEntities(owner, position, 1, out);
    return rc;
}

int FDSformAddEntities(FdsValue form, uint16_t position, int32_t n, const FdsValue* values) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformAddEntities", &e, &f)) return rc;
    if (n <= 0) return 0;
    int32_t count = Fds_CountOf(*f);
    if (count + n > FDS_MAX_ENTITIES) return FDSerror("FDSformAddEntities", FDS_EMANYENT);
    int32_t at = position == FDS_LAST ? count : position;
    if (at > count) return FDSerror("FDSformAddEntities", FDS_EBADPOS);
    FdsForm& rec = *f;  // e->store may move, the record array does not
    // The values' kinds are read first: they may lie in the store the new block moves.
    bool addsForms = false;
    for (int32_t i = 0; i < n; ++i) addsForms = addsForms || FdsKindOf(values[i]) == FDS_FORM;
    // Values lying in the key's own store are taken out first: growing the store may move them.
    const auto from = reinterpret_cast<uintptr_t>(values);
    const auto store = reinterpret_cast<uintptr_t>(e->store.data());
    std::vector<FdsValue> own;
    if (from >= store && from < store + e->store.size() * sizeof(FdsValue)) {
        own.assign(values, values + n);
        values = own.data();
    }
    // Only an add at the end leaves every entity where it was and every form's first entity as it was.
    if (at < count) noteListEdit();
    // An empty form (every form a read makes, when its values are handed over) takes them as they are.
    const int rc = count == 0 ? setEntities(*e, rec, values, n) : insertEntities(*e, rec, at, values, n);
    if (rc) return FDSerror("FDSformAddEntities", rc);
    if (count == 0) {
        rec.flags &= ~kHasForms;
        if (FdsPool* pool = Fds_CurrentPool()) ++pool->listsFilled;
    }
    if (addsForms) rec.flags |= kHasForms;
    return 0;
}

int FDSformDeleteEntities(FdsValue form, uint16_t position, int32_t n) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformDeleteEntities", &e, &f)) return rc;
    int32_t count = Fds_CountOf(*f);
    if (n <= 0) return 0;
    int32_t at = position == FDS_LAST ? count - 1 : position;
    if (at < 0 || at + n > count) return FDSerror("FDSformDeleteEntities", FDS_EBADPOS);
    noteListEdit();
    removeEntities(*e, *f, at, n);
    if (at == 0 && n == count) f->flags &= ~kHasForms;
    return 0;
}

int FDSformClear(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformClear", &e, &f)) return rc;
    if (Fds_CountOf(*f) > 0) noteListEdit();
    setEntities(*e, *f, {});
    f->flags &= ~kHasForms;
    return 0;
}

int FDSformKill(FdsValue form, int withSubForms, int detach) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (Fds_FormPtr(form, "FDSformKill", &e, &f)) return 1;
    if (f->flags & kFree) return 0;
    if (detach && FdsIsValue(f->owner)) {
        uint16_t at = FDSformFindEntity(f->owner, form);
        if (at != FDS_LAST && FDSformDeleteEntities(f->owner, at, 1)) return 1;
    }
    if (withSubForms && (f->flags & kHasForms)) {
        for (FdsValue v : entitiesOf(*e, *f))
            if (FdsKindOf(v) == FDS_FORM && FDSformKill(v, 1, 0)) return 1;
    }
    Fds_FormPtr(form, "FDSformKill", &e, &f);  // the kills above may have grown the key's arrays
    noteListEdit();  // its handle may come back as a new form's
    if (FdsIsValue(f->plist) && FDSformKill(f->plist, 1, 0)) return 1;
    setEntities(*e, *f, {});
    f->owner = 0;
    f->plist = 0;
    f->flags = (f->flags & ~kHasForms) | kFree;
    f->entities = static_cast<uint32_t>(e->freeFormHead);
    e->freeFormHead = static_cast<int32_t>(FdsFormIndex(form));
    return 0;
}

int FDSformSetEntity(FdsValue form, uint16_t position, FdsValue value) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformSetEntity", &e, &f)) return rc;
    int32_t count = Fds_CountOf(*f);
    int32_t at = position == FDS_LAST ? count - 1 : position;
    if (at < 0 || at >= count) return FDSerror("FDSformSetEntity", FDS_EBADPOS);
    noteListEdit();
    if (count == 1)
        f->entities = value;
    else
        e->store[f->entities + static_cast<uint32_t>(at)] = value;
    if (FdsKindOf(value) == FDS_FORM) f->flags |= kHasForms;
    return 0;
}

int FDSformSetOwner(FdsValue form, FdsValue owner) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformSetOwner", &e, &f)) return rc;
    if (!validOwner(owner)) return FDSerror("FDSformSetOwner", FDS_EBADFORM);
    f->owner = owner;
    return 0;
}

FdsValue FDSformGetOwner(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    return Fds_FormPtr(form, "FDSformGetOwner", &e, &f) ? 0 : f->owner;
}

int32_t FDSformGetCount(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    return Fds_FormPtr(form, "FDSformGetCount", &e, &f) ? 0 : Fds_CountOf(*f);
}

const FdsValue* FDSformEntityPtr(FdsValue form, int32_t* count) {
    FdsKeyEntry* e;
    FdsForm* f;
    *count = 0;
    if (Fds_FormPtr(form, "FDSformEntityPtr", &e, &f)) return nullptr;
    *count = Fds_CountOf(*f);
    return *count >= 2 ? &e->store[f->entities] : &f->entities;
}

uint32_t FDSlistEdits() {
    const FdsPool* pool = Fds_CurrentPool();
    return pool ? pool->listEdits : 0;
}

uint32_t FDSlistsFilled() {
    const FdsPool* pool = Fds_CurrentPool();
    return pool ? pool->listsFilled : 0;
}

FdsValue FDSformGetEntity(FdsValue form, uint16_t position) {
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(form, &count);
    int32_t at = position == FDS_LAST ? count - 1 : position;
    return (!list || at < 0 || at >= count) ? 0 : list[at];
}

int32_t FDSformGetEntities(FdsValue form, uint16_t position, int32_t n, FdsValue* out) {
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(form, &count);
    if (!list || n <= 0 || position >= count) return 0;
    int32_t copied = std::min(n, count - position);
    memcpy(out, list + position, static_cast<size_t>(copied) * 4);
    return copied;
}

uint16_t FDSformFindEntity(FdsValue form, FdsValue value) {
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(form, &count);
    for (int32_t i = 0; list && i < count; ++i)
        if (list[i] == value) return static_cast<uint16_t>(i);
    return FDS_LAST;
}

int FDSformIsFree(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    return Fds_FormPtr(form, "FDSformIsFree", &e, &f) ? 1 : static_cast<int>(f->flags & kFree);
}

const char* FDSformGetKeywordPtr(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    return Fds_FormPtr(form, "FDSformGetKeywordPtr", &e, &f) ? nullptr : FDSkeyGetPtrValue(FdsFormKey(form));
}

FdsValue FDSformGetPlist(FdsValue form) {
    FdsKeyEntry* e;
    FdsForm* f;
    return Fds_FormPtr(form, "FDSformGetPlist", &e, &f) ? 0 : f->plist;
}

int FDSformSetPlist(FdsValue form, FdsValue plist) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (Fds_FormPtr(form, "FDSformSetPlist", &e, &f)) return 1;
    f->plist = plist;
    return 0;
}

FdsValue Fds_KeyLiveForms(uint16_t key, uint32_t from) {
    FdsPool* pool = Fds_CurrentPool();
    if (!pool || key >= pool->keys.size()) return 0;
    const FdsKeyEntry& e = pool->keys[key];
    for (uint32_t i = from; i < e.forms.size(); ++i)
        if (!(e.forms[i].flags & kFree)) return FDS_FORM + (static_cast<uint32_t>(key) << 19) + i;
    return 0;
}

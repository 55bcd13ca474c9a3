// Names of forms and the searches that climb, walk or scan the pool.
#include <cstdio>
#include <cstring>

#include "tessel/fds_internal.h"
#include "tessel/fds_search.h"

namespace {

// The name entity: the first entity, or its own first entity when that is a form.
FdsValue nameEntity(FdsValue form) {
    // Looks one level down at most, unlike FDSformFirstName, which descends until it meets
    // something other than a form.
    FdsValue v = FDSformGetEntity(form, 0);
    return FdsKindOf(v) == FDS_FORM ? FDSformGetEntity(v, 0) : v;
}

// Follows the owner links, not the entity lists, and does not count the form as its own ancestor.
bool hasInOwnerChain(FdsValue form, FdsValue ancestor) {
    for (FdsValue v = FDSformGetOwner(form); FdsIsValue(v); v = FDSformGetOwner(v))
        if (v == ancestor) return true;
    return false;
}

} // namespace

int FDSformFirstName(FdsValue value, FdsValue* out) {
    *out = 0;
    FdsValue v = value;
    // The guard ends the descent should first entities form a cycle.
    for (int guard = 0; FdsKindOf(v) == FDS_FORM && guard < 100000; ++guard) v = FDSformGetEntity(v, 0);
    // A value that is no form fails here even if it is a string, since nothing was descended.
    if (v == value || (FdsKindOf(v) != FDS_STRING && FdsKindOf(v) != FDS_IDENT)) return 1;
    *out = v;
    return 0;
}

int FDSformGetName(FdsValue value, int size, char* out) {
    FdsValue name;
    int rc = FDSformFirstName(value, &name);
    // Leaves an empty string when there is no name; with size 0 the buffer is not touched.
    if (size > 0) out[0] = 0;
    if (rc == 0) FDSstringGetValue(name, out, size);
    return rc;
}

// Returns 0 for a match, as strcmp does. Mode 0 compares the handles, any other mode the strings.
int Fds_MatchName(FdsValue form, FdsValue value, int mode) {
    FdsValue name = nameEntity(form);
    if (mode == 0) return name == value ? 0 : 1;
    return Fds_CmpStrings(&name, &value);
}

FdsValue Fds_NameValue(FdsValue form) { return nameEntity(form); }

int Fds_NameText(FdsValue form, const char** out) {
    FdsValue leaf = FDSformFirstLeaf(form);
    *out = FDSstringGetPtrValue(leaf);
    return 0;
}

FdsValue FDSformFindAbove(FdsValue form, FdsFilter climb, int32_t keyCount, const uint16_t* keys, int32_t n,
                          const FdsValue* pattern, FdsFilter filter) {
    for (FdsValue v = form; FdsIsValue(v);) {
        // climb is asked about the form being left, the starting form included, so a refusal keeps
        // its owner from being tested. The starting form itself is never a result.
        if (climb && !climb(v)) return 0;
        v = FDSformGetOwner(v);
        if (FdsIsValue(v) && Fds_KeyFilter(FdsFormKey(v), keyCount, keys) && FDSformMatch(v, n, pattern) && (!filter || filter(v)))
            return v;
    }
    return 0;
}

// The state (container, position) stays on the form found; the next call moves on from it.
FdsValue FDSformWalkBelow(FdsValue base, uint16_t key, int32_t n, const FdsValue* pattern, FdsValue* container,
                          uint16_t* position) {
    FdsValue at = *container;
    int32_t i = 0;
    if (FdsIsValue(at)) {
        // Resumes behind the form found last, so its own contents are not searched.
        i = *position + 1;
    } else {
        at = base;
    }
    for (int guard = 0; guard < 10000000; ++guard) {
        int32_t count = FDSformGetCount(at);
        if (i < count) {
            FdsValue v = FDSformGetEntity(at, static_cast<uint16_t>(i));
            if (FdsKindOf(v) == FDS_FORM && FdsFormKey(v) == key && FDSformMatch(v, n, pattern)) {
                *container = at;
                *position = static_cast<uint16_t>(i);
                return v;
            }
            // Only forms of other keys are entered. One of the wanted key that fails the pattern
            // is stepped over with everything in it.
            if (FdsKindOf(v) == FDS_FORM && FdsFormKey(v) != key) {
                at = v;
                i = 0;
            } else {
                ++i;
            }
            continue;
        }
        if (at == base) break;
        FdsValue owner = FDSformGetOwner(at);
        // Climbing needs the owner link and the owner's list to agree: if at was entity 2 of its
        // owner, the walk goes on at 3. A form its owner does not list ends the walk.
        uint16_t from = FDSformFindEntity(owner, at);
        if (!FdsIsValue(owner) || from == FDS_LAST) break;
        at = owner;
        i = from + 1;
    }
    *container = base;
    *position = static_cast<uint16_t>(FDSformGetCount(base));
    // The state now lies past the end of base: with 5 entities the position is 5, so another call
    // starts at 6 and again finds nothing.
    return 0;
}

// index is the first record to look at, 0 for a new scan. A match at record 4 sets it to 5; when
// nothing matches it is left unchanged.
FdsValue FDSkeyNextMatch(uint16_t key, int32_t n, const FdsValue* pattern, uint32_t* index) {
    for (FdsValue f = Fds_KeyLiveForms(key, *index); f; f = Fds_KeyLiveForms(key, FdsFormIndex(f) + 1)) {
        if (FDSformMatch(f, n, pattern)) {
            *index = FdsFormIndex(f) + 1;
            return f;
        }
    }
    return 0;
}

// Scans the key's records and tests each one's owners, so results come at any depth and in record
// order, not in list order.
FdsValue FDSkeyNextBelow(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern, uint32_t* index) {
    for (FdsValue f = Fds_KeyLiveForms(key, *index); f; f = Fds_KeyLiveForms(key, FdsFormIndex(f) + 1)) {
        if (FDSformMatch(f, n, pattern) && hasInOwnerChain(f, form)) {
            *index = FdsFormIndex(f) + 1;
            return f;
        }
    }
    return 0;
}

// A key cursor of FDS_NOKEY starts a scan; otherwise it resumes one entity after the cursors.
FdsValue FDSvalueFindRef(FdsValue value, int32_t keyCount, const uint16_t* keys, uint16_t* keyCursor,
                         uint32_t* formIndex, uint16_t* position) {
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return 0;
    // Without a key list every key of the pool is searched. With one, the cursor counts positions
    // in keys and is not itself a key, so the same list must be passed on each call.
    int32_t keyTotal = keyCount ? keyCount : static_cast<int32_t>(pool->keys.size());
    int32_t k = 0;
    uint32_t f = 0;
    int32_t p = 0;
    if (*keyCursor != FDS_NOKEY) {
        k = *keyCursor;
        f = *formIndex;
        p = *position + 1;
    }
    for (; k < keyTotal; ++k, f = 0, p = 0) {
        uint16_t key = keyCount ? keys[k] : static_cast<uint16_t>(k);
        for (FdsValue form = Fds_KeyLiveForms(key, f); form; form = Fds_KeyLiveForms(key, FdsFormIndex(form) + 1), p = 0) {
            // The saved position holds only for the form it was taken from. If the cursor was at
            // form 7 and that has been freed, the scan lands on, say, form 9 and must begin at its
            // entity 0.
            if (FdsFormIndex(form) != f) p = 0;
            int32_t count;
            const FdsValue* list = FDSformEntityPtr(form, &count);
            for (int32_t i = p; list && i < count; ++i) {
                if (list[i] != value) continue;
                *keyCursor = static_cast<uint16_t>(k);
                *formIndex = FdsFormIndex(form);
                *position = static_cast<uint16_t>(i);
                return form;
            }
        }
    }
    *keyCursor = FDS_NOKEY;
    // The cursor now asks for a fresh scan, so a caller has to stop at the 0 or it starts over.
    return 0;
}

int FDSformKeyIn(FdsValue form, int32_t n, const uint16_t* keys) {
    for (int32_t i = 0; i < n; ++i)
        if (keys[i] == FdsFormKey(form)) return 1;
    return 0;
}

int FDSformCmpEntity(FdsValue form, uint16_t position, int32_t n, const FdsValue* values) {
    // Checked first because FDSformGetEntity gives 0 outside the list, which could equal a 0 among
    // the values.
    if (position >= FDSformGetCount(form)) {
        FDSerror("FDSformCmpEntity", FDS_EBADPOS);
        return 0;
    }
    FdsValue v = FDSformGetEntity(form, position);
    // Returns 1 for a match, the reverse of Fds_MatchName.
    for (int32_t i = 0; i < n; ++i)
        if (values[i] == v) return 1;
    return 0;
}

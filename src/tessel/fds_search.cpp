// Searching, comparing and sorting forms of the current pool.
#include "tessel/fds_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tessel/fds_internal.h"

namespace {

// The filter runs last, so it sees only forms that already passed the key list and the pattern.
// With n 0 FDSformMatch is not asked, because it refuses a form whose entity pointer is null even
// for an empty pattern.
bool accepts(FdsValue form, int32_t keyCount, const uint16_t* keys, int32_t n, const FdsValue* pattern, FdsFilter filter) {
    return Fds_KeyFilter(FdsFormKey(form), keyCount, keys) && (n == 0 || FDSformMatch(form, n, pattern)) && (!filter || filter(form));
}

// Depth first, a form being tested before its own contents. The first level starts at from, which
// lets FDSformFindBelow go on behind an entity already searched; deeper levels start at 0.
FdsValue findBelow(FdsValue form, int32_t from, int32_t keyCount, const uint16_t* keys, int32_t n, const FdsValue* pattern,
                   FdsFilter filter) {
    // The walk uses a copy of the entities, so it does not depend on the pointer staying valid
    // while the caller's filter and the recursion run.
    std::vector<FdsValue> list;
    int32_t count;
    const FdsValue* at = FDSformEntityPtr(form, &count);
    if (at) list.assign(at, at + count);
    for (int32_t i = from; i < count; ++i) {
        if (FdsKindOf(list[static_cast<size_t>(i)]) != FDS_FORM) continue;
        FdsValue sub = list[static_cast<size_t>(i)];
        if (accepts(sub, keyCount, keys, n, pattern, filter)) return sub;
        if (FdsValue found = findBelow(sub, 0, keyCount, keys, n, pattern, filter)) return found;
    }
    return 0;
}

bool isInt(uint32_t kind) { return kind == FDS_BIGINT || kind == FDS_NEGINT || kind == FDS_POSINT; }
bool isText(uint32_t kind) { return kind == FDS_STRING || kind == FDS_IDENT; }

int sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Compares without subtracting, since the difference of two 64-bit values could overflow.
int compareInts(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// An integer against a real's whole part; a real past the 64-bit integers (or none) is above or
// below every integer, as its conversion would be undefined.
int compareWithWhole(int64_t a, double b) {
    // Written as a negated range so that a NaN, which fails both tests, is caught too; it then
    // counts as below every integer. Inside the range the cast cuts the fraction towards zero: 3
    // against 3.7 gives 0.
    if (!(b > -9.2e18 && b < 9.2e18)) return b > 0 ? -1 : 1;
    return compareInts(a, static_cast<int64_t>(b));
}

// Reals closer than the bound count as equal: a difference of 3e-9 gives 0, one of 4e-9 gives 1.
int compareReal(double a, double b) {
    double d = a - b;
    return d < -3.725290298461914e-9 ? -1 : d > 3.725290298461914e-9 ? 1 : 0;
}

// The last resort for values with no common measure. The result is a difference, so callers may
// use its sign only.
int byKind(FdsValue a, FdsValue b) { return static_cast<int>(a >> 27) - static_cast<int>(b >> 27); }

} // namespace

// An empty key list accepts every key.
bool Fds_KeyFilter(uint16_t key, int32_t count, const uint16_t* keys) {
    if (count == 0) return true;
    for (int32_t i = 0; i < count; ++i)
        if (keys[i] == key) return true;
    return false;
}

// Tests only the first n entities, and by handle, not by content. With n 2 and the pattern {no
// value, h}, a form matches if it has at least two entities and the second is h.
int FDSformMatch(FdsValue form, int32_t n, const FdsValue* pattern) {
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(form, &count);
    if (!list || count < n) return 0;
    for (int32_t i = 0; i < n; ++i)
        if (FdsIsValue(pattern[i]) && list[i] != pattern[i]) return 0;
    return 1;
}

FdsValue FDSformFirstLeaf(FdsValue form) {
    FdsValue v = form;
    // The step limit ends the descent if forms contain each other in a circle.
    for (int guard = 0; FdsKindOf(v) == FDS_FORM && guard < 100000; ++guard) v = FDSformGetEntity(v, 0);
    // A value that is no form never enters the loop and yields 0, not itself.
    return v == form ? 0 : v;
}

// Looks at direct entities only. The position is both input and output: a hit at 2 leaves 3 there,
// so the same call repeated finds the next one, and a miss leaves the entity count, so a further
// call finds nothing unless the form has grown.
FdsValue FDSformFindIn(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern, uint16_t* position) {
    int32_t count = FDSformGetCount(form);
    for (int32_t i = *position; i < count; ++i) {
        FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        if (FdsKindOf(v) == FDS_FORM && FdsFormKey(v) == key && FDSformMatch(v, n, pattern)) {
            *position = static_cast<uint16_t>(i + 1);
            return v;
        }
    }
    *position = static_cast<uint16_t>(count);
    return 0;
}

// Climbs from the owner, so the nearest match wins and the form itself is never tested.
FdsValue FDSformAncestor(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern) {
    for (FdsValue v = FDSformGetOwner(form); FdsIsValue(v); v = FDSformGetOwner(v))
        if (FdsFormKey(v) == key && FDSformMatch(v, n, pattern)) return v;
    return 0;
}

// With a start, the search resumes in depth-first order: first below start, then through what
// follows it in its owner, then what follows that owner, up to base. In (A (B) (C (D))) with base
// A and start B, nothing lies below B, so C and then D are tested. Giving the last hit as start
// finds the next one; start itself is not tested.
FdsValue FDSformFindBelow(FdsValue base, FdsValue start, int32_t keyCount, const uint16_t* keys, int32_t n,
                          const FdsValue* pattern, FdsFilter filter) {
    if (!FdsIsValue(start)) return findBelow(base, 0, keyCount, keys, n, pattern, filter);
    FdsValue found = findBelow(start, 0, keyCount, keys, n, pattern, filter);
    for (FdsValue current = start; !found && current != base;) {
        FdsValue owner = FDSformGetOwner(current);
        // A start that is not below base never meets it, and the climb ends at a form without
        // owner.
        if (!FdsIsValue(owner)) break;
        uint16_t at = FDSformFindEntity(owner, current);
        // Without a place in its owner's list there is no point to go on from.
        if (at == FDS_LAST) break;
        found = findBelow(owner, at + 1, keyCount, keys, n, pattern, filter);
        current = owner;
    }
    return found;
}

// Goes through the live forms of one key by rising index, each step asking from the index after
// the last form. Nesting plays no part.
FdsValue FDSkeyFirstForm(uint16_t key, int32_t n, const FdsValue* pattern, FdsFilter filter) {
    for (FdsValue f = Fds_KeyLiveForms(key, 0); f; f = Fds_KeyLiveForms(key, FdsFormIndex(f) + 1))
        if (FDSformMatch(f, n, pattern) && (!filter || filter(f))) return f;
    return 0;
}

// Takes both the key and the place to resume from the form given, so the last hit is all the state
// a loop needs.
FdsValue FDSkeyNextForm(FdsValue form, int32_t n, const FdsValue* pattern, FdsFilter filter) {
    uint16_t key = FdsFormKey(form);
    for (FdsValue f = Fds_KeyLiveForms(key, FdsFormIndex(form) + 1); f; f = Fds_KeyLiveForms(key, FdsFormIndex(f) + 1))
        if (FDSformMatch(f, n, pattern) && (!filter || filter(f))) return f;
    return 0;
}

// The kind of a picks the conversion. An integer or real against a text reads the text as a
// number, while a text against an integer writes the integer as text: 10 against "9" compares
// numbers, "9" against 10 compares characters. Strings and identifiers compare alike by their
// text. Pairs with no rule, such as a text against a real, fall to byKind.
int FDSvalueCompare(FdsValue a, FdsValue b, int handlesOnly) {
    if (a == b) return 0;
    if (handlesOnly) return a < b ? -1 : 1;
    uint32_t ka = FdsKindOf(a), kb = FdsKindOf(b);
    if (isInt(ka)) {
        int64_t ia = FDSintGetValue(a);
        if (isInt(kb)) return sign(ia - FDSintGetValue(b));
        if (kb == FDS_REAL) return compareWithWhole(ia, FDSrealGetValue(b));
        long ib;
        // A leading number is enough for sscanf, so "12abc" counts as 12; a text without one falls
        // through to byKind.
        if (isText(kb) && sscanf(FDSstringGetPtrValue(b), "%ld", &ib) == 1) return compareInts(ia, ib);
    } else if (isText(ka)) {
        const char* ta = FDSstringGetPtrValue(a);
        if (isText(kb)) return sign(strcmp(ta, FDSstringGetPtrValue(b)));
        if (isInt(kb)) return sign(strcmp(ta, std::to_string(FDSintGetValue(b)).c_str()));
    } else if (ka == FDS_REAL) {
        double ra = FDSrealGetValue(a), rb;
        if (isInt(kb)) return compareReal(ra, FDSintGetValue(b));
        if (kb == FDS_REAL) return compareReal(ra, FDSrealGetValue(b));
        if (isText(kb) && sscanf(FDSstringGetPtrValue(b), "%lf", &rb) == 1) return compareReal(ra, rb);
    } else if (ka == FDS_POINT && kb == FDS_POINT) {
        int32_t xa, ya, xb, yb;
        FDSpointGetValue(a, &xa, &ya);
        FDSpointGetValue(b, &xb, &yb);
        // The y values count only when the x values are equal. Both are widened first: 2000000000
        // minus -2000000000 does not fit 32 bits.
        return xa != xb ? sign(int64_t{xa} - xb) : sign(int64_t{ya} - yb);
    } else if (ka == FDS_FORM && kb == FDS_FORM) {
        // Length counts here, so two nested forms are equal only with the same number of entities.
        // The two functions recurse into each other through nested forms.
        return FDSformCompare(a, b, 1, 0);
    }
    return byKind(a, b);
}

// Key order first, then the entities in turn; a shorter list that runs out first sorts first.
int FDSformCompare(FdsValue a, FdsValue b, int byLength, int handlesOnly) {
    if (FdsFormKey(a) != FdsFormKey(b)) return static_cast<int>(FdsFormKey(a)) - static_cast<int>(FdsFormKey(b));
    int32_t ca = FDSformGetCount(a), cb = FDSformGetCount(b);
    for (int32_t i = 0; i < cb; ++i) {
        if (i >= ca) return -1;
        int c = FDSvalueCompare(FDSformGetEntity(a, static_cast<uint16_t>(i)), FDSformGetEntity(b, static_cast<uint16_t>(i)),
                                handlesOnly);
        if (c) return c;
    }
    // Reached when a holds at least as many entities as b and all of b's compare equal. Without
    // byLength the surplus is ignored: (K 1 2 3) against (K 1 2) gives 0, but the other way round
    // -1.
    return byLength ? ca - cb : 0;
}

// A run of digits is compared as one number, any other byte singly, so "a2" sorts before "a10".
// Where the tokens differ in kind, the end of text comes before a number and a number before any
// other character.
int Fds_NaturalCompare(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    auto token = [](const unsigned char*& p, int& kind, uint64_t& value) {
        if (!*p) {
            kind = 0;
        } else if (*p >= '0' && *p <= '9') {
            kind = 1;
            value = 0;
            // Digits beyond the bound are passed over without changing the value, so it cannot
            // wrap. Two very long runs that agree up to there tie, and the rest of the texts
            // decides.
            for (; *p >= '0' && *p <= '9'; ++p) value = value < (UINT64_MAX / 20) ? value * 10 + (*p - '0') : value;
        } else {
            kind = 2;
            // Bytes from 0x80 up become negative and sort before ASCII; the comparison of kind 2
            // casts back to signed for this reason.
            value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*p++)));
        }
    };
    for (;;) {
        int ka, kb;
        uint64_t va = 0, vb = 0;
        token(pa, ka, va);
        token(pb, kb, vb);
        // Texts with equal tokens can still differ in leading zeros. The plain comparison puts
        // "a01" before "a1", so 0 is left for identical texts.
        if (ka == 0 && kb == 0) return sign(strcmp(a, b));
        if (ka != kb) return ka < kb ? -1 : 1;
        if (ka == 2 && va != vb) return static_cast<int64_t>(va) < static_cast<int64_t>(vb) ? -1 : 1;
        if (ka == 1 && va != vb) return va < vb ? -1 : 1;
    }
}

int Fds_CmpHandles(const void* a, const void* b) {
    FdsValue x = *static_cast<const FdsValue*>(a), y = *static_cast<const FdsValue*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Reads both entities as integers without checking their kind, so the list sorted should hold
// nothing else.
int Fds_CmpIntValues(const void* a, const void* b) {
    FdsValue x = *static_cast<const FdsValue*>(a), y = *static_cast<const FdsValue*>(b);
    return x == y ? 0 : sign(int64_t{FDSintGetValue(x)} - FDSintGetValue(y));
}

int Fds_CmpStrings(const void* a, const void* b) {
    FdsValue x = *static_cast<const FdsValue*>(a), y = *static_cast<const FdsValue*>(b);
    if (x == y) return 0;
    const char* tx = FDSstringGetPtrValue(x);
    const char* ty = FDSstringGetPtrValue(y);
    return sign(strcmp(tx ? tx : "", ty ? ty : ""));
}

// Sorts a copy and writes it back entity by entity, so the form's list stays untouched while
// compare runs. A start at or past the end does nothing and returns 0; a count that reaches too
// far is cut, so 5 entities with start 2 and count 10 sort the last 3. Entities that compare equal
// may end in any order, as qsort is not stable.
int FDSformQsort(FdsValue form, uint16_t start, int32_t count, FdsCompare compare) {
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformQsort", &e, &f)) return rc;
    int32_t total = Fds_CountOf(*f);
    if (start >= total) return 0;
    if (start == FDS_LAST || start + count > total) count = total - start;
    std::vector<FdsValue> list(FDSformEntityPtr(form, &total), FDSformEntityPtr(form, &total) + total);
    qsort(list.data() + start, static_cast<size_t>(count), sizeof(FdsValue), compare);
    for (int32_t i = 0; i < count; ++i)
        FDSformSetEntity(form, static_cast<uint16_t>(start + i), list[static_cast<size_t>(start + i)]);
    return 0;
}

// The range must already be in the order compare expects. A miss also returns 0, so callers must
// look at the position, which stays FDS_LAST; a nonzero result only tells that the form could not
// be had. Among several equal entities any one may be found.
int FDSformBsearch(FdsValue form, uint16_t start, int32_t count, const void* key, FdsCompare compare,
                   FdsValue* value, uint16_t* position) {
    *value = 0;
    *position = FDS_LAST;
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformBsearch", &e, &f)) return rc;
    int32_t total;
    const FdsValue* list = FDSformEntityPtr(form, &total);
    if (start >= total) return 0;
    if (start + count > total) count = total - start;
    const void* hit = bsearch(key, list + start, static_cast<size_t>(count), sizeof(FdsValue), compare);
    if (hit) {
        *value = *static_cast<const FdsValue*>(hit);
        *position = static_cast<uint16_t>(static_cast<const FdsValue*>(hit) - list);
    }
    return 0;
}

namespace {

FdsValue handleAt(const void* p) { return *static_cast<const FdsValue*>(p); }

const char* textOf(FdsValue v) {
    const char* t = FDSstringGetPtrValue(v);
    return t ? t : "";
}

// A form stands for its first entity, or that entity's first entity when it is a form.
FdsValue keyEntity(FdsValue v) {
    if (FdsKindOf(v) != FDS_FORM) return v;
    FdsValue first = FDSformGetEntity(v, 0);
    return FdsKindOf(first) == FDS_FORM ? FDSformGetEntity(first, 0) : first;
}

int handleOrder(FdsValue a, FdsValue b) { return a < b ? -1 : a > b ? 1 : 0; }

} // namespace

// Keys given to the bisecting comparisons are plain values (an int32_t, a text), not handles.
int Fds_CmpIntKey(const void* key, const void* entity) {
    return sign(int64_t{*static_cast<const int32_t*>(key)} - FDSintGetValue(handleAt(entity)));
}

// The key is the text pointer itself, not a pointer to it. The list must be in strcmp order, which
// Fds_CmpStrings gives and Fds_CmpStringNatural does not: "a10" stands before "a2" here.
int Fds_CmpStringKey(const void* key, const void* entity) {
    return sign(strcmp(static_cast<const char*>(key), textOf(handleAt(entity))));
}

int Fds_CmpStringNatural(const void* a, const void* b) {
    FdsValue x = handleAt(a), y = handleAt(b);
    return x == y ? 0 : Fds_NaturalCompare(textOf(x), textOf(y));
}

// FDSformFirstLeaf gives 0 for an entity that is no form, so plain values all tie with each other.
int Fds_CmpFirstLeaf(const void* a, const void* b) {
    return handleOrder(FDSformFirstLeaf(handleAt(a)), FDSformFirstLeaf(handleAt(b)));
}

// Goes one level down only, and orders by handle, not by what the first entity holds.
int Fds_CmpEntityValue(const void* a, const void* b) {
    auto first = [](FdsValue v) { return FdsKindOf(v) == FDS_FORM ? FDSformGetEntity(v, 0) : v; };
    return handleOrder(first(handleAt(a)), first(handleAt(b)));
}

// Here the key does point to a handle. keyEntity looks at most two levels down and takes a plain
// entity as itself, unlike the full descent of Fds_CmpFirstLeaf.
int Fds_CmpKeyFirstLeaf(const void* key, const void* entity) {
    return handleOrder(handleAt(key), keyEntity(handleAt(entity)));
}

// Gives 1 for equal handles, the reverse of the ordering comparisons, so it cannot serve
// FDSformQsort or FDSformBsearch.
int Fds_Equal(const void* a, const void* b) { return handleAt(a) == handleAt(b) ? 1 : 0; }

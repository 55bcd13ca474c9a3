// Interned values of the form store: integers, reals, strings and identifiers, points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tessel/fds_internal.h"

namespace {

constexpr double kRealTolerance = 3.725290298461914e-9;  // 2^-28
constexpr uint32_t kTableLimit = 0x7FFFFFE;

int32_t readLink(const FdsPool& p, int32_t offset) {
    int32_t link;
    memcpy(&link, &p.heap[static_cast<size_t>(offset)], 4);
    return link;
}

void writeLink(FdsPool& p, int32_t offset, int32_t link) { memcpy(&p.heap[static_cast<size_t>(offset)], &link, 4); }

uint32_t stringHash(const char* text) {
    uint32_t hash = 2166136261u;
    for (const char* c = text; *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    return hash ^ (hash >> 15);
}

// The strings' chains spread over twice as many buckets: a large design interns hundreds of
// thousands of names, and chains over a fixed number of buckets grew as long as the file.
void growStringBuckets(FdsPool& pool) {
    std::vector<int32_t> entries;
    entries.reserve(pool.strings);
    for (int32_t head : pool.stringBuckets)
        for (int32_t at = head; at != -1; at = readLink(pool, at)) entries.push_back(at);
    pool.stringBuckets.assign(pool.stringBuckets.size() * 2, -1);
    const uint32_t mask = static_cast<uint32_t>(pool.stringBuckets.size() - 1);
    for (int32_t at : entries) {
        int32_t& head = pool.stringBuckets[stringHash(&pool.heap[static_cast<size_t>(at) + 4]) & mask];
        writeLink(pool, at, head);
        head = at;
    }
}

// The heap offset of a text, made when absent and make is set; -1 when absent, < -1 an error.
int32_t internText(const char* text, bool make) {
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return make ? FDSerror("FDSstringCreate", FDS_ENOPOOL) : -1;
    if (pool->stringBuckets.empty()) {
        if (!make) return -1;
        pool->stringBuckets.assign(1024, -1);
    }
    const uint32_t hash = stringHash(text);
    const uint32_t mask = static_cast<uint32_t>(pool->stringBuckets.size() - 1);
    for (int32_t at = pool->stringBuckets[hash & mask]; at != -1; at = readLink(*pool, at))
        if (strcmp(&pool->heap[static_cast<size_t>(at) + 4], text) == 0) return at;
    if (!make) return -1;
    size_t length = strlen(text);
    size_t size = (length + 8) & ~size_t{3};
    if (pool->heap.size() + size > kTableLimit) return FDSerror("FDSstringCreate", FDS_EMANYSTRINGS);
    int32_t at = static_cast<int32_t>(pool->heap.size());
    pool->heap.resize(pool->heap.size() + size, 0);
    memcpy(&pool->heap[static_cast<size_t>(at) + 4], text, length);
    int32_t& head = pool->stringBuckets[hash & mask];
    writeLink(*pool, at, head);
    head = at;
    // Kept at two strings a bucket at most.
    if (++pool->strings > 2 * pool->stringBuckets.size()) growStringBuckets(*pool);
    return at;
}

// The index of a coordinate in its dictionary, interned when new; -1 when the dictionary is full.
int32_t internCoord(FdsCoordDict& dict, int32_t v, int32_t limit) {
    if (dict.buckets.empty()) dict.buckets.assign(1024, -1);
    uint32_t bucket = static_cast<uint32_t>(v >> 6) & 0x3FF;
    int32_t last = -1;
    for (int32_t i = dict.buckets[bucket]; i != -1; i = dict.links[static_cast<size_t>(i)]) {
        if (dict.values[static_cast<size_t>(i)] == v) return i;
        if (dict.values[static_cast<size_t>(i)] > v) break;
        last = i;
    }
    if (static_cast<int32_t>(dict.values.size()) >= limit) return -1;
    int16_t index = static_cast<int16_t>(dict.values.size());
    dict.values.push_back(v);
    int16_t next = last == -1 ? dict.buckets[bucket] : dict.links[static_cast<size_t>(last)];
    dict.links.push_back(next);
    if (last == -1)
        dict.buckets[bucket] = index;
    else
        dict.links[static_cast<size_t>(last)] = index;
    return index;
}

int32_t pointBucket(int32_t x, int32_t y) {
    int64_t sum = static_cast<int64_t>(x >> 6) + (y >> 6);
    return static_cast<int32_t>(std::llabs(sum % 1019));
}

// The point-table index of (x, y), added when new and make is set; -1 when absent.
int32_t findStored(FdsPool& pool, int32_t x, int32_t y, bool make) {
    if (pool.pointBuckets.empty()) {
        if (!make) return -1;
        pool.pointBuckets.assign(1019, -1);
    }
    int32_t bucket = pointBucket(x, y);
    int32_t last = -1;
    for (int32_t i = pool.pointBuckets[static_cast<size_t>(bucket)]; i != -1; i = pool.points[static_cast<size_t>(i)].next) {
        const FdsPointEntry& e = pool.points[static_cast<size_t>(i)];
        if (e.x == x && e.y == y) return i;
        if (e.x > x || (e.x == x && e.y > y)) break;
        last = i;
    }
    if (!make) return -1;
    if (pool.points.size() >= 67108523u) return FDSerror("newpoint", FDS_EMANYPOINTS);
    int32_t index = static_cast<int32_t>(pool.points.size());
    int32_t next = last == -1 ? pool.pointBuckets[static_cast<size_t>(bucket)] : pool.points[static_cast<size_t>(last)].next;
    pool.points.push_back({x, y, next});
    if (last == -1)
        pool.pointBuckets[static_cast<size_t>(bucket)] = index;
    else
        pool.points[static_cast<size_t>(last)].next = index;
    return index;
}

} // namespace

int FDSintCreate(int32_t value, FdsValue* out) {
    *out = 0;
    if (value >= 0x8000000 || value <= -0x8000000) {
        FdsPool* pool = Fds_CurrentPool();
        if (!pool) return FDSerror("FDSintCreate", FDS_ENOPOOL);
        auto found = pool->bigintIndex.find(value);
        if (found != pool->bigintIndex.end()) {
            *out = FDS_BIGINT + found->second;
            return 0;
        }
        if (pool->bigints.size() >= kTableLimit) return FDSerror("FDSintCreate", FDS_EMANYINTS);
        pool->bigintIndex.emplace(value, static_cast<uint32_t>(pool->bigints.size()));
        pool->bigints.push_back(value);
        *out = FDS_BIGINT + static_cast<uint32_t>(pool->bigints.size() - 1);
    } else if (value < 0) {
        *out = FDS_NEGINT + static_cast<uint32_t>(-value);
    } else {
        *out = FDS_POSINT + static_cast<uint32_t>(value);
    }
    return 0;
}

int32_t FDSintGetValue(FdsValue v) {
    uint32_t kind = FdsKindOf(v);
    uint32_t payload = v & 0x7FFFFFF;
    if (kind == FDS_POSINT) return static_cast<int32_t>(payload);
    if (kind == FDS_NEGINT) return -static_cast<int32_t>(payload);
    if (kind != FDS_BIGINT) return 0x7FFFFFFF;
    FdsPool* pool = Fds_CurrentPool();
    if (!pool || payload >= pool->bigints.size()) {
        FDSerror("FDSintGetValue", FDS_EBADINT);
        return 0x7FFFFFFF;
    }
    return pool->bigints[payload];
}

int FDSrealCreate(double value, FdsValue* out) {
    *out = 0;
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return FDSerror("FDSrealCreate", FDS_ENOPOOL);
    // The first entry in creation order within the tolerance: the candidates lie in a narrow
    // range of the value index.
    uint32_t best = UINT32_MAX;
    for (auto it = pool->realIndex.lower_bound(value - kRealTolerance);
         it != pool->realIndex.end() && it->first <= value + kRealTolerance; ++it)
        if (std::fabs(it->first - value) < kRealTolerance) best = std::min(best, it->second);
    if (best != UINT32_MAX) {
        *out = FDS_REAL + best;
        return 0;
    }
    if (pool->reals.size() >= kTableLimit) return FDSerror("FDSrealCreate", FDS_EMANYREALS);
    pool->realIndex.emplace(value, static_cast<uint32_t>(pool->reals.size()));
    pool->reals.push_back(value);
    *out = FDS_REAL + static_cast<uint32_t>(pool->reals.size() - 1);
    return 0;
}

double FDSrealGetValue(FdsValue v) {
    FdsPool* pool = Fds_CurrentPool();
    uint32_t index = v & 0x7FFFFFF;
    if (!pool || index >= pool->reals.size()) {
        FDSerror("FDSrealGetValue", FDS_EBADREAL);
        return 1.7014118346046923e38;
    }
    return pool->reals[index];
}

int FDSstringCreate(const char* text, FdsValue* out) {
    int32_t at = internText(text, true);
    *out = at < 0 ? 0 : FDS_STRING + static_cast<uint32_t>(at);
    return at < 0 ? at : 0;
}

int FDSidentCreate(const char* text, FdsValue* out) {
    int32_t at = internText(text, true);
    *out = at < 0 ? 0 : FDS_IDENT + static_cast<uint32_t>(at);
    return at < 0 ? at : 0;
}

FdsValue FDSstringFind(const char* text) {
    int32_t at = internText(text, false);
    return at < 0 ? 0 : FDS_STRING + static_cast<uint32_t>(at);
}

FdsValue FDSidentFind(const char* text) {
    int32_t at = internText(text, false);
    return at < 0 ? 0 : FDS_IDENT + static_cast<uint32_t>(at);
}

const char* FDSstringGetPtrValue(FdsValue v) {
    if (!FdsIsValue(v)) return nullptr;
    FdsPool* pool = Fds_CurrentPool();
    uint32_t at = v & 0x7FFFFFF;
    if (!pool || static_cast<size_t>(at) + 4 >= pool->heap.size()) {
        FDSerror("FDSstringGetPtrValue", FDS_EBADSTRING);
        return nullptr;
    }
    return &pool->heap[at + 4];
}

void FDSstringGetValue(FdsValue v, char* buffer, int size) {
    if (size <= 0) return;
    const char* text = FDSstringGetPtrValue(v);
    snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
}

int32_t FDSstringLength(FdsValue v) {
    const char* text = FDSstringGetPtrValue(v);
    return text ? static_cast<int32_t>(strlen(text)) : 0;
}

int FDSpointCreate(int32_t x, int32_t y, FdsValue* out) {
    *out = 0;
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return FDSerror("FDSpointCreate", FDS_ENOPOOL);
    int32_t xi = internCoord(pool->xs, x, 30600);
    int32_t yi = xi < 0 ? -1 : internCoord(pool->ys, y, 32640);
    if (xi >= 0 && yi >= 0) {
        *out = FDS_POINT + (static_cast<uint32_t>(xi) << 15) + static_cast<uint32_t>(yi);
        return 0;
    }
    int32_t index = findStored(*pool, x, y, true);
    if (index < 0) return index;
    *out = 0x7C000000u + static_cast<uint32_t>(index);
    return 0;
}

FdsValue FDSpointFind(int32_t x, int32_t y) {
    FdsPool* pool = Fds_CurrentPool();
    if (!pool) return 0;
    auto find = [](const FdsCoordDict& d, int32_t v) -> int32_t {
        if (d.buckets.empty()) return -1;
        for (int32_t i = d.buckets[static_cast<uint32_t>(v >> 6) & 0x3FF]; i != -1; i = d.links[static_cast<size_t>(i)])
            if (d.values[static_cast<size_t>(i)] == v) return i;
        return -1;
    };
    int32_t xi = find(pool->xs, x), yi = find(pool->ys, y);
    if (xi >= 0 && yi >= 0) return FDS_POINT + (static_cast<uint32_t>(xi) << 15) + static_cast<uint32_t>(yi);
    int32_t index = findStored(*pool, x, y, false);
    return index < 0 ? 0 : 0x7C000000u + static_cast<uint32_t>(index);
}

int FDSpointGetValue(FdsValue v, int32_t* x, int32_t* y) {
    *x = *y = 0;
    FdsPool* pool = Fds_CurrentPool();
    if (FdsKindOf(v) != FDS_POINT || !pool) return 1;
    if ((v & 0x3FFF8000u) < 0x3C000000u) {
        uint32_t xi = (v >> 15) & 0x7FFF, yi = v & 0x7FFF;
        if (xi >= pool->xs.values.size() || yi >= pool->ys.values.size()) return 1;
        *x = pool->xs.values[xi];
        *y = pool->ys.values[yi];
        return 0;
    }
    uint32_t index = v - 0x7C000000u;
    if (index >= pool->points.size()) return 1;
    *x = pool->points[index].x;
    *y = pool->points[index].y;
    return 0;
}

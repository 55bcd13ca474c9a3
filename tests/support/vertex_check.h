#pragma once
// Checks the ring invariants of a vertex list: count, the position bytes, the ring link from the
// last vertex back to the first, and (for a list it can walk) no vertex reached twice. Use it
// after every vertex-list operation in a test:
//   EXPECT_TRUE(VertexRingValid(list));
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/vertex.h"

inline ::testing::AssertionResult VertexRingValid(const SList* list)
{
    if (!list)
        return ::testing::AssertionFailure() << "null list";
    const Vertex* first = Vtx_First(list);
    const Vertex* last = Vtx_Last(list);
    if (list->count == 0) {
        if (first || last)
            return ::testing::AssertionFailure() << "empty list with a head or tail";
        return ::testing::AssertionSuccess();
    }
    if (!first || !last)
        return ::testing::AssertionFailure() << "count " << list->count << " without head or tail";
    if (last->next != first)
        return ::testing::AssertionFailure() << "the last vertex does not link to the first";
    if (list->count == 1) {
        if (first != last || first->position != kVtxOnly || first->next != first)
            return ::testing::AssertionFailure() << "a single vertex must be position 4 and link to itself";
        return ::testing::AssertionSuccess();
    }
    std::set<const Vertex*> seen;
    int n = 0;
    for (const Vertex* v = first;; v = v->next) {
        if (!seen.insert(v).second)
            return ::testing::AssertionFailure() << "vertex " << n << " reached twice before the last";
        int expected = v == first ? kVtxFirst : (v == last ? kVtxLast : kVtxInner);
        if (v->position != expected)
            return ::testing::AssertionFailure()
                   << "vertex " << n << " at (" << v->x << ", " << v->y << ") has position " << int(v->position)
                   << ", expected " << expected;
        ++n;
        if (v == last)
            break;
        if (n > list->count)
            return ::testing::AssertionFailure() << "more vertices than the count " << list->count;
    }
    if (n != list->count)
        return ::testing::AssertionFailure() << "walked " << n << " vertices, count says " << list->count;
    return ::testing::AssertionSuccess();
}

// The points of a vertex list as "x,y x,y ...", for comparing a list with its expected points.
inline std::string VertexPointsText(const SList* list)
{
    std::string out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        out += out.empty() ? "" : " ";
        out += std::to_string(v->x) + "," + std::to_string(v->y);
    }
    return out;
}

// The vertex at a position of the list (0 the first); null past the end.
inline Vertex* VertexAt(const SList* list, int index)
{
    Vertex* v = Vtx_First(list);
    for (int i = 0; v && i < index; ++i)
        v = Vtx_Next(v);
    return v;
}

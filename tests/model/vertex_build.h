/*
 * Turns tables of points into vertex lists and lists back into values that tests can compare and
 * print. PointsOf compares by content, while StateOf also records addresses and positions, so it
 * notices a vertex replaced by an equal one. A list that MakeList returns belongs to the caller.
 */
#pragma once
// Building vertex lists from point tables and reading them back for comparison.
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/vertex.h"

struct Pt {
    int32_t x;
    int32_t y;
    int flag = 0;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y && flag == o.flag; }
};

inline std::ostream& operator<<(std::ostream& os, const Pt& p)
{
    return os << "(" << p.x << ", " << p.y << ")" << (p.flag ? " f" + std::to_string(p.flag) : "");
}

inline SList* MakeList(const std::vector<Pt>& points)
{
    SList* list = Node_NewList();
    for (const Pt& p : points) {
        // The flag is narrowed to 8 bits, so 256 would become 0. The position is only a start
        // value that linking replaces.
        const Vertex model = {p.x, p.y, static_cast<uint8_t>(p.flag), kVtxOnly, nullptr};
        Vtx_LinkLast(list, Vtx_Clone(&model));
    }
    return list;
}

inline SList* MakeList(std::initializer_list<Pt> points) { return MakeList(std::vector<Pt>(points)); }

inline std::vector<Pt> PointsOf(const SList* list)
{
    std::vector<Pt> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(Pt{v->x, v->y, v->flag});
    return out;
}

// Everything that makes up a list's state: the vertices by identity with their fields.
using VertexState = std::vector<std::tuple<const Vertex*, int32_t, int32_t, int, int>>;

inline VertexState StateOf(const SList* list)
{
    VertexState s;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        s.emplace_back(v, v->x, v->y, v->flag, v->position);
    return s;
}

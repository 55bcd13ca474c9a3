#pragma once
// A new vertex list of the points, each with the flag, for tests that build outlines by hand.
#include <initializer_list>

#include "model/list.h"
#include "model/vertex.h"

inline SList* Test_Ring(std::initializer_list<GeomPoint> points, uint8_t flag = 0)
{
    SList* list = Node_NewList();
    for (GeomPoint p : points)
        Vtx_Append(list, p.x, p.y, flag);
    return list;
}

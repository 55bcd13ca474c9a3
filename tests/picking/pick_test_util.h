#pragma once
// Helpers of the picking tests: a filter with only some kinds on, repeated finds at a point or in
// a box, and the items of a list, each item named by the test's own naming.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "picking/pick.h"
#include "model/geom_box.h"

using PickNames = std::vector<std::string>;
using PickNameFn = std::function<std::string(const SelItem*)>;

inline void PickTest_Only(Workspace* w, PickFilter* f, std::initializer_list<int> kinds)
{
    Filt_SetAllKinds(w, f, 0);
    for (int k : kinds)
        Filt_SetKind(w, f, k, 1);
}

// `count` picks at the point; each item named, then released.
inline PickNames PickTest_Finds(Workspace* w, PickFilter* f, int32_t x, int32_t y, int32_t range, int count,
                                const PickNameFn& name)
{
    PickNames out;
    for (int n = 0; n < count; ++n) {
        SelItem* i = Pick_FindAtPoint(w, x, y, range, f);
        out.push_back(name(i));
        SelList_ReleaseItem(i);
    }
    return out;
}

// `count` calls of one row's find operation in the box around the point.
inline PickNames PickTest_RowFinds(Workspace* w, PickFilter* f, PickFindFn find, int32_t x, int32_t y, int32_t range,
                                   int count, const PickNameFn& name)
{
    Box box{};
    Geom_BoxAroundPoint(&box, x, y, range);
    PickNames out;
    for (int n = 0; n < count; ++n) {
        SelItem* i = find(w, box, f);
        out.push_back(name(i));
        SelList_ReleaseItem(i);
    }
    return out;
}

inline PickNames PickTest_Names(const SelList* list, const PickNameFn& name)
{
    PickNames out;
    for (SelItem* i = list ? list->first : nullptr; i; i = i->next)
        out.push_back(name(i));
    return out;
}

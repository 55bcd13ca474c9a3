#pragma once
// The descriptor of the thing a selection item of the kind and words names; `ok` gets the
// describer's answer.
#include "picking/meas_clear.h"
#include "picking/pick.h"

inline MeasDesc MeasTest_Describe(Workspace* w, int* ok, int32_t kind, void* d0, void* d1, void* d2 = nullptr)
{
    SelItem* item = SelList_NewItem(kind, d0, d1, d2, nullptr);
    MeasDesc d{};
    *ok = Meas_Describe(w, item, &d);
    SelList_ReleaseItem(item);
    return d;
}

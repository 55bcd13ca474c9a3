#pragma once
// The one walk of a query set that the conversion stages share.
#include "tessel/rd_query.h"

// Each member of the set goes to `each` (a copy: the step's slot is the iterator's and the next
// step reuses it) while the status is clear and the results are 0; the iterator is freed at the
// end. The first nonzero result, or 0; a null iterator is an empty set.
template <class Next, class Each>
int Cvt_WalkSet(PiReader& r, IterNode* set, Next next, Each each) {
    if (!set) return 0;
    int rc = 0;
    int32_t status = PI_OK;
    for (ObjectRef* m = next(r, set, &status); rc == 0 && status == PI_OK && m && m->object; m = next(r, set, &status)) {
        const ObjectRef member = *m;
        rc = each(member);
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, set, &freeStatus);
    return rc;
}

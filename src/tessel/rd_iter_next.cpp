// The typed steps of the iterators: each is the common step with its kind.
#include "tessel/rd_query.h"

#define RD_NEXT_DECL(name, kind) \
    ObjectRef* name(PiReader& r, IterNode* it, int32_t* status) { return Iter_Next(r, it, kind, status); }
#include "tessel/rd_iter_kinds.h"
#undef RD_NEXT_DECL

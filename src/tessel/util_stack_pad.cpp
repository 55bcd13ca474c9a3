// The pad of a pad code's stack for a side that lies on a layer.
#include "tessel/util_stack_pad.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"

namespace {

FdsValue stackOfSide(FdsValue padCode, int32_t side) {
    const FdsValue desc = RdForm_Sub(padCode, "PADCODEDESC");
    const uint16_t n = desc ? static_cast<uint16_t>(FDSformGetCount(desc)) : 0;
    for (uint16_t i = 0; i < n; ++i) {
        const FdsValue stack = RdForm_Entity(desc, i);
        if (RdForm_Is(stack, "PADSTACK") && Util_SideCode(RdForm_Entity(stack, 0)) == side) return stack;
    }
    return 0;
}

} // namespace

ObjectRef Util_FindStackPad(AddrQuery& q, const ObjectRef& padCode, int32_t side, const ObjectRef& layer) {
    const FdsValue stack = stackOfSide(padCode.object, side);
    if (!stack) return {0, 0, 0, ADDR_NO_INDEX};
    // The layer is looked up for each pad, which may grow the store's tables: no entity pointers.
    const uint16_t n = layer.object ? static_cast<uint16_t>(FDSformGetCount(stack)) : 0;
    for (uint16_t i = 0; i < n; ++i) {
        const FdsValue pad = RdForm_Entity(stack, i);
        if (RdForm_Is(pad, "PAD") && Addr_FindLayer(q, RdForm_Entity(pad, 1)).object == layer.object)
            return {0, stack, pad, i};
    }
    return {0, stack, 0, ADDR_NO_INDEX};
}

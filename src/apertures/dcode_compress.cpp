// Compression of the D-code table: unused apertures are removed, the rest close up from index 0
// in their order, and every reference of the design follows its aperture. The changes are
// journalled into the step the caller opened (Undo_EndStep), so one undo takes all of them back.
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "apertures/obj_remap.h"

namespace {

constexpr int kCompressModule = 821;
constexpr int kUsedUndefined = 52;

void refreshList(Workspace* w)
{
    Ap_Services().refreshDcodeList(w);
}

} // namespace

// Answers 0 when nothing moved, 1 when the entries closed up over a gap (every remaining index is
// then marked used) and 2 when a used D-code is undefined (the table and the design unchanged).
int DcodeTable::Compress(Workspace* w)
{
    // The usage is counted once, here: the refusal must see what the design uses now (flags left
    // stale by edits would let a used undefined D-code through, and its references would be
    // mapped to nothing), and the removal below works from the same count.
    RecomputeUsage(w);
    if (FirstUsedUndefined() >= 0) {
        Msg_ReportMessage(kSevWarning, kCompressModule, kUsedUndefined);
        return 2;
    }
    int mapSize = capacity * static_cast<int>(sizeof(int32_t));
    auto* map = static_cast<int32_t*>(Mem_TryAlloc(mapSize));
    if (!map)
        return 2;
    RemoveUnused();
    int32_t last = highestDefined;
    int32_t k = 0;
    bool gap = false;
    // Only the entries up to the highest defined one can move; the rest of the table, most of it,
    // maps to nothing in one pass.
    const int32_t end = last < capacity ? last + 1 : capacity;
    for (int32_t i = 0; i < end; ++i) {
        if (IsUndefinedAt(i)) {
            map[i] = -1;
            gap = true;
            continue;
        }
        MoveEntry(i, k);
        map[i] = k++;
    }
    // All bits set is -1: one fill of the bytes instead of a loop over the rest of the table.
    const int32_t rest = end > 0 ? end : 0;
    std::memset(map + rest, 0xff, static_cast<size_t>(capacity - rest) * sizeof(int32_t));
    int32_t current = Dcode_Current(w);
    int32_t newCurrent = IsValidIndex(current) ? map[current] : -1;
    if (gap)
        Ap_RemapDcodes(w, map);
    if (newCurrent != -1)
        Dcode_SetCurrent(w, newCurrent);
    Mem_Free(map, mapSize);
    refreshList(w);
    App_SetModified(w);
    highestDefined = k - 1;
    if (!gap)
        return 0;
    ClearUsedAll();
    for (int32_t i = 0; i <= highestDefined; ++i)
        DcodeTable::MarkUsed(i);
    return 1;
}

int Dcode_Compress(Workspace* w)
{
    DcodeTable* t = Dcode_TableOf(w);
    return w && t ? t->Compress(w) : 0;
}

int Dcode_RemoveUnusedOp(Workspace* w)
{
    DcodeTable* t = Dcode_TableOf(w);
    if (!w || !t)
        return 0;
    t->RecomputeUsage(w);
    t->RemoveUnused();
    refreshList(w);
    App_SetModified(w);
    return 1;
}

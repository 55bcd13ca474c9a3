// The layer type walker: layers grouped by an ordered list of type codes.
#include "core/mem_alloc.h"
#include "layers/lyr_chooser.h"
#include "model/layer.h"

namespace {

// Membership is one-sided, so the test runs both ways: a new code clashes whether it lies in a
// group already held or a held code lies in it.
bool codesMatch(int32_t a, int32_t b) { return Layer_TypeInGroup(a, b) || Layer_TypeInGroup(b, a); }

bool inSlot(const LayerTypeWalker* walker, int slot, const Layer* layer)
{
    return Layer_TypeInGroup(Layer_GetType(layer), walker->codes[slot]) != 0;
}

bool inAnySlot(const LayerTypeWalker* walker, const Layer* layer)
{
    for (int i = 0; i < walker->slots; ++i)
        if (walker->codes[i] >= 0 && inSlot(walker, i, layer))
            return true;
    return false;
}

// The first layer from `from` on that belongs to the walker's current slot (past the last slot:
// to no slot).
Layer* nextFrom(const LayerTypeWalker* walker, Layer* from)
{
    for (Layer* l = from; l; l = l->next) {
        const bool match = walker->slot < walker->slots ? walker->codes[walker->slot] >= 0 && inSlot(walker, walker->slot, l)
                                                       : !inAnySlot(walker, l);
        if (match)
            return l;
    }
    return nullptr;
}

} // namespace

LayerTypeWalker* LyrWalk_New(const LayerList* list, int slots)
{
    if (slots < 0)
        return nullptr;
    auto* walker = static_cast<LayerTypeWalker*>(Mem_TryAlloc(sizeof(LayerTypeWalker)));
    if (!walker)
        return nullptr;
    // Room for one code is taken even with zero slots. LyrWalk_Free works out its size with the
    // same expression, so the two must change together.
    auto* codes = static_cast<int32_t*>(Mem_TryAlloc(static_cast<int>(sizeof(int32_t)) * (slots > 0 ? slots : 1)));
    if (!codes) {
        Mem_Free(walker, sizeof(LayerTypeWalker));
        return nullptr;
    }
    for (int i = 0; i < slots; ++i)
        codes[i] = -1;
    *walker = LayerTypeWalker{list, nullptr, 0, slots, codes};
    return walker;
}

// The order of the calls is the order of the walk. Returns 0 when the code is negative, clashes
// with an earlier one or finds no free slot.
int LyrWalk_AddType(LayerTypeWalker* walker, int32_t code)
{
    if (!walker || code < 0)
        return 0;
    for (int i = 0; i < walker->slots; ++i) {
        if (walker->codes[i] < 0) {
            walker->codes[i] = code;
            return 1;
        }
        if (codesMatch(walker->codes[i], code))
            return 0;
    }
    return 0;
}

// Makes one pass over the list per slot, then a last pass with slot == slots for the layers that
// fit no code. With codes A and B in two slots it gives the A layers, the B layers, then the rest.
// After that slot stays past the end and further calls return null.
Layer* LyrWalk_Next(LayerTypeWalker* walker)
{
    if (!walker || !walker->list)
        return nullptr;
    // The walk resumes from the link of the layer handed out last, so that layer must still exist
    // at the next call.
    Layer* from = walker->last ? walker->last->next : walker->list->head;
    while (walker->slot <= walker->slots) {
        Layer* found = nextFrom(walker, from);
        if (found) {
            walker->last = found;
            return found;
        }
        ++walker->slot;
        from = walker->list->head;
        walker->last = nullptr;
    }
    return nullptr;
}

void LyrWalk_Free(LayerTypeWalker** walker)
{
    if (!walker || !*walker)
        return;
    Mem_Free((*walker)->codes, static_cast<int>(sizeof(int32_t)) * ((*walker)->slots > 0 ? (*walker)->slots : 1));
    Mem_Free(*walker, sizeof(LayerTypeWalker));
    *walker = nullptr;
}

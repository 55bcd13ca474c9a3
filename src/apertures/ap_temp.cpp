/*
 * Shares apertures among requests of the same type, sizes and rotation. The four Ap_Temp functions
 * raise the sizes and call request, which searches with TempAp_Find and, on a miss, builds an
 * aperture and hands it to TempAp_Push. TempAp_FreeAll ends the life of every listed aperture, so
 * pointers answered earlier must not be used after it, while TempAp_ReleaseCachedObjects keeps the
 * apertures themselves.
 */
#include "apertures/ap_temp.h"

#include <cmath>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"

namespace {

int32_t atLeastMinimum(int32_t size) { return size < kTempApMinSize ? kTempApMinSize : size; }

// Finds the aperture of the list or makes and pushes it; sizes already raised.
Aperture* request(TempApList* list, int type, int32_t x, int32_t y, double rotation, bool setY, bool setRotation)
{
    // With a null list the search finds nothing and the push does nothing, so every request makes
    // a new aperture that no list owns.
    Aperture* found = TempAp_Find(list, type, x, y, rotation);
    if (found)
        return found;
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return nullptr;
    ap->SetSizeX(x);
    if (setY)
        ap->SetSizeY(y);
    if (setRotation)
        ap->SetRotation(rotation);
    TempAp_Push(list, ap);
    return ap;
}

} // namespace

Aperture* Ap_TempRound(TempApList* list, int32_t width)
{
    // Raised before the search: widths 3 and 10 both look for 10, where a search for 3 would miss
    // the stored 10 and add another each time.
    int32_t d = atLeastMinimum(width);
    // The size is passed as y too, though SetSizeY is not called, because TempAp_Find compares
    // both sizes.
    return request(list, kApTypeRound, d, d, 0.0, false, false);
}

Aperture* Ap_TempSquare(TempApList* list, int32_t size, double rotation)
{
    int32_t s = atLeastMinimum(size);
    return request(list, kApTypeSquare, s, s, rotation, false, true);
}

Aperture* Ap_TempRect(TempApList* list, int32_t width, int32_t height, double rotation)
{
    return request(list, kApTypeRectangle, atLeastMinimum(width), atLeastMinimum(height), rotation, true, true);
}

Aperture* Ap_TempOblong(TempApList* list, int32_t width, int32_t height, double rotation)
{
    return request(list, kApTypeOblong, atLeastMinimum(width), atLeastMinimum(height), rotation, true, true);
}

Aperture* TempAp_Find(const TempApList* list, int type, int32_t sizeX, int32_t sizeY, double rotation)
{
    for (TempApNode* n = list ? list->head : nullptr; n; n = n->next) {
        const Aperture* ap = n->aperture;
        if (ap->GetType() == type && ap->GetSizeX() == sizeX && ap->GetSizeY() == sizeY &&
            std::fabs(ap->GetRotation() - rotation) <= kApAngleTolerance)
            return n->aperture;
    }
    return nullptr;
}

void TempAp_Push(TempApList* list, Aperture* aperture)
{
    if (!list || !aperture)
        return;
    auto* node = static_cast<TempApNode*>(Mem_TryAlloc(sizeof(TempApNode)));
    if (!node)
        return;
    *node = TempApNode{list->head, aperture};
    list->head = node;
    // Set by the push into an empty list alone; later nodes go in at the head, so the tail stays
    // the oldest.
    if (!list->tail)
        list->tail = node;
    ++list->count;
}

TempApList* TempAp_FreeAll(TempApList* list)
{
    if (!list)
        return list;
    TempApNode* n = list->head;
    while (n) {
        // Read before the node is freed.
        TempApNode* next = n->next;
        Ap_Delete(n->aperture);
        Mem_Free(n, sizeof(TempApNode));
        n = next;
    }
    *list = TempApList{nullptr, nullptr, 0};
    return list;
}

void TempAp_ReleaseCachedObjects(TempApList* list)
{
    for (TempApNode* n = list ? list->head : nullptr; n; n = n->next)
        Ap_ReleaseCachedObjectOf(n->aperture);
}

TempApList* TempAp_Of(Workspace* w) { return WsRecordIfMade<TempApList>(w, kWsSlotTempApertures); }

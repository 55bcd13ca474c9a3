// The range texts of the selection filter and the acceptance tests of the pick functions.
#include "picking/filt_filter.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/model_range.h"

// Works directly on the filter's own D-code switches, and a null filter gives 0 without the text
// being parsed. This call alone passes true to the parser; the tool and tab versions pass false.
int Filt_SetDcodesFromText(Workspace*, PickFilter* f, const char* text)
{
    return f ? Model_ParseRangeText(f->dcodes, kFiltDcodeCount, true, text) : 0;
}

int Filt_SetToolRefsFromText(Workspace*, PickFilter* f, const char* text)
{
    return f ? Model_ParseRangeText(f->toolRefs, kFiltToolCount, false, text) : 0;
}

int Filt_SetTabIdsFromText(Workspace*, PickFilter* f, const char* text)
{
    return f ? Model_ParseRangeText(f->tabIds, kFiltTabCount, false, text) : 0;
}

// Kind 0 and kinds from kFiltKindCount up are refused before the table is read.
int Filt_AcceptsKind(const PickFilter* f, int kind)
{
    if (!f || kind < 1 || kind >= kFiltKindCount)
        return 0;
    if (f->kinds[kind])
        return 1;
    // A kind whose own switch is off still passes when a related one is on: with only 24 on, kind
    // 23 is accepted. It does not work the other way, so 23 alone does not admit 24.
    switch (kind) {
    case 13:
        return f->kinds[14];
    case 23:
        return f->kinds[24] || f->kinds[25] ? 1 : 0;
    case 33:
        return f->kinds[34];
    default:
        return 0;
    }
}

int Filt_AcceptsDcode(const PickFilter* f, int32_t number)
{
    if (!f)
        return 0;
    int32_t index = ApBase_DcodeNumberToIndex(number);
    // A number whose index falls outside the table passes, as no switch can exclude it; the range
    // tests come first so that the array is never read out of bounds.
    return index < 0 || index >= kFiltDcodeCount || f->dcodes[index] ? 1 : 0;
}

int Filt_AcceptsItem(const PickFilter* f, const Item* item, int trueTypeFont)
{
    if (!f || !item)
        return 0;
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        return f->kinds[1];
    case kItemRect:
        return f->kinds[2];
    case kItemCircle:
        return f->kinds[3];
    case kItemArc:
        return f->kinds[4];
    case kItemText:
        return trueTypeFont ? f->kinds[6] : f->kinds[5];
    case kItemPolygon:
        // A polygon needs switch 7 and also the switch of its subtype; a subtype not listed below
        // passes on switch 7 alone.
        if (!f->kinds[7])
            return 0;
        switch (item->poly.polyType) {
        case kPolyPlain:
            return f->kinds[8];
        case kPolyFilled:
            return f->kinds[9];
        case kPolyType2:
            return f->kinds[10];
        default:
            return 1;
        }
    default:
        return 0;
    }
}

namespace {

// NC element type 1 to 10 to its pick kind; 0 for any other type.
int elementKind(int32_t type)
{
    // Indexed by the type itself, with slot 0 as filler; the order is not monotonic: type 4 gives
    // 51 but type 5 gives 47.
    static constexpr int kKinds[11] = {0, 46, 49, 50, 51, 47, 52, 48, 53, 54, 55};
    return type >= 1 && type <= 10 ? kKinds[type] : 0;
}

// Reads the filter unchecked, so callers test it for null first.
bool toolOn(const PickFilter* f, int32_t toolRef) { return toolRef >= 0 && toolRef < kFiltToolCount && f->toolRefs[toolRef]; }

} // namespace

int Filt_AcceptsNcElement(const PickFilter* f, int32_t toolRef, int32_t elementType)
{
    int kind = elementKind(elementType);
    return f && kind && toolOn(f, toolRef) && f->kinds[kind] ? 1 : 0;
}

int Filt_AcceptsNcPoint(const PickFilter* f, int32_t toolRef, int32_t elementType, int32_t pointKind, int32_t tabId,
                        int32_t pathFilter)
{
    if (!f || !toolOn(f, toolRef))
        return 0;
    switch (pointKind) {
    case 0: return f->kinds[57];
    // The element type picks the path bit that must be set: with pathFilter 0x10, type 2 tests
    // 0x08 and is refused, while type 3 passes if switch 66 is on.
    case 1: return f->kinds[66] && (pathFilter & (elementType == 2 ? 0x08 : 0x10)) ? 1 : 0;
    case 2: return f->kinds[58];
    case 3: return f->kinds[59] && tabId >= 0 && tabId < kFiltTabCount && f->tabIds[tabId] ? 1 : 0;
    case 4: return f->kinds[60];
    case 5:
    case 6: return f->kinds[61];
    case 7: return f->kinds[62];
    case 8:
    case 10: return f->kinds[63];
    case 9: return f->kinds[64];
    case 11: return f->kinds[65];
    default: return 0;
    }
}

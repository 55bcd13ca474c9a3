// The lowest free pin number of a pin list, and the mapping of a point through a matrix.
#include <cctype>
#include <climits>
#include <cstdlib>

#include "core/mem_alloc.h"
#include "model/geom_matrix.h"
#include "model/pin.h"

namespace {

// A name read as "%d": leading blanks and a sign allowed, reading stops at the first non-digit.
bool readNumber(const char* name, int64_t* out)
{
    const char* c = name;
    while (*c && std::isspace(static_cast<unsigned char>(*c)))
        ++c;
    const char* digits = (*c == '+' || *c == '-') ? c + 1 : c;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    long long v = std::strtoll(c, nullptr, 10);
    *out = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v);
    return true;
}

} // namespace

int32_t Pin_LowestFreeNumber(const PinList* list)
{
    int capacity = list && list->count > 0 ? list->count : 0;
    auto* sorted = capacity ? static_cast<int64_t*>(Mem_Alloc(capacity * static_cast<int>(sizeof(int64_t)))) : nullptr;
    int n = 0;
    for (const Pin* p = list ? list->first : nullptr; p && n < capacity; p = p->next) {
        int64_t value = 0;
        if (!readNumber(p->name, &value))
            continue;
        // Insertion after equal numbers keeps the walk's order.
        int at = n;
        while (at > 0 && sorted[at - 1] > value) {
            sorted[at] = sorted[at - 1];
            --at;
        }
        sorted[at] = value;
        ++n;
    }
    int64_t candidate = 1;
    for (int i = 0; i < n && sorted[i] <= candidate; ++i)
        ++candidate;
    if (sorted)
        Mem_Free(sorted, capacity * static_cast<int>(sizeof(int64_t)));
    return candidate > INT_MAX ? INT_MAX : static_cast<int32_t>(candidate);
}

void XfMatrix_TransformPoint(const XfMatrix* matrix, GeomPoint* point)
{
    if (matrix && point)
        XfMatrix_ApplyPoint(matrix, point);
}

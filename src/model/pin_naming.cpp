// Pin naming: the running name and the unique rename.
#include "model/pin_naming.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/str_text.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Raises the running pin name and renames pins so that a clash is settled by a swap. The running
// name is a small value held by the caller, and raising it works on that text alone. Renaming goes
// through a pin list, which for the edited part is fetched from the design data.
bool sameIgnoringCase(const char* a, const char* b) { return Str_CompareNoCase(a, b) == 0; }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

PinRunningName PinName_Start(const char* text)
{
    PinRunningName name{};
    Str_CopyN(name.text, text ? text : "1", kPinRunningNameSize);
    return name;
}

int Name_Increment(char* name, int size)
{
    if (!name || size <= 1)
        return 0;
    const char* first = name;
    while (*first && !isDigit(*first))
        ++first;
    if (!*first)
        return 0;
    const char* end = first;
    unsigned long long value = 0;
    while (isDigit(*end) && value < 1000000000000ULL)
        value = value * 10 + static_cast<unsigned>(*end++ - '0');
    // Built aside because the name is still being read, and must stay intact if the result does
    // not fit.
    char raised[64];
    int prefix = static_cast<int>(first - name);
    // A leading number keeps the tail after it; a number later in the name takes the tail's place.
    const char* tail = first == name ? end : "";
    // "A12B3" has prefix "A", value 12 and an empty tail, giving "A13".
    int n = std::snprintf(raised, sizeof raised, "%.*s%llu%s", prefix, name, value + 1, tail);
    // The length excludes the terminator: "99999999" would need 9 characters, so a 9-byte name is
    // refused.
    if (n < 0 || n >= size || n >= static_cast<int>(sizeof raised))
        return 0;
    std::memcpy(name, raised, static_cast<size_t>(n) + 1);
    return 1;
}

void PinName_ApplyInList(PinList* pins, Pin* pin, const char* newName)
{
    if (!pin || !newName)
        return;
    char wanted[kPinNameSize];
    Str_CopyN(wanted, newName, kPinNameSize);
    if (sameIgnoringCase(pin->name, wanted))
        return;
    // The old name is saved before it is overwritten, as the clashing pin receives it: renaming
    // "1" to "2" turns the other "2" into "1".
    char old[kPinNameSize];
    Str_CopyN(old, pin->name, kPinNameSize);
    Str_CopyN(pin->name, wanted, kPinNameSize);
    for (Pin* other = pins ? pins->first : nullptr; other; other = other->next)
        if (other != pin && sameIgnoringCase(other->name, wanted))
            Str_CopyN(other->name, old, kPinNameSize);
}

// Without a design or an edited part the pin is still renamed, but no other pin is checked.
void PinName_Apply(Workspace* w, Pin* pin, const char* newName)
{
    DesignData* d = Dsn_Of(w);
    PinName_ApplyInList(d && d->editPart ? d->editPart->pins : nullptr, pin, newName);
}

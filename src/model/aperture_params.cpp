/*
 * Reads and fills a parameter descriptor, the table through which an aperture describes its
 * parameters and takes changed ones back. A null descriptor is accepted throughout: readers answer
 * 0, an empty text or null, and writers do nothing. Parameter entries are reachable only below the
 * current count, so the count must be set before labels and values. Choice and check entries are
 * bounded by their fixed capacity instead and can be filled before or after their counts.
 */
#include "model/aperture_params.h"

#include "core/str_text.h"

namespace {

// The gate for parameter labels, values and kinds. An entry at or beyond the count reads as empty,
// and a write to it is dropped without notice.
bool inCount(const ApParamDesc* d, int i) { return d && i >= 0 && i < d->count; }

// Keeps a stored count within its array: with a limit of 4, -1 becomes 0, 3 stays and 9 becomes 4.
int32_t clampCount(int32_t count, int32_t most)
{
    if (count < 0)
        return 0;
    return count > most ? most : count;
}

} // namespace

void ApParamDesc_Clear(ApParamDesc* d)
{
    if (!d)
        return;
    d->count = 0;
    // Runs over the full capacity, not the old count, so entries uncovered by a later, larger
    // count start with an empty label and a zero value.
    for (int i = 0; i < kApParamMax; ++i) {
        d->labels[i][0] = '\0';
        d->values[i] = 0;
    }
    d->hasRotation = 0;
    d->rotation = 0.0;
}

int32_t ApParamDesc_Count(const ApParamDesc* d) { return d ? d->count : 0; }

void ApParamDesc_SetCount(ApParamDesc* d, int32_t count)
{
    if (d)
        d->count = clampCount(count, kApParamMax);
}

// The text lies inside the descriptor, so the pointer shows later changes to the label and must
// not outlive the descriptor.
const char* ApParamDesc_Label(const ApParamDesc* d, int i) { return inCount(d, i) ? d->labels[i] : ""; }

void ApParamDesc_SetLabel(ApParamDesc* d, int i, const char* text)
{
    if (inCount(d, i))
        Str_CopyN(d->labels[i], text ? text : "", kApParamLabelSize);
}

int32_t ApParamDesc_Value(const ApParamDesc* d, int i) { return inCount(d, i) ? d->values[i] : 0; }

int32_t ApParamDesc_Kind(const ApParamDesc* d, int i) { return inCount(d, i) ? d->kinds[i] : 0; }

// Value and kind are stored together, so a caller changing only the value must pass the present
// kind again.
void ApParamDesc_SetValue(ApParamDesc* d, int i, int32_t value, int32_t kind)
{
    if (!inCount(d, i))
        return;
    d->values[i] = value;
    d->kinds[i] = kind;
}

int ApParamDesc_HasRotation(const ApParamDesc* d) { return d ? d->hasRotation : 0; }

void ApParamDesc_SetHasRotation(ApParamDesc* d, int flag)
{
    if (d)
        d->hasRotation = flag ? 1 : 0;
}

// A stored rotation reads as 0 until the flag is set. ApParamDesc_SetRotation does not set it, so
// a writer needs both calls, in either order.
double ApParamDesc_Rotation(const ApParamDesc* d) { return d && d->hasRotation ? d->rotation : 0.0; }

void ApParamDesc_SetRotation(ApParamDesc* d, double rotation)
{
    if (d)
        d->rotation = rotation;
}

int ApParamDesc_HasName(const ApParamDesc* d) { return d ? d->hasName : 0; }

void ApParamDesc_SetHasName(ApParamDesc* d, int flag)
{
    if (d)
        d->hasName = flag ? 1 : 0;
}

const char* ApParamDesc_Name(const ApParamDesc* d) { return d ? d->name : ""; }

void ApParamDesc_SetName(ApParamDesc* d, const char* name)
{
    if (d)
        Str_CopyN(d->name, name ? name : "", kApParamNameSize);
}

CapDef* ApParamDesc_CustomDef(const ApParamDesc* d) { return d ? d->customDef : nullptr; }

// Only the pointer is stored; nothing here copies or frees the definition.
void ApParamDesc_SetCustomDef(ApParamDesc* d, CapDef* def)
{
    if (d)
        d->customDef = def;
}

int ApParamDesc_HasChoices(const ApParamDesc* d) { return d ? d->hasChoices : 0; }

void ApParamDesc_SetHasChoices(ApParamDesc* d, int flag)
{
    if (d)
        d->hasChoices = flag ? 1 : 0;
}

int32_t ApParamDesc_ChoiceCount(const ApParamDesc* d) { return d ? d->choiceCount : 0; }

void ApParamDesc_SetChoiceCount(ApParamDesc* d, int32_t count)
{
    if (d)
        d->choiceCount = clampCount(count, kApParamChoiceMax);
}

const char* ApParamDesc_ChoiceLabel(const ApParamDesc* d, int i)
{
    return d && i >= 0 && i < kApParamChoiceMax ? d->choiceLabels[i] : "";
}

void ApParamDesc_SetChoiceLabel(ApParamDesc* d, int i, const char* text)
{
    if (d && i >= 0 && i < kApParamChoiceMax)
        Str_CopyN(d->choiceLabels[i], text ? text : "", kApParamLabelSize);
}

int32_t ApParamDesc_Choice(const ApParamDesc* d) { return d ? d->choice : 0; }

// The choice is stored unchecked, so a reader must compare it with the choice count before using
// it as an index.
void ApParamDesc_SetChoice(ApParamDesc* d, int32_t choice)
{
    if (d)
        d->choice = choice;
}

int ApParamDesc_HasChecks(const ApParamDesc* d) { return d ? d->hasChecks : 0; }

void ApParamDesc_SetHasChecks(ApParamDesc* d, int flag)
{
    if (d)
        d->hasChecks = flag ? 1 : 0;
}

int32_t ApParamDesc_CheckCount(const ApParamDesc* d) { return d ? d->checkCount : 0; }

void ApParamDesc_SetCheckCount(ApParamDesc* d, int32_t count)
{
    if (d)
        d->checkCount = clampCount(count, kApParamCheckMax);
}

const char* ApParamDesc_CheckLabel(const ApParamDesc* d, int i)
{
    return d && i >= 0 && i < kApParamCheckMax ? d->checkLabels[i] : "";
}

void ApParamDesc_SetCheckLabel(ApParamDesc* d, int i, const char* text)
{
    if (d && i >= 0 && i < kApParamCheckMax)
        Str_CopyN(d->checkLabels[i], text ? text : "", kApParamLabelSize);
}

int ApParamDesc_CheckState(const ApParamDesc* d, int i)
{
    return d && i >= 0 && i < kApParamCheckMax ? d->checkStates[i] : 0;
}

// Any nonzero state is stored as 1, so states can be compared directly.
void ApParamDesc_SetCheckState(ApParamDesc* d, int i, int state)
{
    if (d && i >= 0 && i < kApParamCheckMax)
        d->checkStates[i] = state ? 1 : 0;
}

// Composites: fields, labels, flags, polarities and copies.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/str_text.h"
#include "model/cmpst.h"
#include "model/layer.h"

namespace {

// Reads and changes the fields of one composite or entry, and works out the polarities in effect
// from the stored ones. The inverted flag leaves stored polarities alone: the two effective reads
// apply it on the fly, while Cmpst_InvertEntries rewrites the entries themselves. Functions given
// a list and a number go through Cmpst_GetOrCreate, so even a question about a missing composite
// adds it. The edits by layer number walk the composites that exist and add none. No workspace is
// passed in, so marking the design modified is left to the callers.
int32_t reversed(int32_t polarity) { return polarity == kCmpstDark ? kCmpstClear : polarity == kCmpstClear ? kCmpstDark : polarity; }

void setFlag(Composite* c, int32_t bit, int flag)
{
    // Cmpst_SetMirroredOp and the state operations pass the answer of Cmpst_GetOrCreate straight
    // on, so its null for a negative number or short memory ends here.
    if (!c)
        return;
    if (flag)
        c->flags |= bit;
    else
        c->flags &= ~bit;
}

int hasFlag(const Composite* c, int32_t bit) { return c && (c->flags & bit) ? 1 : 0; }

} // namespace

int32_t Cmpst_GetNumber(const Composite* c) { return c ? c->number : -1; }
int32_t Cmpst_GetBackground(const Composite* c) { return c ? c->background : kCmpstDark; }
int32_t Cmpst_EntryGetPolarity(const CompositeEntry* e) { return e ? e->polarity : kCmpstDark; }
const char* Cmpst_GetName(const Composite* c) { return c ? c->name : nullptr; }
const char* Cmpst_GetPlotFile(const Composite* c) { return c ? c->plotFile : nullptr; }

void Cmpst_SetName(Composite* c, const char* text)
{
    if (!c || !text)
        return;
    int i = 0;
    // The cast keeps bytes above 127 from counting as negative and turning into '_'. "Top side" is
    // stored as "Top_side".
    for (; text[i] && i < kCmpstNameSize - 1; ++i)
        c->name[i] = static_cast<unsigned char>(text[i]) <= 32 ? '_' : text[i];
    c->name[i] = '\0';
}

void Cmpst_SetPlotFile(Composite* c, const char* text)
{
    if (c && text)
        Str_CopyN(c->plotFile, text, kCmpstPlotFileSize);
}

char* Cmpst_FormatLabel(const Composite* c, char* buffer, int size)
{
    // The number is widened before 1 is added, so INT32_MAX does not overflow. Null gives "C0: ",
    // and a long label is cut to the buffer.
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "C%lld: %s", static_cast<long long>(Cmpst_GetNumber(c)) + 1, c ? c->name : "");
    return buffer;
}

int32_t Cmpst_ParseLabelNumber(const char* label, int32_t* number)
{
    int32_t result = -1;
    const char* colon = label ? std::strchr(label, ':') : nullptr;
    const char* p = label;
    // A label needs a colon to count at all. For "C12: top" this skips the C, 12 is read and the
    // answer is 11.
    while (colon && *p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (colon && *p) {
        int64_t n = 0;
        for (; std::isdigit(static_cast<unsigned char>(*p)) && n < 1000000000; ++p)
            n = n * 10 + (*p - '0');
        result = static_cast<int32_t>(n) - 1;
    }
    if (number)
        *number = result;
    return result;
}

int Cmpst_IsSelected(const Composite* c) { return hasFlag(c, kCmpstSelected); }
int Cmpst_IsMirrored(const Composite* c) { return hasFlag(c, kCmpstMirrored); }
int Cmpst_IsInverted(const Composite* c) { return hasFlag(c, kCmpstInverted); }
void Cmpst_SetSelected(Composite* c, int flag) { setFlag(c, kCmpstSelected, flag); }
void Cmpst_SetMirrored(Composite* c, int flag) { setFlag(c, kCmpstMirrored, flag); }
void Cmpst_SetInverted(Composite* c, int flag) { setFlag(c, kCmpstInverted, flag); }

int Cmpst_IsMirroredOf(CompositeList* list, int32_t number) { return Cmpst_IsMirrored(Cmpst_GetOrCreate(list, number)); }

void Cmpst_SetMirroredOp(CompositeList* list, int32_t number, int flag)
{
    Cmpst_SetMirrored(Cmpst_GetOrCreate(list, number), flag);
}

int32_t Cmpst_EffectiveBackground(const Composite* c)
{
    if (!c)
        return kCmpstDark;
    // An inverted composite with a stored CLEAR background answers DARK. A value other than 1 and
    // -1 passes through reversed() unchanged.
    return Cmpst_IsInverted(c) ? reversed(c->background) : c->background;
}

int32_t Cmpst_EffectivePolarity(const Composite* c, const CompositeEntry* e)
{
    if (!c || !e)
        return kCmpstDark;
    return Cmpst_IsInverted(c) ? reversed(e->polarity) : e->polarity;
}

int Cmpst_FirstLayerShows(const Composite* c)
{
    // The stored polarities are enough here, since inversion would flip both sides of the
    // comparison. A composite without entries answers 1.
    return !c || !c->first || c->first->polarity != c->background ? 1 : 0;
}

int Cmpst_IsSingleOnClear(CompositeList* list, int32_t number)
{
    const Composite* c = Cmpst_GetOrCreate(list, number);
    return c && Cmpst_CountEntries(c) == 1 && c->background == kCmpstClear ? 1 : 0;
}

void Cmpst_InvertEntries(CompositeList* list, int32_t number)
{
    Composite* c = Cmpst_GetOrCreate(list, number);
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        e->polarity = reversed(e->polarity);
}

namespace {

CompositeEntry* firstEntryOfLayer(Composite* c, int32_t layerNumber)
{
    // Entries run in ascending index order, so a layer used twice is found at its lowest index and
    // the later entry keeps its values.
    for (CompositeEntry* e = c->first; e; e = e->next)
        if (e->layer && Layer_GetNumber(e->layer) == layerNumber)
            return e;
    return nullptr;
}

} // namespace

void Cmpst_SetPolarityOfLayer(CompositeList* list, int32_t layerNumber, int32_t polarity)
{
    // -1 is what the entry calls answer for no layer, so it selects nothing.
    if (layerNumber == -1)
        return;
    for (Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (CompositeEntry* e = firstEntryOfLayer(c, layerNumber))
            e->polarity = polarity;
}

void Cmpst_SetValueOfLayer(CompositeList* list, int32_t layerNumber, int32_t value)
{
    if (layerNumber == -1)
        return;
    for (Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (CompositeEntry* e = firstEntryOfLayer(c, layerNumber))
            e->value = value;
}

void Cmpst_CopyInto(const Composite* source, Composite* target)
{
    // Copying onto itself would free the entries that are about to be read.
    if (!source || !target || source == target)
        return;
    Cmpst_FreeEntries(target);
    Str_CopyN(target->name, source->name, kCmpstNameSize);
    Str_CopyN(target->plotFile, source->plotFile, kCmpstPlotFileSize);
    target->background = source->background;
    // Of the flags only this one is carried over; the target keeps its number and its mirrored and
    // inverted state. The undo copy sets the full flags afterwards.
    Cmpst_SetSelected(target, Cmpst_IsSelected(source));
    for (const CompositeEntry* e = source->first; e; e = e->next) {
        // Entries keep their index, so gaps survive: 0 and 3 stay 0 and 3. One that can't be made
        // is skipped, which the undo copy detects by comparing the entry counts.
        CompositeEntry* copy = Cmpst_GetOrCreateEntry(target, e->index);
        if (!copy)
            continue;
        // Both composites now point to the same layer record; the layer itself is not duplicated.
        copy->layer = e->layer;
        copy->polarity = e->polarity;
        copy->value = e->value;
    }
}

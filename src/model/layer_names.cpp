// Layer type and group names, automatic names, labels and their parsing.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/layer.h"

namespace {

// Turns layer types, type groups and whole layers into text and reads such text back. Type names
// are fetched from the catalogue by display position, not by type number, so kTypeAtPosition links
// the two and must stay in step with the catalogue's order. Group codes share the number range
// above the types, which lets one code stand for either a type or a set of types. Layer_ParseLabel
// and Layer_ParseTypeText are the reading side and depend on the exact forms of the labels and
// names.
constexpr int kNamesModule = 456;
constexpr int kTypeNameBase = 100;
constexpr int kNcNameBase = 117;
// The 23 type positions take messages 100 to 122, so the nine group names follow at 123 to 131.
constexpr int kGroupNameBase = 123;
constexpr int kPositions = 23;
constexpr int kGroups = 9;
constexpr int kNameTextSize = 64; // a name in a label or a parsed type text

// The display order of the type names; type 21 stands at positions 17 and 18 (its two NC kinds).
constexpr int32_t kTypeAtPosition[kPositions] = {4, 0, 1, 2, 14, 3, 6, 7, 8, 11, 12, 16, 17, 13, 18, 19, 20, 21, 21,
                                                 5, 9, 15, 10};

// Only the first count entries of types are members; the rest are zero, which is itself a valid
// type, so loops must stop at count.
struct GroupMembers {
    int32_t code;
    int32_t types[6];
    int count;
};

constexpr GroupMembers kGroups_[kGroups] = {
    {32, {0, 1, 2, 3, 14, 18}, 6}, {33, {0, 3}, 2}, {34, {1, 2, 14, 18}, 4}, {35, {1, 14}, 2}, {36, {2}, 1},
    {37, {11, 12}, 2},             {38, {7, 8}, 2}, {39, {19, 20}, 2},        {40, {16, 17}, 2},
};

const char* typeNameAt(int position) { return Msg_GetText(kNamesModule, kTypeNameBase + position); }

const char* ordinalSuffix(int e)
{
    switch (e % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

} // namespace

int32_t Layer_TypeAt(int position)
{
    return position >= 0 && position < kPositions ? kTypeAtPosition[position] : kLayerTypeNew;
}

int Layer_TypePosition(int32_t type)
{
    for (int p = 0; p < kPositions; ++p)
        if (kTypeAtPosition[p] == type)
            return p;
    return -1;
}

const char* Layer_TypeName(int32_t type, int32_t ncKind)
{
    if (type < 0 || type >= kLayerTypeCount)
        return "";
    // Type 21 stands at two positions and Layer_TypePosition answers only the first, so the kind
    // picks the message here: 117 for kind 0, 118 for any other.
    if (type == kLayerTypeNc)
        return typeNameAt(kNcNameBase - kTypeNameBase + (ncKind ? 1 : 0));
    return typeNameAt(Layer_TypePosition(type));
}

const char* Layer_TypeLabel(const Layer* layer) { return Layer_TypeName(Layer_GetType(layer), Layer_GetNcKind(layer)); }

const char* Layer_TypeNameAt(int position)
{
    // Stops at position 18, the second NC kind; the types at positions 19 to 22 get no name
    // through this call.
    if (position < 0 || position > 18)
        return "";
    return typeNameAt(position);
}

const char* Layer_GroupName(int32_t code)
{
    if (code < kLayerGroupFirst || code > kLayerGroupLast)
        return "";
    return Msg_GetText(kNamesModule, kGroupNameBase + code - kLayerGroupFirst);
}

int Layer_TypeInGroup(int32_t type, int32_t code)
{
    // A plain type code thus acts as a group of one, and callers can pass either sort of code.
    if (type == code)
        return 1;
    for (const GroupMembers& g : kGroups_) {
        if (g.code != code)
            continue;
        for (int i = 0; i < g.count; ++i)
            if (g.types[i] == type)
                return 1;
    }
    return 0;
}

// The suffix is kept whole and the type name gives way. Ordinal 1 gives " (2nd)", 6 characters, so
// the type name is cut to 15 - 6 = 9. Layer_SetName then drops the blanks, which leaves the stored
// name shorter than 15. Ordinal 0 gets no suffix.
void Layer_AutoName(Layer* layer)
{
    if (!layer)
        return;
    char name[kNameTextSize];
    Str_CopyN(name, Layer_TypeName(layer->type, 0), kNameTextSize);
    if (layer->ordinal > 0) {
        int e = layer->ordinal + 1;
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, " (%d%s)", e, ordinalSuffix(e));
        int keep = kLayerNameSize - 1 - static_cast<int>(std::strlen(suffix));
        if (keep < 0)
            keep = 0;
        if (static_cast<int>(std::strlen(name)) > keep)
            name[keep] = '\0';
        std::strncat(name, suffix, sizeof name - std::strlen(name) - 1);
    }
    Layer_SetName(layer, name);
}

void Layer_AutoNameAll(LayerList* list)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        Layer_AutoName(layer);
}

char* Layer_FormatLabel(const Layer* layer, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    const char* form = Layer_GetNegative(layer) ? "L%d(Neg):%s" : "L%d:%s";
    // A null layer gives "L0:", from the number -1 and an empty name.
    std::snprintf(buffer, static_cast<size_t>(size), form, Layer_GetNumber(layer) + 1, Layer_GetName(layer));
    return buffer;
}

char* Layer_FormatLabelWithType(const Layer* layer, char* buffer, int size)
{
    char label[kLayerLabelSize];
    Layer_FormatLabel(layer, label, sizeof label);
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s  : %s", label, Layer_TypeLabel(layer));
    return buffer;
}

// The outputs are set to "nothing found" first, so an early return leaves no stale values.
// "L3(Neg):GND" gives number 2 and name "GND": the digits are sought from the start of the text
// and strtol stops at the bracket. The name ends at the first blank, so a type appended by
// Layer_FormatLabelWithType is left out.
void Layer_ParseLabel(const char* text, int32_t* number, char* name, int nameSize)
{
    if (number)
        *number = -1;
    if (name && nameSize > 0)
        name[0] = '\0';
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon)
        return;
    const char* digit = text;
    while (*digit && !std::isdigit(static_cast<unsigned char>(*digit)))
        ++digit;
    if (!*digit)
        return;
    long value = std::strtol(digit, nullptr, 10);
    if (number)
        *number = static_cast<int32_t>(value - 1);
    const char* word = colon + 1;
    while (*word && std::isspace(static_cast<unsigned char>(*word)))
        ++word;
    int n = 0;
    while (name && word[n] && !std::isspace(static_cast<unsigned char>(word[n])) && n < nameSize - 1) {
        name[n] = word[n];
        ++n;
    }
    if (name && nameSize > 0)
        name[n] = '\0';
}

int32_t Layer_ParseTypeText(const char* text, int32_t* ncKindFlag)
{
    if (ncKindFlag)
        *ncKindFlag = 0;
    if (Str_IsBlank(text))
        return -1;
    // Group names are matched against the whole text, without brackets; type names are accepted
    // only inside them.
    for (int32_t code = kLayerGroupFirst; code <= kLayerGroupLast; ++code)
        if (std::strcmp(text, Layer_GroupName(code)) == 0)
            return code;
    const char* close = text[0] == '[' ? std::strchr(text, ']') : nullptr;
    if (!close)
        return -1;
    char inner[kNameTextSize];
    // For "[AB]" close - text is 3: the two characters and room for the terminator.
    Str_CopyN(inner, text + 1, static_cast<int>(close - text) < kNameTextSize ? static_cast<int>(close - text)
                                                                             : kNameTextSize);
    for (int32_t type = 0; type <= 20; ++type)
        if (std::strcmp(inner, Layer_TypeName(type, 0)) == 0)
            return type;
    // The NC type has two names, so it is tried once for each kind and the matching kind is
    // reported.
    for (int32_t kind = 0; kind <= 1; ++kind) {
        if (std::strcmp(inner, Layer_TypeName(kLayerTypeNc, kind)) == 0) {
            if (ncKindFlag)
                *ncKindFlag = kind;
            return kLayerTypeNc;
        }
    }
    return -1;
}

int Layer_IsPlainType(int32_t code) { return code < kLayerGroupFirst || code > kLayerGroupLast ? 1 : 0; }

int Layer_MatchesGroup(const Layer* layer, int32_t code, int32_t ncKind)
{
    // No group contains the NC type, and other types answer kind 0, so a group code matches only
    // with ncKind 0. Code 21 with ncKind 1 matches just the NC layers of kind 1.
    return Layer_TypeInGroup(Layer_GetType(layer), code) && Layer_GetNcKind(layer) == ncKind ? 1 : 0;
}

// A strict order for sorting: groups come before plain types, groups go by code, and plain types
// by layer number with their codes ignored. Equal entries answer 0 both ways.
int Layer_GroupLess(int32_t codeA, int32_t numberA, int32_t codeB, int32_t numberB)
{
    bool groupA = !Layer_IsPlainType(codeA);
    bool groupB = !Layer_IsPlainType(codeB);
    if (groupA != groupB)
        return groupA ? 1 : 0;
    if (groupA)
        return codeA < codeB ? 1 : 0;
    return numberA < numberB ? 1 : 0;
}

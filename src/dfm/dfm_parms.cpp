// The parameter sets of the fabrication checks, kept as the run list text of the result store.
#include "dfm/dfm_parms.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/err_store.h"

namespace {

// Turns run list text into parameter sets and adds a new set by writing a line into that same
// text. No parsed copy is kept: DfmParm_List parses the store's text afresh on each call and the
// id lookups go through it, so a set added by DfmParm_IdFor is found at once. The table kKinds
// serves both directions, giving a kind's keyword, its section marks and how many numbers follow
// the id. Sets come out in the reverse of their order in the text, and searches take the first
// match.
struct ParmKind {
    int kind;
    const char* record;
    const char* section;
    const char* end;
    int values;  // values read after the id
    int compare; // of them, compared by IdFor
};

// For acid traps and slivers the count of values includes the trailing 0 that lineOf writes. It
// has to parse as a number but is not kept.
const ParmKind kKinds[] = {
    {kErrKindAcidTraps, "ACID_TRAP_ERROR", "*ACID_TRAP_ERROR", "*ACID_TRAP_ERROR_END", 3, 2},
    {kErrKindSlivers, "SLIVER_ERROR", "*SLIVER_ERROR", "*SLIVER_ERROR_END", 2, 1},
    {kErrKindBridges, "BRIDGE_ERROR", "*BRIDGE_ERROR", "*BRIDGE_ERROR_END", 2, 2},
    {kErrKindStarvedThermals, "STARVED_THERMAL_ERROR", "*STARVED_THERMAL_ERROR", "*STARVED_THERMAL_ERROR_END", 2,
     2},
    {kErrKindPinHoles, "PIN_HOLE_ERROR", "*PIN_HOLE_ERROR", "*PIN_HOLE_ERROR_END", 1, 1},
};

const ParmKind* kindOf(int kind)
{
    for (const ParmKind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next whitespace-delimited token of the text from *at; empty at the end.
std::string_view nextToken(std::string_view text, size_t* at)
{
    size_t i = *at;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    const size_t start = i;
    while (i < text.size() && !isSpace(text[i]))
        ++i;
    *at = i;
    return text.substr(start, i - start);
}

// A whole 32-bit number, sign allowed; nothing else.
bool wholeNumber(std::string_view token, int32_t* out)
{
    // Eleven characters are enough for -2147483648, and the limit leaves room in the buffer for
    // the terminator.
    if (token.empty() || token.size() > 11)
        return false;
    char buffer[16];
    std::memcpy(buffer, token.data(), token.size());
    buffer[token.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(buffer, &end, 10);
    // The end test rejects a token such as 12x. The wider type lets 2147483648 parse and then fail
    // the range test instead of wrapping.
    if (errno != 0 || end != buffer + token.size() || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

std::string lineOf(const ParmKind& k, const DfmParmSet& s)
{
    char line[128];
    switch (k.kind) {
    case kErrKindAcidTraps: std::snprintf(line, sizeof line, "%s %d %d %d 0\n", k.record, s.id, s.a, s.b); break;
    case kErrKindSlivers:
    case kErrKindPinHoles:
        std::snprintf(line, sizeof line, k.kind == kErrKindSlivers ? "%s %d %d 0\n" : "%s %d %d\n", k.record, s.id,
                      s.a);
        break;
    default: std::snprintf(line, sizeof line, "%s %d %d %d\n", k.record, s.id, s.a, s.b); break;
    }
    return line;
}

} // namespace

std::vector<DfmParmSet> DfmParm_Parse(int kind, const std::string& text)
{
    std::vector<DfmParmSet> sets;
    const ParmKind* k = kindOf(kind);
    if (!k)
        return sets;
    size_t at = 0;
    for (std::string_view t = nextToken(text, &at); !t.empty(); t = nextToken(text, &at)) {
        // The section marks begin with an asterisk, so they differ from the keyword and are passed
        // over here.
        if (t != k->record)
            continue;
        int32_t v[4] = {0, 0, 0, 0};
        bool good = true;
        // The count starts at 0 for the id, so acid traps, with three values, fill the four places
        // of v exactly.
        for (int i = 0; i <= k->values && good; ++i)
            good = wholeNumber(nextToken(text, &at), &v[i]);
        if (good)
            sets.push_back(DfmParmSet{v[0], v[1], k->values > 1 && k->kind != kErrKindSlivers ? v[2] : 0});
    }
    // The last line read is the head of the list.
    return std::vector<DfmParmSet>(sets.rbegin(), sets.rend());
}

std::vector<DfmParmSet> DfmParm_List(Workspace* w, int kind)
{
    ErrStore* s = Err_Store(w);
    if (!s || kind < 0 || kind >= kErrSavedKindCount)
        return {};
    return DfmParm_Parse(kind, s->runLists[kind]);
}

int32_t DfmParm_IdFor(Workspace* w, int kind, int32_t a, int32_t b)
{
    const ParmKind* k = kindOf(kind);
    ErrStore* s = Err_Store(w);
    if (!k || !s)
        return 0;
    // Parsing leaves b at 0 for these kinds, so another b would match no stored set and add a
    // duplicate on every call.
    if (k->compare == 1)
        b = 0;
    int32_t highest = 0;
    for (const DfmParmSet& set : DfmParm_List(w, kind)) {
        if (set.a == a && set.b == b)
            return set.id;
        if (set.id > highest)
            highest = set.id;
    }
    // No higher id fits, so the answer is 0 and the text stays unchanged.
    if (highest == INT32_MAX)
        return 0;
    // Ids 1 and 3 in the list give 4 here; gaps are not filled.
    const DfmParmSet added{highest + 1, a, b};
    std::string& text = s->runLists[kind];
    // A new line goes in front of the section's end line, so that it is read last (the head).
    const size_t end = text.rfind(k->end);
    if (text.empty()) {
        text = std::string(k->section) + "\n" + lineOf(*k, added) + k->end + "\n";
    } else if (end == std::string::npos) {
        // A text without its end line may also lack the last line break, and the new keyword would
        // then run into the previous token.
        if (text.back() != '\n')
            text += '\n';
        text += lineOf(*k, added) + k->end + "\n";
    } else {
        // Finds the start of the end mark's line. With one pin hole set "PIN_HOLE_ERROR 1 5" the
        // end mark stands at offset 35 and the break before it at 34, so the new line goes in at
        // 35. Without an earlier break it goes in at 0.
        const size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        text.insert(lineStart == std::string::npos ? 0 : lineStart + 1, lineOf(*k, added));
    }
    return added.id;
}

bool DfmParm_ById(Workspace* w, int kind, int32_t id, DfmParmSet* out)
{
    for (const DfmParmSet& set : DfmParm_List(w, kind))
        if (set.id == id) {
            *out = set;
            return true;
        }
    return false;
}

namespace {

// Shared by the lookups below: second picks b instead of a, and none is the answer when no set has
// the id.
int32_t field(Workspace* w, int kind, int32_t id, bool second, int32_t none)
{
    DfmParmSet s;
    return DfmParm_ById(w, kind, id, &s) ? (second ? s.b : s.a) : none;
}

} // namespace

int32_t AcidTrapParm_SizeById(Workspace* w, int32_t id) { return field(w, kErrKindAcidTraps, id, false, 0); }
int32_t SliverParm_SizeById(Workspace* w, int32_t id) { return field(w, kErrKindSlivers, id, false, 0); }
int32_t PinHoleParm_SizeById(Workspace* w, int32_t id) { return field(w, kErrKindPinHoles, id, false, 0); }
int32_t BridgeParm_CopperLayerById(Workspace* w, int32_t id) { return field(w, kErrKindBridges, id, false, -1); }
int32_t BridgeParm_DistanceById(Workspace* w, int32_t id) { return field(w, kErrKindBridges, id, true, 0); }
int32_t StarvedParm_ClearanceById(Workspace* w, int32_t id)
{
    return field(w, kErrKindStarvedThermals, id, false, 0);
}
int32_t StarvedParm_MinTiesById(Workspace* w, int32_t id) { return field(w, kErrKindStarvedThermals, id, true, 0); }

// The Symbol editor's drill rules: the ones a new symbol drill and drill sequence get.
#include "ncdata/nc_drill_spec.h"

#include <algorithm>

#include "ncdata/nc_data.h"

namespace {

constexpr int32_t kNoLargestLimit = 715000000;
constexpr int32_t kMaxToolNumber = 99;

} // namespace

SymDrillSpec* DrillSpec_Of(Workspace* w)
{
    NcState* s = Nc_State(w);
    return s ? &s->symDrill : nullptr;
}

// Both markers for no limit, 0 from the smallest rule and 715,000,000 from the largest, come out
// as not set, as do negative and higher values.
int DrillSpec_LimitIsSet(int32_t limit) { return limit >= 1 && limit < kNoLargestLimit ? 1 : 0; }

void DrillSpec_DrillWords(const SymDrillSpec* rules, int32_t words[8])
{
    // Null rules fall back to the member defaults, so the caller's array is filled either way: 1,
    // 0, 1, 0, 0, 1, then drill type 2 and flag 0.
    const SymDrillSpec initial{};
    const SymDrillSpec& s = rules ? *rules : initial;
    std::copy(s.drill, s.drill + kDrillSpecWords, words);
    words[6] = s.drillType;
    words[7] = 0;
}

void DrillSpec_SequenceWords(const SymDrillSpec* rules, int32_t words[15])
{
    const SymDrillSpec initial{};
    const SymDrillSpec& s = rules ? *rules : initial;
    std::copy(s.first, s.first + kDrillSpecWords, words);
    // The last-hit rule lands in words 6 to 11, directly behind the first-hit rule;
    // DrillSpec_TakeSequence reads the same layout back.
    std::copy(s.last, s.last + kDrillSpecWords, words + kDrillSpecWords);
    words[12] = s.drillType;
    words[13] = s.numHits;
    words[14] = 0;
}

int DrillSpec_SameRule(const int32_t* a, const int32_t* b)
{
    // Rules with an unknown mode do not match, even when their words are equal.
    if (!a || !b || a[0] != b[0] || a[0] < 1 || a[0] > 4)
        return 0;
    switch (a[0]) {
    // Two sizes of 0 do not match either: the size must be a real one.
    case 3: return a[1] > 0 && a[1] == b[1];
    case 4: return a[2] >= 1 && a[2] <= kMaxToolNumber && a[2] == b[2];
    default: {
        // Limits are compared by state first. With equal ranks, limits 0 and 715,000,000 match
        // because both are unset, while 500 against 0 does not.
        const int setA = DrillSpec_LimitIsSet(a[4]);
        if (setA != DrillSpec_LimitIsSet(b[4]) || (setA && a[4] != b[4]))
            return 0;
        return a[3] == b[3];
    }
    }
}

void DrillSpec_TakeDrill(SymDrillSpec* rules, const NcSymbolDrill* drill)
{
    if (!rules || !drill)
        return;
    std::copy(drill->words, drill->words + kDrillSpecWords, rules->drill);
    // The flag in word 7 belongs to the single hit and is not taken over.
    rules->drillType = drill->words[6];
}

void DrillSpec_TakeSequence(SymDrillSpec* rules, const NcDrillSequence* mark)
{
    if (!rules || !mark)
        return;
    std::copy(mark->words, mark->words + kDrillSpecWords, rules->first);
    std::copy(mark->words + kDrillSpecWords, mark->words + 2 * kDrillSpecWords, rules->last);
    rules->drillType = mark->words[12];
    rules->numHits = mark->words[13];
}

int DrillSym_ApplyRules(Workspace* w, NcSymbolDrill* drill)
{
    if (!drill)
        return 0;
    int32_t words[8];
    DrillSpec_DrillWords(DrillSpec_Of(w), words);
    // The old words must be recorded before the next line overwrites them.
    DrillSym_RecordChange(w, drill);
    std::copy(words, words + 7, drill->words); // the rule and the drill type; the flag stays
    return 1;
}

int DrillSeq_ApplyRules(Workspace* w, NcDrillSequence* mark)
{
    if (!mark)
        return 0;
    int32_t words[15];
    DrillSpec_SequenceWords(DrillSpec_Of(w), words);
    DrillSeq_RecordChange(w, mark);
    std::copy(words, words + 14, mark->words); // both rules, the drill type, the hits; the link stays
    return 1;
}

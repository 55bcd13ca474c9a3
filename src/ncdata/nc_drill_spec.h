#pragma once
// The rules the next symbol drill and drill sequence of the Symbol editor get: the workspace's
// symbol drill rules, and the operations that set it (so macros replay every setting).
//
// A rule is six words: mode (1 smallest, 2 largest, 3 tool size, 4 tool number), tool size
// (internal units), tool number (1 to 99), rank (0 the smallest or largest tool itself, n the
// (n+1)th), limit (only tools larger (mode 1) or smaller (mode 2) than it count; 0 and 715,000,000
// when none) and a sixth word, 1 once initialised.
#include <cstdint>

struct Workspace;
struct NcSymbolDrill;
struct NcDrillSequence;

constexpr int kDrillSpecWords = 6;

struct SymDrillSpec {
    int32_t drill[kDrillSpecWords] = {1, 0, 1, 0, 0, 1};
    int32_t first[kDrillSpecWords] = {1, 0, 1, 0, 0, 1};
    int32_t last[kDrillSpecWords] = {2, 0, 1, 0, 0, 1};
    int32_t drillType = 2; // 2 plated, 3 unplated
    int32_t layerSpec = 4;
    int32_t layerOfType = 4;
    int32_t numHits = 0;
};

// The workspace's drill rules; null without NC state.
SymDrillSpec* DrillSpec_Of(Workspace* w);
// A limit counts as set when it lies in 1 to 714,999,999.
int DrillSpec_LimitIsSet(int32_t limit);
// The words a new symbol drill carries (its rule, the drill type, a flag 0) and those of a new
// drill sequence (first-hit rule, last-hit rule, drill type, number of hits, link 0).
void DrillSpec_DrillWords(const SymDrillSpec* rules, int32_t words[8]);
void DrillSpec_SequenceWords(const SymDrillSpec* rules, int32_t words[15]);
// Whether the first-hit and last-hit rules describe the same rule (the number of hits then
// counts): the same mode, and equal valid sizes, equal valid numbers, or the same limit state,
// limit when set and rank.
int DrillSpec_SameRule(const int32_t* a, const int32_t* b);
// The rules of a picked drill hit (its rule and drill type) or drill sequence (both rules, the
// drill type and the number of hits) become the workspace's; nothing for null.
void DrillSpec_TakeDrill(SymDrillSpec* rules, const NcSymbolDrill* drill);
void DrillSpec_TakeSequence(SymDrillSpec* rules, const NcDrillSequence* mark);
// The reverse, with undo (a change entry of kind 52 or 51): the record takes the workspace's
// rules; a drill hit keeps its flag word and a sequence its link word. 0 for null.
int DrillSym_ApplyRules(Workspace* w, NcSymbolDrill* drill);
int DrillSeq_ApplyRules(Workspace* w, NcDrillSequence* mark);

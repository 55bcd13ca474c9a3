#pragma once
// The index an add of an analysis result looks up instead of walking the whole list: the kind's
// records filed by their boxes in square cells, each with its place in list order, and the
// highest number of each place. A check that adds 200,000 results would otherwise walk the list
// for every one of them.
//
// A record an add can merge with has a box that meets the new one's (grown by twice the marker
// growth when the add has a tolerance), so the cells the new box reaches hold every candidate;
// the other fields are compared on the record itself, so a repair that changes them later never
// leaves the index wrong. Records whose box is not a proper box, or spans many cells, are kept
// apart and always compared. The index answers for the list as it was at the version it was
// made for; the list's owner bumps the version on every other change.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/err_store.h"

struct ErrAddIndex {
    uint64_t version = 0;
    uint64_t next = 0; // the order the next record gets
    std::unordered_map<uint64_t, std::vector<std::pair<uint64_t, AnalysisResult*>>> cells;
    std::vector<std::pair<uint64_t, AnalysisResult*>> apart;
    std::map<std::pair<int32_t, int32_t>, int32_t> highest; // by place {number, composite}
};

// The index of the list, made again when its version moved on.
ErrAddIndex* Err_AddIndexOf(ResultList* l);
// Files a record appended to the list (the index stays current).
void Err_AddIndexFile(ErrAddIndex* x, AnalysisResult* r);
// The records whose boxes may meet the box (grown by `reach`), each once, in list order.
void Err_AddIndexCandidates(const ErrAddIndex* x, const ErrBox& box, int64_t reach,
                       std::vector<AnalysisResult*>* out);
// Whether the box is a proper one (its minimum below its maximum on both axes).
bool Err_BoxIsProper(const ErrBox& b);
// Whether an add of the box looks up cells: a proper box over few enough of them; an add of any
// other box walks the list.
bool Err_AddIndexReaches(const ErrBox& b, int64_t reach);
int32_t Err_AddIndexHighest(const ErrAddIndex* x, ErrPlace place);
// A record's box grew: it is filed again under its new box.
void Err_AddIndexRefile(ErrAddIndex* x, AnalysisResult* r, const ErrBox& before);

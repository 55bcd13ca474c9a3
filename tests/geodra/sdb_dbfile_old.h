#pragma once
// A writer of old database files for the tests: it rewrites a file of the current store revision
// in the layout of an older one, as a writer of that revision made it. Revision 4 and below count
// a data block's capacity and used words in bytes, write no large-block count and know only 64 KB
// data pages; revision 3 and below store each layer stack as its prime layer's section alone
// (no depth count, no entry flags); revision 2 and below store a data block's first two words
// swapped. The old seeds of the dbfile fuzz corpus were made with it.
#include <cstdint>
#include <vector>

// revision: 1 to 4. sections: the application controller sections the file holds (each an
// object-page list); slots: the writer's slot count (the scanner records of each layer). Answers
// an empty file when the current one cannot be told apart as expected or holds what the old layout
// cannot: a layer deeper than its stack's prime layer (below revision 4), or a large block of
// points or a data page above 64 KB.
std::vector<uint8_t> Test_ToOldStoreRevision(const std::vector<uint8_t>& current, int revision, int sections,
                                             int slots);

// The test point selection filter's blocks come from design files and fixture configuration
// files: any bytes must read without harm, a block that fails must leave the filter as it was,
// and a filter read must write and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/tp_filter.h"

namespace {

std::string written(const TpGenFilter& g, const TpFilterList& l)
{
    std::string out;
    Tpf_WriteGeneral(&g, &out);
    Tpf_WriteEntries(&l, &out);
    return out;
}

// Reads every block the text holds; the first result that is not kTpfReadOk, else kTpfReadOk.
int readAll(std::string_view text, TpGenFilter* g, TpFilterList* l)
{
    TpTextTokens tokens(text);
    for (std::string_view word = tokens.next(); !word.empty(); word = tokens.next()) {
        const std::string upper = [&] {
            std::string s(word);
            for (char& c : s)
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            return s;
        }();
        const int r = upper == "*TESTPT_GENFILTER" ? Tpf_ReadGeneral(tokens, g)
                      : upper == "*TESTPT_FILTERS" ? Tpf_ReadEntries(tokens, l)
                                                   : kTpfReadOk;
        if (r != kTpfReadOk)
            return r;
    }
    return kTpfReadOk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TpGenFilter g;
    TpFilterList l;
    if (!Tpf_SetDefaultEntries(&l))
        return 0;
    const std::string before = written(g, l);
    TpTextTokens tokens(text);
    // One block read on its own: a failure must change nothing.
    const int r = text.size() % 2 ? Tpf_ReadGeneral(tokens, &g) : Tpf_ReadEntries(tokens, &l);
    if (r != kTpfReadOk && written(g, l) != before)
        std::abort();
    readAll(text, &g, &l);
    const std::string first = written(g, l);
    TpGenFilter g2;
    TpFilterList l2;
    Tpf_SetDefaultEntries(&l2);
    if (readAll(first, &g2, &l2) != kTpfReadOk || written(g2, l2) != first)
        std::abort();
    Tpf_FreeList(&l);
    Tpf_FreeList(&l2);
    return 0;
}

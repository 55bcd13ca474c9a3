#pragma once
// The board_a design opened in a reader record for the accessor tests of figures, texts, symbols,
// fonts and copper, with finders for its named forms and references to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pi_design.h"
#include "rd_expect.h"
#include "tessel/addr_design.h"
#include "tessel/rd_query.h"

inline std::string RdTest_BoardA() { return Tessel_FixtureText("board_a.vlx"); }

class RdBoardA : public ::testing::Test {
protected:
    explicit RdBoardA(const std::string& text = RdTest_BoardA()) : d(text) {}
    FdsValue named(const char* keyword, const char* name = nullptr) { return d.child(d.design(), keyword, name); }
    FdsValue in(FdsValue form, const char* keyword, const char* name = nullptr) { return d.child(form, keyword, name); }
    ObjectRef ref(FdsValue object, FdsValue qualifier = 0) {
        ObjectRef out = d.ref(object);
        out.qualifier = qualifier;
        return out;
    }
    ObjectRef designRef(const char* keyword, const char* name = nullptr) { return ref(named(keyword, name)); }
    FdsValue textInfo() { return d.r.query.state.textInfo; }
    FdsValue layer(const char* name) { return d.child(d.r.query.state.layerStack, "LAYER", name); }
    // The nth member (from 0) of a form with the keyword.
    FdsValue nth(FdsValue form, const char* keyword, int n) {
        for (int32_t i = 0, seen = 0; i < FDSformGetCount(form); ++i) {
            const FdsValue e = FDSformGetEntity(form, static_cast<uint16_t>(i));
            if (FdsKindOf(e) == FDS_FORM && std::string(FDSformGetKeywordPtr(e)) == keyword && seen++ == n) return e;
        }
        return 0;
    }
    PiDesign d;
};

// The objects an iterator walks, each a copy of its reference; the iterator is released.
inline std::vector<ObjectRef> RdTest_Walk(PiReader& r, IterNode* it, int32_t kind) {
    std::vector<ObjectRef> out;
    int32_t status = 0;
    for (ObjectRef* ref = Iter_Next(r, it, kind, &status); status == 0 && ref && ref->object;
         ref = Iter_Next(r, it, kind, &status))
        out.push_back(*ref);
    Iter_Free(r, it, &status);
    return out;
}

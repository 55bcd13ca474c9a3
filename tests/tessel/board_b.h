#pragma once
// The board_b fixture opened for the technology and pad query tests, with finders for the forms
// they name, and its text with a piece replaced for the variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pi_design.h"
#include "tessel/rd_query.h"

inline std::string BoardB_Text() { return Tessel_FixtureText("board_b.vlx"); }
inline std::string BoardB_With(const std::string& from, const std::string& to) {
    return Tessel_Replaced(BoardB_Text(), from, to);
}
inline std::string BoardB_Dataset(const char* dataset) {
    return BoardB_With("(DATASET ARCHIVE PAD_EVAL ROUTE_ISO ROUTE_RULES)", dataset);
}

// board_b without its technology description: the whole TECHDESC form cut out.
inline std::string BoardB_WithoutDescription() {
    std::string t = BoardB_Text();
    const size_t from = t.find("\n      (TECHDESC");
    const std::string last = "(SPACINGCLASS TOP \"a\" \"b\" 200))";
    const size_t to = t.find(last);
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    return from == std::string::npos || to == std::string::npos ? t : t.erase(from, to + last.size() - from);
}

class BoardB : public ::testing::Test {
protected:
    BoardB() : d(BoardB_Text()) {}
    void reopen(const std::string& text) {
        d.open(text);
        ASSERT_EQ(d.status, 0);
    }
    const AddrDesignState& state() { return d.r.query.state; }
    ObjectRef tech() { return d.ref(state().technology); }
    ObjectRef member(FdsValue holder, const char* keyword, const char* name = nullptr) {
        return d.ref(d.child(holder, keyword, name));
    }
    ObjectRef layer(const char* name) { return member(state().layerStack, "LAYER", name); }
    ObjectRef padCode(const char* name) { return member(state().padCodeLib, "PADCODE", name); }
    ObjectRef padShape(const char* name) { return member(state().padCodeLib, "PADSHAPE", name); }
    ObjectRef net(const char* name) { return member(state().design, "NET", name); }
    // Every step of an iterator until it yields no object, freed; the references in their order.
    std::vector<ObjectRef> walkRefs(IterNode* it, ObjectRef* (*next)(PiReader&, IterNode*, int32_t*)) {
        std::vector<ObjectRef> out;
        int32_t st = 0;
        for (ObjectRef* ref = next(d.r, it, &st); ref && ref->object && out.size() < 100; ref = next(d.r, it, &st))
            out.push_back(*ref);
        Iter_Free(d.r, it, &st);
        return out;
    }
    std::vector<FdsValue> walk(IterNode* it, ObjectRef* (*next)(PiReader&, IterNode*, int32_t*)) {
        std::vector<FdsValue> out;
        for (const ObjectRef& ref : walkRefs(it, next)) out.push_back(ref.object);
        return out;
    }
    PiDesign d;
    int32_t s = -1;
};

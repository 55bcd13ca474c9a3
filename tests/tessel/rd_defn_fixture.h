#pragma once
// The board of the definition query tests: two top components sharing a package alternative, one
// on the bottom, an unplaced one, two subcircuit instances, parts, packages and a finger pad.
#include <string>

#include "pi_design.h"
#include "rd_expect.h"
#include "tessel/rd_query.h"
#include "tessel/rd_xfm_types.h"

inline std::string RdTest_BoardB() { return Tessel_FixtureText("board_b_parts.vlx"); }

class RdDefnTest : public ::testing::Test {
protected:
    explicit RdDefnTest(const std::string& text = RdTest_BoardB()) : d(text) {}
    FdsValue named(const char* keyword, const char* name) { return d.child(d.design(), keyword, name); }
    ObjectRef ref(const char* keyword, const char* name, uint32_t qualifier = 0) {
        ObjectRef r = d.ref(named(keyword, name));
        r.qualifier = qualifier;
        return r;
    }
    ObjectRef comp(const char* name) { return ref("COMPONENT", name); }
    ObjectRef pin(const char* component, const char* name) {
        return d.ref(d.child(named("COMPONENT", component), "COMPPIN", name));
    }
    FdsValue altDesc(const char* alt) { return d.child(named("PACKALT", alt), "PACKALTDESC"); }
    ObjectRef altTerm(const char* alt, const char* name, uint32_t qualifier = 0) {
        ObjectRef r = d.ref(d.child(altDesc(alt), "PACKALTTERM", name));
        r.qualifier = qualifier;
        return r;
    }
    ObjectRef partTerm(const char* part, const char* name) {
        return d.ref(d.child(d.child(named("PART", part), "PARTDESC"), "PARTTERM", name));
    }
    ObjectRef layer(const char* name) { return d.ref(d.child(d.r.query.state.layerStack, "LAYER", name)); }
    // A reference whose object is of another form type, and one without object.
    ObjectRef wrongType() { return ref("CATEGORY", "LOGIC"); }
    static ObjectRef noObject() { return ObjectRef{}; }
    // The number of members an iterator yields, freeing it.
    int walk(IterNode* it, int32_t kind, ObjectRef* first = nullptr) {
        int32_t s = 0;
        int n = 0;
        while (const ObjectRef* m = Iter_Next(d.r, it, kind, &s)) {
            if (!m->object || s) break;
            if (first && n == 0) *first = *m;
            ++n;
        }
        Iter_Free(d.r, it, &s);
        return n;
    }
    PiDesign d;
};

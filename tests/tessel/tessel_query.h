#pragma once
// A design of the fixture files loaded into a fresh pool with its query record opened on it, and
// the small finders the query tests name forms with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/test_paths.h"
#include "tessel/addr_design.h"
#include "tessel/addr_query.h"
#include "tessel/sem_attr.h"
#include "tessel_messages.h"

inline std::string Tessel_FixtureText(const char* name) {
    std::ifstream in(Test_DataPath(std::string("/tessel/") + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with one piece replaced; the piece must be there.
inline std::string Tessel_Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

inline int32_t Tessel_TypeCode(const char* name) {
    int32_t c = -1;
    DMLformTypeCode(Sem_GetSession(), name, &c);
    return c;
}

inline FdsValue Tessel_Ident(const char* text) {
    FdsValue v = 0;
    FDSidentCreate(text, &v);
    return v;
}

// The first entity of a form with the keyword whose first entity is the identifier (any, for null).
inline FdsValue Tessel_Child(FdsValue form, const char* keyword, const char* name = nullptr) {
    int32_t n = 0;
    const FdsValue* e = FDSformEntityPtr(form, &n);
    for (int32_t i = 0; e && i < n; ++i) {
        if (FdsKindOf(e[i]) != FDS_FORM || strcmp(FDSformGetKeywordPtr(e[i]), keyword) != 0) continue;
        if (!name) return e[i];
        const FdsValue first = FDSformGetEntity(e[i], 0);
        if (FdsKindOf(first) == FDS_IDENT && strcmp(FDSstringGetPtrValue(first), name) == 0) return e[i];
    }
    return 0;
}

inline uint16_t Tessel_Position(FdsValue owner, FdsValue form) { return FDSformFindEntity(owner, form); }

// The pool, the loaded design and its query record with the anchors filled and the caches built.
class TesselDesignFixture {
public:
    explicit TesselDesignFixture(const std::string& text) {
        ReaderSession& s = Sem_GetSession();
        EXPECT_EQ(Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &root_), 0);
        int32_t vorlax = Tessel_TypeCode("VORLAX");
        EXPECT_EQ(Addr_ValidateForm(s, vorlax, root_, nullptr), 0);
        q_ = std::make_unique<AddrQuery>(s);
        EXPECT_EQ(Addr_FillDesignState(*q_, root_), 0);
        Addr_BuildNameCaches(*q_);
        Tessel_Messages().clear();
    }
    AddrQuery& q() { return *q_; }
    FdsValue design() const { return q_->state.design; }
    FdsValue component(const char* name) const { return Tessel_Child(q_->state.design, "COMPONENT", name); }
    FdsValue pin(const char* component, const char* name) const { return Tessel_Child(this->component(component), "COMPPIN", name); }
    FdsValue net(const char* name) const { return Tessel_Child(q_->state.design, "NET", name); }
    FdsValue layer(const char* name) const { return Tessel_Child(q_->state.layerStack, "LAYER", name); }
    ObjectRef ref(FdsValue object) const { return {0, FDSformGetOwner(object), object, Tessel_Position(FDSformGetOwner(object), object)}; }

private:
    TesselPool pool_;
    FdsValue root_ = 0;
    std::unique_ptr<AddrQuery> q_;
};

inline std::ostream& operator<<(std::ostream& o, const ObjectRef& r) {
    return o << "{" << r.qualifier << ", " << r.container << ", " << r.object << ", " << r.index << "}";
}

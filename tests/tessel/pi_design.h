#pragma once
// A reader record with a design opened from text for the query tests, and the fixture designs.
#include <cstdio>
#include <string>

#include "tessel/pi_reader.h"
#include "tessel_messages.h"
#include "tessel_query.h"

// A reader record with a design opened from text, its messages collected.
class PiDesign {
public:
    explicit PiDesign(const std::string& text) {
        old_ = DMLsetMessageHook(Tessel_Collect);
        Tessel_Messages().clear();
        Pi_Init(r, &initStatus_);
        open(text);
    }
    ~PiDesign() {
        int32_t s = 0;
        Pi_Close(r, &s);
        DMLsetMessageHook(old_);
    }
    void open(const std::string& text) {
        text_ = text;
        FILE* in = fmemopen(text_.data(), text_.size(), "rb");
        Pi_SetInput(r, in);
        Pi_OpenDesign(r, 0, 0, &status);
        fclose(in);
        Pi_SetInput(r, nullptr);
    }
    FdsValue child(FdsValue form, const char* keyword, const char* name = nullptr) {
        return Tessel_Child(form, keyword, name);
    }
    ObjectRef ref(FdsValue object) {
        const FdsValue owner = FDSformGetOwner(object);
        return {0, owner, object, FDSformFindEntity(owner, object)};
    }
    FdsValue design() { return r.query.state.design; }

    PiReader r;
    int32_t status = -1;

private:
    int32_t initStatus_ = 0;
    std::string text_;
    DmlMessageHook old_;
};

inline std::string PiTest_Nets() { return Tessel_FixtureText("nets.vlx"); }
inline std::string PiTest_Minimal() { return Tessel_FixtureText("minimal.vlx"); }
inline std::string PiTest_Routes() { return Tessel_FixtureText("routes.vlx"); }

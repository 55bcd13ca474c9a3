#pragma once
// What the aperture-list tests share: the fixture design, its table read back as
// "D<n> type x y" rows in internal units, and warning boxes counted instead of shown.
#include <string>

#include "apertures/ap_services.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_plain.h"
#include "model/aperture_base.h"
#include "support/test_paths.h"

class ApListTest : public ApDesignTest {
protected:
    void SetUp() override
    {
        ApDesignTest::SetUp();
        saved = Ap_Services().save();
        Ap_Services().warningBox = [](Workspace*, const char* text, const char*) {
            ++warnings;
            lastWarning = text;
        };
        Ap_Services().askYesNo = nullptr;
        warnings = 0;
        lastWarning.clear();
    }
    void TearDown() override
    {
        Ap_Services().restore(saved);
        ApDesignTest::TearDown();
    }

    // "<type> <x> <y>" of the D-code; "-" when undefined.
    std::string Row(int32_t dcode) const
    {
        const int32_t index = ApBase_DcodeNumberToIndex(dcode);
        // The workspace's table of now: a list read alone replaces the table object (its load).
        const DcodeTable* table = Dcode_TableOf(f.w);
        if (!Dcode_IsDefined(table, index))
            return "-";
        return std::to_string(Dcode_GetType(table, index)) + " " + std::to_string(Dcode_GetSizeX(table, index)) +
               " " + std::to_string(Dcode_GetSizeY(table, index));
    }
    static std::string Data(const char* name) { return Test_DataPath("/apertures/") + name; }

    SvcTable::Saved saved;
    static inline int warnings = 0;
    static inline std::string lastWarning;
};

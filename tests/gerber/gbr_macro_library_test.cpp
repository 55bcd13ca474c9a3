// Macro library texts and the version 1 GAP custom apertures defined from them through the
// aperture-list hook the Gerber module registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_macro.h"
#include "gerber/gbr_macro_library.h"
#include "model/aperture_base.h"
#include "model/capdef.h"

namespace {

struct LibraryCase {
    const char* text;
    // Expected twice: as the return value and as the store's count afterwards. The store is new
    // for each case, so the two agree even where a repeated name is ignored.
    int stored;
    const char* names; // blank-separated names that must be found
};

class GbrMacroLibraryTable : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(GbrMacroLibraryTable, StoresTheAmBlocksOnly)
{
    const LibraryCase& c = GetParam();
    GbrMacroStore* store = Gbr_NewMacroStore();
    EXPECT_EQ(Gbr_StoreMacroLibrary(store, c.text), c.stored) << c.text;
    EXPECT_EQ(Gbr_MacroCount(store), c.stored) << c.text;
    std::string names = c.names;
    // "A B" is cut at the blank: the first turn takes "A" and moves on to 2, the second finds no
    // blank, so min clamps the end to 3 and takes "B". An empty list of names runs no turn.
    for (size_t at = 0; at < names.size();) {
        const size_t end = std::min(names.find(' ', at), names.size());
        EXPECT_NE(Gbr_FindMacro(store, names.substr(at, end - at).c_str()), nullptr) << c.text;
        at = end + 1;
    }
    Gbr_FreeMacroStore(store);
}

INSTANTIATE_TEST_SUITE_P(Texts, GbrMacroLibraryTable, ::testing::Values(
    LibraryCase{"",                                              0, ""},
    LibraryCase{"no blocks at all",                              0, ""},
    LibraryCase{"%FSLAX24Y24*%\n%AMA*1,1,0.1,0,0*%\n",           1, "A"},   // other blocks passed over
    LibraryCase{"%AMA*1,1,0.1,0,0*%%AMB*1,1,0.2,0,0*%",          2, "A B"},
    LibraryCase{"%AMA*1,1,0.1,0,0*%%AMA*1,1,0.9,0,0*%",          1, "A"},   // first one stays
    LibraryCase{"%AM*1,1,0.1,0,0*%",                             0, ""},    // no name
    LibraryCase{"%AMNOSTAR%",                                    0, ""},    // no name block
    LibraryCase{"%AMOPEN*1,1,0.1,0,0*",                          1, "OPEN"}, // unclosed: to the end
    LibraryCase{"%\r\nAMLINES\r\n*1,1,\r\n0.1,0,0*%",            1, "LINES"}));

class GbrGapMacroLibraryTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        // The hooks go into a table that outlives the test, so its state is saved before
        // registering and put back in TearDown.
        saved = Ap_Services().save();
        Gbr_RegisterApListHooks();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0); // macro values in inches
    }
    void TearDown() override
    {
        Ap_Services().restore(saved);
        GbrDesignTest::TearDown();
    }
    const Aperture* apertureOf(int32_t dcode) const { return Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(dcode)); }
    static int itemCount(const CapDef* def)
    {
        int n = 0;
        for (Item* it = Item_First(def->items); it; it = it->next)
            ++n;
        return n;
    }

    SvcTable::Saved saved;
};

// RING is a dark disc of 0.1 inch with a clear one of 0.05 inch in it, with line ends between its
// blocks; DOT is one disc of 0.02 inch.
constexpr const char* kLibrary = "%AMRING*\r\n1,1,0.1,0,0*\r\n1,0,0.05,0,0*%\r\n%AMDOT*1,1,0.02,0,0*%\r\n";

TEST_F(GbrGapMacroLibraryTest, ACustomLineDefinesItsDcodeFromTheLibraryMacro)
{
    ASSERT_EQ(Gap_ReadText(w, "GAPFile Version 1\nD20 CUSTOM RING\nD21 CUSTOM DOT\n", kLibrary), kGapRead);
    const Aperture* ring = apertureOf(20);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->GetType(), kApTypeCustom);
    ASSERT_NE(ring->GetCustomDef(), nullptr);
    EXPECT_STREQ(Obj_CapDefName(ring->GetCustomDef()), "RING");
    EXPECT_EQ(itemCount(ring->GetCustomDef()), 2); // the clear circle too: line ends were dropped
    // At 12,700,000 units an inch, the 0.1 inch disc measures 1,270,000 and DOT's 0.02 inch below
    // measures 254,000.
    EXPECT_EQ(ring->GetSizeX(), 1270000);
    ASSERT_NE(apertureOf(21), nullptr);
    EXPECT_EQ(apertureOf(21)->GetType(), kApTypeCustom);
    EXPECT_EQ(apertureOf(21)->GetSizeX(), 254000);
}

TEST_F(GbrGapMacroLibraryTest, AMacroMissingFromTheLibraryDefinesNothing)
{
    // A name the library lacks does not fail the read: the list still counts as read and the
    // D-code stays undefined. The second read asks for RING, which kLibrary has, but passes an
    // empty library text.
    ASSERT_EQ(Gap_ReadText(w, "GAPFile Version 1\nD22 CUSTOM NOSUCH\n", kLibrary), kGapRead);
    EXPECT_FALSE(Dcode_IsDefined(table, ApBase_DcodeNumberToIndex(22)));
    ASSERT_EQ(Gap_ReadText(w, "GAPFile Version 1\nD23 CUSTOM RING\n", ""), kGapRead);
    EXPECT_FALSE(Dcode_IsDefined(table, ApBase_DcodeNumberToIndex(23)));
    EXPECT_EQ(Obj_FindCapDef(Obj_DesignCapDefs(w, 0), "NOSUCH"), nullptr);
}

TEST_F(GbrGapMacroLibraryTest, RegisteringKeepsTheOtherHooks)
{
    int (*reader)(Workspace*, std::string_view, size_t*) = [](Workspace*, std::string_view, size_t*) { return 0; };
    Ap_Services().readCapLibrary = reader;
    // SetUp has registered the hooks once already; this second call must set its own entry again
    // and leave readCapLibrary as the test set it.
    Gbr_RegisterApListHooks();
    EXPECT_EQ(Ap_Services().readCapLibrary.function(), reader);
    EXPECT_EQ(Ap_Services().defineFromMacroLibrary.function(), Gbr_DefineFromMacroLibrary);
}

} // namespace

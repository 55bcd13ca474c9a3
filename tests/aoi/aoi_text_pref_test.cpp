// The AOI number texts and the [Camtek] settings with their repairs.
#include <gtest/gtest.h>

#include "aoi/aoi_pref.h"
#include "aoi/aoi_text.h"
#include "aoi_env.h"

namespace {

// Reads the stored text without the repairs of the AoiPref readers. A missing key and an empty
// value both come back as "".
std::string setting(const char* key)
{
    char buffer[kAoiTextSize] = {};
    Pref_ReadString(kAoiPrefSection, key, "", buffer, sizeof buffer);
    return buffer;
}

TEST(AoiText, BoxAndPointTexts)
{
    // The parts are read in the order xmin, ymax, xmax, ymin, and those left out are 0, here ymin.
    const Box b = AoiText_ToBox("10,20,30");
    EXPECT_EQ(b.xmin, 10);
    EXPECT_EQ(b.ymax, 20);
    EXPECT_EQ(b.xmax, 30);
    EXPECT_EQ(b.ymin, 0);
    EXPECT_EQ(AoiText_FromBox(Box{0, 500, 1000, 0}), "0,500,1000,0");
    const Box two = AoiText_ToBox("10,20");
    EXPECT_EQ(two.xmax, 0);
    EXPECT_EQ(two.ymin, 0);
    const Box none = AoiText_ToBox("");
    EXPECT_EQ(none.xmin, 0);
    EXPECT_EQ(none.ymax, 0);
    EXPECT_EQ(AoiText_ToPoint("7,").y, 7); // an empty part after the comma repeats x
    EXPECT_EQ(AoiText_ToPoint("7,-3").y, -3);
    EXPECT_EQ(AoiText_FromPoint(-1, 2), "-1,2");
    // A number too large for 32 bits is held at the limit instead of wrapping, and reading stops
    // at the first character that is no digit, so "-12abc" gives -12.
    EXPECT_EQ(AoiText_ToInt("99999999999"), INT32_MAX);
    EXPECT_EQ(AoiText_ToInt("-12abc"), -12);
    EXPECT_EQ(AoiText_FromFloat(1.0f), "1.000000");
}

TEST(AoiText, StrictReadersRefuseWhatTheWritersNeverWrite)
{
    int32_t v = 0;
    // Blanks around the number are allowed and the lowest 32-bit value still fits; 2147483648 is
    // one above the highest and is refused, not clamped as in AoiText_ToInt.
    EXPECT_TRUE(AoiText_ParseInt(" -2147483648 ", &v));
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_FALSE(AoiText_ParseInt("2147483648", &v));
    EXPECT_FALSE(AoiText_ParseInt("12x", &v));
    EXPECT_FALSE(AoiText_ParseInt("", &v));
    Box b{};
    EXPECT_TRUE(AoiText_ParseBox("1,2,3,4", &b));
    EXPECT_FALSE(AoiText_ParseBox("1,2,3", &b));
    // A part too many is refused just like one too few; the lenient AoiText_ToBox fills up missing
    // parts instead.
    EXPECT_FALSE(AoiText_ParseBox("1,2,3,4,5", &b));
    GeomPoint p{};
    EXPECT_FALSE(AoiText_ParsePoint("1", &p));
    double d = 0;
    EXPECT_TRUE(AoiText_ParseReal("1.500000", &d));
    EXPECT_FALSE(AoiText_ParseReal("nan", &d));
    // The text is well formed, but its value exceeds the range of a double.
    EXPECT_FALSE(AoiText_ParseReal("1e999", &d));
}

TEST(AoiText, EditBoxTests)
{
    // An empty box and blanks between digits pass, whereas an exponent, a decimal comma or a
    // doubled sign do not.
    for (const char* good : {"-12.5", "1 000", "", "+3"})
        EXPECT_EQ(AoiText_IsNumber(good), 1) << good;
    for (const char* bad : {"1e3", "12,5", "--1"})
        EXPECT_EQ(AoiText_IsNumber(bad), 0) << bad;
    EXPECT_EQ(AoiText_IsNonNegInt("-1"), 0);
    EXPECT_EQ(AoiText_IsNonNegReal("0"), 1);
}

TEST(AoiText, BoxFromCorners)
{
    const Box b = AoiBox_FromCorners(30, 5, 10, 25);
    EXPECT_EQ(b.xmin, 10);
    EXPECT_EQ(b.ymax, 25);
    EXPECT_EQ(b.xmax, 30);
    EXPECT_EQ(b.ymin, 5);
    // Corners with the same x give no width, and both x values become 0 instead of staying at 10;
    // the y values are still sorted and kept.
    const Box flat = AoiBox_FromCorners(10, 5, 10, 25);
    EXPECT_EQ(flat.xmin, 0);
    EXPECT_EQ(flat.xmax, 0);
    EXPECT_EQ(flat.ymax, 25);
    EXPECT_EQ(flat.ymin, 5);
}

using AoiPref = AoiTest;

TEST_F(AoiPref, MissingKeysGiveTheDefaults)
{
    EXPECT_EQ(AoiPref_DefMachineType(), 1);
    EXPECT_EQ(AoiPref_DefLayup(), 0);
    EXPECT_EQ(AoiPref_DefPolarity(), 0);
    EXPECT_EQ(AoiPref_DefRotation(), 0);
    EXPECT_EQ(AoiPref_DefEtch(), 0.0);
    EXPECT_EQ(AoiPref_DefXStretch(), 1.0);
    EXPECT_EQ(AoiPref_DefYStretch(), 1.0);
    // The argument picks the machine type, 0 for artwork and 1 for panel, and each has its own
    // default.
    EXPECT_EQ(AoiPref_DefResolution(0), 7);
    EXPECT_EQ(AoiPref_DefResolution(1), 10);
    EXPECT_EQ(AoiPref_DefLayerView(), "top");
    EXPECT_EQ(AoiPref_DefCalib(), "C0");
    EXPECT_EQ(AoiPref_DefAoiSet(), "2v50");
    EXPECT_EQ(AoiPref_FirstByte(), '1');
    std::string share;
    EXPECT_FALSE(AoiPref_ShareName(&share));
}

// One setting as written to the file, the reader to call, the code it must return and the text it
// must leave behind.
struct RepairCase {
    const char* key;
    const char* value;
    int32_t (*read)();
    int32_t code;
    const char* after; // the file's value afterwards
};

// The table needs readers without arguments, so these two fix the machine type.
int32_t artResolution() { return AoiPref_DefResolution(0); }
int32_t panelResolution() { return AoiPref_DefResolution(1); }

class AoiPrefRepair : public AoiTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(AoiPrefRepair, BadWordsAreRepairedInTheFile)
{
    const RepairCase& c = GetParam();
    Pref_WriteString(kAoiPrefSection, c.key, c.value);
    // The read must come before the look at the file, because reading is what repairs the value.
    EXPECT_EQ(c.read(), c.code) << c.key << "=" << c.value;
    EXPECT_EQ(setting(c.key), c.after) << c.key << "=" << c.value;
}

// Valid words stay as typed, even "Artwork" and "CORE" in other cases; bad ones are replaced by
// the default. Resolutions run from 1 to 12: 0 and 13 fall back to 7 for artwork and 10 for panel.
// Rotation codes do not follow the angle: -90 is 1 and 90 is 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, AoiPrefRepair,
    ::testing::Values(RepairCase{"camtek_def_rotation", "45", AoiPref_DefRotation, 0, "0"},
                      RepairCase{"camtek_def_rotation", "90", AoiPref_DefRotation, 2, "90"},
                      RepairCase{"camtek_def_rotation", "-90", AoiPref_DefRotation, 1, "-90"},
                      RepairCase{"camtek_def_machinetype", "Artwork", AoiPref_DefMachineType, 0, "Artwork"},
                      RepairCase{"camtek_def_machinetype", "film", AoiPref_DefMachineType, 1, "panel"},
                      RepairCase{"camtek_def_layup", "CORE", AoiPref_DefLayup, 1, "CORE"},
                      RepairCase{"camtek_def_layup", "glass", AoiPref_DefLayup, 0, "foil"},
                      RepairCase{"camtek_def_polarity", "bad", AoiPref_DefPolarity, 0, "positive"},
                      RepairCase{"camtek_def_resolution_panel", "0", panelResolution, 10, "10"},
                      RepairCase{"camtek_def_resolution_panel", "13", panelResolution, 10, "10"},
                      RepairCase{"camtek_def_resolution_art", "12", artResolution, 12, "12"},
                      RepairCase{"camtek_def_resolution_art", "1", artResolution, 1, "1"},
                      RepairCase{"camtek_def_resolution_art", "13", artResolution, 7, "7"},
                      RepairCase{"camtek_def_resolution_art", "0", artResolution, 7, "7"},
                      RepairCase{"camtek_def_alignmethod", "10", AoiPref_DefAlignMethod, 10, "10"},
                      RepairCase{"camtek_def_alignmethod", "11", AoiPref_DefAlignMethod, 0, "0"}));

TEST_F(AoiPref, ShareNameGetsItsSeparator)
{
    std::string share;
    Pref_WriteString(kAoiPrefSection, "camtek_sharename", "/srv/aoi");
    ASSERT_TRUE(AoiPref_ShareName(&share));
    EXPECT_EQ(share, "/srv/aoi/");
    // A name that already ends in the separator must not get a second one.
    Pref_WriteString(kAoiPrefSection, "camtek_sharename", "/srv/aoi/");
    ASSERT_TRUE(AoiPref_ShareName(&share));
    EXPECT_EQ(share, "/srv/aoi/");
}

TEST_F(AoiPref, AoiSetsStopAtTheFirstGap)
{
    Pref_WriteString(kAoiPrefSection, "camtek_aoi_set_1", "2v20");
    Pref_WriteString(kAoiPrefSection, "camtek_aoi_set_2", "2v50");
    // Number 3 is missing, so the reader stops after 2 and never reaches this one.
    Pref_WriteString(kAoiPrefSection, "camtek_aoi_set_4", "late");
    AoiList<AoiText> sets;
    AoiPref_AoiSets(&sets);
    ASSERT_EQ(sets.count, 2);
    EXPECT_STREQ(sets.head->data->text, "2v20");
    EXPECT_STREQ(sets.tail->data->text, "2v50");
    // The list is filled for the caller, who has to clear it.
    AoiList_Clear(&sets);
}

TEST_F(AoiPref, WritersWriteTheWordsAndRemoveTheKey)
{
    AoiPref_SetDefMachineType(0, 1);
    EXPECT_EQ(setting("camtek_def_machinetype"), "artwork");
    AoiPref_SetDefRotation(kAoiRotMinus90, 1);
    EXPECT_EQ(setting("camtek_def_rotation"), "-90");
    AoiPref_SetDefEtch(0.5, 1);
    EXPECT_EQ(setting("camtek_def_etch"), "0.500000");
    // The value comes first, then the machine type, here panel; the last argument says whether to
    // write the key or remove it.
    AoiPref_SetDefResolution(3, 1, 1);
    EXPECT_EQ(setting("camtek_def_resolution_panel"), "3");
    // A last argument of 0 removes the key whatever the value, and the reader then falls back to
    // its default.
    AoiPref_SetDefRotation(0, 0);
    EXPECT_EQ(setting("camtek_def_rotation"), "");
    EXPECT_EQ(AoiPref_DefRotation(), 0);
}

} // namespace

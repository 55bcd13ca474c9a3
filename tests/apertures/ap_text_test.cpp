// The definition text: parsing, unit conversion, and the round trip text -> aperture -> text.
#include <string>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"

namespace {

constexpr int kMil = 0;
constexpr int kMm = 1;
constexpr int kInch = 2;
constexpr int kInternal = 3;

class ApText : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
    ApParamSet set;
};

TEST_F(ApText, ParsesShapeModifierAndLabelledParameters)
{
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:10", kMil));
    EXPECT_EQ(set.baseShape, 1);
    EXPECT_EQ(set.modifier, 0);
    EXPECT_EQ(ApText_GetInt(&set, kApLabelD), 127000);
    EXPECT_EQ(set.params[kApLabelD].order, 2);

    ASSERT_TRUE(ApText_ParseInUnit(&set, "Rectangle Rnd w:10 h:5 r:1 ul:1 ur:1 ll:0 lr:0 a:0", kMil));
    EXPECT_EQ(Ap_TypeOfShape(set.baseShape, set.modifier), 11);
    EXPECT_EQ(set.params[kApLabelW].order, 3);
    EXPECT_TRUE(ApText_IsNonZero(&set, kApLabelUl));
    EXPECT_FALSE(ApText_IsNonZero(&set, kApLabelLl));
}

TEST_F(ApText, AcceptsAndRefusesAsTheVocabularySays)
{
    struct Row {
        const char* text;
        bool accepted;
    } rows[] = {
        {"Round D:10", true},          // labels ignore case
        {"Round dd:10", false},        // no such label
        {"Round s:1 sa:45", true},     // "s" does not swallow "sa"
        {"Thermal n:4.5", false},      // a whole number written with a point
        {"Thermal n:4", true},
        {"Round d10", false},          // no colon
        {"Round d:abc", false},        // no number
        {"[None] d:1", false},         // no base shape
        {"Round Bogus d:1", false},    // unknown modifier word
        {"MyPad nm:PAD1 a:90", true},  // unknown first word: custom
        {"Round d:", true},            // an empty value reads as 0
        {"   ", false},
        {"", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ApText_ParseInUnit(&set, r.text, kMil), r.accepted) << r.text;
    EXPECT_FALSE(ApText_ParseInUnit(nullptr, "Round d:1", kMil));
    EXPECT_FALSE(ApText_ParseInUnit(&set, nullptr, kMil));
}

TEST_F(ApText, CustomWordKeepsNameAndAngle)
{
    ASSERT_TRUE(ApText_ParseInUnit(&set, "MyPad nm:PAD1 a:90", kMil));
    EXPECT_EQ(set.baseShape, 6);
    EXPECT_STREQ(ApText_GetText(&set, kApLabelNm), "PAD1");
    EXPECT_DOUBLE_EQ(ApText_GetReal(&set, kApLabelA), 90.0);
}

// A name is as long as a custom aperture definition's may be (35 characters): a Gerber macro's
// definition is named after the macro (up to 31 characters) and its D-code ("-D1000"), and a
// saved custom aperture whose name was cut at 32 characters could not be opened again.
TEST_F(ApText, NameAsLongAsADefinitionNameIsTheLimit)
{
    std::string name(35, 'N');
    EXPECT_TRUE(ApText_ParseInUnit(&set, ("X nm:" + name).c_str(), kMil));
    EXPECT_FALSE(ApText_ParseInUnit(&set, ("X nm:" + name + "N").c_str(), kMil));
    EXPECT_EQ(std::string(set.params[kApLabelNm].text), name);
}

TEST_F(ApText, LengthsConvertFromEveryUnit)
{
    struct Row {
        const char* text;
        int unit;
        int32_t expected;
    } rows[] = {
        {"Round d:10", kMil, 127000},     {"Round d:0.5", kMil, 6350},   {"Round d:1", kMm, 500000},
        {"Round d:0.05", kInch, 635000},  {"Round d:1234", kInternal, 1234},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, r.unit)) << r.text;
        EXPECT_EQ(ApText_GetInt(&set, kApLabelD), r.expected) << r.text;
    }
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:10.4", kInternal));
    EXPECT_EQ(set.params[kApLabelD].valueType, kApValueReal) << "no conversion in internal units";
}

// A real value beyond the int32 range reads as the nearest value in range: the cast to int was
// undefined behaviour for a size the text gives in a large unit.
TEST_F(ApText, RealBeyondTheIntRangeReadsSaturated)
{
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:1111111111111.1", kInternal));
    ASSERT_EQ(set.params[kApLabelD].valueType, kApValueReal);
    EXPECT_EQ(ApText_GetInt(&set, kApLabelD), INT32_MAX);
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:-1111111111111.1", kInternal));
    EXPECT_EQ(ApText_GetInt(&set, kApLabelD), INT32_MIN);
}

// An angle written without decimals is read as the number written, even past the whole numbers'
// range: a rotation of many turns, as a definition text gives it back, is not clamped to another.
TEST_F(ApText, WholeAngleBeyondTheIntRangeReadsAsWritten)
{
    struct Row {
        const char* text;
        double angle;
    } rows[] = {
        {"Square s:60 a:911111111111000", 911111111111000.0},
        {"Square s:60 a:-99999999999x", -99999999999.0},
        {"Square s:60 a:2147483647", 2147483647.0},
        {"Square s:60 a:-2147483648", -2147483648.0},
        {"Square s:60 a:45", 45.0},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kInternal)) << r.text;
        ASSERT_EQ(set.params[kApLabelA].valueType, kApValueReal) << r.text;
        EXPECT_EQ(ApText_GetReal(&set, kApLabelA), r.angle) << r.text;
    }
}

TEST_F(ApText, OutOfRangeLabelIndexReadsAsAbsent)
{
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:10", kMil));
    EXPECT_FALSE(ApText_Has(&set, -1));
    EXPECT_FALSE(ApText_Has(&set, 31));
    EXPECT_EQ(ApText_GetInt(&set, 99), 0);
    EXPECT_EQ(ApText_GetText(&set, kApLabelNm), nullptr);
}

TEST_F(ApText, CornerDigitsAndAngleFormat)
{
    struct Row {
        int32_t code;
        int ll, lr, ul, ur;
    } rows[] = {{13, 1, 0, 0, 1}, {0, 1, 1, 1, 1}, {-1, 1, 1, 1, 1}, {59, 0, 0, 0, 0}, {24, 0, 1, 1, 0}};
    for (const Row& r : rows) {
        int ll = 9, lr = 9, ul = 9, ur = 9;
        Ap_CornerDigits(r.code, &ll, &lr, &ul, &ur);
        EXPECT_EQ(ll, r.ll) << r.code;
        EXPECT_EQ(lr, r.lr) << r.code;
        EXPECT_EQ(ul, r.ul) << r.code;
        EXPECT_EQ(ur, r.ur) << r.code;
    }
    char text[32];
    EXPECT_TRUE(Ap_FormatAngle(90.0, text, sizeof text));
    EXPECT_STREQ(text, "90.00");
    EXPECT_FALSE(Ap_FormatAngle(0.0000005, text, sizeof text));
    EXPECT_STREQ(text, "");
}

// Definition text of every built type, parsed back into an equal aperture.
TEST_F(ApText, DefinitionTextRoundTripsThroughTheParser)
{
    struct Row {
        const char* source;
        int unit;
        int precision;
        const char* written;
    } rows[] = {
        {"Round d:50", kMil, 10000, "Round d:0.0500"},
        {"Square s:60", kMil, 10000, "Square s:0.0600 a:0.000000"},
        {"Square s:60 a:45", kMil, 10000, "Square s:0.0600 a:45.000000"},
        {"Round d:0", kMil, 10000, "Round d:0.0000"},
        // A thermal writes its rotation with the decimals trimmed: many turns read back alike.
        {"Thermal SqRnd os:100 id:50 g:10 a:9111.11111111e11", kMil, 10000, nullptr},
    };
    for (const Row& r : rows) {
        ApParamSet first;
        ASSERT_TRUE(ApText_ParseInUnit(&first, r.source, r.unit)) << r.source;
        Aperture* ap = nullptr;
        char error[256];
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &first, &ap, error, sizeof error)) << r.source << ": " << error;
        char text[128];
        Ap_DefinitionText(ap, text, sizeof text, kInch, r.precision);
        if (r.written) {
            EXPECT_STREQ(text, r.written);
        }
        ApParamSet second;
        ASSERT_TRUE(ApText_ParseInUnit(&second, text, kInch)) << text;
        Aperture* back = nullptr;
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &second, &back, error, sizeof error)) << text;
        EXPECT_TRUE(Ap_Equals(ap, back)) << text;
        Ap_Delete(ap);
        Ap_Delete(back);
    }
}

TEST_F(ApText, DefinitionWithoutItsSizeLeavesNoAperture)
{
    struct Row {
        const char* text;
        int module;
        int number;
    } rows[] = {
        {"Round a:3", 813, 1},
        {"Square a:3", 820, 1},
        {"Square s:0", 820, 3},
        {"Donut od:10 id:5", 817, 10}, // no modifier word: not a round donut
        {"Undefined d:5", 920, 1},      // a shape without a class
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kMil)) << r.text;
        Aperture* ap = reinterpret_cast<Aperture*>(&set);
        char error[256] = "";
        EXPECT_FALSE(Ap_FromDefinition(nullptr, &set, &ap, error, sizeof error)) << r.text;
        EXPECT_EQ(ap, nullptr);
        EXPECT_NE(std::string(error).find(Msg_GetText(r.module, r.number)), std::string::npos) << r.text << ": " << error;
    }
}

TEST_F(ApText, NameTablesAnswerEmptyTextOutsideTheirRange)
{
    EXPECT_STREQ(Ap_TypeFullName(11), "Rectangle Rounded");
    EXPECT_STREQ(Ap_TypeFullName(29), "");
    EXPECT_STREQ(Ap_TypeNameText(30), "");
    EXPECT_STREQ(Ap_TypeNameText(-1), "");
    EXPECT_STREQ(Ap_TypeLabelText(30), "");
    EXPECT_STREQ(Ap_TypeLabelText(-5), "");
    EXPECT_STREQ(Ap_TypeLabelText(1), "Round");
    EXPECT_STREQ(Ap_BaseShapeWord(17), "");
    EXPECT_STREQ(Ap_ModifierWord(17), "");
    EXPECT_EQ(Ap_BaseShapeByName("hexagon"), 14);
    EXPECT_EQ(Ap_BaseShapeByName("Blob"), 6);
    EXPECT_EQ(Ap_ModifierByName(""), 0);
    EXPECT_EQ(Ap_ModifierByName("Wavy"), 17);
    EXPECT_EQ(Ap_TypeByName("thermal sq rnd"), 26);
    EXPECT_EQ(Ap_TypeOfShape(1, 2), 1) << "a modifier the shape does not list is ignored";
    EXPECT_EQ(Ap_TypeOfShape(5, 15), 27);
    EXPECT_EQ(Ap_TypeOfShape(18, 0), 0);
}

} // namespace

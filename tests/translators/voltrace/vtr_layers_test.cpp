// The layer data block, the lock values and the general parameters: names joined by underscores,
// the block found whatever its case, blocks outside 1 to 250 walked but not read, the layer types
// of MAXIMUMLAYER for both layer ranges, colours only from a TRKCOL line of the right length; the
// lock values found on the layer data's pass as their own pass finds them, and the round aperture
// of a width the table's first equal one.
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/geom_types.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

class VtrLayers : public VtrTest {
protected:
    // Returns the read's own code, 0 when the block was taken and 1 when it was refused. The
    // *MISC* line is always put in front, so a text without that section cannot be tried through
    // this helper.
    int layerData(const std::string& block)
    {
        imp_.version = kVtrV30;
        return Vtr_ReadLayerData(reader("*PCB*\n*MISC*\n" + block));
    }
    // Reads the lines as the body of a *PCB* section. The last layer is 65 from V4.0 on and 31
    // before, so it has to be set together with the version. A failed ASSERT here ends only this
    // helper, and the calling test carries on with its own checks.
    void general(int version, const std::string& lines)
    {
        imp_.version = version;
        imp_.endLayer = version >= kVtrV40 ? 65 : 31;
        VtrReader* r = reader("*PCB*\n" + lines + "*END*\n");
        // Steps onto the *PCB* line, so that the parameters are read from the line after it up to
        // *END*.
        ASSERT_TRUE(Vtr_NextLine(r));
        EXPECT_EQ(Vtr_ReadGeneralParams(r), 0);
        EXPECT_EQ(Vtr_ClassifyCurrent(r), kVtrEnd) << "the next section line is left for the loop";
    }
};

TEST_F(VtrLayers, NamesOfSeveralWordsAreJoinedAndTheBlockIsFoundInAnyCase)
{
    // The second name has four tokens with its keyword, two beyond the second, so two blanks are
    // replaced: both of those between Inner and Two, while the pair before Wide stays. The third
    // name ends in a carriage return, which must not become part of it.
    ASSERT_EQ(layerData("layer data\n{\nLAYER 1\n{\nLAYER_NAME Top Side\nASSOCIATED_SILK_SCREEN Silk\n}\n"
                        "LAYER 2\n{\nLAYER_NAME Inner  Two  Wide\n}\nLAYER 3\n{\nLAYER_NAME Top\r\n}\n}\n"),
              0);
    EXPECT_EQ(imp_.layers[1].name, "Top_Side");
    EXPECT_EQ(imp_.layers[1].silk, "Silk");
    // As many blanks become underscores as the line has tokens beyond the second.
    EXPECT_EQ(imp_.layers[2].name, "Inner__Two  Wide");
    EXPECT_EQ(imp_.layers[3].name, "Top");
    EXPECT_EQ(imp_.highestLayer, 3);
    EXPECT_EQ(imp_.r->line, 0) << "the file is rewound";
}

TEST_F(VtrLayers, BlocksOutsideTheLayerRangeAreWalkedButNotRead)
{
    // Layers 0 and 251 hold an unknown key and an unknown type, either of which would fail the
    // read if it were parsed. The result 0 therefore shows that these blocks were only walked to
    // their closing brace.
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 0\n{\nNOSUCHKEY 1\n}\nLAYER 251\n{\nLAYER_TYPE WRONG\n}\n"
                        "layer 4\n{\nLAYER_NAME Lower\n}\nLAYER 5\n{\nLAYER_NAME Five\nNET GND\nNET AGND\n"
                        "PLANE MIXED\n}\n}\n"),
              0);
    EXPECT_EQ(imp_.layers[4].name, "") << "LAYER in lower case starts no layer";
    EXPECT_EQ(imp_.layers[5].name, "Five");
    ASSERT_EQ(imp_.layers[5].nets.size(), 2u);
    EXPECT_EQ(imp_.layers[5].nets[0], "AGND") << "newest first";
    // PLANE MIXED is kept as code 2 on the layer and also raises a flag for the whole import.
    EXPECT_EQ(imp_.layers[5].plane, 2);
    EXPECT_TRUE(imp_.mixedPlanes);
}

TEST_F(VtrLayers, UnknownWordsAndMissingBlocksFail)
{
    // In turn: an unknown layer type, an unknown plane kind, an unknown key, a file that ends
    // inside the block, and a file with no LAYER DATA at all.
    const char* bad[] = {
        "LAYER DATA\n{\nLAYER 1\n{\nLAYER_TYPE COPPER\n}\n}\n",
        "LAYER DATA\n{\nLAYER 1\n{\nPLANE SOLID\n}\n}\n",
        "LAYER DATA\n{\nLAYER 1\n{\nSHININESS 3\n}\n}\n",
        "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n", // never closed
        "NO DATA\n",
    };
    for (const char* block : bad)
        EXPECT_EQ(layerData(block), 1) << block;
    imp_.version = kVtrV30;
    EXPECT_EQ(Vtr_ReadLayerData(reader("*PCB*\nLAYER DATA\n{\n}\n")), 1) << "no *MISC* section";
}

TEST_F(VtrLayers, LockValuesAreFoundInAnyCaseAndEmptyOnesAreEmpty)
{
    std::string a, b;
    // The lines x and y belong to neither value and are passed over, so the two lock lines need
    // not follow each other.
    EXPECT_EQ(Vtr_ReadLockValues(reader("x\nvoltrace_trazel_lock1 AB\ny\nVOLTRACE_TRAZEL_LOCK2 CD\n"), &a, &b), 0);
    EXPECT_EQ(a, "AB");
    EXPECT_EQ(b, "CD");
    // The strings still hold AB and CD from the read above, so an empty result also shows that a
    // line without a value clears what was there.
    EXPECT_EQ(Vtr_ReadLockValues(reader("Voltrace_Trazel_Lock1\nVoltrace_Trazel_Lock2\n"), &a, &b), 0);
    EXPECT_EQ(a, "");
    EXPECT_EQ(Vtr_ReadLockValues(reader("Voltrace_Trazel_Lock1 \t\nVoltrace_Trazel_Lock2 C\tD\n"), &a, &b), 0);
    EXPECT_EQ(a, "") << "a tab alone is no value";
    EXPECT_EQ(b, "CD") << "the design file holds no control character in an attribute";
    // The search runs forward only: once the first value is found on the last line, no second one
    // can follow, and the read reports 1.
    EXPECT_EQ(Vtr_ReadLockValues(reader("Voltrace_Trazel_Lock2 CD\nVoltrace_Trazel_Lock1 AB\n"), &a, &b), 1)
        << "the second value only after the first";
}

// What a read of the layer data and the lock values leaves.
struct LayerAndLocks {
    // Starting at -1 sets a step that never ran apart from one that returned 0 or 1. Without a
    // layer block the lock pass is not run and locks stays -1, and the combined read has to end
    // with the same.
    int data = -1, locks = -1;
    std::string first, second, name;
    int version = -1;
    int32_t line = -1;
    // Compares every member, so a field added here joins the comparison by itself. It has to be
    // added to the printing below by hand.
    bool operator==(const LayerAndLocks&) const = default;
};

// Lets the test library print both sides when they differ. It must stay in the namespace of the
// struct to be found.
std::ostream& operator<<(std::ostream& out, const LayerAndLocks& v)
{
    return out << "data " << v.data << " locks " << v.locks << " [" << v.first << "] [" << v.second << "] name ["
               << v.name << "] version " << v.version << " line " << v.line;
}

// Each row is read twice from the same starting state, first in two passes and then in the
// combined one, and everything the two ways leave behind must be equal.
TEST_F(VtrLayers, LockValuesOnTheLayerDataPassAreWhatTheirOwnPassFinds)
{
    const std::string block = "*PCB*\n*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n}\n}\n";
    struct Row {
        const char* what;
        int version; // before the pass, as the header left it
        std::string text;
    };
    // Rows 2, 4 and 9 are picked by their position after the loop, so new rows belong at the end.
    const Row rows[] = {
        {"after the block", kVtrV30, "*BREVIK-VOLTRACE-V3.0-MILS*\n" + block + "Voltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock2 B\n"},
        {"before the block", kVtrV30, "*BREVIK-VOLTRACE-V3.0-MILS*\nVoltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock2 B\n" + block},
        {"on both sides", kVtrV21, "Voltrace_Trazel_Lock1 A\n" + block + "x\nVoltrace_Trazel_Lock2 B\nVoltrace_Trazel_Lock2 C\n"},
        {"in the block", kVtrV30, "*PCB*\n*MISC*\nLAYER DATA\n{\nVoltrace_Trazel_Lock1 A\nLAYER 1\n{\nLAYER_NAME Top\n}\n"
                                  "Voltrace_Trazel_Lock2 B\n}\n"},
        {"the second before the first", kVtrV30, "Voltrace_Trazel_Lock2 B\n" + block + "Voltrace_Trazel_Lock1 A\n"},
        {"the first only", kVtrV30, block + "Voltrace_Trazel_Lock1 A\n"},
        {"none", kVtrV30, block},
        {"the first twice", kVtrV30, "Voltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock1 C\n" + block + "Voltrace_Trazel_Lock2 B\n"},
        {"no block", kVtrV30, "*PCB*\nVoltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock2 B\n"},
        // A header line before the block changes the version: the lock values' own pass reads the
        // lines before it with the version it set, and ends on the first header's version.
        {"a version changed on the way", kVtrV20,
         "*BREVIK-VOLTRACE-V2.0-MILS*\nVoltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock2 B\n*BREVIK-VOLTRACE-V3.0-MILS*\n" + block},
        {"a version changed after the locks", kVtrV30,
         "*BREVIK-VOLTRACE-V3.0-MILS*\n" + block + "*BREVIK-VOLTRACE-V4.0-MILS*\nVoltrace_Trazel_Lock1 A\nVoltrace_Trazel_Lock2 B\n"
         "*BREVIK-VOLTRACE-V5.0-MILS*\n"},
    };
    for (const Row& row : rows) {
        LayerAndLocks apart;
        // Set for every row, and again before the second read, because header lines in the text
        // can change the version on the way.
        imp_.version = row.version;
        imp_.layers[1] = VtrLayerInfo {}; // a missing block leaves the slots as they were
        VtrReader* r = reader(row.text);
        apart.data = Vtr_ReadLayerData(r);
        // The lock values are read through the same reader. This works only because the layer data
        // read rewinds the file, without which lock lines ahead of the block would be missed.
        if (apart.data == 0)
            apart.locks = Vtr_ReadLockValues(r, &apart.first, &apart.second);
        apart.name = imp_.layers[1].name;
        apart.version = imp_.version;
        apart.line = r->line;

        LayerAndLocks together;
        imp_.version = row.version;
        imp_.layers[1] = VtrLayerInfo {};
        r = reader(row.text);
        together.data = Vtr_ReadLayerDataAndLocks(r, &together.first, &together.second, &together.locks);
        if (together.data)
            together.first = together.second = ""; // not read when the block is missing
        if (apart.data)
            apart.first = apart.second = "";
        together.name = imp_.layers[1].name;
        together.version = imp_.version;
        // The line count shows where each way leaves the file, so a combined read that failed to
        // rewind like the separate ones would differ here.
        together.line = r->line;
        EXPECT_EQ(together, apart) << row.what;
    }
    // The rows' own values, so that the comparison is not of two equal faults.
    imp_.version = kVtrV30;
    std::string a, b;
    int locks = -1;
    ASSERT_EQ(Vtr_ReadLayerDataAndLocks(reader(rows[2].text), &a, &b, &locks), 0);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(a, "A");
    EXPECT_EQ(b, "B");
    EXPECT_EQ(imp_.r->line, 0) << "the file is rewound";
    imp_.version = kVtrV20;
    ASSERT_EQ(Vtr_ReadLayerDataAndLocks(reader(rows[9].text), &a, &b, &locks), 0);
    EXPECT_EQ(imp_.version, kVtrV20);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(a + b, "AB");
    imp_.version = kVtrV30;
    // In this row the second lock line stands before the first and does not count. b still holds B
    // from the read above, so the read must empty it and report 1 for the locks, while the layer
    // data itself still returns 0.
    ASSERT_EQ(Vtr_ReadLayerDataAndLocks(reader(rows[4].text), &a, &b, &locks), 0);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(a, "A") << "the values of this file only";
    EXPECT_EQ(b, "");
}

TEST_F(VtrLayers, ASecondReadOfTheLayerDataKeepsNothingOfTheFirst)
{
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 3\n{\nLAYER_NAME Three\nNET GND\nASSOCIATED_PASTE_MASK P\n}\n"
                        "LAYER 4\n{\nLAYER_NAME Four\n}\n}\n"),
              0);
    // Makes sure the slots were really filled, since finding them empty later would prove nothing
    // otherwise.
    ASSERT_EQ(imp_.layers[3].name, "Three");
    ASSERT_EQ(imp_.layers[4].name, "Four");
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME First\n}\n}\n"), 0);
    EXPECT_TRUE(imp_.layers[4].name.empty()) << "the highest slot the read before wrote";
    EXPECT_TRUE(imp_.layers[3].nets.empty());
    // A bad first value above the highest layer read: the slot holds what the failed read left.
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 9\n{\nLAYER_TYPE COPPER\n}\n}\n"), 1);
    ASSERT_NE(imp_.layers[9].layerType, 0);
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME One\n}\n}\n"), 0);
    EXPECT_EQ(imp_.layers[1].name, "One");
    // Slot 9 is the hard case: clearing only up to layer 1, the highest the last good read named,
    // would leave the type from the failed read in place.
    for (int32_t n : {3, 4, 9}) {
        const VtrLayerInfo& l = imp_.layers[n];
        EXPECT_TRUE(l.name.empty() && l.nets.empty() && l.paste.empty() && l.layerType == 0) << n;
    }
}

TEST_F(VtrLayers, AnImportKeepsNoRoundApertureOfAnEarlierOne)
{
    // The file below uses no such width, so the entry can be gone at the end only because the
    // import emptied the map.
    imp_.roundApertures.emplace(12345, 7); // as an import of an earlier design left it
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "*PCB*\nMAXIMUMLAYER 2\n*END*\n";
    std::fwrite(text.data(), 1, text.size(), file);
    // Writing left the position at the end of the file, and a stream needs repositioning between
    // writing and reading.
    std::rewind(file);
    EXPECT_EQ(Vtr_ReadFile(&imp_, 0, file, 2, 0), 0);
    std::fclose(file);
    EXPECT_EQ(imp_.roundApertures.count(12345), 0u);
}

TEST_F(VtrLayers, RoundApertureOfAWidthIsTheTablesFirstEqualOne)
{
    DcodeTable* table = Dcode_TableOf(f_.w);
    // Defined before any call, so that the 8 mil width has to find an aperture the table already
    // holds instead of adding a second one.
    const int32_t before = Dcode_Define(table, 1, 8 * kMilUnits, 8 * kMilUnits, 0.0, nullptr, nullptr);
    ASSERT_GE(before, 0);
    // Widths come back after others have been asked for, so both a first request and a repeated
    // one are checked. The two values around kGeomLimit try the upper bound.
    const int32_t widths[] = {10 * kMilUnits, 8 * kMilUnits, 10 * kMilUnits, 12 * kMilUnits, kGeomLimit + 5,
                              kGeomLimit - 1, 8 * kMilUnits, 12 * kMilUnits};
    for (int32_t width : widths) {
        // A width at or over the limit is held at one unit below it: kGeomLimit + 5 becomes
        // kGeomLimit - 1, the same aperture that the next width in the list asks for directly.
        const int32_t held = width < kGeomLimit ? width : kGeomLimit - 1;
        const int32_t a = Vtr_RoundAperture(&imp_, width);
        ASSERT_GE(a, 0) << width;
        // The table's own search is the reference, so a remembered aperture that is not the first
        // equal one fails here.
        EXPECT_EQ(a, Dcode_FindDefined(table, 1, held, held, 0.0, nullptr, nullptr)) << width;
        EXPECT_EQ(Dcode_GetType(table, a), 1) << width;
        EXPECT_EQ(Dcode_GetMinSize(table, a), held) << width;
    }
    EXPECT_EQ(Vtr_RoundAperture(&imp_, 8 * kMilUnits), before) << "the one the table had";
    EXPECT_NE(Vtr_RoundAperture(&imp_, 10 * kMilUnits), Vtr_RoundAperture(&imp_, 12 * kMilUnits));
}

TEST_F(VtrLayers, MaximumLayerTwoInV30TypesTheThirtyOneLayers)
{
    general(kVtrV30, "MAXIMUMLAYER 2\n");
    EXPECT_EQ(Layer_GetType(layer(0)), 0);
    EXPECT_EQ(Layer_GetType(layer(1)), 3);
    // layer() counts from 0 and the file from 1, so these are the file's layers 3 to 30, all above
    // MAXIMUMLAYER 2. They are typed 4 and hidden, while the one after them stays shown.
    for (int32_t n = 2; n < 30; ++n) {
        EXPECT_EQ(Layer_GetType(layer(n)), 4) << n;
        EXPECT_EQ(Layer_GetState(layer(n)), kLayerHidden) << n;
    }
    EXPECT_EQ(Layer_GetState(layer(30)), kLayerShown);
    EXPECT_STREQ(Layer_GetName(layer(31)), "BrevikZeroLyr");
    EXPECT_EQ(Layer_GetType(layer(31)), 4);
    EXPECT_EQ(imp_.zeroLayer, layer(31));
    EXPECT_EQ(layer(0)->paired, layer(1));
    LayerList* list = Layer_CurrentList(f_.w);
    // The file names no layer for types 7 and 8, yet both must exist after the read.
    EXPECT_NE(Layer_FindOfType(list, 7), nullptr);
    EXPECT_NE(Layer_FindOfType(list, 8), nullptr);
    EXPECT_NE(layerNamed("BrevikBorderLyr"), nullptr);
    EXPECT_EQ(Layer_GetType(layerNamed("BrevikBorderLyr")), 6);
}

TEST_F(VtrLayers, MaximumLayerFourInV50TypesTheTwoHundredFiftyOneLayers)
{
    // With four layers, the two between the outer ones get type 1 and the bottom moves to index 3.
    // The larger range moves the last shown layer from index 30 to 250 and the zero layer from 31
    // to 251.
    general(kVtrV50, "MAXIMUMLAYER 4\n");
    EXPECT_EQ(Layer_GetType(layer(1)), 1);
    EXPECT_EQ(Layer_GetType(layer(2)), 1);
    EXPECT_EQ(Layer_GetType(layer(3)), 3);
    EXPECT_EQ(Layer_GetType(layer(4)), 4);
    EXPECT_EQ(Layer_GetState(layer(249)), kLayerHidden);
    EXPECT_EQ(Layer_GetState(layer(250)), kLayerShown);
    EXPECT_STREQ(Layer_GetName(layer(251)), "BrevikZeroLyr");
}

TEST_F(VtrLayers, ColoursComeOnlyFromATrackColourLineOfTheRightLength)
{
    // Three values and then 27 times 15 make 30 values, 31 tokens with the keyword, which is the
    // length taken for V2.1.
    std::string v21 = "TRKCOL 3 16 0";
    for (int i = 3; i < 30; ++i)
        v21 += " 15";
    // These two layers get colour 9 beforehand, so that a value which leaves the colour alone can
    // be told from one that sets it. They are created here because the general read has not run
    // yet.
    Layer_SetColor(Layer_GetOrCreate(Layer_CurrentList(f_.w), 1), 9);
    Layer_SetColor(Layer_GetOrCreate(Layer_CurrentList(f_.w), 2), 9);
    general(kVtrV21, "MAXIMUMLAYER 2\n" + v21 + "\n");
    EXPECT_EQ(layer(0)->colour, 0) << "index 3 is colour 0";
    EXPECT_EQ(layer(1)->colour, 9) << "16 leaves it";
    EXPECT_EQ(layer(2)->colour, 9) << "0 leaves it";
    EXPECT_EQ(layer(29)->colour, 12);
    // One value too many: the line is ignored.
    Layer_SetColor(layer(0), 5);
    general(kVtrV21, v21 + " 7\n");
    EXPECT_EQ(layer(0)->colour, 5);
    // From V4.0 on 65 tokens colour only the layers 0 to 63.
    std::string v50 = "TRKCOL";
    // 64 values and the keyword give the 65 tokens. Index 2 stands for colour 1, so layer 63 is
    // the last to get it and layer 64 must not.
    for (int i = 0; i < 64; ++i)
        v50 += " 2";
    general(kVtrV50, "MAXIMUMLAYER 4\n" + v50 + "\n");
    EXPECT_EQ(layer(63)->colour, 1);
    EXPECT_NE(layer(64)->colour, 1);
}

TEST_F(VtrLayers, GeneralValuesAndTheirDefaults)
{
    // ORIGIN has one value, so x becomes 5 mils and y 0. The first size after REFNAMESIZE cannot
    // be read and gives 0 without spoiling the second. PLANEFLAGS has 13 flags, one too few, so
    // planeThermal keeps its 1.
    general(kVtrV30, "HATCHANG 90\nHATCHGRID 30\nTHERLINEWID\nREFNAMESIZE x 12\nORIGIN 5\nSCALE 2.5\n"
                     "PLANEFLAGS Y Y Y N N N N N N N N N N\nTEARDROP 524288\n");
    const VtrGeneral& g = imp_.general;
    EXPECT_EQ(g.hatchAngle, 45) << "any nonzero angle is 45";
    EXPECT_EQ(g.hatchGrid, 30 * kMilUnits);
    EXPECT_EQ(g.thermalWidth, 0) << "a missing value counts as 0";
    EXPECT_EQ(g.textHeight, 0);
    EXPECT_EQ(g.textWidth, 12 * kMilUnits) << "only the unreadable value is 0";
    EXPECT_EQ(g.originX, 5 * kMilUnits);
    EXPECT_EQ(g.originY, 0);
    EXPECT_EQ(g.scale, 2.5);
    EXPECT_EQ(g.planeThermal, 1) << "14 tokens: the line is not used";
    // Taken as it stands, not scaled to mil units like the lengths above.
    EXPECT_EQ(g.teardrop, 524288);
    // Here PLANEFLAGS has 14 flags, 15 tokens with the keyword, so the line is used and
    // planeThermal goes from 1 to 0.
    general(kVtrV30, "HATCHANG 0\nPLANEFLAGS Y Y Y N N N N N N N N N Y N\n");
    EXPECT_EQ(imp_.general.hatchAngle, 45) << "a zero leaves the code";
    EXPECT_EQ(imp_.general.planeThermal, 0);
}

TEST_F(VtrLayers, AssociatedLayersAreTypedAndCamOuterPlanesWarn)
{
    // The layer data must be read first: it only collects the associated names, and the general
    // read then matches them to layers and types them. MAXIMUMLAYER 2 makes layer 2 the bottom, so
    // M is claimed by the top and the bottom alike.
    ASSERT_EQ(layerData("LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\nPLANE CAM\nASSOCIATED_SILK_SCREEN S1\n"
                        "ASSOCIATED_SOLDER_MASK M\n}\nLAYER 2\n{\nLAYER_NAME Bot\nASSOCIATED_SOLDER_MASK M\n}\n"
                        "LAYER 9\n{\nLAYER_NAME S1\n}\nLAYER 10\n{\nLAYER_NAME M\n}\n}\n"),
              0);
    // Captured around the general read alone, as this is where the warning about PLANE CAM on an
    // outer layer has to appear.
    testing::internal::CaptureStderr();
    general(kVtrV30, "MAXIMUMLAYER 2\n");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Layer_GetType(layer(8)), 7);
    EXPECT_EQ(Layer_GetType(layer(9)), 12) << "matched by both sides: typed twice, the bottom last";
    // The associations hold the file's layer numbers, counted from 1: S1 is number 9 here but
    // layer(8) in the design. Entry 0 is the silk screen and entry 2 the solder mask.
    EXPECT_EQ(imp_.general.topAssoc[0], 9);
    EXPECT_EQ(imp_.general.topAssoc[2], 10);
    EXPECT_EQ(imp_.general.bottomAssoc[2], 10);
    EXPECT_STREQ(Layer_GetName(layer(0)), "Top");
    EXPECT_NE(log.find("CAM plane"), std::string::npos) << log;
}

TEST_F(VtrLayers, MirroredComponentGetsTheZeroBackLayerPairedWithTheCatchAll)
{
    // Has to come first, because it makes the zero layer at index 31 that the back layer is paired
    // with.
    general(kVtrV30, "MAXIMUMLAYER 2\n");
    PlacedComp* c = Comp_DesignList(f_.w)->head;
    ASSERT_NE(c, nullptr) << "the fixture design has a component";
    // Clears the mirroring of every component, so that the first call finds none and must add
    // nothing.
    for (PlacedComp* p = c; p; p = p->next)
        p->mirror = 0;
    Vtr_AddZeroBackLayer(&imp_);
    EXPECT_EQ(layerNamed("BrevikZeroBack"), nullptr) << "no mirrored component";
    c->mirror = 1;
    Vtr_AddZeroBackLayer(&imp_);
    Layer* back = layerNamed("BrevikZeroBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Layer_GetType(back), 4);
    // The pairing is checked from both ends, since each layer holds its own pointer to the other.
    EXPECT_EQ(back->paired, layer(31));
    EXPECT_EQ(layer(31)->paired, back);
    c->mirror = 0;
}

TEST_F(VtrLayers, DataSectionNeedsThePcbSection)
{
    // Called for the reader it leaves in the import; the returned pointer is not needed. The text
    // stays the same for both checks, so only pcbSeen decides between 1 and 0.
    reader("x\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_RequirePcbSection(&imp_), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("before the *PCB* section"), std::string::npos);
    imp_.pcbSeen = true;
    EXPECT_EQ(Vtr_RequirePcbSection(&imp_), 0);
}

TEST_F(VtrLayers, TrazelColoursOfTheVoltraceIndexes)
{
    // Indexes 0 and 16 give -1, which is why those values in a TRKCOL line leave a layer's colour
    // as it was. Indexes 1 to 15 give each of the colours 0 to 14 exactly once, so no two of them
    // fall together.
    const int32_t expected[] = {-1, 14, 1, 0, 7, 6, 3, 2, 9, 8, 5, 4, 11, 10, 13, 12, -1};
    for (int32_t i = 0; i <= 16; ++i)
        EXPECT_EQ(Vtr_TrazelColour(i), expected[i]) << i;
}

} // namespace

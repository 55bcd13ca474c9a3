// The translators' name maps give every outside name one legal, unique name, the same each time
// it comes again.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "support/design_fixture.h"
#include "translators/cadcore/cadx_names.h"

namespace {

// The legal net name of each outside name, given in turn to one map.
std::vector<std::string> netNames(CadxNameMaps* maps, const std::vector<std::string>& outside)
{
    std::vector<std::string> legal;
    for (const std::string& name : outside) {
        // The name is copied because the call takes a writable buffer. A row's name must stay
        // under 128 characters with its terminator; the longest one here has 72.
        char buffer[128];
        std::strcpy(buffer, name.c_str());
        // The result goes into a string of its own, so the next round may overwrite the buffer.
        legal.push_back(Cadx_LegalNetName(maps, buffer));
    }
    return legal;
}

// One row of the table: outside and legal run in step, one legal name for each name given, and
// fault says what would go wrong if the row failed.
struct NameRow {
    const char* fault;
    std::vector<std::string> outside;
    std::vector<std::string> legal;
};

class CadxNetNames : public testing::TestWithParam<NameRow> {};

TEST_P(CadxNetNames, GivesTheLegalNames)
{
    // Each row starts with empty maps, since the names given earlier decide what a later one
    // becomes.
    CadxNameMaps maps;
    EXPECT_EQ(netNames(&maps, GetParam().outside), GetParam().legal);
    Cadx_NameMapsFree(&maps);
}

const std::string k53 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0"; // 53 characters
// The two long names agree in their first 53 characters and differ after that, so a comparison
// stopping there would take them for one net.
const std::string k60a = k53 + "1234567";
const std::string k60b = k53 + "7654321";

// A name is cut to 15 characters before its end blanks are replaced: "ABCDEFGHIJKLMN OP" is cut
// just after its blank, which then becomes an underscore. In the other order that blank would be
// left at the end. A cut name that is taken gives up its last character for a digit.
// "/inout_user/RXD0" is cut to "/inout_user/RXD", which equals the taken "/inout_user/RxD" but for
// case, and so becomes "/inout_user/RX0".
INSTANTIATE_TEST_SUITE_P(
    Maps, CadxNetNames,
    testing::Values(
        NameRow {"a name met again keeps its legal name", {k53, k53}, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"}},
        NameRow {"a blank at either end or a control character would read back as another net",
                 {" GND", "GND", "VCC ", "A\tB", "A B"}, {"_GND", "GND", "VCC_", "A_B", "A B"}},
        NameRow {"a blank where a long name is cut would end the kept name (NULs read as blanks)",
                 {std::string(69, ' ') + "GND", "ABCDEFGHIJKLMN OP"}, {"_             _", "ABCDEFGHIJKLMN_"}},
        NameRow {"a second long name with the same first 15 gets 14 and a digit",
                 {"NET_POWER_SUPPLY_A", "NET_POWER_SUPPLY_B", "NET_POWER_SUPPLY_C"},
                 {"NET_POWER_SUPPL", "NET_POWER_SUPP0", "NET_POWER_SUPP1"}},
        NameRow {"the first long name is met again after the second", {"NET_POWER_SUPPLY_A", "NET_POWER_SUPPLY_B", "NET_POWER_SUPPLY_A"},
                 {"NET_POWER_SUPPL", "NET_POWER_SUPP0", "NET_POWER_SUPPL"}},
        NameRow {"a short name equal to a made name accumulates digits", {"NET_POWER_SUPPLY_A", "NET_POWER_SUPPLY_B", "NET_POWER_SUPP0", "AB"},
                 {"NET_POWER_SUPPL", "NET_POWER_SUPP0", "NET_POWER_SUPP1", "AB"}},
        NameRow {"names past the kept length are compared whole", {k60a, k60b, k60a}, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMN0", "ABCDEFGHIJKLMNO"}},
        NameRow {"names equal but for case are one name, as the design finds them", {"gnd", "GND", "gnd"},
                 {"gnd", "gnd", "gnd"}},
        NameRow {"cut names equal but for case (KiCad's /inout_user/RxD_CAN and /inout_user/RXD0)",
                 {"/inout_user/RxD_CAN", "/inout_user/RXD0"}, {"/inout_user/RxD", "/inout_user/RX0"}},
        NameRow {"15 characters stay", {"ABCDEFGHIJKLMNO"}, {"ABCDEFGHIJKLMNO"}}));

// Digits are added behind those already tried while there is room: AB0 is taken, so 1 follows it,
// AB01 is taken, so 2 follows, and AB012 is free.
TEST(CadxNameMap, UniqueDigitsAccumulateOnShortNames)
{
    CadxNameMap map;
    for (const char* taken : {"AB", "AB0", "AB01"})
        map.legal.insert(taken);
    char buffer[16] = "AB";
    EXPECT_STREQ(Cadx_MakeNameUnique(buffer, 15, &map), "AB012");
    // This name is not in the map, yet it still comes back changed. The call makes a new name and
    // does not first test the one given, so a free name should not be passed to it.
    char full[16] = "ABCDEFGHIJKLMNO";
    map.legal.insert("ABCDEFGHIJKLMN0");
    EXPECT_STREQ(Cadx_MakeNameUnique(full, 15, &map), "ABCDEFGHIJKLMN1") << "cut where the digits would pass 15";
}

TEST(CadxNameMap, DiffersFlagMarksChangedNames)
{
    CadxNameMaps maps;
    // The second name has 16 characters. Its cut form equals the first name, so it becomes
    // "ABCDEFGHIJKLMN0" and is marked as differing, while the first stays as it came.
    netNames(&maps, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"});
    ASSERT_NE(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNO"), nullptr);
    EXPECT_EQ(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNO")->differs, 0);
    ASSERT_NE(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNOP"), nullptr);
    EXPECT_EQ(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNOP")->differs, 1);
    EXPECT_STREQ(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNOP")->legal, "ABCDEFGHIJKLMN0");
    Cadx_NameMapsFree(&maps);
    // Freeing empties the maps but leaves them fit for a lookup, which then finds nothing.
    EXPECT_EQ(Cadx_NameMapFind(&maps.nets, "ABCDEFGHIJKLMNO"), nullptr);
}

// Pin names keep 7 characters, and part, layer and net names 15. The device length comes from the
// caller, and the 14 given here yields the 13 characters of "RESISTOR_0603".
TEST(CadxNameMap, EachMapHasItsLength)
{
    CadxNameMaps maps;
    char pin[32] = "PIN_NUMBER_12";
    EXPECT_STREQ(Cadx_UniquePinName(&maps, pin), "PIN_NUM");
    char pin2[32] = "PIN_NUMBER_13";
    EXPECT_STREQ(Cadx_UniquePinName(&maps, pin2), "PIN_NU0");
    char device[32] = "RESISTOR_0603_1K_1PCT";
    EXPECT_STREQ(Cadx_UniqueDeviceName(&maps, device, 14), "RESISTOR_0603");
    char part[32] = "CONNECTOR_HEADER_2X10";
    EXPECT_STREQ(Cadx_UniquePartName(&maps, part), "CONNECTOR_HEADE");
    char layer[32] = "INNER_SIGNAL_LAYER_1";
    EXPECT_STREQ(Cadx_UniqueLayerName(&maps, layer), "INNER_SIGNAL_LA");
    char net[32] = "CONNECTOR_HEADER_2X10";
    EXPECT_STREQ(Cadx_LegalNetName(&maps, net), "CONNECTOR_HEADE") << "the maps are separate";
    // Cadx_LegalPartName gets no maps, so it cannot know which names are taken: it makes the name
    // legal without making it unique.
    char cut[32] = "CONNECTOR_HEADER_2X10";
    EXPECT_STREQ(Cadx_LegalPartName(cut), "CONNECTOR_HEADE");
    Cadx_NameMapsFree(&maps);
}

// A second alias for the same name is ignored. Unlike net names, aliases are looked up with case,
// so the lower-case text finds none.
TEST(CadxNameMap, AliasesKeepTheFirstPair)
{
    CadxNameMaps maps;
    Cadx_AliasMapAdd(&maps, "VCC_3V3_MAIN_SUPPLY_RAIL", "VCC");
    Cadx_AliasMapAdd(&maps, "VCC_3V3_MAIN_SUPPLY_RAIL", "OTHER");
    EXPECT_STREQ(Cadx_AliasMapLookup(&maps, "VCC_3V3_MAIN_SUPPLY_RAIL"), "VCC");
    EXPECT_EQ(Cadx_AliasMapLookup(&maps, "vcc_3v3_main_supply_rail"), nullptr);
    Cadx_NameMapsFree(&maps);
}

// The slash counts too: 10 + 1 + 4 is 15 and fits, 10 + 1 + 5 is 16 and is refused with 1, leaving
// the name untouched.
TEST(CadxNameMap, SuffixFitsUpToFifteenCharacters)
{
    char name[32] = "ABCDEFGHIJ";
    EXPECT_EQ(Cadx_AppendNameSuffix(name, "KLMN"), 0);
    EXPECT_STREQ(name, "ABCDEFGHIJ/KLMN");
    char longer[32] = "ABCDEFGHIJ";
    EXPECT_EQ(Cadx_AppendNameSuffix(longer, "KLMNO"), 1);
    EXPECT_STREQ(longer, "ABCDEFGHIJ");
}

TEST(CadxNameMap, NameListStopsBeforeEightyCharacters)
{
    char list[96] = "";
    // The flag is kept by the caller between calls. It starts at 0, and once set it turns later
    // calls on the same list into no-ops.
    int full = 0;
    Cadx_AppendNameToList(list, "GND", &full);
    Cadx_AppendNameToList(list, "VCC", &full);
    EXPECT_STREQ(list, "GND, VCC");
    const std::string name(60, 'N');
    Cadx_AppendNameToList(list, name.c_str(), &full); // 8 + 60 + 7 + 2 = 77: still fits
    EXPECT_EQ(full, 0);
    Cadx_AppendNameToList(list, "X", &full); // 70 + 1 + 7 + 2 = 80
    EXPECT_EQ(full, 1);
    // The 7 characters of the closing mark are counted in each check, so there is still room for
    // them when a name is refused: 70 + 7 gives 77.
    EXPECT_EQ(std::string(list), "GND, VCC, " + name + ", . . .");
    Cadx_AppendNameToList(list, "Y", &full);
    EXPECT_EQ(std::string(list), "GND, VCC, " + name + ", . . .") << "nothing after the list is full";
}

class CadxPins : public testing::Test {
protected:
    void SetUp() override { Fixture_Build(&f_); }
    void TearDown() override { Fixture_Destroy(&f_); }
    FixtureDesign f_;
};

TEST_F(CadxPins, ComponentAndPinAreFoundIgnoringCase)
{
    const char* refdes = Comp_GetRefdes(f_.w, f_.r1);
    std::string lower = refdes;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Cadx_FindComponentByRefdes(f_.w, lower.c_str()), f_.r1);
    EXPECT_EQ(Cadx_FindComponentByRefdes(f_.w, "NOSUCH"), nullptr);
    Pin* first = Comp_GetPins(f_.r1)->first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Cadx_FindPinByName(first, Pin_GetName(first)), first);
    EXPECT_EQ(Cadx_FindPinByName(first, "no such pin"), nullptr);
}

// A pin belongs to one net at a time, so joining the new net must also take it off the old one's
// pin list. An unknown component or pin gives 1.
TEST_F(CadxPins, PinMovesToTheNetAndAgainChangesNothing)
{
    Pin* pin = Comp_GetPins(f_.r1)->first;
    const char* refdes = Comp_GetRefdes(f_.w, f_.r1);
    // The old net is read before the move, as the pin no longer tells it afterwards. It may be
    // null, and then there is no list to check.
    Net* old = Pin_GetNet(pin);
    const int oldPins = old ? List_Count(Net_GetPinList(old)) : 0;
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, Pin_GetName(pin)), 0);
    EXPECT_EQ(Pin_GetNet(pin), f_.lone);
    EXPECT_NE(Net_FindPinEntry(f_.lone, pin), nullptr);
    if (old) {
        EXPECT_EQ(List_Count(Net_GetPinList(old)), oldPins - 1);
        EXPECT_EQ(Net_FindPinEntry(old, pin), nullptr);
    }
    const int pins = List_Count(Net_GetPinList(f_.lone));
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, Pin_GetName(pin)), 0);
    EXPECT_EQ(List_Count(Net_GetPinList(f_.lone)), pins) << "connected again: nothing added";
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, "NOSUCH", "1"), 1);
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, "no such pin"), 1);
}

TEST_F(CadxPins, PinsSharingANameAreTakenInTurn)
{
    Pin* first = Comp_GetPins(f_.r1)->first;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    // Two pins of one component now share a name, so a lookup by name alone would keep returning
    // the first.
    std::strcpy(first->next->name, first->name);
    const char* refdes = Comp_GetRefdes(f_.w, f_.r1);
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, first->name), 0);
    EXPECT_EQ(Pin_GetNet(first), f_.lone);
    // The same call as before reaches the second pin, because pins of the name that are already on
    // the net are passed over.
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, first->name), 0);
    EXPECT_EQ(Pin_GetNet(first->next), f_.lone) << "the second pin of the name";
    const int pins = List_Count(Net_GetPinList(f_.lone));
    EXPECT_EQ(Cadx_AddPinToNet(f_.w, f_.lone, refdes, first->name), 0);
    EXPECT_EQ(List_Count(Net_GetPinList(f_.lone)), pins) << "all of the name are on the net: nothing added";
}

TEST_F(CadxPins, TheIndexFindsWhatTheSearchFinds)
{
    // Designators are compared on their first 35 characters: a long one is found by its cut.
    Comp_SetRefdes(f_.r1, "LONGDESIGNATOR-0123456789-0123456789-END");
    // The index is built after the designator was changed, so that the long one is in it.
    CadxRefdesIndex index;
    Cadx_IndexComponents(f_.w, &index);
    ASSERT_TRUE(index.built);
    // Counts the probes, so that an empty component list cannot pass unnoticed.
    int asked = 0;
    for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = Comp_GetNext(c)) {
        // A component may have no designator, and a string must not be built from null.
        const std::string refdes = Comp_GetRefdes(f_.w, c) ? Comp_GetRefdes(f_.w, c) : "";
        std::string lower = refdes;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The plain search is the measure for the index. The five probes are the designator
        // itself, its lower-case form, one character more, its first half and its first 35
        // characters. Some should find nothing, and then both must return null.
        for (const std::string& text : {refdes, lower, refdes + "X", refdes.substr(0, refdes.size() / 2), refdes.substr(0, 35)}) {
            EXPECT_EQ(Cadx_FindIndexedComponent(&index, text.c_str()), Cadx_FindComponentByRefdes(f_.w, text.c_str()))
                << text;
            ++asked;
        }
    }
    // There are five probes for each component, so more than 5 means that at least two were
    // compared.
    EXPECT_GT(asked, 5);
    // These are the first 35 of the designator's 40 characters, in lower case: the cut and the
    // case rule apply together.
    EXPECT_EQ(Cadx_FindIndexedComponent(&index, "longdesignator-0123456789-012345678"), f_.r1);
    EXPECT_EQ(Cadx_FindIndexedComponent(&index, "NOSUCH"), nullptr);
    EXPECT_EQ(Cadx_FindIndexedComponent(&index, nullptr), nullptr);
}

} // namespace

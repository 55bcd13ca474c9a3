// The key table of the settings and job files.
#include "agents/agt_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using K = AgtKeyKind;

// Rows of a check section: its first key selects the check on the main form, the others are held.
#define AGT_CHECK(section, key, box) {section, key, K::MainCheck, box, nullptr, 1, 0, true}
// The macros spell out every member of AgtKeyRow by position because checksOnly is the last one
// and must be true here. A member added or moved in the struct has to be followed in each macro.
// optionCount stays 0 because only a choice row has options.
#define AGT_TEXT(section, key, control) {section, key, K::HeldText, control, nullptr, 1, 0, true}
// Differs from a text row only in the kind, which sends the value into a check box of the option
// form. AGT_FLAG("DRC", "DRCT2T", "Trk2Trk") holds the value under DRCT2T and shows it in the box
// Trk2Trk.
#define AGT_FLAG(section, key, control) {section, key, K::HeldCheck, control, nullptr, 1, 0, true}
// first is the number that stands for option 0 in the file and count is how many options follow
// from there. AcidSrch with 1, 4 uses the numbers 1 to 4 for options 0 to 3, while NetMethod with
// 0, 2 uses 0 and 1.
#define AGT_CHOICE(section, key, control, first, count) {section, key, K::HeldChoice, control, nullptr, first, count, true}

// Row order is the order of writing, so the rows of a section must stay together and a new key
// belongs beside its section's others. Members left out take their defaults: no control, no other
// name, first option 1, no options, present in both agents. Keys are matched exactly, so odd
// spellings such as SmaskClear beside SMaskLay must stay or the lines of existing files no longer
// find their row. The three rows at the end have a null section and are only read. Control names
// must equal those the form tables use.
constexpr AgtKeyRow kRows[] = {
    {"Report", "Report", K::HeldText},
    {"CompanyInfo", "CompName", K::MainText, "CoName"},
    {"CompanyInfo", "CompStreet", K::MainText, "CoStreetAddress"},
    {"CompanyInfo", "CompStr2", K::MainText, "CoAddress2ndline"},
    {"CompanyInfo", "CompCity", K::MainText, "CoCity"},
    {"CompanyInfo", "CompState", K::MainText, "CoState"},
    {"CompanyInfo", "CompZip", K::MainText, "CoZip"},
    {"CompanyInfo", "CompCount", K::MainText, "CoCountry"},
    {"CompanyInfo", "CompPhone", K::MainText, "CoPhone"},
    {"Units", "Unit", K::Units, "Units"},
    {"Units", "Pres", K::Precision, "Precision"},
    {"Layers", "Int", K::MainCheck, "Layers0"},
    {"Layers", "Top", K::MainCheck, "Layers1"},
    {"Layers", "Bot", K::MainCheck, "Layers2"},
    {"Layers", "Plane", K::MainCheck, "Layers3"},
    {"CustomerInfo", "CustName", K::MainText, "CustName"},
    {"CustomerInfo", "CustContact", K::MainText, "CustContact"},
    {"CustomerInfo", "CustStr", K::MainText, "CustAddress"},
    {"CustomerInfo", "Cust2ndLine", K::MainText, "Cust2ndLineAddress"},
    {"CustomerInfo", "CustCity", K::MainText, "CustCity"},
    {"CustomerInfo", "CustState", K::MainText, "CustState"},
    {"CustomerInfo", "CustZip", K::MainText, "CustZip"},
    {"CustomerInfo", "CustCount", K::MainText, "CustCountry"},
    {"CustomerInfo", "CustPhone", K::MainText, "CustPhone"},
    {"CustomerInfo", "CustFax", K::MainText, "CustFax"},
    {"CustomerInfo", "CustMail", K::MainText, "CustEmail"},
    {"CAMOperator", "CamOp", K::MainText, "OperName"},
    {"CAMOperator", "JobNum", K::MainText, "JobNumber"},
    {"CAMOperator", "JobRev", K::MainText, "JobRevision"},
    {"DesignInfo", "PanelX", K::PanelText, "PanelSizeX", "PanelSizeX1"},
    {"DesignInfo", "PanelX1", K::MainList, "PanelSizeX1"},
    {"DesignInfo", "PanelX1Default", K::MainListDefault, "PanelSizeX1"},
    {"DesignInfo", "PanelY", K::PanelText, "PanelSizeY", "PanelSizeY1"},
    {"DesignInfo", "PanelY1", K::MainList, "PanelSizeY1"},
    {"DesignInfo", "PanelY1Default", K::MainListDefault, "PanelSizeY1"},
    {"DesignInfo", "SilkColor1", K::MainList, "ssColor1"},
    {"DesignInfo", "SilkColor1Default", K::MainListDefault, "ssColor1"},
    {"DesignInfo", "LamType1", K::MainList, "LaminateType1"},
    {"DesignInfo", "LamType1Default", K::MainListDefault, "LaminateType1"},
    {"DesignInfo", "Tent", K::MainCheck, "TentedVias"},
    {"DesignInfo", "PrintOK", K::MainCheck, "PrintReport"},
    {"DesignInfo", "SaveOK", K::MainChoice, "SaveReport", nullptr, 1, 4},
    {"DesignInfo", "BrdThick", K::MainText, "BoardThickness"},
    {"DesignInfo", "CoreSize", K::MainText, "CoreSize"},
    {"DesignInfo", "CopWght", K::MainText, "CopperWeight"},
    {"DesignInfo", "GoldFingTop", K::MainText, "NoAgTopFingers"},
    {"DesignInfo", "GoldFingBot", K::MainText, "NoAgBotFingers"},
    {"DesignInfo", "GoldFingLng", K::MainText, "FingerLength"},
    {"DesignInfo", "GoldFingWid", K::MainText, "FingerWidth"},
    {"DesignInfo", "GoldThick", K::MainText, "AgThickness"},

    AGT_CHECK("AcidTrap", "AcidTrap", "AcidTraps2"),
    AGT_TEXT("AcidTrap", "AcidTraps", "AcidSize"),
    AGT_TEXT("AcidTrap", "AcidAngs", "AcidAngle"),
    AGT_FLAG("AcidTrap", "AcidProsCop", "AcidCop"),
    AGT_FLAG("AcidTrap", "AcidFixTrap", "AcidFix"),
    AGT_FLAG("AcidTrap", "AcidRemOld", "AcidRemove"),
    AGT_CHOICE("AcidTrap", "AcidSrch", "AcidLay", 1, 4),

    AGT_CHECK("CopperSlivers", "CopSliv", "CopSliv2"),
    AGT_TEXT("CopperSlivers", "CopFind", "CopSlivSize"),
    AGT_FLAG("CopperSlivers", "CopRemOld", "CopRemove"),
    AGT_CHOICE("CopperSlivers", "CopSrch", "CopSlivLay", 1, 4),

    AGT_CHECK("MaskSlivers", "MskSliv", "MaskSliv2"),
    AGT_TEXT("MaskSlivers", "MaskFind", "MaskSlivSize"),
    AGT_FLAG("MaskSlivers", "MaskFixSliv", "MaskFix"),
    AGT_FLAG("MaskSlivers", "MaskRemOld", "MaskRemove"),
    AGT_CHOICE("MaskSlivers", "MaskSrch", "MaskSlivLay", 1, 3),

    AGT_CHECK("SolderBridges", "SoldBrid", "SoldBridges2"),
    AGT_FLAG("SolderBridges", "SoldTop", "SolderTop"),
    AGT_FLAG("SolderBridges", "SoldBot", "SolderBot"),
    AGT_TEXT("SolderBridges", "SoldDist", "SolderDist"),
    AGT_FLAG("SolderBridges", "SoldDelOld", "SolderDel"),
    AGT_CHOICE("SolderBridges", "SoldRepair", "SolderFix", 1, 2),

    AGT_CHECK("StarvedThermals", "StarTherm", "StarvTherm2"),
    AGT_TEXT("StarvedThermals", "ThermClr", "StarvClear"),
    {"StarvedThermals", "ThermMinClr", K::HeldList, "StarvTies", nullptr, 1, 0, true},
    {"StarvedThermals", "ThermMinClrDefault", K::HeldListDefault, "StarvTies", "ThermMinClr", 1, 0, true},
    AGT_FLAG("StarvedThermals", "ThermDelOld", "StarvDel"),
    AGT_CHOICE("StarvedThermals", "ThermLayChk", "StarvLay", 1, 2),

    AGT_CHECK("SilktoSolderMaskSpacing", "SilktoMask", "Silk2Mask2"),
    AGT_CHOICE("SilktoSolderMaskSpacing", "SilkLay", "SilkLay", 1, 3),
    AGT_TEXT("SilktoSolderMaskSpacing", "SilkAp", "SilkDcode"),
    AGT_TEXT("SilktoSolderMaskSpacing", "SilkClear", "SilkClear"),
    AGT_FLAG("SilktoSolderMaskSpacing", "SilkDelOld", "SilkDel"),

    AGT_CHECK("SolderMasktoTraceSpacing", "SoldtoTrace", "Sold2Trace2"),
    AGT_CHOICE("SolderMasktoTraceSpacing", "SMaskLay", "SoldMaskLay", 1, 3),
    AGT_TEXT("SolderMasktoTraceSpacing", "SMaskAp", "SoldMaskDcode"),
    AGT_TEXT("SolderMasktoTraceSpacing", "SmaskClear", "SoldMaskClear"),
    AGT_FLAG("SolderMasktoTraceSpacing", "SMaskDelOld", "SoldMaskDel"),

    AGT_CHECK("DRC", "DRC", "DRC2"),
    AGT_FLAG("DRC", "DRCT2T", "Trk2Trk"),
    AGT_TEXT("DRC", "DRCTrk2Trk", "Trk2TrkClear"),
    AGT_TEXT("DRC", "DRCTrk2TrkAp", "Trk2TrkDcode"),
    AGT_FLAG("DRC", "DRCT2P", "Trk2Pad"),
    AGT_TEXT("DRC", "DRCTrk2Pad", "Trk2PadClear"),
    AGT_TEXT("DRC", "DRCTrk2PadAp", "Trk2PadDcode"),
    AGT_FLAG("DRC", "DRCP2P", "Pad2Pad"),
    AGT_TEXT("DRC", "DRCPad2Pad", "Pad2PadClear"),
    AGT_TEXT("DRC", "DRCPad2PadAp", "Pad2PadDcode"),
    AGT_FLAG("DRC", "DRCOutC", "Outline"),
    AGT_TEXT("DRC", "DRCOut", "OutlineClear"),
    AGT_FLAG("DRC", "DRCTrkWidC", "TrkWidth"),
    AGT_TEXT("DRC", "DRCTrkWid", "TrkWidthClear"),
    AGT_FLAG("DRC", "DRCPadC", "Pad"),
    AGT_TEXT("DRC", "DRCPad", "PadClear"),
    AGT_FLAG("DRC", "DRCRedunP", "RedundantPads"),
    AGT_CHOICE("DRC", "DRCClearLay", "ClearLay", 1, 3),
    AGT_FLAG("DRC", "DRCClearInt", "ClearIntLay"),
    AGT_FLAG("DRC", "DRCClearNeg", "ClearNegLay"),
    AGT_FLAG("DRC", "DRCPad2Mk", "Pad2Mask"),
    AGT_TEXT("DRC", "DRCP2M", "Pad2MaskClear"),
    AGT_TEXT("DRC", "DRCP2MAp", "Pad2MaskClearDcode"),
    AGT_FLAG("DRC", "DRCDrl2Mk", "Drill2Mask"),
    AGT_TEXT("DRC", "DRCD2M", "Drill2MaskClear"),
    AGT_TEXT("DRC", "DRCD2MAp", "Drill2MaskDcode"),
    AGT_FLAG("DRC", "DRCDrl2Pad", "Drill2Pad"),
    AGT_TEXT("DRC", "DRCD2P", "Drill2PadClear"),
    AGT_TEXT("DRC", "DRCD2PAp", "Drill2PadDcode"),
    AGT_CHOICE("DRC", "DRCPadLay", "AnnRingLay", 1, 3),
    AGT_FLAG("DRC", "DRCDwoP", "DrillNoPad"),
    AGT_FLAG("DRC", "DRCPwoD", "PadNoDrill"),
    AGT_FLAG("DRC", "DRCDP2Tk", "DrillNoPadTrack"),
    AGT_TEXT("DRC", "DRCDP2Track", "DrillNoPadTrackClear"),

    AGT_CHECK("NetCheck", "NetChk", "NetCheck2"),
    AGT_CHOICE("NetCheck", "NetMethod", "NetMethod", 0, 2),
    AGT_FLAG("NetCheck", "NetChkShrt", "CheckShorts"),
    AGT_FLAG("NetCheck", "NetChkAnt", "CheckAntennae"),

    AGT_CHECK("NegativePlaneThermalCheck", "NegTherm", "NegTherm"),

    AGT_CHECK("CopperArea", "CopArea", "CopperArea2"),
    AGT_TEXT("CopperArea", "CopARes", "CopperResolution"),
    {"CopperArea", "CopAScan", K::HeldList, "ScanBoxSize", nullptr, 1, 0, true},
    {"CopperArea", "CopAScanDefault", K::HeldListDefault, "ScanBoxSize", "CopAScan", 1, 0, true},
    AGT_FLAG("CopperArea", "CopADrill", "UseDrill"),
    {"CopperArea", "CopAThick", K::BoardThickness, "CopperThick", nullptr, 1, 0, true},

    AGT_CHECK("CheckMill", "MillAnl", "MillCheck2"),
    AGT_FLAG("CheckMill", "MillArcChk", "MillArcs"),
    AGT_FLAG("CheckMill", "MillPathChk", "MillPath"),
    AGT_FLAG("CheckMill", "MillTabChk", "MillTab"),
    AGT_FLAG("CheckMill", "MillDelOld", "MillDelete"),

    AGT_CHECK("CheckDrill", "DrillAnl", "DrillCheck2"),
    AGT_FLAG("CheckDrill", "DrillOverChk", "DrillOverlap"),
    AGT_FLAG("CheckDrill", "DrillCoinChk", "DrillCoincident"),
    AGT_FLAG("CheckDrill", "DrillCoinDel", "DrillCoincidentDel"),
    AGT_FLAG("CheckDrill", "DrillRedChk", "DrillRedundant"),
    AGT_FLAG("CheckDrill", "DrillRedDel", "DrillRedundantDel"),
    AGT_FLAG("CheckDrill", "DrillHol2Hol", "DrillHole2Hole"),
    AGT_TEXT("CheckDrill", "DrillHol2HolClr", "DrillHole2HoleClear"),
    AGT_FLAG("CheckDrill", "DrillDelOld", "DrillDelete"),

    {nullptr, "Agent", K::ReadHeld},
    {nullptr, "SilkColor", K::ReadText, "SSColor"},
    {nullptr, "LamType", K::ReadText, "LaminateType"},
};

#undef AGT_CHECK
#undef AGT_TEXT
#undef AGT_FLAG
#undef AGT_CHOICE

// The rows' indices in the order of their keys, a row before a later row of the same key: every
// line of a settings or job file looks its key up, and a walk of the whole table for each line was
// most of a file's read.
constexpr auto kKeyOrder = [] {
    // The size comes from kRows, so a new row needs no change here. The indices are 16 bits wide,
    // which limits the table to 65536 rows.
    std::array<uint16_t, std::size(kRows)> order {};
    // Starts with each row index exactly once. Sorting only permutes them, so no row can be lost
    // or doubled.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint16_t>(i);
    // Only the indices are sorted, and kRows itself keeps the order the writers depend on.
    // std::sort is not stable, so the comparison has to settle equal keys itself.
    std::sort(order.begin(), order.end(), [](uint16_t a, uint16_t b) {
        // Views are needed to compare the characters, since comparing the const char pointers
        // would compare addresses. The order is by character code with a prefix first: DRC comes
        // before DRCClearInt, and Cust2ndLine before CustCity because a digit sorts before a
        // letter.
        const std::string_view ka(kRows[a].key), kb(kRows[b].key);
        // The index breaks a tie. If rows 5 and 9 shared a key, 5 would come first, and the
        // lower_bound in Agt_FindKey would land on it, so the earlier row would win.
        return ka < kb || (ka == kb && a < b);
    });
    // As kKeyOrder is constexpr, the sort runs while compiling. A lookup therefore costs no setup
    // at run time and does not depend on the order in which static objects are initialised.
    return order;
}();

} // namespace

// Hands out the whole table unfiltered, unlike Agt_FindKey: it includes the checksOnly rows and
// the read-only rows whose section is null, so a caller must test both before using a row. The
// span views static storage and stays valid for the life of the program.
std::span<const AgtKeyRow> Agt_KeyRows() { return kRows; }

// Finds the row by binary search through kKeyOrder, about eight comparisons for the present table
// instead of a walk over all rows. withChecks says whether the keys of the check sections count as
// known.
const AgtKeyRow* Agt_FindKey(const char* key, bool withChecks)
{
    // Building the view measures the string, so key must not be null and must end in a zero
    // character. An empty key is allowed and simply matches no row.
    const std::string_view wanted(key);
    // The comparison has to order keys just as the sort did, by character code, or the search
    // would miss rows that exist. Its arguments differ in type because lower_bound passes an
    // element, here a row index, and then the wanted value.
    const auto at = std::lower_bound(kKeyOrder.begin(), kKeyOrder.end(), wanted,
                                     [](uint16_t row, std::string_view k) { return std::string_view(kRows[row].key) < k; });
    // lower_bound gives the first key not less than the wanted one, which need not be equal.
    // CustFaxes lands on CustMail and is rejected by the second test. A key such as report sorts
    // after all the capitalised ones and gives the end, which must be tested first because it
    // cannot be dereferenced.
    if (at == kKeyOrder.end() || std::string_view(kRows[*at].key) != wanted)
        return nullptr;
    // A reference, not a copy, because the address returned below must point into the static table
    // and outlive this call.
    const AgtKeyRow& row = kRows[*at];
    // A check key without withChecks gives the same null as an unknown key, so the caller cannot
    // tell the two apart. AcidTraps is found only with withChecks, Tent with or without it.
    return row.checksOnly && !withChecks ? nullptr : &row;
}

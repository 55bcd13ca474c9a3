// The check option forms: their tables and events.
#include "agents/agt_check_forms.h"

#include "agents/agt_files.h"
#include "agents/agt_keys.h"

namespace {

constexpr const char* kWholeLayer = "Command Will Process the Entire Layer for all selected layers.";

// Initializers are positional: key, caption, unit label, option captions, beside. A control that
// needs just the last one still spells out the others, as DRCTrk2Trk does with nullptr and {}.
const AgtCheckForm kForms[] = {
    {"frmAcid", "AcidTraps", "Acid Trap Detection",
     {{"AcidSrch", "Select Layers to Check", nullptr,
       {"Top and Bottom", "Internals", "Planes (Negative and Positive)", "ALL Electrical Layers"}},
      {"AcidTraps", "Find Traps less than", "TrapLabel"},
      {"AcidAngs", "Find Angles less than", "AcidAngleLabel"},
      {"AcidProsCop", "Copper [Electrical] Layers Only"},
      {"AcidFixTrap", "Fix Acid Traps"},
      {"AcidRemOld", "Remove Old Acid Traps"}},
     kWholeLayer},
    {"frmCopSliv", "CopSliv", "Copper Sliver Detection",
     {{"CopSrch", "Select Layers to Check", nullptr,
       {"Top and Bottom", "Internals", "Planes (Negative and Positive)", "ALL Electrical Layers"}},
      {"CopFind", "Find Slivers less than", "Slivers"},
      {"CopRemOld", "Remove Old Slivers"}},
     kWholeLayer},
    {"frmMaskSliv", "MaskSliv", "Mask Sliver Detection",
     {{"MaskSrch", "Select Layers to Check", nullptr, {"Top Mask", "Bottom Mask", "BOTH"}},
      {"MaskFind", "Find Slivers less than", "SliverUnit"},
      {"MaskFixSliv", "Fix Slivers"},
      {"MaskRemOld", "Remove Old Slivers"}},
     kWholeLayer},
    {"frmSoldBridges", "SoldBridges", "Solder Bridging",
     {{"SoldTop", "Top Check:"},
      {"SoldBot", "Bottom Check:"},
      {"SoldDist", "Bridge Distance:", "BridgeLabel"},
      {"SoldDelOld", "Delete Existing"},
      {"SoldRepair", "Repair Control", nullptr, {"Build Error List", "Fix Mask Layer"}}},
     kWholeLayer},
    {"frmStarvTherm", "StarvTherm", "Starved Thermal Detection",
     {{"ThermLayChk", "Layers to Check", nullptr, {"On Negative Planes", "All Negative Planes"}},
      {"ThermMinClr", "Minimum number of clear ties:"},
      {"ThermDelOld", "Delete Existing Errors"},
      {"ThermClr", "Clearance:", "TieWidthLabel"}},
     kWholeLayer},
    {"frmSilk2Solder", "Silk2Solder", "Check Silkscreen",
     {{"SilkLay", "Silkscreen Mask Layer Selection:", nullptr,
       {"Top Silk  ->  Top Mask", "Bottom Silk  ->  Bottom Mask", "BOTH"}},
      {"SilkAp", "Dcode Filter"},
      {"SilkClear", "Clearance", "ClearLabel"},
      {"SilkDelOld", "Remove Old Silkscreen Errors"}},
     "Dcodes to check against, blank = all flashes"},
    {"frmSolder2Trace", "Solder2Trace", "Check Solder Mask",
     {{"SMaskLay", "Mask Layer Selection:", nullptr,
       {"Top Mask  ->  Top Layer", "Bottom Mask  ->  Bottom Layer", "BOTH"}},
      {"SMaskAp", "Dcode Filter"},
      {"SmaskClear", "Clearance", "SolderClearLabel"},
      {"SMaskDelOld", "Remove Old Solder Mask Errors"}},
     "Dcodes to check against, blank = all flashes"},
    {"frmDRC", "DRC", "DRC",
     {{"DRCT2T", "Track-Track"}, {"DRCTrk2Trk", "Track-Track", nullptr, {}, true}, {"DRCTrk2TrkAp", "Dcode filter", nullptr, {}, true},
      {"DRCT2P", "Track-Pad"}, {"DRCTrk2Pad", "Track-Pad", nullptr, {}, true}, {"DRCTrk2PadAp", "Dcode filter", nullptr, {}, true},
      {"DRCP2P", "Pad-Pad"}, {"DRCPad2Pad", "Pad-Pad", nullptr, {}, true}, {"DRCPad2PadAp", "Dcode filter", nullptr, {}, true},
      {"DRCOutC", "Outline"}, {"DRCOut", "Outline", nullptr, {}, true},
      {"DRCTrkWidC", "Min trk Width"}, {"DRCTrkWid", "Min trk Width", nullptr, {}, true},
      {"DRCPadC", "Min pad"}, {"DRCPad", "Min pad", nullptr, {}, true},
      {"DRCRedunP", "Redundant Pads"},
      {"DRCClearLay", "Layers to Perform DRC Checks on:", nullptr, {"Top", "Bottom", "BOTH"}},
      {"DRCClearInt", "Internal Layers"}, {"DRCClearNeg", "Plane Layers (Neg and Pos)"},
      {"DRCPad2Mk", "Pad-Mask"}, {"DRCP2M", "Pad-Mask", nullptr, {}, true}, {"DRCP2MAp", "Dcode filter", nullptr, {}, true},
      {"DRCDrl2Mk", "Drill-Mask"}, {"DRCD2M", "Drill-Mask", nullptr, {}, true}, {"DRCD2MAp", "Dcode filter", nullptr, {}, true},
      {"DRCDrl2Pad", "Drill-Pad"}, {"DRCD2P", "Drill-Pad", nullptr, {}, true}, {"DRCD2PAp", "Dcode filter", nullptr, {}, true},
      {"DRCPadLay", "Pad and Mask Layers to Check:", nullptr, {"Top and Top Mask", "Bottom and Bottom Mask", "BOTH"}},
      {"DRCDwoP", "Drills w/o Pads"}, {"DRCPwoD", "Pads w/o Drills"},
      {"DRCDP2Tk", "Drill w/o Pad - Track"}, {"DRCDP2Track", "Drill w/o Pad - Track", nullptr, {}, true}},
     "Note: all selected layers will be used for Clearance and Special DRC Checks.",
     {{"DRCT2T", "Clearances", "DRCUnit", "DEFAULT", "Dcode filter"},
      {"DRCPad2Mk", nullptr, "AnnRingLabel", nullptr, "Dcode filter"}}},
    {"frmNetCheck", "NetCheck", "Net Check",
     {{"NetMethod", "Method", nullptr, {"Center Line", "True Shape"}},
      {"NetChkShrt", "Check Net Shorts"},
      {"NetChkAnt", "Check Antennas"}},
     "Command will check all Nets in design"},
    {"frmCopperArea", "CopperArea", "Copper Area",
     {{"CopARes", "Resolution", "Res"},
      {"CopAScan", "Scan Box Size", "Label3"},
      {"CopADrill", "Compute With Drill Information"},
      {"CopAThick", "Board Thickness", "Label5"}},
     "Note: Copper Area will be checked for Top and Bottom Layers"},
    {"frmMillCheck", "MillCheck", "Mill Analysis",
     {{"MillArcChk", "Imploded Arcs - arc radius less than compensation"},
      {"MillPathChk", "Imploded Path - compensation causes path to cross itself"},
      {"MillTabChk", "Mill Tab Error - segment(s) length less than tab size"},
      {"MillDelOld", "Delete Existing Mill Errors"}},
     "NOTE: Analysis will check all Mill Layers"},
    {"frmDrillCheck", "DrillCheck", "Drill Analysis",
     {{"DrillOverChk", "Overlapped Drill Hits"},
      {"DrillCoinChk", "Coincident Drill Hits (Different Sizes)"},
      {"DrillCoinDel", "Delete Smaller Tool"},
      {"DrillRedChk", "Redundant Drill Hits (Same Sizes)"},
      {"DrillRedDel", "Delete Redundant Drill Hit"},
      {"DrillHol2Hol", "Drill Hole to Drill Hole CLearance:"},
      {"DrillHol2HolClr", "", "HoleClear", {}, true},
      {"DrillDelOld", "Delete Existing Drill Errors"}}},
};

// Indexed by s.unitsIndex, as are the two arrays below, so all three keep the same order and
// length: index 2 gives MMs, (MMs) and Annular Ring (MM).
constexpr const char* kUnits[] = {"Mils", "Inches", "MMs"};
constexpr const char* kDrcUnits[] = {"(mils)", "(inches)", "(MMs)"};
constexpr const char* kRingCaptions[] = {"Annular Ring (mil)", "Annular Ring (inch)", "Annular Ring (MM)"};

// Labels that name the job's unit without being a length of it.
bool isOwnLabel(const char* label)
{
    // Comparing through std::string tests the characters; two const char pointers would compare
    // addresses. On frmAcid with unit 2, TrapLabel becomes MMs while AcidAngleLabel, listed here,
    // keeps its Degrees.
    const std::string name(label);
    return name == "Label3" || name == "DRCUnit" || name == "AnnRingLabel" || name == "AcidAngleLabel" ||
           name == "TieWidthLabel";
}

// The row is dereferenced unchecked, so a control added to the table needs its key in the key rows
// too.
const AgtKeyRow& rowOf(const AgtCheckControl& c) { return *Agt_FindKey(c.key, true); }

// A control's state as its job value.
std::string stored(const AgtSession& s, const AgtKeyRow& row)
{
    // Looks up without inserting, as the const session requires; a control with no entry yields 0,
    // an empty string or an empty combo. The decay strips const and the reference from the map's
    // type so that mapped_type can be named.
    auto text = [](const auto& map, const char* name) {
        auto at = map.find(name);
        return at == map.end() ? typename std::decay_t<decltype(map)>::mapped_type{} : at->second;
    };
    switch (row.kind) {
    // State 1 alone counts as checked: a missing entry or another number is stored as 0.
    case AgtKeyKind::HeldCheck: return text(s.checks.checks, row.control) == 1 ? "1" : "0";
    case AgtKeyKind::HeldChoice: {
        // Options are held from 0 but stored from the row's firstOption: with firstOption 1, the
        // third option, index 2, becomes 3. The settings writer puts 0 on the line when the stored
        // choice is empty.
        auto at = s.checks.options.find(row.control);
        // No option chosen stores no number, so the script's variable is left empty.
        return at == s.checks.options.end() || at->second < 0 ? std::string()
                                                              : std::to_string(at->second + row.firstOption);
    }
    case AgtKeyKind::HeldList: return text(s.checks.combos, row.control).text;
    default: return text(s.checks.texts, row.control);
    }
}

} // namespace

std::span<const AgtCheckForm> Agt_CheckForms() { return kForms; }

const AgtCheckForm* Agt_CheckFormOf(const std::string& button)
{
    // The match is exact and case-sensitive. The pointer returned refers to the static table, so
    // callers do not own it and may keep it.
    for (const AgtCheckForm& form : kForms) {
        if (button == form.button)
            return &form;
    }
    return nullptr;
}

const AgtCheckForm* Agt_CheckFormNamed(const std::string& name)
{
    // An empty name, which cancelling leaves in s.checkForm, matches no entry, so OK without an
    // open form does nothing.
    for (const AgtCheckForm& form : kForms) {
        if (name == form.name)
            return &form;
    }
    return nullptr;
}

void Agt_LoadCheckForms(AgtSession& s)
{
    s.checks = AgtForm{};
    for (const AgtCheckForm& form : kForms) {
        for (const AgtCheckControl& c : form.controls) {
            // State is filed under row.control, not under the control's key, because stored()
            // looks it up by that name. A choice starts at -1, which stored() turns into an empty
            // string; kinds not named in the branches start as a cleared check.
            const AgtKeyRow& row = rowOf(c);
            if (row.kind == AgtKeyKind::HeldText || row.kind == AgtKeyKind::BoardThickness)
                s.checks.texts[row.control] = "Text1";
            else if (row.kind == AgtKeyKind::HeldList)
                s.checks.combos[row.control] = AgtCombo{}; // its text goes to the settings file as it stands
            else if (row.kind == AgtKeyKind::HeldChoice)
                s.checks.options[row.control] = -1;
            else
                s.checks.checks[row.control] = 0;
        }
    }
    // These defaults come after the loop, which would otherwise reset any control of the same name
    // to -1 or Text1.
    for (const char* group : {"MaskSlivLay", "CopSlivLay", "StarvLay"})
        s.checks.options[group] = 0;
    s.checks.texts["MaskSlivSize"] = "8.0";
    s.checks.texts["CopSlivSize"] = "8.0";
    s.checks.texts["AcidSize"] = "5.0";
    s.checks.texts["AcidAngle"] = "45.0";
    // Neither this text nor the next depends on the unit, and isOwnLabel keeps activation from
    // overwriting them.
    s.checks.labels["AcidAngleLabel"] = "Degrees";
    s.checks.labels["TieWidthLabel"] = "% of Tie Width";
    s.checks.labels["DRCUnit"] = kDrcUnits[0];
    s.checks.labels["AnnRingLabel"] = kRingCaptions[0];
}

void Agt_ActivateCheckForm(AgtSession& s, const AgtCheckForm& form)
{
    const int u = s.unitsIndex;
    // The unit indexes three-element arrays, so a value outside 0 to 2 leaves the labels as they
    // are.
    if (u < 0 || u > 2)
        return;
    for (const AgtCheckControl& c : form.controls) {
        if (c.unitLabel && !isOwnLabel(c.unitLabel))
            s.checks.labels[c.unitLabel] = kUnits[u];
    }
    // Label3 stands beside the scan box size and shows an area unit. Units 0 and 1 both give sq
    // inch, 2 gives sq MMs.
    if (std::string(form.name) == "frmCopperArea")
        s.checks.labels["Label3"] = u == 2 ? "sq MMs" : "sq inch";
    // Both labels belong to the form's column heads, not to its controls, so the loop above does
    // not reach them.
    if (std::string(form.name) == "frmDRC") {
        s.checks.labels["DRCUnit"] = kDrcUnits[u];
        s.checks.labels["AnnRingLabel"] = kRingCaptions[u];
    }
}

void Agt_OpenCheckForm(AgtSession& s, const std::string& button)
{
    // A profile without checks and a button that opens no check form end the same way, with the
    // session untouched.
    const AgtCheckForm* form = s.profile->hasChecks ? Agt_CheckFormOf(button) : nullptr;
    if (!form)
        return;
    s.checkForm = form->name;
    s.shown = AgtWindow::CheckForm;
    Agt_ActivateCheckForm(s, *form);
}

void Agt_CheckFormOk(AgtSession& s)
{
    const AgtCheckForm* form = Agt_CheckFormNamed(s.checkForm);
    if (!form)
        return;
    // Must precede the write: the settings text takes held texts, checks and choices from
    // s.jobValues by key, not from the controls.
    for (const AgtCheckControl& c : form->controls)
        s.jobValues[c.key] = stored(s, rowOf(c));
    Agt_WriteSettings(s);
    Agt_CheckFormCancel(s);
}

void Agt_CheckFormCancel(AgtSession& s)
{
    // The controls keep their edits in s.checks; without OK these do not reach s.jobValues.
    s.checkForm.clear();
    // An ended session keeps the window it shows, also when OK arrives here after a failed write.
    if (!s.ended)
        s.shown = AgtWindow::Main;
}

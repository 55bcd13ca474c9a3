// The agents' form tables.
#include "agents/agt_layout.h"

#include <cstring>

namespace {

// Indexed by the kAgtTab constants, so the order here must follow their values 0 to 4.
constexpr const char* kTabCaptions[] = {"Customer Information", "Design Information", "Rulora Checks",
                                        "Company Information", "Operator Information"};
constexpr int kRuloraTabs[] = {kAgtTabCustomer, kAgtTabDesign, kAgtTabChecks, kAgtTabCompany, kAgtTabOperator};
// Holds tab ids, not positions: the third entry here is kAgtTabCompany, which is 3. Captions must
// therefore be looked up by the id and not by the place in this list.
constexpr int kPricoraTabs[] = {kAgtTabCustomer, kAgtTabDesign, kAgtTabCompany, kAgtTabOperator};

// The position is the unit's index, and kUnitLabels in agt_main_form.cpp is indexed by the same
// number, so both must keep one order.
constexpr const char* kUnits[] = {"Mils", "Inches", "MMs"};
// Agt_LoadMainForm selects index 2, which is 0.01. Inserting a caption before it would shift that
// default.
constexpr const char* kPrecision[] = {"1.0", "0.1", "0.01", "0.001", "0.0001"};
constexpr const char* kSaveReport[] = {"a) Gerber File", "b) With Design", "c) Both a and b", "d) Do Not Save Report"};
constexpr const char* kLayerBoxes[] = {"Layers0", "Layers1", "Layers2", "Layers3"};

// The counts are typed by hand and must equal the lengths of the arrays, since Agt_ClickMainOption
// accepts an index up to count - 1.
constexpr AgtOptionGroup kGroups[] = {
    {"Units", kUnits, 3},
    {"Precision", kPrecision, 5},
    {"SaveReport", kSaveReport, 4},
};

using F = AgtField;
// The kind does more than choose the widget: Agt_IsJobField searches these rows, so a Text or
// Combo row is what makes an edit of that control count as a change to the job. Options rows need
// a group of the same name in kGroups, and the unit label names must match the labels
// Agt_LoadMainForm fills.
constexpr AgtFieldRow kFields[] = {
    {kAgtTabCustomer, F::Text, "Company Name:", "CustName"},
    {kAgtTabCustomer, F::Text, "Contact Name:", "CustContact"},
    {kAgtTabCustomer, F::Text, "Street Address:", "CustAddress"},
    {kAgtTabCustomer, F::Text, "Address 2nd Line:", "Cust2ndLineAddress"},
    {kAgtTabCustomer, F::Text, "City:", "CustCity"},
    {kAgtTabCustomer, F::Text, "State/Province:", "CustState"},
    {kAgtTabCustomer, F::Text, "Postal Code:", "CustZip"},
    {kAgtTabCustomer, F::Text, "Country:", "CustCountry"},
    {kAgtTabCustomer, F::Text, "Phone:", "CustPhone"},
    {kAgtTabCustomer, F::Text, "FAX:", "CustFax"},
    {kAgtTabCustomer, F::Text, "E-mail:", "CustEmail"},
    {kAgtTabDesign, F::Combo, "Panel Size        X:", "PanelSizeX1", "PanelUnitsLabel"},
    {kAgtTabDesign, F::Combo, "Y:", "PanelSizeY1"},
    {kAgtTabDesign, F::Combo, "Silkscreen Color:", "ssColor1"},
    {kAgtTabDesign, F::Text, "Board Thickness:", "BoardThickness", "BoardUnitsLabel"},
    {kAgtTabDesign, F::Text, "Core Size:", "CoreSize", "CoreSizeLabel"},
    {kAgtTabDesign, F::Text, "Copper Weight:", "CopperWeight", "CopperUnitsLabel"},
    {kAgtTabDesign, F::Combo, "Laminate Type:", "LaminateType1"},
    {kAgtTabDesign, F::Options, "Units", "Units"},
    {kAgtTabDesign, F::Options, "Precision", "Precision"},
    {kAgtTabDesign, F::Check, "Internal Layers", "Layers0"},
    {kAgtTabDesign, F::Check, "Top Layer", "Layers1"},
    {kAgtTabDesign, F::Check, "Bottom Layer", "Layers2"},
    {kAgtTabDesign, F::Check, "Plane Layers", "Layers3"},
    {kAgtTabDesign, F::Check, "Tented or Plugged Vias present in job?", "TentedVias"},
    {kAgtTabDesign, F::Check, "Print Report Form?", "PrintReport"},
    {kAgtTabDesign, F::Options, "Save Report Form as", "SaveReport"},
    {kAgtTabDesign, F::Text, "Number of Top Fingers:", "NoAgTopFingers"},
    {kAgtTabDesign, F::Text, "Number of Bottom Fingers:", "NoAgBotFingers"},
    {kAgtTabDesign, F::Text, "Finger Length:", "FingerLength", "FingerLengthLabel"},
    {kAgtTabDesign, F::Text, "Finger Width:", "FingerWidth", "FingerWidthLabel"},
    {kAgtTabDesign, F::Text, "Gold Thickness:", "AgThickness", "AgThicknessLabel"},
    {kAgtTabCompany, F::Text, "Name:", "CoName"},
    {kAgtTabCompany, F::Text, "Street Address:", "CoStreetAddress"},
    {kAgtTabCompany, F::Text, "Address 2nd Line:", "CoAddress2ndline"},
    {kAgtTabCompany, F::Text, "City:", "CoCity"},
    {kAgtTabCompany, F::Text, "State/Proviance:", "CoState"},
    {kAgtTabCompany, F::Text, "Postal Code:", "CoZip"},
    {kAgtTabCompany, F::Text, "Country:", "CoCountry"},
    {kAgtTabCompany, F::Text, "Phone:", "CoPhone"},
    {kAgtTabOperator, F::Text, "Operator Name:", "OperName"},
    {kAgtTabOperator, F::Text, "Job Number:", "JobNumber"},
    {kAgtTabOperator, F::Text, "Revision Letter:", "JobRevision"},
};

// The first name of each row must match the control of that check's MainCheck row in the key
// table. The button is null for NegTherm, so test it before use.
constexpr AgtCheckRow kChecks[] = {
    {"AcidTraps2", "AcidTraps", "Acid Traps"},
    {"CopSliv2", "CopSliv", "Copper Slivers"},
    {"MaskSliv2", "MaskSliv", "Mask Slivers"},
    {"SoldBridges2", "SoldBridges", "Find Solder Bridges"},
    {"StarvTherm2", "StarvTherm", "Find Starved Thermals"},
    {"Silk2Mask2", "Silk2Solder", "Silk to Solder Spacing"},
    {"Sold2Trace2", "Solder2Trace", "Solder Mask to Trace Spacing"},
    {"DRC2", "DRC", "DRC Checks"},
    {"NetCheck2", "NetCheck", "Net Check"},
    {"NegTherm", nullptr, "Negative Plane Thermal Conflicts"},
    {"CopperArea2", "CopperArea", "Copper Area"},
    {"MillCheck2", "MillCheck", "Check Mill"},
    {"DrillCheck2", "DrillCheck", "Check Drill"},
};

} // namespace

const char* Agt_TabCaption(int tab)
{
    // An index outside the table gives an empty caption, never null.
    return tab >= 0 && tab < static_cast<int>(std::size(kTabCaptions)) ? kTabCaptions[tab] : "";
}

std::span<const int> Agt_MainTabs(const AgtProfile& profile)
{
    // The lists differ in length, 5 and 4, so each is converted to a span by its own return.
    if (profile.hasChecks)
        return kRuloraTabs;
    return kPricoraTabs;
}

std::span<const AgtFieldRow> Agt_MainFields() { return kFields; }
std::span<const AgtCheckRow> Agt_CheckRows() { return kChecks; }

// Names are compared exactly, case included. control must not be null, as strcmp reads it.
const AgtOptionGroup* Agt_OptionGroup(const char* control)
{
    for (const AgtOptionGroup& group : kGroups) {
        if (std::strcmp(group.control, control) == 0)
            return &group;
    }
    return nullptr;
}

// kAgtLayerCount is the bound, so it must not exceed the length of kLayerBoxes.
const char* Agt_LayerBox(int index) { return index >= 0 && index < kAgtLayerCount ? kLayerBoxes[index] : ""; }

// PanelSizeX, the plain text box that the PanelX key is read into, has no row here. Setting it
// therefore gives false and leaves the job unmodified, while PanelSizeX1 gives true.
bool Agt_IsJobField(const std::string& control)
{
    for (const AgtFieldRow& row : kFields) {
        // Check boxes and option groups are passed over because Agt_SetMainCheck and
        // Agt_ClickMainOption mark the job themselves.
        if ((row.kind == AgtField::Text || row.kind == AgtField::Combo) && control == row.control)
            return true;
    }
    return false;
}

#pragma once
// What the agents' forms hold, as tables: the main form's tabs and fields in their order, the
// option groups with their captions, the checks of Rulora's checks tab. The core reads them to know
// which edits change the job; a view lays the forms out from them.
#include <cstddef>
#include <span>

#include "agents/agt_session.h"

enum class AgtField : uint8_t { Text, Combo, Check, Options, Label };

struct AgtFieldRow {
    int tab;             // index into Agt_MainTabs
    AgtField kind;
    const char* label;   // the caption beside it (a check box's or an option group's own caption)
    const char* control; // the control, the check box or the option group
    const char* unitLabel = nullptr; // a label right of the field that names its unit
};

struct AgtOptionGroup {
    const char* control;
    const char* const* captions;
    int count;
};

struct AgtCheckRow {
    const char* checkBox; // selects the check for the run
    const char* button;   // opens its option form; null for the negative-plane thermal check
    const char* caption;
};

constexpr int kAgtTabCustomer = 0;
constexpr int kAgtTabDesign = 1;
constexpr int kAgtTabChecks = 2; // Rulora only
constexpr int kAgtTabCompany = 3;
constexpr int kAgtTabOperator = 4;

// The tab captions by index; Pricora leaves out kAgtTabChecks.
const char* Agt_TabCaption(int tab);
// The profile's tabs in their order.
std::span<const int> Agt_MainTabs(const AgtProfile& profile);
std::span<const AgtFieldRow> Agt_MainFields();
std::span<const AgtCheckRow> Agt_CheckRows();
// The option group of that name, null for none.
const AgtOptionGroup* Agt_OptionGroup(const char* control);
// The four layer check boxes of "Layers to Process" ("Layers0" ... "Layers3").
const char* Agt_LayerBox(int index);
// The check boxes of the four layers, in the group's order.
inline constexpr int kAgtLayerCount = 4;
// The four main-form combo boxes, in the order the configuration form copies them.
inline constexpr const char* kAgtMainLists[] = {"PanelSizeX1", "PanelSizeY1", "ssColor1", "LaminateType1"};

// Whether an edit of this main-form text field or combo box changes the job.
bool Agt_IsJobField(const std::string& control);

#pragma once
// The parameter descriptor through which an aperture describes its parameters to the Apertures
// dialog and takes them back (Aperture::DescribeParameters and ApplyParameters), with the
// carry-over fields that keep the common sizes when the user switches shapes.
//
// Value kinds: 0 a whole number, 1 a length in internal units (shown in the user's unit), 2
// hundredths (shown times 0.01, for angles). Labels and names are copied bounded (79 and 34
// characters). Setters ignore an index outside the count (values, labels) or the capacity
// (choices, check boxes); getters answer 0, "" or 0.0 there. Every accessor ignores a null
// descriptor.
#include <cstdint>

struct CapDef;

constexpr int kApParamMax = 10;
constexpr int kApParamLabelSize = 80;
constexpr int kApParamNameSize = 35;
constexpr int kApParamChoiceMax = 5;
constexpr int kApParamCheckMax = 4;

enum ApParamKind : int32_t {
    kApParamWhole = 0,
    kApParamLength = 1,
    kApParamHundredths = 2,
};

struct ApParamDesc {
    int32_t count;
    char labels[kApParamMax][kApParamLabelSize];
    int32_t values[kApParamMax];
    int32_t kinds[kApParamMax];
    uint8_t hasRotation;
    double rotation;
    uint8_t hasName;
    char name[kApParamNameSize];
    CapDef* customDef;
    uint8_t hasChoices;
    int32_t choiceCount;
    char choiceLabels[kApParamChoiceMax][kApParamLabelSize];
    int32_t choice;
    uint8_t hasChecks;
    int32_t checkCount;
    char checkLabels[kApParamCheckMax][kApParamLabelSize];
    uint8_t checkStates[kApParamCheckMax];
    // Carry-over sizes between shapes (StoreCommonSizes, LoadCommonSizes).
    int32_t carrySizeX;
    int32_t carrySizeY;
    int32_t carryInner;
    double carryRotation;
};
using ApParamTable = ApParamDesc;

// Count 0, every label empty, every value 0, the rotation flag and rotation cleared; the other
// fields keep what they hold.
void ApParamDesc_Clear(ApParamDesc* d);
int32_t ApParamDesc_Count(const ApParamDesc* d);
void ApParamDesc_SetCount(ApParamDesc* d, int32_t count); // clamped to 0..10
const char* ApParamDesc_Label(const ApParamDesc* d, int i);
void ApParamDesc_SetLabel(ApParamDesc* d, int i, const char* text);
int32_t ApParamDesc_Value(const ApParamDesc* d, int i);
int32_t ApParamDesc_Kind(const ApParamDesc* d, int i);
void ApParamDesc_SetValue(ApParamDesc* d, int i, int32_t value, int32_t kind);
int ApParamDesc_HasRotation(const ApParamDesc* d);
void ApParamDesc_SetHasRotation(ApParamDesc* d, int flag);
double ApParamDesc_Rotation(const ApParamDesc* d); // 0.0 when the rotation is not shown
void ApParamDesc_SetRotation(ApParamDesc* d, double rotation);
int ApParamDesc_HasName(const ApParamDesc* d);
void ApParamDesc_SetHasName(ApParamDesc* d, int flag);
const char* ApParamDesc_Name(const ApParamDesc* d);
void ApParamDesc_SetName(ApParamDesc* d, const char* name);
CapDef* ApParamDesc_CustomDef(const ApParamDesc* d);
void ApParamDesc_SetCustomDef(ApParamDesc* d, CapDef* def);
int ApParamDesc_HasChoices(const ApParamDesc* d);
void ApParamDesc_SetHasChoices(ApParamDesc* d, int flag);
int32_t ApParamDesc_ChoiceCount(const ApParamDesc* d);
void ApParamDesc_SetChoiceCount(ApParamDesc* d, int32_t count); // clamped to 0..5
const char* ApParamDesc_ChoiceLabel(const ApParamDesc* d, int i);
void ApParamDesc_SetChoiceLabel(ApParamDesc* d, int i, const char* text);
int32_t ApParamDesc_Choice(const ApParamDesc* d);
void ApParamDesc_SetChoice(ApParamDesc* d, int32_t choice);
int ApParamDesc_HasChecks(const ApParamDesc* d);
void ApParamDesc_SetHasChecks(ApParamDesc* d, int flag);
int32_t ApParamDesc_CheckCount(const ApParamDesc* d);
void ApParamDesc_SetCheckCount(ApParamDesc* d, int32_t count); // clamped to 0..4
const char* ApParamDesc_CheckLabel(const ApParamDesc* d, int i);
void ApParamDesc_SetCheckLabel(ApParamDesc* d, int i, const char* text);
int ApParamDesc_CheckState(const ApParamDesc* d, int i);
void ApParamDesc_SetCheckState(ApParamDesc* d, int i, int state);

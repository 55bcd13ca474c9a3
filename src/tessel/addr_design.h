#pragma once
// Loading and writing a design through the reader session, the checked mode, the validation of a
// form tree against the schema (reported as messages or collected into an ERRORLST form), and the
// enumeration tables of keyword attributes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tessel/fds_store.h"
#include "tessel/fds_text.h"
#include "tessel/sem_schema.h"

constexpr int ADDR_SOURCE_BYTES = 1;  // a file's bytes of the given size; otherwise a NUL-ended text

FdsReadOptions Addr_ApplyReaderOptions(const ReaderSession& s);
// 0 with the top form (detached from the owner), else 1 with 0 after message 9770032.
int Addr_LoadDesign(ReaderSession& s, FdsValue owner, int sourceKind, const char* data, size_t size, FdsValue* out);
int Addr_LoadWithSchema(ReaderSession& s, FdsReadSchema& schema, FdsValue owner, int sourceKind, const char* data,
                        size_t size, FdsValue* out);
// 0 with the form's text appended, else 1 after 9770031.
int Addr_WriteForm(ReaderSession& s, FdsValue form, std::string* out, int layout);
void Addr_CheckedModeOn(ReaderSession& s);
void Addr_CheckedModeOff(ReaderSession& s);
bool Addr_IsCheckedMode(const ReaderSession& s);

// --- validation (addr_validate.cpp) -----------------------------------------------------------
// 0 valid, 1 invalid. With errors given, the messages go into an ERRORLST form instead of the
// output; it is handed over only when the form is invalid.
int Addr_ValidateForm(ReaderSession& s, int32_t formType, FdsValue form, FdsValue* errors);
void Addr_RestrictionChecksOn(ReaderSession& s);
void Addr_RestrictionChecksOff(ReaderSession& s);
void Addr_UniqueNamesOn(ReaderSession& s);
void Addr_UniqueNamesOff(ReaderSession& s);
std::vector<FdsValue> Addr_ErrorListEntries(FdsValue errors);
// The location of an ERROR form and its number of texts; 1 when it is no error entry.
int Addr_ReadErrorEntry(const ReaderSession& s, FdsValue error, FdsValue* form, uint16_t* index, int32_t* texts,
                        uint16_t* firstText);
const char* Addr_ErrorText(const ReaderSession& s, FdsValue text);
void Addr_FreeErrorList(ReaderSession& s, FdsValue errors);
bool Addr_HasTypeKey(const ReaderSession& s, int32_t formType, FdsValue value);

// --- enumeration tables (util_enum.cpp) ---------------------------------------------------------
// The API code of an identifier value in a table 0-44; the table's none code for any other value.
int32_t Util_EnumCode(int table, FdsValue value);
// The value type whose keywords a table maps, or null.
const char* Util_EnumValueType(int table);
int32_t Util_SideCode(FdsValue value);
int32_t Util_TechnologyCode(FdsValue value);
int32_t Util_UnitsCode(FdsValue value);
int32_t Util_MountTypeCode(FdsValue value);
int32_t Util_RestrictionCode(FdsValue value);
int32_t Util_PinFunctionCode(FdsValue value);
int32_t Util_PlacementStatusCode(FdsValue value);
int32_t Util_FillModeCode(FdsValue value);
int32_t Util_LayerUsageCode(FdsValue value);
int32_t Util_PlaneTypeCode(FdsValue value);
int32_t Util_ColorRuleCode(FdsValue value);
int32_t Util_TextDisplayCode(FdsValue value);
int32_t Util_ShowFillCode(FdsValue value);
int32_t Util_ShowWidthCode(FdsValue value);
int32_t Util_LayerOrderCode(FdsValue value);
int32_t Util_PlotPolarityCode(FdsValue value);
int32_t Util_SpotShapeCode(FdsValue value);
int32_t Util_JustificationCode(FdsValue value);
int32_t Util_AreaSideCode(FdsValue value);
int32_t Util_ZoneLabelCode(FdsValue value);
int32_t Util_LineStyleCode(FdsValue value);
int32_t Util_BindCode(FdsValue value);
int32_t Util_MemberModeCode(FdsValue value);
int32_t Util_PowerModeCode(FdsValue value);
int32_t Util_CrossRuleCode(FdsValue value);
int32_t Util_CompSideCode(FdsValue value);
int32_t Util_SuppressPadCode(FdsValue value);
int32_t Util_DrillBasisCode(FdsValue value);
int32_t Util_BiasCode(FdsValue value);
int32_t Util_TermTypeCode(FdsValue value);
int32_t Util_NetworkPinCode(FdsValue value);
int32_t Util_LinearDimCode(FdsValue value);
int32_t Util_LeaderDimCode(FdsValue value);
int32_t Util_LeaderTypeCode(FdsValue value);
int32_t Util_DimTextCode(FdsValue value);
int32_t Util_ToleranceCode(FdsValue value);
int32_t Util_TextAlignCode(FdsValue value);
int32_t Util_ArrowCode(FdsValue value);
int32_t Util_DimPrefixCode(FdsValue value);
int32_t Util_QuadrantCode(FdsValue value);
int32_t Util_PrecisionCode(FdsValue value);
int32_t Util_DimStandardCode(FdsValue value);
int32_t Util_TestSideCode(FdsValue value);
int32_t Util_TrimStatusCode(FdsValue value);
int32_t Util_DesignStatusCode(FdsValue value);
constexpr int UTIL_ENUM_TABLES = 45;

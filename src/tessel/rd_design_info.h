#pragma once
// The design header and file information: which program wrote the file and when, the job, the
// design's type and issue, its paper and zones, a few design-wide values, the technology and
// the dataset flags. Each checks that a design is loaded (status 15 and the empty result).
#include <cstdint>

#include "tessel/pi_reader.h"

// Texts copied into the reader's buffers; "unknown" for the program's when it is not named.
const char* RdDesign_GetProgName(PiReader& r, int32_t* status);
const char* RdDesign_GetProgIssue(PiReader& r, int32_t* status);
const char* RdDesign_GetProgOwner(PiReader& r, int32_t* status);
int32_t RdDesign_GetProgType(PiReader& r, int32_t* status);
const char* RdDesign_GetJobFile(PiReader& r, int32_t* status);
const char* RdDesign_GetJobName(PiReader& r, int32_t* status);
const char* RdDesign_GetJobDesc(PiReader& r, int32_t* status);
const char* RdDesign_GetTimestampText(PiReader& r, int32_t* status);
// Field 0 year ... 5 second of the file's time stamp.
int32_t RdDesign_GetTimestampField(PiReader& r, int field, int32_t* status);
int32_t RdDesign_GetVorlaxTime(PiReader& r, int32_t* status);
int32_t RdDesign_GetCreateTime(PiReader& r, int32_t* status);
int32_t RdDesign_GetLastEditTime(PiReader& r, int32_t* status);
int32_t RdDesign_GetElapsedTime(PiReader& r, int32_t* status);
int32_t RdDesign_GetChangeCount(PiReader& r, int32_t* status);

uint16_t RdDesign_IsStandalone(PiReader& r, int32_t* status);
uint16_t RdDesign_IsSubcircuit(PiReader& r, int32_t* status);
uint16_t RdDesign_IsSubassembly(PiReader& r, int32_t* status);
int32_t RdDesign_GetDesignIssue(PiReader& r, int32_t* status);
int32_t RdDesign_GetInterfaceIssue(PiReader& r, int32_t* status);
uint16_t RdDesign_IsInterfaceFixed(PiReader& r, int32_t* status);
int32_t RdDesign_GetEquipLevel(PiReader& r, int32_t* status);
int32_t RdDesign_GetErrorHeight(PiReader& r, int32_t* status);
int32_t RdDesign_GetStyleSize(PiReader& r, int32_t* status);
RdPoint RdDesign_GetDefCompPosition(PiReader& r, int32_t* status);
const char* RdDesign_GetPaperName(PiReader& r, int32_t* status);
RdBox RdDesign_GetPaperBox(PiReader& r, int32_t* status);
RdPoint RdDesign_GetDesignOrigin(PiReader& r, int32_t* status);
float RdDesign_GetPaperScale(PiReader& r, int32_t* status);
RdBox RdDesign_GetZoneBox(PiReader& r, int32_t* status);
// Zones: horizontal 1 (HZONE), vertical 0 (VZONE).
int32_t RdDesign_GetZoneCount(PiReader& r, int horizontal, int32_t* status);
int32_t RdDesign_GetZoneDirection(PiReader& r, int horizontal, int32_t* status);
int32_t RdDesign_GetZoneLabel(PiReader& r, int horizontal, int32_t* status);

ObjectRef* RdDesign_GetTechnology(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetDimParams(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetPPHatch(PiReader& r, int32_t* status);
uint16_t RdDesign_HasDataset(PiReader& r, int32_t code, int32_t* status);

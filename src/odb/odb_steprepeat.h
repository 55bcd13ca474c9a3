#pragma once
// The STEP-REPEAT records of a step header: the step a panel places, the first copy's position,
// the column and row spacing and counts, the angle and the mirror; and the images they place.
// The records are read from the header's blocks as kept (the header writes back as read);
// records the export adds are written in the canonical form.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_features.h"
#include "odb/odb_structured.h"

struct OdbStepRepeat {
    std::string name;
    double x = 0, y = 0, dx = 0, dy = 0; // the header's units
    int32_t nx = 0, ny = 0;
    double angle = 0; // degrees
    bool mirror = false;
};

// One copy of a repeated step: its position (the header's units), rotation and mirror.
struct OdbStepImage {
    double x = 0, y = 0;
    double angle = 0;
    bool mirror = false;
};

// No real panel comes near this many images; a record asking for more is cut there and logged.
constexpr int64_t kOdbMaxStepImages = 100'000;

// The header's units: UNITS=MM, else inches.
OdbUnits Odb_StepHeaderUnits(const OdbKeyFile& header);
// The header's STEP-REPEAT records in file order; a value that cannot be read is logged
// (file and line are the header's) and keeps its default.
std::vector<OdbStepRepeat> Odb_StepRepeats(const OdbKeyFile& header, OdbErrorLog* log, const std::string& shown);
// Appends a record in the canonical form: ANGLE reduced into 0..359, MIRROR YES or NO.
void Odb_AddStepRepeat(OdbKeyFile& header, const OdbStepRepeat& record);
// The images of the records that name the step, column by column and row by row within each:
// position = (X + i DX, Y + j DY) plus the step's origin turned by -ANGLE (mirrored first);
// rotation = -ANGLE, remainder 360. NX or NY of 0 or less places nothing; more than
// kOdbMaxStepImages images in all are cut there, with a log entry.
std::vector<OdbStepImage> Odb_StepImages(const std::vector<OdbStepRepeat>& records, const std::string& step,
                                         double originX, double originY, OdbErrorLog* log);

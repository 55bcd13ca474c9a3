#pragma once
// The files of an exported step besides its layers: the header (datum, origin, active margins
// and the on-line check settings at their defaults), the panel's STEP-REPEAT records, the profile
// (one surface), the EDA data header with the layer names, and the header-only netlist.
#include <ctime>
#include <string>
#include <vector>

#include "odb/odb_job.h"

struct Workspace;

void Odb_FillStepHeader(OdbKeyFile& header);
// One record per panel image, in the panel's order: the image's location in inches, NX = NY = 1,
// the angle clockwise, the mirror.
void Odb_AddPanelRepeats(Workspace* w, OdbKeyFile& header, const std::string& step);
// The profile, eda/data and netlists/cadnet/netlist of the step, kept for the writer. The board's
// profile is the design's border outline, else the box around every feature of the step; the
// panel's the box around the panel's outline, the placed boards and the panel's own features.
void Odb_AddStepFiles(Workspace* w, OdbStepDir& step, const std::vector<std::string>& layerNames, bool panelStep);

// The texts themselves (tests).
std::string Odb_NetlistHeaderText();
std::string Odb_EdaHeaderText(const std::vector<std::string>& layerNames, std::time_t now);

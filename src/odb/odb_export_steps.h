#pragma once
// The files of an exported step besides its layers: the header (datum, origin, active margins
// and the on-line check settings at their defaults), the panel's STEP-REPEAT records, the profile
// (one surface), the EDA data header with the layer names, and the header-only netlist.
#include <ctime>
#include <string>
#include <vector>

#include "odb/odb_job.h"
#include "odb/odb_steprepeat.h"

struct Workspace;

// The header in its file's order: datum and origin, the STEP-REPEAT records, a blank line, the
// active margins and the on-line check settings.
void Odb_FillStepHeader(OdbKeyFile& header, const std::vector<OdbStepRepeat>& repeats);
std::string Odb_StepHeaderText(const std::vector<OdbStepRepeat>& repeats);
// One record per panel image, in the panel's order: the image's location in inches, NX = NY = 1,
// the angle clockwise, the mirror.
std::vector<OdbStepRepeat> Odb_PanelRepeats(Workspace* w, const std::string& step);
// The profile, eda/data and netlists/cadnet/netlist of the step, kept for the writer. The board's
// profile is the design's border outline, else the box around every feature of the step; the
// panel's the box around its outline (else the placed boards) and the panel's own features.
void Odb_AddStepFiles(Workspace* w, OdbStepDir& step, const std::vector<std::string>& layerNames, bool panelStep);

// The texts themselves (tests).
std::string Odb_NetlistHeaderText();
std::string Odb_EdaHeaderText(const std::vector<std::string>& layerNames, std::time_t now);

#pragma once
// The AOI job file: an INI text whose first line is "CAMTEK JOB FILE", read by the station as well
// as by us. Sections lie in the order first written: JOB_DESCRIPTION, PCB, LAYERn with its
// LAYERnSHAPEm and LAYERnSHAPEmEZk sections, TOTALLAYER, PARAn, TOTALPARATYPE and, with a
// step-and-repeat set-up, CMKSR_SETUP, CMKSR_SETUP_MATRIX and CMKSR_SETUP_IMAGEn. Lines end in
// CR LF; the reader takes either. Callers pass full paths (the batch output names the file by
// path; the dialogs join the job set-up folder and the chosen name).
#include <string>

#include "aoi/aoi_job.h"
#include "aoi/aoi_machine.h"

constexpr const char* kAoiJobFileMark = "CAMTEK JOB FILE";
// A job file with more than these is not one we or the station wrote.
constexpr int32_t kAoiMaxJobLayers = 1000;
constexpr int32_t kAoiMaxJobShapes = 1000;
constexpr int32_t kAoiMaxJobZones = 10000;

// The job set-up folder joined with a job file name.
std::string AoiJobFile_Path(const std::string& folder, const std::string& name);
// The file's text for the job.
std::string AoiJobFile_Text(const AoiJob& job);
// Replaces the file whole; false (the old file kept) when it cannot be written.
bool AoiJobFile_Write(const AoiJob& job, const std::string& path);
// Opens the file for reading only (a missing file stays missing): whether its first line begins
// with the mark.
bool AoiJobFile_IsJobFile(const std::string& path);
// Reads the job file into *job. On any fault (not a job file, a missing required key, a value
// that does not read, a count past the limits, no memory) the catalogue message names the file
// and the line, *job is left as it was and the result is false.
bool AoiJobFile_Read(const AoiMachine& m, const std::string& path, AoiJob* job);
bool AoiJobFile_ReadText(const AoiMachine& m, const std::string& text, const std::string& name, AoiJob* job);

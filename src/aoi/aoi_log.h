#pragma once
// The job log camtek.log in the Camtek output folder: one line for every layer written, every
// layer whose output failed, every notification of the AOI server and every flag file sent
// again. Each line is appended on its own; a log that cannot be opened loses the line silently.
#include <cstdint>
#include <string>

std::string AoiLog_Path(); // the output folder's camtek.log
// The time as the log writes it: ctime's text with its line end made a blank.
std::string AoiLog_Time();
void AoiLog_Output(const char* job, int32_t layer, const char* aoiSet);
void AoiLog_Failed(const char* job, int32_t layer, const char* aoiSet);
void AoiLog_Network(const char* job, int32_t layer, const char* aoiSet, bool success);
void AoiLog_Resend(const char* flagFile, bool success);

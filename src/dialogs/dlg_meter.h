#pragma once
// The progress meter of long operations and the notice window.
//
// Protocol: Meter_Update(title, 0) opens the meter; Meter_Update(title or null, p) with rising
// p from 1 to 100 reports; Meter_Update(null, -1) runs the bar up to 100 and closes. Every call
// handles the waiting messages and answers 1 to go on or 0 once the user pressed Cancel (from
// then on until the next meter opens). A run faster than half a second is animated in 5 % steps
// so that the meter is seen; headless there is no waiting and nothing is animated. While a meter
// is open the main window is disabled. One meter at a time; it sits in the workspace's meter slot.
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

int Meter_Update(const char* title, int percent);
int Meter_UpdateNoCancel(const char* title, int percent);
// A step of an operation that does not open the meter itself (the polygon engine's progress):
// with a meter open, Meter_Update(null, percent); with none, nothing is shown and the answer is 1,
// so that an earlier meter's Cancel does not stop an operation nobody can see.
int32_t Meter_Report(int32_t percent);
int Meter_Poll();
bool Meter_IsOpen(); // a meter is shown
void Meter_Close();
void Meter_SetTitle(const char* text); // at most 79 characters kept
void Meter_SetText(const char* text);  // at most 428 characters kept
// The shown percentage and blocks (tests and the caption).
int Meter_Percent();
int Meter_Blocks();
// The text of the title control: "title : detail", or the detail alone without a title.
const char* Meter_TitleText();
// Forgets the kept title, detail and state (tests).
void Meter_Reset();

// The notice: a captioned child of the main window, centred, showing a formatted message of one
// or more lines until Meter_HideNotice.
void Meter_ShowNotice(Workspace* w, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Meter_HideNotice(Workspace* w);
std::string Meter_NoticeText(Workspace* w); // the text the notice window shows; "" when none
// The lines a notice text shows (a CR LF pair is one break; the text ends at the first empty
// line).
std::vector<std::string> Meter_SplitNotice(const char* text);
void Meter_RegisterNoticeClass();

// Control ids of the meter templates ("MeterDlgBox", "MeterNoCancelDlgBox").
constexpr int kMeterBarPlace = 1000;
constexpr int kMeterPercentText = 1001;
constexpr int kMeterTitleText = 1002;

#pragma once
// What the converter answers where Trazel's core would talk to a user: a question gets a fixed
// answer, a view change is only stored, and the progress meter prints a percent line. Nothing
// here opens a window, a dialog or the settings file.
#include <cstdint>
#include <cstdio>

struct CvtFrame;

// The answers of the questions the core asks.
constexpr int CVT_ANSWER_NONE = 0;    // neither Yes nor No: callers that test for Yes go their No way
constexpr int CVT_ANSWER_CANCEL = 1;  // callers take 0 as OK, so Cancel is any other value
int Cvt_AskYesNo();
int Cvt_AskOkCancel();
// The meter's percent line through the progress output; always 1 (go on).
int Cvt_ShowPercent(const CvtFrame& f, int percent);
// Opens the file without keeping a backup; null when it cannot be opened.
FILE* Cvt_OpenFile(const char* path, const char* mode);

// The shape names and their catalogue texts, base shape codes 0 to 10. 0, or 2 when memory ran out.
int Cvt_InitNameTables();
// The base shape of a name, ignoring case; 6 (Custom) for any other text.
int Cvt_BaseShapeByName(const char* name);
// The name, or catalogue text, of a base shape code; "" for any other code.
const char* Cvt_ShapeName(int code);
const char* Cvt_ShapeCatalogueText(int code);

// The stored view of one editor mode: no drawing, no aspect correction.
struct CvtView {
    int32_t centreX = 0, centreY = 0;
    int32_t width = 0, height = 0;
};
// The centre kept so that the view stays inside plus or minus 715,000,000.
void Cvt_ViewSetCentre(CvtView& v, int32_t x, int32_t y);
// The absolute sizes rounded half up, kept only when both are below 1.43e9.
void Cvt_ViewSetWorldSize(CvtView& v, double width, double height);
// Fills the core's services tables with the console answers above.
void Cvt_RegisterServices();
// The start-up default a core asks for: 100 for a nonzero argument, else 10.
int Cvt_StartupDefault(int argument);

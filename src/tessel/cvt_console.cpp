// The console answers of the converter in place of the core's windows, questions and meter.
#include "tessel/cvt_console.h"

#include <cmath>
#include <strings.h>

#include "core/msg_catalog.h"
#include "tessel/cvt_frame.h"

namespace {

constexpr int kShapes = 11;
constexpr int kCustomShape = 6;
constexpr int kShapeTextModule = 645, kShapeTextFirst = 30;
constexpr int32_t kWorldLimit = 715000000;
constexpr double kSizeLimit = 1.43e9;

const char* const kShapeNames[kShapes] = {"[None]", "Round", "Square", "Rectangle", "Target", "Thermal",
                                          "Custom", "Donut", "Octagon", "Oblong", "Undefined"};

int32_t keepInside(int32_t c, int32_t half) {
    if (static_cast<int64_t>(c) + half >= kWorldLimit) c = kWorldLimit - half;
    if (static_cast<int64_t>(c) - half <= -kWorldLimit) c = half - kWorldLimit;
    return c;
}

} // namespace

int Cvt_AskYesNo() { return CVT_ANSWER_NONE; }

// A question left unanswered must not read as OK: the core would go on as if the user agreed.
int Cvt_AskOkCancel() { return CVT_ANSWER_CANCEL; }

int Cvt_ShowPercent(const CvtFrame& f, int percent) {
    if (percent <= 0) return 1;
    Cvt_Progress(f, 0, "                           \r");
    Cvt_Progress(f, 0, "process %d percent done\r", percent);
    return 1;
}

FILE* Cvt_OpenFile(const char* path, const char* mode) { return fopen(path, mode); }

int Cvt_InitNameTables() { return 0; }

int Cvt_BaseShapeByName(const char* name) {
    for (int i = 0; name && i < kShapes; ++i)
        if (strcasecmp(name, kShapeNames[i]) == 0) return i;
    return kCustomShape;
}

const char* Cvt_ShapeName(int code) { return code >= 0 && code < kShapes ? kShapeNames[code] : ""; }

const char* Cvt_ShapeCatalogueText(int code) {
    if (code < 0 || code >= kShapes) return "";
    const char* text = Msg_GetText(kShapeTextModule, kShapeTextFirst + code);
    return text ? text : "";
}

void Cvt_ViewSetCentre(CvtView& v, int32_t x, int32_t y) {
    v.centreX = keepInside(x, v.width / 2);
    v.centreY = keepInside(y, v.height / 2);
}

void Cvt_ViewSetWorldSize(CvtView& v, double width, double height) {
    const double w = std::floor(std::fabs(width) + 0.5), h = std::floor(std::fabs(height) + 0.5);
    if (w >= kSizeLimit || h >= kSizeLimit) return;
    v.width = static_cast<int32_t>(w);
    v.height = static_cast<int32_t>(h);
}

int Cvt_StartupDefault(int argument) { return argument ? 100 : 10; }

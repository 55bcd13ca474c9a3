// The editor-state lines that open a recording made with Record Settings on: the editor, the
// current D-code and layer, arc sectorizing and the current text style, each as the statement
// that sets it, so that the macro replays from the state it was recorded in. A setting whose
// operation this version does not build is left out: its line could only fail on playback.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "script/mac_record.h"
#include "script/script_services.h"

namespace {

constexpr const char* kEditorLines[kEditorCount] = {
    "util_camed@", "util_parted@", "util_caped@", "util_fped@",
    "util_bned@",  "util_nced@ ",  "util_paneled@", "util_symboled@",
};

constexpr int32_t kOpSetDcode = 10000;
constexpr int32_t kOpSetLayer = 10001;
constexpr int32_t kOpSetSectorize = 10030;
constexpr int32_t kOpTextFullHeight = 10031;
constexpr int32_t kOpTextAngle = 10032;
constexpr int32_t kOpTextMirror = 10033;
constexpr int32_t kOpTextJust = 10034;
constexpr int32_t kOpTextFont = 10040;
constexpr int32_t kOpTextFitting = 10041;
constexpr int32_t kOpTextCharSpace = 10042;
constexpr int32_t kOpTextLineSpace = 10043;
constexpr int32_t kOpTextSlant = 10385;
constexpr int32_t kOpTextXScale = 10386;
constexpr int32_t kOpTextVertical = 10387;
constexpr int32_t kOpTextFontFace = 10452;

// Font file types by extension, as the text-font statement numbers them.
constexpr int32_t kFontTrueType = 2;
constexpr int32_t kFontShp = 4;
constexpr int32_t kFontShx = 8;

// Degrees or a factor times 100, truncated after the multiplication; out-of-range values (and NaN)
// are held at the ends of the 32-bit range instead of overflowing.
int32_t hundredths(double value)
{
    double scaled = value * 100.0;
    if (!(scaled > -2147483648.0))
        return INT32_MIN;
    if (!(scaled < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(std::trunc(scaled));
}

void op1(Workspace* w, int32_t op, int32_t a, int32_t b = 0)
{
    if (!Cmd_OpImplemented(op))
        return;
    const int32_t args[5] = {a, b, 0, 0, 0};
    Mac_RecordOpLine(w, op, args, nullptr);
}

// The current aperture as the D-code number "setdcode@" takes on replay (a table index would
// choose another aperture when the macro is played); a width-defined tool keeps its negative value.
int32_t currentDcodeNumber(const Workspace* w)
{
    int32_t index = 0;
    if (w->editorMode == kEditorSymbol && w->symbolDrawAttr)
        index = w->symbolDrawAttr->aperture;
    else if (w->drawAttr)
        index = w->drawAttr->aperture;
    return index >= 0 ? ApBase_DcodeIndexToNumber(index) : index;
}

bool endsWithNoCase(const std::string& text, const char* tail)
{
    size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
            return false;
    }
    return true;
}

int32_t fontType(const std::string& file)
{
    if (endsWithNoCase(file, ".ttf"))
        return kFontTrueType;
    if (endsWithNoCase(file, ".shp"))
        return kFontShp;
    if (endsWithNoCase(file, ".shx"))
        return kFontShx;
    return 0;
}

void writeFontLine(Workspace* w)
{
    std::string file;
    std::string name;
    if (!Script_Services().currentFont(w, &file, &name))
        return;
    const int32_t none[5] = {};
    if (endsWithNoCase(file, ".efn")) {
        if (Cmd_OpImplemented(kOpTextFont))
            Mac_RecordOpLine(w, kOpTextFont, none, file.c_str());
        return;
    }
    const int32_t args[5] = {fontType(file), 0, 0, 0, 0};
    if (Cmd_OpImplemented(kOpTextFontFace))
        Mac_RecordOpLine(w, kOpTextFontFace, args, name.c_str());
}

} // namespace

void Mac_WriteEditorState(Workspace* w)
{
    if (!w || !w->settings)
        return;
    int mode = w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : kEditorCam;
    Mac_RecordLine(w, kEditorLines[mode]);
    op1(w, kOpSetDcode, currentDcodeNumber(w));
    op1(w, kOpSetLayer, w->drawAttr && w->drawAttr->layer ? Layer_GetNumber(w->drawAttr->layer) : -1);
    const WsSettings& s = *w->settings;
    op1(w, kOpSetSectorize, s.sectorize ? 1 : 0, hundredths(s.sectorAngle));
    const TextStyle& t = s.textStyle;
    op1(w, kOpTextFullHeight, t.height);
    op1(w, kOpTextAngle, hundredths(t.rotation));
    op1(w, kOpTextMirror, (t.flags & kTextMirrored) ? 1 : 0);
    op1(w, kOpTextJust, t.justification & 0xFF);
    op1(w, kOpTextFitting, t.justification & 0xFF00);
    op1(w, kOpTextCharSpace, t.charSpacing);
    op1(w, kOpTextLineSpace, t.lineSpacing);
    op1(w, kOpTextSlant, hundredths(t.slant));
    op1(w, kOpTextXScale, hundredths(t.xScale));
    op1(w, kOpTextVertical, t.flags & kTextVertical);
    writeFontLine(w);
}

#pragma once
// Text styles above the record: the setters the text commands and the style dialog use, the
// capital height of a font, and the macro operations that change the workspace's current style.
//
// Every setter returns 1 when the value changed and 0 when it was already so (or could not be
// set). Angles and the x scale come as integers in hundredths: the field becomes value x 0.01
// unless the field x 100, truncated, already equals the value.
#include <cstdint>

struct FontRec;
struct TextStyle;
struct Workspace;

// The highest text height a style takes (9,990 mil).
constexpr int32_t kTextMaxHeight = 126873000;

// The operations of the current text style.
constexpr int32_t kOpTextHeight = 10031; // textfullheight@ and textheight@
constexpr int32_t kOpTextAngle = 10032;
constexpr int32_t kOpTextMirror = 10033;
constexpr int32_t kOpTextJustification = 10034;
constexpr int32_t kOpTextFont = 10040;
constexpr int32_t kOpTextFitting = 10041;
constexpr int32_t kOpTextCharSpacing = 10042;
constexpr int32_t kOpTextLineSpacing = 10043;
constexpr int32_t kOpTextSlant = 10385;
constexpr int32_t kOpTextXScale = 10386;
constexpr int32_t kOpTextVertical = 10387;
constexpr int32_t kOpTextFontFace = 10452;

// The capital height of a total (cell) height and back: (ascent - cap gap) / cell x h and its
// inverse, truncated; h itself for a null font or one whose heights give no ratio.
int32_t LibFont_TotalToCapHeight(const FontRec* font, int32_t height);
int32_t LibFont_CapToTotalHeight(const FontRec* font, int32_t capHeight);

int LibStyle_LoadFont(Workspace* w, const TextStyle* style);
// The font of LibFont_GetByFile; 0 when none can be made.
int LibStyle_SetFontByFile(Workspace* w, TextStyle* style, const char* fileName);
// The font of that font name; when none has it one is registered under the name, with the file
// name name + ".efn" for kind 1 or a new system file name of the kind otherwise.
int LibStyle_SetFontByName(Workspace* w, TextStyle* style, int kind, const char* fontName);
int LibStyle_SetHeight(TextStyle* style, int32_t height);
int LibStyle_SetCapHeight(TextStyle* style, int32_t capHeight);
int LibStyle_SetCharSpacing(TextStyle* style, int32_t spacing);
int LibStyle_SetLineSpacing(TextStyle* style, int32_t spacing);
int LibStyle_SetRotation(TextStyle* style, int32_t hundredths);
int LibStyle_SetSlant(TextStyle* style, int32_t hundredths);
int LibStyle_SetXScale(TextStyle* style, int32_t hundredths);
// Replaces the low byte of the justification flags; the fit bit stays.
int LibStyle_SetJustification(TextStyle* style, int32_t justification);
int LibStyle_SetFit(TextStyle* style, int on);
int LibStyle_SetMirror(TextStyle* style, int on);
int LibStyle_SetVertical(TextStyle* style, int on);

// The operations of the current style's macro statements (textfullheight@, textheight@,
// textcapheight@, textangle@, textslant@, textxscale@, textmirror@, textvertical@, textfitting@,
// textjust@, textcspace@, textlspace@, textfont@, textfontface@); each marks the current
// editor's data modified when its value changes.
void Library_TextStyleRegisterOps();

#pragma once
// The query window "Query": a title and up to 17 lines, each a label and a value, and a drop-down
// list below them. The query command fills it; the design rule check's browsing shows a violation
// in a second box of the same template.
//
// Box    one of two slots: kQryBoxQuery (the query box, kept in the window block) and kQryBoxDrc
//        (the rule check's box). Every helper takes the slot; when no window is open in it the
//        helpers still keep the slot's text model, so what a query shows is readable headless.
// Line   line k (0 to 16) is addressed by its label id 1400 + k; its value id is 1420 + k. Each
//        helper takes the next free label id and answers the one after the last line it wrote,
//        so calls chain from 1400; a query ends with Qry_ClearFrom of the next free line.
// Texts  labels and fixed values are catalogue messages of module 520. Points read "x:y" in the
//        workspace unit with the fixed decimals of its precision; lengths are trimmed.
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
struct UiWindow;
struct Workspace;

constexpr int kQryMsg = 520;
constexpr int kQryBoxQuery = 0;
constexpr int kQryBoxDrc = 1;
constexpr int kQryFirstLabel = 1400;
constexpr int kQryLastLabel = 1416;
constexpr int kQryFirstValue = 1420;
constexpr int kQryLastValue = 1436;
constexpr int kQryCombo = 1437;
constexpr int kQryLineCount = 17;
constexpr int kQryTextSize = 80; // 79 characters and the end
// The box's geometry in pixels: rows 14 apart from 4 at the top, labels 12 high.
constexpr int32_t kQryRowTop = 4;
constexpr int32_t kQryRowPitch = 14;
constexpr int32_t kQryRowHeight = 12;
constexpr int32_t kQryTemplateWidth = 300;
constexpr int32_t kQryEmptyHeight = 25;
constexpr int32_t kQryComboHeight = 80;

// What one slot shows: the caption, each row's texts and whether its controls are visible, the
// combo box entries and the box's height.
struct QryBoxText {
    std::string title;
    std::string label[kQryLineCount];
    std::string value[kQryLineCount];
    bool labelShown[kQryLineCount] = {};
    bool valueShown[kQryLineCount] = {};
    std::vector<std::string> combo;
    bool comboShown = false;
    int32_t width = 0;
    int32_t height = 0;
};

// The window of a slot, null when none is open.
UiWindow* Qry_Window(Workspace* w, int box);
// The slot's text model (never null for a workspace; null without one).
const QryBoxText* Qry_BoxText(Workspace* w, int box);
// The visible rows of a slot as "label value" (label alone when the value is hidden), top down.
std::vector<std::string> Qry_VisibleLines(Workspace* w, int box);

void Qry_OpenInfoBox(Workspace* w);
void Qry_OpenDrcInfoBox(Workspace* w);
void Qry_CloseInfoBox(Workspace* w);
void Qry_CloseDrcInfoBox(Workspace* w);

void Qry_SetInfoText(Workspace* w, int box, const char* title, int id, const char* text);
int Qry_SetLine(Workspace* w, int box, int line, const char* label, const char* value);
// A line whose label (and value, for the second) is catalogue message 520/n.
int Qry_SetMsgLine(Workspace* w, int box, int line, int label, const char* value);
int Qry_SetMsgPair(Workspace* w, int box, int line, int label, int value);
int Qry_AddPointLine(Workspace* w, int box, int line, const char* label, int32_t x, int32_t y);
int Qry_AddLengthLine(Workspace* w, int box, int line, const char* label, int32_t length);
int Qry_AddNumberLine(Workspace* w, int box, int line, const char* label, int32_t n);
int Qry_AddLayerLines(Workspace* w, int box, int line, const Layer* layer);
int Qry_AddHeadingLine(Workspace* w, int box, int line, const char* label);
int Qry_AddSeparatorLine(Workspace* w, int box, int line);
void Qry_ClearFrom(Workspace* w, int box, int line);
void Qry_ClearLines(Workspace* w, int box, int firstLabel, int firstValue);
void Qry_FitBox(Workspace* w, int box, int lastLine);
void Qry_HideCombo(Workspace* w, int box);
void Qry_AddComboEntry(Workspace* w, int box, const char* text);
void Qry_ShowComboBelow(Workspace* w);

// The echo of the last filled box as the data log receives it (while the log is on): the title
// unless blank, one "%s %s\n" line per row whose label or value is not blank, and an empty line.
// Kept from the first text after a write until the box is fitted again.
std::string Qry_EchoText(Workspace* w);

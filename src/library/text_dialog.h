#pragma once
// The text style dialog: "TEXT_DLG" for the current style (kind 0) and for the style of picked
// texts (kind 1), "TEXT_CHG_DLG" for the style and the words of one picked text (kind 2). It works
// on the workspace's current text style (the change commands load the picked text's style into it
// first) and turns the choices into the text style statements on OK, through the operation road,
// so that a macro replays them without the dialog.
#include <string>

struct Workspace;

constexpr int kTextDlgStyleCurrent = 0;
constexpr int kTextDlgStyleText = 1;
constexpr int kTextDlgChangeText = 2;

// Control ids.
constexpr int kTextDlgAngle = 1006;
constexpr int kTextDlgMirror = 1007;
constexpr int kTextDlgHeight = 1008;
constexpr int kTextDlgFit = 1010;
constexpr int kTextDlgCharSpacing = 1011;
constexpr int kTextDlgLineSpacing = 1012;
constexpr int kTextDlgText = 1013;
constexpr int kTextDlgFontName = 1014;
constexpr int kTextDlgVertical = 1015;
constexpr int kTextDlgSlant = 1016;
constexpr int kTextDlgXScale = 1017;
constexpr int kTextDlgHorizontal = 1018;
constexpr int kTextDlgVerticalJust = 1019;
constexpr int kTextDlgFont = 1020;
constexpr int kTextDlgCapHeight = 1021;
constexpr int kTextDlgByTotal = 1022;
constexpr int kTextDlgByCap = 1023;

constexpr int kTextDlgMsgModule = 551;

// 1 when OK was pressed.
int TextDlg_StyleCurrent(Workspace* w);
int TextDlg_StyleText(Workspace* w);
// The text's words (lines separated by carriage returns) shown for editing; *newText the edited
// words (carriage returns between lines) after OK.
int TextDlg_ChangeText(Workspace* w, const char* text, std::string* newText);

// Justification indexes and flags: horizontal 0 left, 1 centre, 2 right; vertical 0 baseline,
// 1 bottom, 2 middle, 3 top.
int TextDlg_HorizontalIndex(int justification);
int TextDlg_VerticalIndex(int justification);
int TextDlg_JustificationFlags(int horizontal, int vertical);

// Registers command 859 (Settings > Text).
void TextDlg_RegisterCommands();

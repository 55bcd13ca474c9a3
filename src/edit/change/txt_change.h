#pragma once
// The text change operations and commands: a text's style, font or string changed through
// numbered operations over the current selection (layer-object texts and component texts, kinds
// 1, 15 and 16), so that a macro replays them. The workspace's current text style carries the
// edited style: a command saves it at its start, loads the picked text's style into it for the
// dialog and puts the saved copy back when it ends.
//
// The journal: a restyle and a font change record each text's old points, style and drawing
// attribute first, so undo brings them back; a new string cannot be recorded, so 10078 and a
// non-empty 10389 clear the editor's journal instead of leaving entries that no longer match
// the design.
#include <cstdint>

struct Item;
struct SList;
struct Workspace;

constexpr int32_t kTxtCmdText = 328;         // "change_text@"
constexpr int32_t kTxtCmdStyle = 329;        // "change_text_style@"
constexpr int32_t kTxtCmdTypeOver = 330;     // "change_text_contents@"
constexpr int32_t kTxtCmdFont = 343;         // "change_text_font@"
constexpr int32_t kTxtCmdVariableText = 349; // "change_variable_text@"

constexpr int32_t kOpTxtString = 10078;   // "edit_chgtext@" (string)
constexpr int32_t kOpTxtRestyle = 10388;  // "edit_chgtext_style@"
constexpr int32_t kOpTxtContents = 10389; // "edit_chgtext_contents@" (string)
constexpr int32_t kOpTxtClearSel = 10390; // "edit_chgtext_clearsel@"
constexpr int32_t kOpTxtFont = 10607;     // "change_font@" (type, D-code, name)

// Gives one text of `list` the current style: a new font changes the drawing attribute (a stroke
// font draws with the current D-code, a TrueType font with no aperture and no width); turning
// fitting on sets the end point at the string's length along the style's angle (the glyph advances
// and character spacing as its font lays the string out), except for a string of several lines or
// a style whose font cannot be loaded, which is refused with a warning (the font's message for the
// latter) and keeps its points and style.
void Txt_ApplyStyle(Workspace* w, SList* list, Item* text);

// 10388: every selected text gets the current style; the selection is drawn normal and emptied.
int Txt_RestyleSelectionOp(Workspace* w);
// 10390: the selection drawn normal and emptied.
int Txt_ClearSelectionOp(Workspace* w);
// 10078: the first selected text gets the string, then the current style.
int Txt_SetStringOp(Workspace* w, const char* text);
// 10389: an empty string deletes the selection; otherwise the first selected text gets the string
// and keeps its style.
int Txt_SetContentsOp(Workspace* w, const char* text);
// 10607: every selected text gets the font (type 1 a stroke font by file name with the D-code
// number's aperture, else the font of that name); the current style stays as it was.
int Txt_SetFontOp(Workspace* w, int32_t type, int32_t dcodeNumber, const char* name);

// The interactive handlers.
void Txt_ChangeStyleCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Txt_ChangeFontCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Txt_ChangeTextCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int variable);
void Txt_TypeOverCommand(Workspace* w, int32_t x, int32_t y, int32_t event);

// Registers the operations with the road; the commands with them.
void Txt_RegisterChangeOps();
void Txt_RegisterChangeCommands();

#pragma once
// The typed-text commands: Add Text (205) and Add Variable Text (228, the Symbol editor's; the
// typed words name a design text variable). A click sets where the text goes, the keys typed
// after it are echoed in place, and the next click (or, for fitted text, the second and third
// click or Enter) makes the text through the operation `addtext@` or `add_variable_text_do@`, so
// each text is one undo step and a macro replays the operation rather than the keys.
//
// Buffer      at most 511 characters, lines separated by carriage returns; a character beyond
//             509 is refused with message 550/7, a tab (tab-width spaces) beyond 511 likewise.
// Caret       the pen: where the next character goes; Enter moves it to the next line, a
//             backspace over a line break back to the end of the previous line.
// Fitted      a style with the fit bit runs the text between two clicks; keys count only once
//             both points are set.
#include <cstdint>

#include "model/geom_types.h"

struct DrawAttr;
struct Workspace;

constexpr int32_t kAddCmdText = 205;
constexpr int32_t kAddCmdVariableText = 228;

constexpr int kTextMaxTyped = 511; // characters the buffer holds

// The interactive handlers (events of cmd_command.h).
void TextCmd_Add(Workspace* w, int32_t x, int32_t y, int32_t event);
void TextCmd_AddVariable(Workspace* w, int32_t x, int32_t y, int32_t event);
// A typed character while the command has its first point (8 backspace, 9 tab, 13 Enter, 27
// escape). The variable-text form refuses a tab or space (550/12) and a line break (550/11): a
// variable's name is one word.
void TextCmd_Key(Workspace* w, uint32_t character);
void TextCmd_KeyVariable(Workspace* w, uint32_t character);
// The shell's character route: the key to the handler of the running command.
void TextCmd_Char(Workspace* w, int commandId, uint32_t character);
// Stroke fonts draw with a round pen: 1 for a TrueType font, a round D-code, or round line ends;
// else the command ends and (no macro playing) box 550/9 shows, and 0.
int TextCmd_CheckPen(Workspace* w, const DrawAttr* attr);
// The text tool bar: Style, the D-code and layer lists (and the Symbol editor's span list).
void TextCmd_ShowToolBar(Workspace* w);
// The typed text as it stands (empty when no text command ran), and the caret.
const char* TextCmd_Typed(Workspace* w);
GeomPoint TextCmd_Caret(Workspace* w);

// Typing over a text in place (the change command 330), around the same buffer and caret: begin
// takes the text's words (its start and end are the command's first and second point) and draws
// them with the caret at their end; take removes trailing line breaks and hands the words over;
// stop erases the echo and the caret and empties the buffer.
void TextCmd_BeginTypeOver(Workspace* w, const char* words);
const char* TextCmd_TakeTyped(Workspace* w);
void TextCmd_StopTyping(Workspace* w);
// The typed text and caret erased (suspend) or drawn again (resume), the buffer kept.
void TextCmd_ShowTyping(Workspace* w, int on);

void TextCmd_Register();

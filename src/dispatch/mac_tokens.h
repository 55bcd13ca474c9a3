#pragma once
// The command token table: the constant table that binds every statement name of the macro and
// script language (a word ending in "@", such as "setunit@") to what it runs, a menu command
// started as if the user had chosen it or a numbered operation with up to five numbers and a text.
// The recorder looks a running command or operation up to write its statement; the player looks a
// statement up to run it; the script lexer asks whether a word is a statement.
//
// Layout: row 0 "<no token>"; rows 1 to 1,328 the named statements (menu commands, operations and
// ten inert names); rows 1,329 to 1,652 menu-only rows ("<no token>", token 0, a command id and
// its menu path: they give a command a menu path without a statement); rows 1,653 to 1,657 the
// pseudo statements "axy@", "back@", "cmd_undo@", "cmd_redo@", "end@" (tokens 1328 to 1332); then
// the end row, whose fields are all empty. Several rows may share a token number (aliases) or a
// name (per-editor variants): every lookup scans from row 0 and stops at the first match, so a
// token always names its first row.
//
// Argument format: six digit characters. Characters 1 to 5 are the five numeric arguments in
// order, "0" none, "1" an integer ("%d"), "2" a length in the user's unit ("%.4lf", converted from
// and to internal units); after the first "0" all are "0". Character 6: "1" a text argument.
#include <cstdint>

struct CommandToken {
    const char* name;     // ends in "@"; "<no token>" on row 0 and menu-only rows; null on the end row
    const char* format;   // six digits; null on the end row
    int32_t token;        // 1 to 1332 on named rows, 0 otherwise
    int32_t target;       // kind 0 command id, kind 1 operation number, kind -1 an id never started or 0
    int32_t kind;         // 0 menu command, 1 numbered operation, -1 neither
    int16_t active;       // read by nothing; kept as the table has it
    int16_t obsolete;     // the script player warns before running one
    const char* menuPath; // "CAM|File|Setup|Save Defaults", a resource symbol, or ""; null on the end row
};

constexpr int kMacTokenKindCommand = 0;
constexpr int kMacTokenKindOperation = 1;
constexpr int kMacTokenKindNone = -1;

constexpr int kMacTokenRows = 1658; // rows before the end row
constexpr int32_t kMacTokenAxy = 1328;
constexpr int32_t kMacTokenBack = 1329;
constexpr int32_t kMacTokenUndo = 1330;
constexpr int32_t kMacTokenRedo = 1331;
constexpr int32_t kMacTokenEnd = 1332;
constexpr int32_t kMacTokenTextFullHeight = 231;
constexpr int32_t kMacTokenTextCapHeight = 232;
constexpr int32_t kMacTokenTextHeight = 233;

// Row access: 0 to kMacTokenRows (the end row); any other index gives the end row.
CommandToken Cmd_MacTokenRow(int index);

// The token of the first row whose name equals `name` without regard to ASCII case; 0 for null, an
// unknown name and "<no token>".
int32_t Mac_TokenByName(const char* name);
// The index of the first row with that token; kMacTokenRows (the end row) when there is none.
int Mac_TokenIndex(int32_t token);
// The kind of the first row with that token, its target stored in *id; -1 with *id untouched when
// there is none.
int Mac_TokenTarget(int32_t token, int32_t* id);
// The token of the first kind-0 row that starts the command (0 when that row is a menu-only row or
// there is none); of the first kind-1 row that runs the operation.
int32_t Mac_TokenOfCommand(int32_t commandId);
int32_t Mac_TokenOfOp(int32_t op);
// The name ("" when there is none; "<no token>" for 0), format ("000000" when none) and obsolete
// flag (false for 0 and when none) of the first row with the token.
const char* Mac_TokenName(int32_t token);
const char* Mac_TokenArgFormat(int32_t token);
bool Mac_TokenIsObsolete(int32_t token);
// The argument format of the first row whose name equals `name` (ASCII case folded); "000000"
// when none. Two aliases read fewer numbers than their first row ("report_drill_print@" one,
// "report_nctool_print@" two): a statement is read by its own row, or the alias could not be
// written as its row gives it.
const char* Mac_ArgFormatByName(const char* name);
// The menu path of the first kind-0 row (named or menu-only) that targets the command; "" when none.
const char* Cmd_MacMenuPathOfCommand(int32_t commandId);

// Whether the token is one of the text-height statements (231 to 233).
bool Cmd_MacIsTextHeightToken(int32_t token);

#pragma once
// The design-rule and device sections of the design file: the rule set ("*DRC_RULES1", read also
// in the older "*DRC_RULES" form), the violations of the last check ("*DRC_ERRORS"), the
// analysis result lists ("*ERROR_LISTS" and the older separate list sections) and the device
// table ("*DEVICES").
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed). The readers hold every
// record to its form: a value that is missing or no number, an object block out of order, a list
// that does not end with its end keyword, each refuses the whole file with the line named.
// Texts (pass names, filters, object texts, device fields) are kept on their line when written.
#include <string_view>

#include "designfile/dsn_file.h"

class DsnLexer;
struct DrcViolation;
struct DeviceList;

// "*DRC_RULES1" with every pass; nothing when the workspace holds no rule set.
int Dsn_WriteDrcRules(Workspace* w, DsnOut* out);
// The older "*DRC_RULES" of the version 6.0 export.
int Dsn_WriteDrcRulesOld(Workspace* w, DsnOut* out);
// "*DRC_ERRORS" with every violation; nothing when there is none. The record form (current or
// older) decides "*DRC_ERROBJ_PTR1A" or "*DRC_ERROBJ_PTR1".
int Dsn_WriteDrcErrors(Workspace* w, DsnOut* out);
// "*ERROR_LISTS" with each result kind's list; nothing without results.
int Dsn_WriteErrorLists(Workspace* w, DsnOut* out);
// The older separate sections of the version 6.0 export: acid traps, slivers, bridges and layer
// compare, each in its "*..._ERROR" section.
int Dsn_WriteErrorSectionsOld(Workspace* w, DsnOut* out);
// "*DEVICES"; nothing for an empty list.
int Dsn_WriteDevices(const DeviceList* list, DsnOut* out);
// The design's devices, in the hook form of dsn_hooks.h.
int Dsn_WriteDesignDevices(Workspace* w, DsnOut* out);

// Section readers (after the section keyword), in the hook form of dsn_hooks.h: 1 read, 0 the file
// ended inside, 2 malformed (the lexer holds the error and its line).
int Dsn_ReadDrcRulesHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
int Dsn_ReadDrcErrorsHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
int Dsn_ReadErrorListsHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
int Dsn_ReadDevicesHook(Workspace* w, DsnLexer* lex, std::string_view keyword);

// The older separate analysis list sections ("*ACID_TRAPS2" to "*PART2PART_ERRORS"), for the
// section loop: 1 read, 0 not one of them, -1 the read failed.
int Dsn_ReadOldResultSection(Workspace* w, DsnLexer* lex, std::string_view keyword);
bool Dsn_IsOldResultSection(std::string_view keyword);


#pragma once
// The part-to-part spacing rules of a design: each names two part definitions (or all parts),
// the rotations for which it holds, a kind of test and a clearance. Their text form is the design
// file's "*DRC_PART2PART_CHECKS" section, and a ".p2p" file holds the same text.
//
// Record line  "%d:  %s ( %s ) <-> %s ( %s )  %s - %ld": id, part 1 ("All" for all parts), its
//              angle text, part 2, its angle text, kind text, clearance in internal units.
// Angle text   "ANY" for 0, else the set angles among 0, 90, 180, 270 joined by "|" (bits 1, 2,
//              4, 8).
// Kinds        0 outline to outline "O2O", 1 pad to pad "P2P", 2 outline of part 1 to pads of
//              part 2 "O2P", 3 pads of part 1 to outline of part 2 "P2O".
//
// Reading is all or nothing: a line that is not a record line is reported with the file (or
// source name) and its line number, and the list is left as it was.
#include <cstdint>
#include <string>
#include <string_view>

struct PartDef;
struct PartLib;
struct Workspace;

constexpr int32_t kP2pDefaultClearance = 127000; // 10 mil
constexpr int kP2pFileMsg = 364;
constexpr int kP2pDlgMsg = 365;
constexpr int kP2pCheckMsg = 832;
constexpr int kP2pNameSize = 16;

// The operations that edit the design's checks by id (macro statements analysis_add_part2part_check@
// to analysis_del_part2part_check@).
enum : int32_t {
    kP2pOpAdd = 10987,
    kP2pOpType = 10988,
    kP2pOpPart1 = 10989,
    kP2pOpPart2 = 10990,
    kP2pOpAngles1 = 10991,
    kP2pOpAngles2 = 10992,
    kP2pOpClearance = 10993,
    kP2pOpDelete = 10994,
}; // names are read with at most 15 characters in the dialog

struct DrcP2PCheck {
    DrcP2PCheck* next = nullptr;
    int32_t id = 0;
    int32_t kind = 0;
    PartDef* part1 = nullptr; // null: all parts
    int32_t angles1 = 0;
    PartDef* part2 = nullptr;
    int32_t angles2 = 0;
    int32_t clearance = kP2pDefaultClearance;
};

struct P2pList {
    DrcP2PCheck* first = nullptr;
    DrcP2PCheck* last = nullptr;
    int32_t count = 0;
};

// The design's list (made on first use; emptied when a new design starts); null without a
// workspace.
P2pList* P2p_DesignList(Workspace* w);
// The design's part library (the one the checks name parts from); null when none.
PartLib* P2p_DesignParts(Workspace* w);

DrcP2PCheck* P2p_New(P2pList* list); // defaults, id highest plus one; null without memory
DrcP2PCheck* P2p_Find(const P2pList* list, int32_t id);
int32_t P2p_HighestId(const P2pList* list);
void P2p_Append(P2pList* list, DrcP2PCheck* check);
bool P2p_Unlink(P2pList* list, DrcP2PCheck* check);
void P2p_Delete(P2pList* list, DrcP2PCheck** holder);
void P2p_DeleteAll(P2pList* list);
void P2p_FreeList(P2pList** holder);
P2pList* P2p_CopyList(const P2pList* list);

std::string P2p_AngleText(int32_t bits);
int32_t P2p_ParseAngles(std::string_view text); // -1 for a text that is no angle text
const char* P2p_KindText(const DrcP2PCheck* check);
int32_t P2p_ParseKind(std::string_view text); // "P2P" 1, "O2P" 2, "P2O" 3, anything else 0
const char* P2p_PartName(const PartDef* part);
PartDef* P2p_PartByName(const PartLib* parts, std::string_view name);

std::string P2p_RecordLine(const DrcP2PCheck* check);
// The section: "*DRC_PART2PART_CHECKS", one "DRC_PART2PART_CHECK <record line>" per check, then
// "*END_PART2PART_CHECKS", each line ended by "\n".
std::string P2p_SectionText(const P2pList* list);

// Reads the record lines of a section whose keyword has been read (text starts after it) up to the
// first line whose first word is not "DRC_PART2PART_CHECK". The checks are appended to the list
// (ids as read, or renumbered highest plus one); *consumed receives the bytes read (may be null).
// 1 read; 0 a bad line (the list is unchanged and *badLine holds its number, counted from
// firstLine); 2 out of memory (unchanged).
int P2p_ReadChecks(Workspace* w, std::string_view text, const PartLib* parts, P2pList* list, bool renumber,
                   int firstLine, int* badLine, size_t* consumed);

// A ".p2p" file. Saving adds ".p2p" to a name without an extension and replaces the file whole;
// 1 written. Loading needs the first word "*DRC_PART2PART_CHECKS"; unless appending the list's
// checks are replaced. Both report with catalogue messages 364 (caption 364/1); 1 loaded.
int P2p_SaveFile(Workspace* w, const char* path, const P2pList* list);
int P2p_LoadFile(Workspace* w, const char* path, const PartLib* parts, P2pList* list, bool append);

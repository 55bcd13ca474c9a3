#pragma once
// The DRC rules file: one pass as plain text. The writer always writes version 2 (first word
// "DRC_Rules_File_V2", then one keyword entry a line: name, unit, each check's flag and value, the
// filters, the type references of the layer list and the slots); the reader also takes the older
// form of two-word lines ("English_Track_To_Track 8", "Metric_Pad_To_Pad 0.2", filter lines),
// which holds only the six clearance and size checks and three filters.
//
// Concrete layer references are never written: a rules file goes from one design to another.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/drc_data.h"

struct Workspace;

enum DrcRulesResult : int {
    kDrcRulesOk = 0,
    kDrcRulesFormat = 1,   // a version-2 entry lacks its arguments or has a bad unit
    kDrcRulesNoFile = 3,   // the file cannot be opened
};

// Reads the file into the pass, changing only the fields the file names (what was read before a
// format error stays). *errorLine, when given, gets the line of a format error.
int DrcRules_Read(Workspace* w, const char* path, DrcPass* pass, int* errorLine = nullptr);
// The same over bytes in memory (the file's whole text).
int DrcRules_ReadText(Workspace* w, std::string_view text, DrcPass* pass, int* errorLine = nullptr);
// Writes the pass as a version-2 file, replacing the file whole. 1 when there is no pass or the
// file cannot be written, 0 otherwise.
int DrcRules_Write(Workspace* w, const char* path, const DrcPass* pass);
std::string DrcRules_Text(Workspace* w, const DrcPass& pass);
// The text of a type reference: a group name, or the layer type's name in brackets; empty for a
// reference that is no type reference.
std::string DrcRules_TypeRefText(const DrcLayerEntry& ref);
// A type reference from text holding "[" ... "]"; false when nothing is recognised.
bool DrcRules_ParseTypeRef(std::string_view text, DrcLayerEntry* ref);

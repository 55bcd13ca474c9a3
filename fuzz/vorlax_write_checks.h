#pragma once
// The vorlax_write target's own checks of an exported text, cheap beside Tessel's reading: built
// without the coverage instrumentation (their comparisons of every byte would be most of an
// input's time and features of the harness, not of the exporter).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the reference check gathers (a kind and name as one key), kept from input to input so that
// it allocates once.
struct VlxFuzzScratch {
    std::vector<uint64_t> defined; // an open-addressed table, 0 for an empty slot
    std::vector<uint64_t> wanted;
};

// Every parenthesis outside a string closes one opened before it, all are closed at the end, and
// the text holds no NUL.
bool VlxFuzz_FormsBalance(std::string_view text);

// Whether every reference names a thing of its kind that the text defines: "(KIND NAME" defines
// NAME of KIND, "(KINDREF NAME" refers to it (COMPREF to a COMPONENT, PACKREF to a PACKAGE, CATREF
// to a CATEGORY), "(LAYERRANGE A B" to two layers; false too when the text refers to nothing.
bool VlxFuzz_ReferencesResolve(std::string_view text, VlxFuzzScratch& scratch);

// The forms every board of the harness writes the same, in their order: the file's and design's
// opening and the forms at the design's level (and the file information's) whose keyword, or
// keyword and name, is a fixed one. The board's box, nets, copper, components of vias and hole
// library, and the times are the input's own.
std::string VlxFuzz_FixedForms(std::string_view text);

// Whether the fixed forms of the text are byte for byte those given, with no copy made.
bool VlxFuzz_FixedFormsAre(std::string_view text, std::string_view fixed);

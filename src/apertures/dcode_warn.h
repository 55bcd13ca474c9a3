#pragma once
// Warnings about the D-code table after a design or an aperture list was read.
struct DcodeTable;
struct Workspace;

// True when some index is used and holds no aperture.
bool Dcode_HasUsedUndefined(const DcodeTable* table);
// Shows the checking text as progress and hides the notice window; when a used index holds no
// aperture and ask is set, a warning box says so and the Apertures dialog opens so the user can
// define the missing D-codes.
void Dcode_WarnUndefined(Workspace* w, const DcodeTable* table, int ask);
// A warning box at the first used and defined aperture whose X or Y size is 0.
void Dcode_WarnZeroSize(Workspace* w, const DcodeTable* table);

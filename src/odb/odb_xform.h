#pragma once
// Design items through an ODB++ transform: the import places steps, symbols and features with
// it and the export copies design items with it. Every point goes through
// OdbTransform::ApplyUnitsOffset; the new items keep the source's draw attributes.
#include "odb/odb_files.h"

struct Item;
struct SList;
struct Workspace;

// A new vertex list (flags kept; a flagless vertex equal to the one before is dropped).
SList* Odb_TransformVertices(const OdbTransform& t, const SList* vertices, OdbPointUnits offset);
// A new item, linked nowhere: LINE, a RECT as the LINE along its longer side, CIRC, ARC, TEXT and
// plain polygons with their voids (each void keeps its orientation); null for any other item.
Item* Odb_TransformItem(Workspace* w, const OdbTransform& t, const Item* item, OdbPointUnits offset);
// A new list of the transformed items, in order; items that give none are left out.
SList* Odb_TransformItems(Workspace* w, const OdbTransform& t, const SList* items, OdbPointUnits offset);

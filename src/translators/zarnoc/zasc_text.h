#pragma once
// The Zarnoc ASCII import's text items.
struct Layer;
struct ZascContentsTarget;
struct ZascImport;

// A TEXT or FIELD after its keyword, on the layer, into the target's items.
int Zasc_ReadText(ZascImport* z, Layer* layer, ZascContentsTarget* target);
int Zasc_ReadField(ZascImport* z, Layer* layer, ZascContentsTarget* target);

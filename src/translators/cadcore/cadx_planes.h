#pragma once
// The plane step of an import's finishing: a plane layer's drawn and flashed data turned into
// filled polygons with voids, the union of every item's area (lines with their width and ends,
// flashes with their aperture, polygons with their voids), so that the layer holds its copper as
// planes hold it. Texts and other items without area stay as they are.
struct Layer;
struct Workspace;

// 1 when the layer's data became polygons (the items they came from deleted only then, with the
// journal); 0 when the layer has no item with area, an item could not be converted or the engine
// failed, and the layer is left as it was.
int Cadx_ConvertPlaneData(Workspace* w, Layer* layer);

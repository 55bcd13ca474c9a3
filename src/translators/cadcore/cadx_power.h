#pragma once
// The power-layer pass that import_cad@'s flag asks for: the polygons of every plane layer (type
// 2) are rebuilt into copper islands with their nets, and the D-code-filled polygons no net owns
// join the net of a pad that lies inside them.
struct Item;
struct Layer;
struct Net;
struct Workspace;

void Cadx_PowerLayerPass(Workspace* w);
// The converter's plane step: the drawn and flashed data of every plane layer that holds any is
// turned into filled polygons by the translators' plane-layer service, after the prompts of the
// power-layer pass.
void Cadx_BuildPlanes(Workspace* w);
void Cadx_AssignPowerPolygons(Workspace* w, Layer* layer);
// The net of the first padstack use (pins and vias) with a net whose pad on the layer is
// missing, undefined or custom and whose position lies inside the polygon; null if none.
Net* Cadx_NetOfPadInPolygon(Workspace* w, Layer* layer, const Item* polygon);
// For a plane layer, the owner of its type-2 polygons: 17 with the net when there is one owner,
// 3 when a second one is found; 12 (net null) for any other layer or when there is none.
int Cadx_PowerLayerNet(const Layer* layer, Net** net);

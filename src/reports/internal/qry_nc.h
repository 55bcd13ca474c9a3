#pragma once
// The query window's lines for the NC editor's picks: an NC element (selection kind 45) and a
// point of one (kind 46). Each fills the query box from line 1400 and answers the next free line
// (1400: nothing shown), and makes the element's layer and tool the current ones.
struct SelItem;
struct Workspace;

int Qry_ShowNcElement(Workspace* w, const SelItem* item);
// A point of a mill path or of a plated or unplated drill path.
int Qry_ShowNcPoint(Workspace* w, const SelItem* item);
// A picked point of any other element is shown as its element.
bool Qry_NcPointShownAsElement(const SelItem* item);

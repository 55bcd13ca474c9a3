#pragma once
// An import that replaces the whole design reads into a fresh one while the open design waits
// aside (container, layer lists, D-code and padstack tables, settings and view); only a good read
// lets the old design go, a failed one puts it back exactly as it was. Nothing the read makes is
// recorded for undo.
struct Workspace;
struct DsnAside;

DsnAside* Dsn_SetAside(Workspace* w);
// keepNew: the fresh design stays and the old one is freed; otherwise the fresh one is freed and
// the old one is back. The record is freed either way.
void Dsn_EndAside(Workspace* w, DsnAside* aside, bool keepNew);

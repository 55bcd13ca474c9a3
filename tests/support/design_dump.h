#pragma once
// A canonical text dump of a workspace's design for tests: every record on a line of its own, in
// integer units (angles and scales as short decimals), lists in their own order (which undo must
// restore exactly) and unordered collections sorted. Records are named by where they live
// ("items[3]", "net GND.objects[0]", "comp[1].pins[0]"), so a line names its neighbours by the
// same paths and a failing comparison prints a readable diff.
//
// Interned text styles are listed by their values; their use counts are left out, because a text
// that the journal holds still holds its use.
//
// The back links are checked while dumping: an item's reference entry, a node's reference entry,
// a net member's net and a pin's net entry print "ok" or say what is wrong.
#include <string>

struct DeviceList;
struct FontRec;
struct Workspace;

// Names a font for the dump; the default prints "font" for any font and "-" for none.
using DumpFontNamer = std::string (*)(const FontRec* font);
void Dump_SetFontNamer(DumpFontNamer namer);

std::string Dump_Design(Workspace* w);
// The dump without the interned style table's lines: a copied text that the journal's redo part
// holds keeps its style interned, as any text the journal holds does; the texts themselves still
// show their styles by value.
std::string Dump_DesignWithoutStyleTable(Workspace* w);

// The device table, a device a line: its eleven texts ("-" for none), then " p:" and each text of
// its pins, then " a:" category`key=value of its attributes.
std::string Dump_Devices(const DeviceList* list);

// Line-by-line difference of two dumps (for failure messages): the lines only in the first with
// "-", the lines only in the second with "+", in order.
std::string Dump_Diff(const std::string& before, const std::string& after);

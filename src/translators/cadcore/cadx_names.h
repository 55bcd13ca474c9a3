#pragma once
// Name maps of the CAD translators: every net, pin, part, layer and device name of an outside
// format passes a map that gives a legal, unique Trazel name, and the same one each time the
// same outside name comes again.
//
// Glossary
//   outside name  the name as the other system wrote it (compared whole and exactly)
//   legal name    the name given to it: cut to the map's length and, when the cut text is already
//                 a legal name of the map, ignoring case, made unique by appended digits
//                 (Cadx_MakeNameUnique). The design finds its names ignoring case, so an outside
//                 name equal but for case to one met before takes that one's legal name
//   differs       1 when the legal name is not the outside name
//
// The maps belong to one import or export (CadxNameMaps, held by its context): each begins empty
// and is freed when the import or export ends. A buffer handed to a legal-name operation holds the
// outside name on entry and the legal name on return, and has room for the legal name (16 bytes
// for nets, parts and layers, 8 for pins, the caller's length for devices).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct List;
struct ListNode;
struct Net;
struct Pin;
struct PlacedComp;
struct Workspace;

struct CadxNameEntry {
    char* outside; // owned
    char* legal;   // owned
    int differs;
    CadxNameEntry* next;
};

// One map: its entries newest first, with indexes of the outside and the legal names, so that the
// 200,000th net of a board costs no more than the first.
struct CadxNameMap {
    CadxNameEntry* head = nullptr;
    std::unordered_map<std::string, CadxNameEntry*> byOutside;
    // In capitals: the design finds its names ignoring case, so outside names equal but for case
    // are one name, and legal names equal but for case would be one.
    std::unordered_map<std::string, CadxNameEntry*> byOutsideCapitals;
    std::unordered_set<std::string> legal;
};

struct CadxNameMaps {
    CadxNameMap nets;
    CadxNameMap pins;
    CadxNameMap parts;
    CadxNameMap layers;
    CadxNameMap devices;
    CadxNameMap aliases; // outside name -> Trazel name, kept whole
};

// Legal characters of each map (the buffer needs one more byte).
constexpr int kCadxNetNameLength = 15;
constexpr int kCadxPinNameLength = 7;
constexpr int kCadxPartNameLength = 15;
constexpr int kCadxLayerNameLength = 15;

// The common step: the buffer's outside name becomes its legal name in the map (nameSize = legal
// characters + 1). Returns the buffer; null for a null buffer or map. On memory exhaustion the
// cut name is returned without being remembered.
char* Cadx_LegalName(char* buffer, CadxNameMap* map, int nameSize);
// Appends n = 0, 1, 2, ... (cutting the text first where it would pass maxLength) until the text
// is no legal name of the map; a short text keeps the digits of the earlier tries.
char* Cadx_MakeNameUnique(char* buffer, int maxLength, const CadxNameMap* map);

char* Cadx_LegalNetName(CadxNameMaps* maps, char* buffer);
char* Cadx_UniquePinName(CadxNameMaps* maps, char* buffer);
char* Cadx_UniquePartName(CadxNameMaps* maps, char* buffer);
char* Cadx_UniqueLayerName(CadxNameMaps* maps, char* buffer);
// Legal names of at most length - 1 characters.
char* Cadx_UniqueDeviceName(CadxNameMaps* maps, char* buffer, int length);
// Cuts a part name to 15 characters, without a map.
char* Cadx_LegalPartName(char* buffer);

// Resetting or freeing a map forgets and releases every entry.
void Cadx_NameMapFree(CadxNameMap* map);
void Cadx_NameMapsFree(CadxNameMaps* maps);
// The entry of an outside name, or null.
const CadxNameEntry* Cadx_NameMapFind(const CadxNameMap* map, const char* outside);

// The alias map: a pair is added unless the outside name is there already; the lookup gives the
// Trazel name or null.
void Cadx_AliasMapAdd(CadxNameMaps* maps, const char* outside, const char* trazel);
const char* Cadx_AliasMapLookup(const CadxNameMaps* maps, const char* outside);

// Lookups with which importers connect pins to nets. Reference designators are compared on their
// first 35 characters, ignoring case; pin names whole, ignoring case.
PlacedComp* Cadx_FindComponentByRefdes(Workspace* w, const char* refdes);
Pin* Cadx_FindPinByName(Pin* first, const char* name);
// Puts the component's pin on the net (taking it off the net it was on, with undo): 1 when the
// component or the pin is missing, else 0 (also when the pin was on the net already: no undo).
// Of pins sharing the name, the first not on the net yet is taken.
int Cadx_AddPinToNet(Workspace* w, Net* net, const char* refdes, const char* pinName);
// The same for a component already found.
int Cadx_AddComponentPinToNet(Workspace* w, Net* net, PlacedComp* c, const char* pinName);

// The design's components by reference designator, compared as Cadx_FindComponentByRefdes
// compares them (the first in the list wins), for an importer that connects many pins: searching
// the component list for every pin made big boards quadratic. It holds the list as it stood when
// built; components placed later are not in it.
struct CadxRefdesIndex {
    std::unordered_map<std::string, PlacedComp*> byRefdes; // key: the compared text in capitals
    bool built = false;
};
void Cadx_IndexComponents(Workspace* w, CadxRefdesIndex* index);
PlacedComp* Cadx_FindIndexedComponent(const CadxRefdesIndex* index, const char* refdes);

// Appends "/" and the suffix when the result has at most 15 characters: 0; else 1, unchanged.
// The buffer holds at least 16 bytes.
int Cadx_AppendNameSuffix(char* buffer, const char* suffix);
// A comma-separated list of names for a message, in a buffer of at least 80 bytes: when the list,
// the name, ", . . ." and 2 reach 80 characters, *full is set and ", . . ." ends the list;
// nothing more is added once *full is set.
void Cadx_AppendNameToList(char* list, const char* name, int* full);

// The sets that iterators walk: a set code names a parent form type and one of its ZeroOrMore
// attributes (several parent types where one set has members in several kinds of form), or every
// entity behind a form's Required part. Forward steps are the iterator node's; stepping backwards
// and seeking are here.
#include <algorithm>

#include "tessel/addr_ids.h"
#include "tessel/addr_query.h"
#include "tessel/dml_check.h"
#include "tessel/sem_attr.h"

namespace {

// The two ANY rules name no parent types, so their rows in kSets have empty lists and setAttribute
// turns them down before looking at the list. The other two differ only in what happens when no
// listed type fits.
enum SetRule : int {
    ITER_FIRST_MATCH,        // the first listed type the parent is a form of; none: no member
    ITER_FIRST_ELSE_SECOND,  // the first type when the parent is one, else the second untested
    ITER_ANY,                // every entity behind the Required part
    ITER_ANY_PATH,           // the same, but a walk over a PATH from 0 starts at its second member
};

// The longest lists, those of sets 1041 and 5302, have exactly 14 entries and so no null type at
// their end. Loops over parents must therefore test this bound before reading an entry's type. It
// is also the row width of the type cache in parentType, so the cache follows when the number
// changes.
constexpr int kMostParents = 14;
// The one set code that Iter_CheckParent accepts, and so the one set that Iter_SeekTo can move
// within.
constexpr int32_t kLayerSet = 1054;

// One way into a set: when the parent is a form of this type, the members are those of its
// ZeroOrMore attribute with this id. A null type marks the unused rest of a list.
struct SetParent {
    const char* type;
    int32_t id;
};

// Parents are tried in list order, so order matters wherever a form could count as more than one
// listed type. Entries left out of an initializer are zeroed, which gives the null type that ends
// a short list.
struct SetRow {
    int32_t code;
    int rule;
    SetParent parents[kMostParents];
};

// In code order; the codes missing from it name no set.
const SetRow kSets[] = {
    {1001, ITER_FIRST_MATCH, {{"TECHDESC", 172}}},  // ALTSWAP
    {1002, ITER_FIRST_MATCH, {{"DESIGN", 23}}},  // ANGLEDIM
    {1003, ITER_FIRST_MATCH, {{"DESIGN", 24}}},  // ANNOFIG
    {1004, ITER_FIRST_MATCH, {{"DESIGN", 25}}},  // ANNOHATCH
    {1005, ITER_FIRST_MATCH, {{"DESIGN", 26}}},  // ANNOSYMBOL
    {1006, ITER_FIRST_MATCH, {{"DESIGN", 58}}},  // TEXT
    {1007, ITER_FIRST_MATCH, {{"DESIGN", 27}}},  // AREA
    {1008, ITER_FIRST_MATCH, {{"AREACOMPS", 1}}},  // COMPREF
    {1009, ITER_FIRST_MATCH, {{"ERRORLIST", 67}}},  // ASSOCERROR
    {1010, ITER_FIRST_MATCH, {{"CHECKINGERRORS", 7}}},  // ASSOCERRORREF
    {1011, ITER_FIRST_MATCH, {{"PACKALTDESC", 107}}},  // ASSOCPART
    // ATTRIBUTE
    {1012, ITER_FIRST_MATCH,
     {{"COMPONENT", 11}, {"COMPPIN", 13}, {"PART", 138}, {"LAYERDESC", 80}, {"SIGNAL", 165}}},
    {1013, ITER_FIRST_MATCH, {{"ATTRLIB", 2}}},  // ATTRDEF
    {1014, ITER_FIRST_MATCH, {{"PASTECOMBINE", 141}}},  // BASESIZE
    {1015, ITER_FIRST_MATCH, {{"NET", 93}}},  // BONDPAD
    {1016, ITER_FIRST_MATCH, {{"FONTSYMBOL", 75}}},  // CHARACTER
    {1018, ITER_FIRST_MATCH, {{"COLORLIST", 8}}},  // COLOR
    {1019, ITER_FIRST_MATCH, {{"DESIGN", 29}}},  // COMPONENT
    {1020, ITER_FIRST_MATCH, {{"COMPONENT", 9}, {"COMPPIN", 12}}},  // COMPCOPPER
    {1021, ITER_FIRST_MATCH, {{"COMPONENT", 10}}},  // COMPPIN
    {1022, ITER_FIRST_MATCH, {{"TECHDESC", 173}}},  // COMPSPACE
    {1023, ITER_FIRST_MATCH, {{"TECHDESC", 174}}},  // CONDPASTE
    {1024, ITER_FIRST_MATCH, {{"NET", 98}}},  // CONNECTION
    {1025, ITER_FIRST_MATCH, {{"PADUSRDEF", 135}}},  // PADCONNECT
    {1026, ITER_FIRST_MATCH, {{"DESIGN", 30}}},  // CONSTRFIG
    {1027, ITER_FIRST_MATCH, {{"DESIGN", 31}}},  // CONSTRPOINT
    {1028, ITER_FIRST_MATCH, {{"DESIGN", 33}}},  // COPHATCH
    {1029, ITER_FIRST_MATCH, {{"DESIGN", 32}}},  // COPPER
    {1030, ITER_FIRST_MATCH, {{"DESIGN", 34}}},  // COPPERTEXT
    {1031, ITER_FIRST_MATCH, {{"DESIGN", 35}}},  // COVERGLAZE
    {1032, ITER_FIRST_MATCH, {{"TECHDESC", 175}}},  // DECOUPLE
    {1034, ITER_FIRST_MATCH, {{"DRILLLAYERLIST", 61}}},  // DRILLLAYER
    {1035, ITER_FIRST_MATCH, {{"DESIGN", 36}}},  // ELEM
    {1036, ITER_FIRST_MATCH, {{"ELEM", 63}}},  // ELEMTERM
    {1037, ITER_FIRST_ELSE_SECOND, {{"ELEMTERM", 65}, {"PARTTERM", 140}}},  // ELEMTERMREF
    {1038, ITER_FIRST_MATCH, {{"ERRORLIST", 68}}},  // ERROR
    {1039, ITER_FIRST_MATCH, {{"PADLIST", 129}}},  // PADINST
    // FIGURE (choice)
    {1041, ITER_FIRST_MATCH,
     {{"CHARACTER", 6}, {"PADNORMAL", 130}, {"PADCONNECT", 126}, {"PADISOLATE", 127}, {"PADISOSUP", 128},
      {"PADTAPER", 133}, {"PPCOPPER", 149}, {"PPPAD", 150}, {"PPROUTE", 151}, {"PADSYMBOL", 132},
      {"POSPAD", 148}, {"NEGPAD", 90}, {"NEGISOPAD", 89}, {"NEGCONPAD", 88}}},
    {1043, ITER_FIRST_MATCH, {{"TEXTINFO", 195}}},  // FONT
    {1044, ITER_FIRST_MATCH, {{"TEXTINFO", 196}}},  // FONTSYMBOL
    {1045, ITER_FIRST_MATCH, {{"CUTOUT", 21}}},  // CLSDGEOM (choice)
    {1046, ITER_FIRST_MATCH, {{"GLOBALLAYERS", 76}}},  // GLBLAYER
    {1047, ITER_FIRST_MATCH, {{"DESIGN", 37}}},  // GROUP
    {1048, ITER_FIRST_MATCH, {{"HATCH", 77}, {"XHATCH", 209}}},  // HLINE
    {1049, ITER_FIRST_MATCH, {{"BOUNDARY", 5}}},  // ISLAND
    {1050, ITER_FIRST_MATCH, {{"PADUSRDEF", 136}}},  // PADISOLATE
    {1051, ITER_FIRST_MATCH, {{"PADUSRDEF", 137}}},  // PADISOSUP
    {1052, ITER_FIRST_MATCH, {{"NET", 91}}},  // JUNCPT
    {1053, ITER_FIRST_MATCH, {{"DESIGN", 38}}},  // KEEPOUT
    {1054, ITER_FIRST_MATCH, {{"LAYERSTACK", 82}}},  // LAYER
    {1055, ITER_FIRST_MATCH, {{"SWAPLAYERLIST", 168}}},  // SWAPLAYER
    {1056, ITER_FIRST_ELSE_SECOND, {{"LAYERLIST", 81}, {"AVOIDLAYERS", 3}}},  // LYNMRF (identifier)
    {1057, ITER_FIRST_MATCH, {{"DESIGN", 39}}},  // LEADERDIM
    {1058, ITER_FIRST_MATCH, {{"DESIGN", 40}}},  // LINEARDIM
    {1059, ITER_FIRST_MATCH, {{"DESIGN", 41}}},  // MANDIEL
    {1060, ITER_FIRST_MATCH, {{"MATERIALLIB", 83}}},  // MATERIAL
    {1061, ITER_FIRST_MATCH, {{"DESIGN", 42}}},  // MATRIX
    {1062, ITER_FIRST_MATCH, {{"MATRIX", 84}}},  // MTXLINE
    {1063, ITER_ANY, {}},  // any
    {1064, ITER_FIRST_MATCH, {{"NETCLASS", 101}}},  // DELAYLIMITS
    {1065, ITER_FIRST_MATCH, {{"NETCLASS", 102}}},  // DEFPINORDER
    {1066, ITER_FIRST_MATCH, {{"NETCLASS", 100}}},  // VIADELAY
    {1067, ITER_FIRST_MATCH, {{"DESIGN", 43}}},  // NET
    {1068, ITER_FIRST_MATCH, {{"TECHDESC", 176}}},  // NETCLASS
    {1069, ITER_FIRST_MATCH, {{"NETJOINS", 104}}},  // COMPPINREF
    {1071, ITER_FIRST_MATCH, {{"TECHDESC", 178}}},  // OPTSPACING
    {1072, ITER_FIRST_MATCH, {{"DESIGN", 44}}},  // PACKAGE
    {1073, ITER_FIRST_MATCH, {{"DESIGN", 45}}},  // PACKALT
    {1074, ITER_FIRST_MATCH, {{"PACKDESC", 117}}},  // PACKTERM
    {1075, ITER_FIRST_MATCH, {{"PADSTACK", 131}}},  // PAD
    {1076, ITER_FIRST_MATCH, {{"PADCODEDESC", 118}}},  // PADASSIGN
    {1077, ITER_FIRST_MATCH, {{"PADCODELIB", 121}}},  // PADCODE
    {1078, ITER_FIRST_MATCH, {{"DESIGN", 47}}},  // PADLIST
    {1079, ITER_FIRST_MATCH, {{"PADCODELIB", 122}}},  // PADSHAPE
    {1080, ITER_FIRST_MATCH, {{"PADCODELIB", 123}}},  // PADSYMBOL
    {1081, ITER_FIRST_MATCH, {{"NET", 99}}},  // PADTAPER
    {1082, ITER_FIRST_MATCH, {{"DESIGN", 48}}},  // PART
    {1083, ITER_FIRST_MATCH, {{"DESIGN", 28}}},  // CATEGORY
    {1084, ITER_FIRST_MATCH, {{"DESIGN", 49}}},  // PARTIALPP
    {1085, ITER_FIRST_MATCH, {{"PARTDESC", 139}}},  // PARTTERM
    {1086, ITER_FIRST_MATCH, {{"RESPASTE", 156}}},  // PASTECOMBINE
    {1087, ITER_FIRST_MATCH, {{"PASTERES", 143}}},  // PASTESIZE
    {1088, ITER_FIRST_MATCH, {{"TECHDESC", 179}}},  // PACKALTCLASS
    {1094, ITER_FIRST_MATCH, {{"PACKALTDESC", 108}}},  // PACKALTTERM
    {1098, ITER_FIRST_MATCH, {{"DESIGN", 50}}},  // PLANE
    {1099, ITER_FIRST_MATCH, {{"PLANELIST", 146}}},  // PLNNMRF (identifier)
    {1100, ITER_FIRST_MATCH, {{"TECHDESC", 180}}},  // PLCCAT
    {1101, ITER_FIRST_MATCH, {{"TECHDESC", 181}}},  // POWERTREE
    {1103, ITER_FIRST_ELSE_SECOND, {{"ROUTE", 158}, {"PADTAPER", 134}}},  // PPISOLATE
    {1104, ITER_FIRST_MATCH, {{"DESIGN", 51}}},  // PPPAD
    {1105, ITER_FIRST_MATCH, {{"DESIGN", 52}}},  // PPROUTE
    {1106, ITER_FIRST_MATCH, {{"DESIGN", 53}}},  // PROBE
    {1108, ITER_FIRST_MATCH, {{"TECHDESC", 182}}},  // RESPASTE
    {1109, ITER_FIRST_MATCH, {{"PASTECOMBINE", 142}}},  // RESPROFILE
    {1110, ITER_FIRST_MATCH, {{"NET", 96}}},  // ROUTE
    {1111, ITER_FIRST_MATCH, {{"NET", 95}}},  // ROUTEOUT
    {1112, ITER_FIRST_MATCH, {{"FILEINFO", 73}}},  // SAVEINFO
    {1113, ITER_ANY_PATH, {}},  // any
    {1114, ITER_FIRST_MATCH, {{"SIGNALLIST", 166}}},  // SIGNAL
    {1115, ITER_FIRST_MATCH, {{"TECHDESC", 183}}},  // SPACINGCLASS
    {1116, ITER_FIRST_MATCH, {{"DESIGN", 54}}},  // SPPOUTLINE
    {1117, ITER_FIRST_MATCH, {{"DESIGN", 55}}},  // SUBCIRCUITGROUP
    {1118, ITER_FIRST_MATCH, {{"ELEM", 64}}},  // SUBELEM
    {1119, ITER_FIRST_MATCH, {{"FONT", 74}}},  // FONTDESC
    {1120, ITER_FIRST_MATCH, {{"DESIGN", 56}}},  // SYMBOL
    // choice26(GENSYMOBJ)/choice39(PACSYMOBJ)
    {1121, ITER_FIRST_MATCH,
     {{"SYMDATA", 169}, {"DRILLSYMBOL", 62}, {"SYMDESC", 171}}},
    {1122, ITER_FIRST_MATCH, {{"SYMDATAREF", 170}}},  // SDNMRF (identifier)
    {1123, ITER_FIRST_MATCH, {{"PADCODEDESC", 120}}},  // TDASSIGN
    {1124, ITER_FIRST_MATCH, {{"PADCODELIB", 124}}},  // TEARDROP
    {1126, ITER_FIRST_MATCH, {{"DESIGN", 57}}},  // TEMPLATE
    {1127, ITER_FIRST_MATCH, {{"TECHDESC", 177}}},  // NETTERMINATE
    {1128, ITER_FIRST_MATCH, {{"TECHDESC", 184}}},  // TERMNETWORK
    {1129, ITER_FIRST_MATCH, {{"NET", 94}}},  // TESTPT
    {1130, ITER_FIRST_MATCH, {{"TERMNETWORK", 190}}},  // TERMCOMP
    {1131, ITER_FIRST_MATCH, {{"TERMNETWORK", 191}}},  // TERMNET
    {1132, ITER_FIRST_MATCH, {{"TERMNET", 189}}},  // TERMPIN
    {1133, ITER_FIRST_MATCH, {{"TECHDESC", 185}}},  // TREESPACING
    {1134, ITER_FIRST_MATCH, {{"DESIGN", 59}}},  // UNIT
    {1135, ITER_FIRST_MATCH, {{"NET", 92}}},  // VIA
    {1136, ITER_FIRST_MATCH, {{"TECHDESC", 186}}},  // WILDCARDNET
    {1137, ITER_FIRST_MATCH, {{"WILDCARDNET", 204}}},  // WCNATTR
    {1138, ITER_FIRST_MATCH, {{"VIAPADCODE", 202}}},  // VPCEXC
    {1139, ITER_FIRST_MATCH, {{"WCNWIDTH", 203}}},  // WCNWIDEXC
    {1140, ITER_FIRST_MATCH, {{"NET", 97}}},  // WIREBOND
    {1141, ITER_FIRST_MATCH, {{"DESIGN", 60}}},  // XOVERDIEL
    {1142, ITER_FIRST_MATCH, {{"TECHDESC", 187}}},  // XOVERPAIR
    {1143, ITER_FIRST_MATCH, {{"COPPER", 18}, {"COPHATCH", 17}, {"ROUTE", 157}, {"WIREBOND", 206}}},  // XOVERDIELREF
    {5301, ITER_FIRST_MATCH, {{"BOTATTRCOL", 4}, {"TOPATTRCOL", 200}}},  // ATTREXC
    // LAYEREXC
    {5302, ITER_FIRST_MATCH,
     {{"ANNOTNCOL", 0}, {"CONDUCTORCOL", 14}, {"CONSTRCOL", 16}, {"COVERGLAZECOL", 19}, {"ERRORCOL", 66},
      {"FIGURECOL", 70}, {"HATCHCOL", 78}, {"PADCOL", 125}, {"ROUTECOL", 159}, {"SHEETDIELCOL", 163},
      {"TESTPTCOL", 192}, {"TEXTCOL", 193}, {"VIACOL", 201}, {"WIREBONDCOL", 207}}},
    // SIZEEXC
    {5303, ITER_FIRST_MATCH,
     {{"CONDUCTORCOL", 15}, {"COVERGLAZECOL", 20}, {"FIGURECOL", 71}, {"ROUTECOL", 160}, {"SHEETDIELCOL", 164},
      {"TEXTCOL", 194}, {"WIREBONDCOL", 208}}},
    {5304, ITER_FIRST_MATCH, {{"WILDCARDNETCOL", 205}}},  // WILDCARDNETEXC
};
// Taken from the table itself, so an added row is counted at once, both in the search and in the
// size of the type cache.
constexpr int32_t kSetCount = static_cast<int32_t>(sizeof kSets / sizeof kSets[0]);

// The binary search relies on kSets staying in ascending code order; a row out of place could make
// its own or other codes unfindable. lower_bound gives the first row not below the code, so a gap
// has to be ruled out: 1017 lands on the row of 1018, the codes differ, and the answer is null. A
// code above 5304 lands on the end, which is tested before it is read.
const SetRow* findRow(int32_t code) {
    const SetRow* end = kSets + kSetCount;
    const SetRow* it = std::lower_bound(kSets, end, code, [](const SetRow& r, int32_t c) { return r.code < c; });
    return it != end && it->code == code ? it : nullptr;
}

// The row must be an element of kSets, not a copy, because its distance from the start of the
// table is its row number in the cache. Entry k lies at row * 14 + k: set 1012 is row 11, so its
// third parent, PART, is at 11 * 14 + 2 = 156.
int32_t parentType(AddrQuery& q, const SetRow& row, int k) {
    // The cache belongs to the query and is filled whole on the first call, so later steps of a
    // walk compare type codes without looking up names again.
    if (q.setTypes.empty()) {
        // Every place starts at -1, which stays in the unused places behind a short list and reads
        // as no type.
        q.setTypes.assign(static_cast<size_t>(kSetCount * kMostParents), -1);
        for (int32_t r = 0; r < kSetCount; ++r)
            for (int j = 0; j < kMostParents && kSets[r].parents[j].type; ++j)
                DMLformTypeCode(q.session, kSets[r].parents[j].type, &q.setTypes[static_cast<size_t>(r * kMostParents + j)]);
    }
    // The pointer difference counts rows, not bytes, so it can be multiplied by the row width
    // directly.
    return q.setTypes[static_cast<size_t>((&row - kSets) * kMostParents + k)];
}

// The parent type and ZeroOrMore attribute that a set has for this parent.
bool setAttribute(AddrQuery& q, const SetRow& row, FdsValue parent, int32_t* type, int32_t* id) {
    // These sets have no single attribute. Callers that want their members must test the rule
    // themselves first, as memberBefore and Iter_SetMember do; type and id are left untouched.
    if (row.rule == ITER_ANY || row.rule == ITER_ANY_PATH) return false;
    // The first fitting type wins and ends the search. For set 1020 a COMPONENT parent gives id 9
    // and a COMPPIN parent gives id 12.
    for (int k = 0; k < kMostParents && row.parents[k].type; ++k) {
        // The parent is tested against the cached type code, not against the name in the table.
        if (!Util_IsFormType(q.session, parentType(q, row, k), parent)) continue;
        *type = parentType(q, row, k);
        *id = row.parents[k].id;
        return true;
    }
    // Reached only when no listed type fits. Under ITER_FIRST_ELSE_SECOND the second entry is then
    // given without the parent being a form of it: set 1037 answers PARTTERM and id 140 for any
    // parent that is neither type. Such a row therefore needs at least two entries.
    if (row.rule != ITER_FIRST_ELSE_SECOND) return false;
    *type = parentType(q, row, 1);
    *id = row.parents[1].id;
    return true;
}

// The form type's Required count of a parent, or -1 when it is no form of a schema type.
int32_t requiredCount(AddrQuery& q, FdsValue parent, int32_t type) {
    // A negative type stands for the ANY sets, which have no listed parent type; the parent's own
    // form type is looked up from its key instead. A parent that is not a form is turned away
    // before its key is read.
    if (type < 0 && (FdsKindOf(parent) != FDS_FORM || DMLkeyFormType(q.session, FdsFormKey(parent), &type))) return -1;
    const SemFormTypeDesc* t = Sem_FormType(q.session, type);
    // The parent is tested against the type again here, since the second type of an
    // ITER_FIRST_ELSE_SECOND row comes untested. A parent that is not of that type gives -1, and
    // memberBefore then finds nothing.
    return t && Util_IsFormType(q.session, type, parent) ? t->count[0] : -1;
}

// The nearest member of the set before a position, and its position.
void memberBefore(AddrQuery& q, int32_t setCode, FdsValue parent, uint16_t start, FdsValue* member, uint16_t* position) {
    *member = 0;
    // The member is already zeroed, so each early return below means no member. The position is
    // written only together with a member, and callers must not read it otherwise.
    const SetRow* row = findRow(setCode);
    int32_t type = -1, id = -1;
    if (!row) return;
    const bool any = row->rule == ITER_ANY || row->rule == ITER_ANY_PATH;
    if (!any && !setAttribute(q, *row, parent, &type, &id)) return;
    // This count is also the lowest position that can hold a member, because the Required entities
    // come first in the form. With 3 of them, the backward search ends at position 3.
    const int32_t required = requiredCount(q, parent, type);
    if (required < 0) return;
    // Without a descriptor, as for the ANY sets, the first entity present is taken whatever its
    // kind.
    const SemAttrDesc* d = any ? nullptr : Sem_Descriptor(q.session, SEM_ZERO_OR_MORE, id);
    // The session setting decides how strictly an entity must fit the attribute: by kind alone, or
    // by its domain as well.
    const int mode = q.session.checkAttributes ? DML_WITH_DOMAIN : DML_KIND_ONLY;
    const int32_t count = FDSformGetCount(parent);
    // The start is exclusive and is cut to the number of entities. With 5 entities a start of 7
    // begins at position 4, and a start of 4 at position 3. The counter is signed and wider than
    // the position, so a start of 0 gives -1 and ends the loop instead of wrapping round.
    for (int32_t p = std::min<int32_t>(start, count) - 1; p >= required; --p) {
        const FdsValue v = FDSformGetEntity(parent, static_cast<uint16_t>(p));
        // Empty places and entities that do not fit the attribute are passed over, so the
        // positions of neighbouring members may lie further apart than one.
        if (!v || (d && DMLcheckType(q.session, *d, v, 0, mode) == DML_MISFIT)) continue;
        *member = v;
        *position = static_cast<uint16_t>(p);
        return;
    }
}

// The result goes straight into the node's own reference, overwriting the member it held. When
// nothing lies before the start, the object becomes 0, which Iter_Previous takes as the end of the
// walk.
void stepBack(AddrQuery& q, IterNode* node, uint16_t start) {
    ObjectRef& r = *node->reference;
    FdsValue member = 0;
    uint16_t at = 0;
    memberBefore(q, node->setCode, r.container, start, &member, &at);
    r.object = member;
    r.index = member ? at : ADDR_NO_INDEX;
}

} // namespace

// The position is both input and output: the search starts from the value given, and the callee
// moves it. An unknown code, or a parent the set does not reach, leaves the member 0 and the
// position as it was.
void Iter_SetMember(AddrQuery& q, int32_t setCode, FdsValue parent, FdsValue* member, uint16_t* position) {
    *member = 0;
    const SetRow* row = findRow(setCode);
    if (!row) return;
    ReaderSession& s = q.session;
    int rc = 0;
    if (row->rule == ITER_ANY || row->rule == ITER_ANY_PATH) {
        // Only a walk at position 0 is moved on, so a later step over the same PATH keeps its
        // place. The test on the rule comes first and spares the other sets the type check.
        if (row->rule == ITER_ANY_PATH && *position == 0 && Addr_Is(q, ADDR_T_PATH, parent)) *position = 1;
        rc = Sem_NextMember(s, parent, position, member);
    } else {
        int32_t type = -1, id = -1;
        if (!setAttribute(q, *row, parent, &type, &id)) return;
        rc = Sem_GetAttribute(s, type, parent, SEM_ZERO_OR_MORE, id, member, nullptr, position);
    }
    // A failed status is reported with its place in the code and clears the member, so the caller
    // sees it as no member.
    if (Sem_CheckStatus(s, rc, "iter", __LINE__)) *member = 0;
}

// The result is 0 on success and 1 on failure, the reverse of setAttribute. Both outputs stay -1
// on failure, which includes the ANY sets, as they have no single attribute to name.
int Iter_SetAttribute(AddrQuery& q, int32_t setCode, FdsValue parent, int32_t* formType, int32_t* id) {
    *formType = *id = -1;
    const SetRow* row = findRow(setCode);
    return row && setAttribute(q, *row, parent, formType, id) ? 0 : 1;
}

// False is given only for an ITER_FIRST_MATCH set with no type fitting the parent. An unknown code
// answers true as well, so true does not prove that the set exists or has members.
bool Iter_SetReachesParent(AddrQuery& q, int32_t setCode, FdsValue parent) {
    const SetRow* row = findRow(setCode);
    if (!row || row->rule != ITER_FIRST_MATCH) return true;
    int32_t type = -1, id = -1;
    return setAttribute(q, *row, parent, &type, &id);
}

// Gives -1 for an unknown code but 0 for the ANY sets, which exist without listed parents. A
// smaller max cuts the list short without notice: set 1012 has five parents, and a max of 3
// returns 3. The names point into the static table and must not be freed.
int Iter_SetParents(int32_t setCode, const char** types, int32_t* ids, int max) {
    const SetRow* row = findRow(setCode);
    if (!row) return -1;
    int n = 0;
    for (; n < kMostParents && n < max && row->parents[n].type; ++n) {
        types[n] = row->parents[n].type;
        ids[n] = row->parents[n].id;
    }
    return n;
}

// Steps towards the front of the container and returns the node's own reference, so the next step
// overwrites what the caller was given.
ObjectRef* Iter_Previous(AddrQuery& q, IterNode* node) {
    ObjectRef& r = *node->reference;
    // A started walk without an object has run off its end. It stays there on further calls until
    // Iter_Restart or a successful seek.
    if (node->started && !r.object) {
        r.index = ADDR_NO_INDEX;
        return &r;
    }
    // A walk under way continues before its current member. A fresh one begins at the entity
    // count, one past the last place: with 6 entities the first place tried is 5.
    uint16_t start = r.index;
    if (!node->started) {
        node->started = 1;
        Util_EntityCount(r.container, &start);
    }
    stepBack(q, node, start);
    while (node->filter && r.object && !node->filter(r)) stepBack(q, node, r.index);
    // The filter reads the node's reference, so each candidate is stored there before it is
    // judged. Every step back lowers the index, so the loop ends with an accepted member or with
    // none.
    return &r;
}

// The node changes only when every test passes; after a failure its reference and its started mark
// are as before, and only the status tells the caller.
ObjectRef* Iter_SeekTo(AddrQuery& q, IterNode* node, const ObjectRef* target, int32_t* status) {
    ObjectRef& r = *node->reference;
    // This check comes before the target's fields are read below, and it is the one that sets the
    // status when it fails.
    if (Addr_CheckReference(q, target, status)) return &r;
    uint16_t count = 0;
    Util_EntityCount(r.container, &count);
    // The target must lie in the very container the node walks and at an index within it.
    // Iter_CheckParent returns 1 for every set but 1054, so a seek in any other set ends with
    // ADDR_STATUS_NO_OBJECT.
    if (target->container != r.container || Iter_CheckParent(q, node->setCode, target->object) || target->index >= count) {
        *status = ADDR_STATUS_NO_OBJECT;
        return &r;
    }
    // Marking the walk as started makes Iter_Previous go on from the target's index; otherwise it
    // would begin again at the end of the container.
    node->started = 1;
    r = *target;
    return &r;
}

// Behaves exactly as Iter_SeekTo, status included.
ObjectRef* Iter_SeekTo2(AddrQuery& q, IterNode* node, const ObjectRef* target, int32_t* status) {
    return Iter_SeekTo(q, node, target, status);
}

// Returns 0 for acceptance and 1 for refusal, so callers read a nonzero result as a failure.
int Iter_CheckParent(AddrQuery& q, int32_t setCode, FdsValue object) {
    return setCode == kLayerSet && Addr_Is(q, ADDR_T_LAYER, object) ? 0 : 1;
}

// The old reference stays readable until the next step. Iter_Previous then ignores it and begins
// from the end; the filter is kept.
void Iter_Restart(IterNode* node) { node->started = 0; }

// A new filter replaces the old one, and a null filter lets every member through. The member
// already held is not judged again; the filter counts from the next step. The node is returned so
// that calls can be chained.
IterNode* Iter_SetFilter(IterNode* node, AddrFilter filter) {
    node->filter = filter;
    return node;
}

// The design-wide sets: for every list the design holds at its top level a count of its members
// and an iterator over them.
#include "tessel/addr_ids.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

enum Holder : int { H_DESIGN, H_TEXTINFO, H_SIGNALLIST, H_FILEINFO, H_ERRORLIST, H_ATTRLIB, H_COLORLIST };
enum Guard : int { G_NONE, G_ARCHIVE_OR_PARTIAL, G_PAD_EVAL, G_PP_EVAL };

struct SetRow {
    int32_t kind;
    const char* member;  // the keyword of the list's forms, as the schema names them
    Holder holder;
    Guard guard;
};

const SetRow kSets[] = {
    {1002, "ANGLEDIM", H_DESIGN, G_NONE},      {1003, "ANNOFIG", H_DESIGN, G_NONE},
    {1004, "ANNOHATCH", H_DESIGN, G_NONE},     {1005, "ANNOSYMBOL", H_DESIGN, G_NONE},
    {1006, "TEXT", H_DESIGN, G_NONE},          {1007, "AREA", H_DESIGN, G_NONE},
    {1009, "ASSOCERROR", H_ERRORLIST, G_ARCHIVE_OR_PARTIAL},
    {1013, "ATTRDEF", H_ATTRLIB, G_ARCHIVE_OR_PARTIAL},
    {1018, "COLOR", H_COLORLIST, G_ARCHIVE_OR_PARTIAL},
    {1019, "COMPONENT", H_DESIGN, G_NONE},     {1026, "CONSTRFIG", H_DESIGN, G_NONE},
    {1027, "CONSTRPOINT", H_DESIGN, G_NONE},   {1028, "COPHATCH", H_DESIGN, G_NONE},
    {1029, "COPPER", H_DESIGN, G_NONE},        {1030, "COPPERTEXT", H_DESIGN, G_NONE},
    {1031, "COVERGLAZE", H_DESIGN, G_NONE},    {1035, "ELEM", H_DESIGN, G_NONE},
    {1038, "ERROR", H_ERRORLIST, G_ARCHIVE_OR_PARTIAL},
    {1043, "FONT", H_TEXTINFO, G_NONE},        {1044, "FONTSYMBOL", H_TEXTINFO, G_NONE},
    {1047, "GROUP", H_DESIGN, G_NONE},         {1053, "KEEPOUT", H_DESIGN, G_NONE},
    {1057, "LEADERDIM", H_DESIGN, G_NONE},     {1058, "LINEARDIM", H_DESIGN, G_NONE},
    {1059, "MANDIEL", H_DESIGN, G_NONE},       {1061, "MATRIX", H_DESIGN, G_NONE},
    {1067, "NET", H_DESIGN, G_NONE},           {1072, "PACKAGE", H_DESIGN, G_NONE},
    {1073, "PACKALT", H_DESIGN, G_NONE},       {1078, "PADLIST", H_DESIGN, G_PAD_EVAL},
    {1082, "PART", H_DESIGN, G_NONE},          {1083, "CATEGORY", H_DESIGN, G_NONE},
    {1084, "PARTIALPP", H_DESIGN, G_NONE},     {1098, "PLANE", H_DESIGN, G_NONE},
    {1104, "PPPAD", H_DESIGN, G_PP_EVAL},      {1105, "PPROUTE", H_DESIGN, G_PP_EVAL},
    {1106, "PROBE", H_DESIGN, G_NONE},         {1112, "SAVEINFO", H_FILEINFO, G_NONE},
    {1114, "SIGNAL", H_SIGNALLIST, G_NONE},    {1116, "SPPOUTLINE", H_DESIGN, G_NONE},
    {1117, "SUBCIRCUITGROUP", H_DESIGN, G_NONE}, {1120, "SYMBOL", H_DESIGN, G_NONE},
    {1126, "TEMPLATE", H_DESIGN, G_NONE},      {1134, "UNIT", H_DESIGN, G_NONE},
    {1141, "XOVERDIEL", H_DESIGN, G_NONE},
};

const SetRow* rowOf(int32_t kind) {
    for (const SetRow& row : kSets)
        if (row.kind == kind) return &row;
    return nullptr;
}

uint16_t flag(const PiReader& r, int32_t code) { return r.dataset[code - PI_DS_ARCHIVE]; }

bool guardHolds(const PiReader& r, Guard g) {
    switch (g) {
    case G_ARCHIVE_OR_PARTIAL: return flag(r, PI_DS_ARCHIVE) || flag(r, PI_DS_PARTIAL);
    case G_PAD_EVAL: return flag(r, PI_DS_PAD_EVAL);
    case G_PP_EVAL: return flag(r, PI_DS_PP_EVAL);
    default: return true;
    }
}

// The form that holds a row's list; 0 with the status when there is none to read.
FdsValue holderOf(PiReader& r, const SetRow& row, int32_t* status) {
    *status = PI_OK;
    // The optional holders' guard comes before the design check, as their callers expect.
    if (row.holder >= H_ERRORLIST && !guardHolds(r, row.guard)) return *status = PI_NOT_IN_DATASET, 0;
    if (Addr_CheckDesignLoaded(r.query, status)) return 0;
    if (!guardHolds(r, row.guard)) return *status = PI_NOT_IN_DATASET, 0;
    AddrQuery& q = r.query;
    const AddrDesignState& d = q.state;
    static const char* const kOptional[] = {"ERRORLIST", "ATTRLIB", "COLORLIST"};
    switch (row.holder) {
    case H_DESIGN: return d.design;
    case H_TEXTINFO: return d.textInfo;
    case H_SIGNALLIST: return d.signalList;
    case H_FILEINFO: return Addr_Member(q, ADDR_T_VORLAX, d.root, "FILEINFO");
    default: break;
    }
    const FdsValue holder = Addr_Member(q, ADDR_T_DESIGN, d.design, kOptional[row.holder - H_ERRORLIST]);
    if (!holder) *status = PI_FAILED;
    return holder;
}

} // namespace

uint16_t RdDesign_CountFormsIn(PiReader& r, FdsValue form, int32_t formType, int32_t* status) {
    if (Addr_CheckDesignLoaded(r.query, status)) return 0;
    uint16_t n = 0;
    return Util_CountMembers(r.session, form, formType, &n) ? 0 : n;
}

IterNode* RdDesign_NewSetIterator(PiReader& r, FdsValue form, int32_t kind, int32_t* status) {
    if (Addr_CheckDesignLoaded(r.query, status)) return nullptr;
    return Addr_NewIterator(r.query, kind, form, 0);
}

uint16_t RdDesign_CountSet(PiReader& r, int32_t kind, int32_t* status) {
    const SetRow* row = rowOf(kind);
    if (!row) return *status = PI_BAD_SELECTOR, 0;
    const FdsValue holder = holderOf(r, *row, status);
    // The count is of the members the set's walk meets: none in a holder of another kind (a
    // design whose text information is some other form).
    if (!holder || !Iter_SetReachesParent(r.query, kind, holder)) return 0;
    if (Addr_CheckDesignLoaded(r.query, status)) return 0;
    // Counted by the walk's own steps: a form of the kind where the schema puts a required member
    // (in a design that does not validate) is one the walk never meets, and a count of every form
    // of the kind named more members than the walk gave.
    uint16_t n = 0;
    for (uint16_t at = 0;;) {
        FdsValue member = 0;
        Iter_SetMember(r.query, kind, holder, &member, &at);
        if (!member) break;
        ++n;
        if (at == UINT16_MAX) break;
        ++at;
    }
    return n;
}

IterNode* RdDesign_GetSet(PiReader& r, int32_t kind, int32_t* status) {
    const SetRow* row = rowOf(kind);
    if (!row) return *status = PI_BAD_SELECTOR, nullptr;
    const FdsValue holder = holderOf(r, *row, status);
    return holder ? RdDesign_NewSetIterator(r, holder, kind, status) : nullptr;
}

#define RD_SET_DECL(count, get, kind)                                                                      \
    uint16_t count(PiReader& r, int32_t* status) { return RdDesign_CountSet(r, kind, status); }        \
    IterNode* get(PiReader& r, int32_t* status) { return RdDesign_GetSet(r, kind, status); }
#include "tessel/rd_design_set_list.h"
#undef RD_SET_DECL

// The enumeration tables: keyword identifiers of attributes as the query interface's numeric
// codes, a block of 1,000 per enumeration. The tables are keyword texts rather than value handles,
// so that a lookup holds in whichever pool the value comes from.
#include <cstring>

#include "tessel/addr_design.h"

namespace {

// Turns attribute keywords into numeric codes by a linear search through static tables.
// Util_EnumCode does the work: a table index picks a row of kTables, the value's text is compared
// with the row's keywords, and a match gives the code beside it. The one-line functions at the end
// each fix that index, so the row order of kTables is a contract between the two. Nothing here is
// modified at run time, and the tables need no set-up call. A caller sees three outcomes: a
// specific code, the row's general code, or 0 for an index out of range.
struct EnumEntry {
    const char* keyword;
    int32_t code;
};

// One row of kTables. A row with fewer keywords than the array has slots leaves the rest
// zero-initialised, and the first null keyword is what ends the search.
struct EnumTableDesc {
    // Only Util_EnumValueType reads this; the search itself does not check that a value belongs to
    // the type.
    const char* valueType;  // the value type whose keywords the entries are
    // Also the base of the row's codes: 12000 here goes with 12001 and 12002 in the entries.
    int32_t none;           // the code of the block: any other value
    // The longest list, LYUSVAL, fills 27 slots and so still leaves one null entry as terminator.
    // Raise the size together with any list that outgrows it.
    EnumEntry entries[28];
};

// Rows are addressed by position, not by code, and the positions do not follow the codes: COLRLVAL
// with 32000 sits at index 10, ahead of TXDSVAL with 24000. Inserting or moving a row shifts the
// meaning of each later index, so new rows belong at the end, together with UTIL_ENUM_TABLES.
// Codes are spelled out because they do not follow from the order of the entries either: TOP comes
// first in its row but is 12002.
const EnumTableDesc kTables[] = {
    {"SIDEVAL", 12000, {{"TOP", 12002}, {"BOTTOM", 12001}}},
    {"APPNAME", 13000, {{"PCB", 13002}, {"HYBRID", 13001}, {"MCM", 13003}, {"THIRD_PARTY", 13004}}},
    {"UNTYVAL", 14000, {{"METRIC", 14003}, {"IMPERIAL", 14002}, {"DSU", 14001}}},
    {"LDFMVAL", 15000, {{"SMD", 15001}, {"THRU", 15002}}},
    {"RESTVAL", 17000, {{"RESTRICT_ALL", 17001}, {"RESTRICT_COMP", 17002}, {"RESTRICT_NONE", 17003}}},
    {"PNTYVAL", 18000, {{"POWER", 18016}, {"GROUND", 18009}, {"INPUT", 18010}, {"NOT_OR_TIE", 18013}, {"NOT_NORM_OR_TIE", 18012}, {"OR_TIEABLE", 18014}, {"UNCOMMITTED", 18023}, {"TRI_BI_DIR", 18020}, {"TRI_DRIVER", 18021}, {"TRI_INPUT", 18022}, {"ANODE", 18001}, {"BASE", 18002}, {"CATHODE", 18004}, {"COLLECTOR", 18005}, {"DRAIN", 18006}, {"EMITTER", 18007}, {"GATE", 18008}, {"POSITIVE", 18015}, {"NEGATIVE", 18011}, {"SOURCE", 18018}, {"SUBSTRATE", 18019}, {"SCREEN", 18017}, {"BULK", 18003}}},
    {"PNSWVAL", 19000, {{"FLOATING", 19003}, {"COMP_FIXED", 19001}, {"FIXED", 19002}, {"FREE", 19004}}},
    {"FLTYVAL", 20000, {{"SOLID", 20002}, {"CLEAR", 20001}}},
    {"LYUSVAL", 21000, {{"ELECTRICAL", 21009}, {"POWER_PLANE", 21016}, {"SPLIT_PLANE", 21023}, {"LAMINATE", 21010}, {"TOP_RESIST", 21025}, {"BOTTOM_RESIST", 21002}, {"SILKSCREEN", 21022}, {"RESISTOR", 21020}, {"WIREBOND", 21027}, {"XOVER_DIEL", 21005}, {"SHEET_DIEL", 21021}, {"COVERGLAZE", 21004}, {"OTHER_USAGE", 21014}, {"UNLAYERED", 21026}, {"RESERVED", 21019}, {"ASSY_DWG", 21001}, {"DRILL_DWG", 21007}, {"DRILL_ID", 21008}, {"NO_VIAS", 21013}, {"NO_TRACKS", 21012}, {"PROFILING", 21017}, {"PLACEMENT", 21015}, {"PROHIBITED", 21018}, {"CLEARANCE", 21003}, {"DOCUMENT", 21006}, {"NO_DIEL", 21011}, {"THERM_BOX", 21024}}},
    {"PLTYVAL", 22000, {{"FULL", 22001}, {"SPLIT", 22002}}},
    {"COLRLVAL", 32000, {{"BY_DEFAULT", 32001}, {"BY_NET", 32002}, {"BY_SIZE", 32003}}},
    {"TXDSVAL", 24000, {{"TRUE_TEXT", 24001}, {"TRUE_PLUS_BOX", 24002}, {"HW_TEXT", 24003}, {"HW_PLUS_BOX", 24004}, {"BOX_ONLY", 24005}}},
    {"FLVSVAL", 25000, {{"SHOW_CLEAR", 25002}, {"SHOW_SOLID", 25001}}},
    {"LWVSVAL", 26000, {{"SHOW_THICK", 26001}, {"SHOW_THIN", 26002}}},
    {"LYDSORVL", 28000, {{"TOP_TO_BOTTOM", 28001}, {"BOTTOM_TO_TOP", 28002}}},
    {"PPDSVAL", 29000, {{"PP_POSITIVE", 29001}, {"PP_NEGATIVE", 29002}, {"SINGLE_NEG_PLOT", 29003}, {"SINGLE_NEG_VIEW", 29004}, {"SINGLE_NEG_VIEW_PLOT", 29005}}},
    {"SPTYVAL", 27000, {{"ROUND_SPOT", 27001}, {"SQUARE_SPOT", 27002}}},
    {"JUSTVAL", 33000, {{"JUST_CENTER", 33001}, {"JUST_END", 33002}, {"JUST_START", 33003}}},
    {"ASVAL", 36000, {{"TOP_AREA", 36003}, {"BOTTOM_AREA", 36002}, {"BOTH_AREA", 36001}}},
    {"ZNTYPVAL", 37000, {{"ZONE_ALPHA", 37001}, {"ZONE_NUM", 37002}}},
    {"LNSTVAL", 38000, {{"STYLE_SOLID", 38009}, {"STYLE_DOTTED", 38002}, {"STYLE_SHORT_DASH", 38007}, {"STYLE_DASH", 38001}, {"STYLE_LONG_DASH", 38004}, {"STYLE_SHORT_CHAIN", 38006}, {"STYLE_LONG_CHAIN", 38003}, {"STYLE_SHORT_PHANTOM", 38008}, {"STYLE_LONG_PHANTOM", 38005}}},
    {"BINDVAL", 39000, {{"BIND_BODY", 39001}, {"BIND_COMP", 39002}, {"BIND_NET", 39003}, {"BIND_PART", 39004}, {"BIND_TERM", 39005}}},
    {"MEMROUVAL", 43000, {{"MEM_AXIAL", 43001}, {"MEM_NORMAL", 43002}, {"MEM_NORM_AXIAL", 43003}}},
    {"PWRROUVAL", 44000, {{"PWR_NORMAL", 44001}, {"PWR_PARALLEL", 44002}}},
    {"CMPROTVAL", 45000, {{"CR_INDEPENDENT", 45001}, {"CR_NONE", 45002}}},
    {"CMPSWPVAL", 46000, {{"CS_BOTTOM_ONLY", 46001}, {"CS_MANUAL", 46002}, {"CS_TOP_ONLY", 46003}, {"CS_UNRESTRICTED", 46004}}},
    {"INNPADVAL", 47000, {{"PADSUP_ALL", 47001}, {"PADSUP_NONE", 47002}, {"PADSUP_PART", 47003}}},
    {"PADOSZVAL", 48000, {{"BY_DRILL", 48001}, {"BY_PAD", 48002}}},
    {"ROUBIAVAL", 49000, {{"BIAS_X", 49003}, {"BIAS_Y", 49004}, {"BIAS_AVOID", 49001}}},
    {"NTTMTYVAL", 51000, {{"SERIES", 51001}, {"SHUNT", 51002}}},
    {"TMPNTYVAL", 52000, {{"NTWK_INPUT", 52001}, {"NTWK_NONE", 52002}, {"NTWK_OUTPUT", 52003}, {"NTWK_REF_VOLTAGE", 52004}}},
    {"LINDIMTYP", 53000, {{"LINEAR_ANGLED", 53001}, {"LINEAR_DIRECT", 53002}, {"LINEAR_HORIZONTAL", 53003}, {"LINEAR_VERTICAL", 53004}}},
    {"LDRDIMTYP", 54000, {{"LEADER_DIAMETER", 54001}, {"LEADER_RADIUS", 54002}}},
    {"LDRTYPVAL", 55000, {{"DEFINED_LENGTH", 55001}, {"EXTEND_TO_BOTTOM", 55002}, {"LINE_TO_CENTER", 55003}, {"LINE_UNDER_TEXT", 55004}}},
    {"DMTXTYVAL", 56000, {{"BOXED", 56001}, {"BRACKETED", 56002}, {"CIRCLED", 56003}, {"PLAINTEXT", 56004}}},
    {"DMTLTYVAL", 57000, {{"TOL_MINMAX", 57001}, {"TOL_NONE", 57002}, {"TOL_PLUSMINUS", 57003}}},
    {"DMTXANVAL", 58000, {{"ALIGN_HORIZONTAL", 58001}, {"ALIGN_PARALLEL", 58002}, {"ALIGN_VERTICAL", 58003}}},
    {"ARRTYPVAL", 59000, {{"ARROW_CIRCLE", 59001}, {"ARROW_CLOSED", 59002}, {"ARROW_CROSS", 59003}, {"ARROW_FILLED", 59004}, {"ARROW_NONE", 59005}, {"ARROW_OPEN", 59006}, {"ARROW_SLASH", 59007}}},
    {"DMTXPXVAL", 60000, {{"PRFX_DIAMETER", 60001}, {"PRFX_NONE", 60002}, {"PRFX_RADIUS", 60003}}},
    {"QUADVAL", 61000, {{"QUAD_ADJ_ACW", 61001}, {"QUAD_ADJ_CW", 61002}, {"QUAD_ENCLOSED", 61004}, {"QUAD_OPPOSITE", 61005}, {"QUAD_BY_POINT", 61003}}},
    {"PRCTYPVAL", 62000, {{"PREC_DEGREES", 62001}, {"PREC_SECONDS", 62002}}},
    {"DIMSTDVAL", 63000, {{"STD_AFNOR", 63001}, {"STD_ANSI", 63002}, {"STD_BS", 63003}, {"STD_DIN", 63004}, {"STD_ISO", 63005}, {"STD_MIL", 63006}}},
    {"TSTSIDVAL", 64000, {{"TST_BOTH", 64001}, {"TST_BOTTOM", 64002}, {"TST_TOP", 64003}}},
    {"TRIMSTVAL", 67000, {{"TRIM_UNCHECKED", 67006}, {"TRIM_NOT_REQD", 67004}, {"TRIM_OKAY", 67005}, {"TRIM_FAIL_TOL", 67002}, {"TRIM_FAIL_WID", 67003}, {"TRIM_FAIL_PWR", 67001}}},
    {"PRGTYPVAL", 69000, {{"DEVELOPMENT", 69004}, {"DEMONSTRATION", 69003}, {"BETA", 69001}, {"CUSTOMER", 69002}}},
};

} // namespace

// Gives null for an index out of range, so a loop over the tables can use it to find the end.
const char* Util_EnumValueType(int table) { return table >= 0 && table < UTIL_ENUM_TABLES ? kTables[table].valueType : nullptr; }

// The comparison is by exact, case-sensitive text. With table 0, the identifier TOP gives 12002,
// while an identifier such as LEFT, or any value that is not an identifier, gives 12000.
int32_t Util_EnumCode(int table, FdsValue value) {
    // 0 lies outside all the blocks, which keeps a bad index distinct from an unmatched value.
    if (table < 0 || table >= UTIL_ENUM_TABLES) return 0;
    const EnumTableDesc& t = kTables[table];
    // A string value spelled TOP is not the keyword TOP; the kind is tested before the text so
    // that it ends up with the general code.
    if (FdsKindOf(value) != FDS_IDENT) return t.none;
    const char* text = FDSstringGetPtrValue(value);
    for (const EnumEntry& e : t.entries) {
        // Stops at the first unused slot; strcmp must not be handed its null keyword.
        if (!e.keyword) break;
        // A value without text matches nothing and falls through to the general code.
        if (text && strcmp(e.keyword, text) == 0) return e.code;
    }
    return t.none;
}

// Index 0 is the SIDEVAL row. Stack searches compare this result with a side code, so 12001 and
// 12002 are the values they must pass to select a bottom or top stack.
int32_t Util_SideCode(FdsValue value) { return Util_EnumCode(0, value); }
int32_t Util_TechnologyCode(FdsValue value) { return Util_EnumCode(1, value); }
int32_t Util_UnitsCode(FdsValue value) { return Util_EnumCode(2, value); }
int32_t Util_MountTypeCode(FdsValue value) { return Util_EnumCode(3, value); }
int32_t Util_RestrictionCode(FdsValue value) { return Util_EnumCode(4, value); }
// The row lists POWER (18016) and GROUND (18009) first although their codes are not the lowest;
// the order affects only how soon a match is found.
int32_t Util_PinFunctionCode(FdsValue value) { return Util_EnumCode(5, value); }
int32_t Util_PlacementStatusCode(FdsValue value) { return Util_EnumCode(6, value); }
int32_t Util_FillModeCode(FdsValue value) { return Util_EnumCode(7, value); }
// Index 8 is the fullest row, with codes 21001 to 21027; an unmatched usage gives 21000.
int32_t Util_LayerUsageCode(FdsValue value) { return Util_EnumCode(8, value); }
int32_t Util_PlaneTypeCode(FdsValue value) { return Util_EnumCode(9, value); }
// Index 10 holds the 32000 block, so the index cannot be worked out from the code.
int32_t Util_ColorRuleCode(FdsValue value) { return Util_EnumCode(10, value); }
int32_t Util_TextDisplayCode(FdsValue value) { return Util_EnumCode(11, value); }
// Reads the SHOW_ keywords, not those of Util_FillModeCode: SOLID gives 20002 there but only the
// general code 25000 here.
int32_t Util_ShowFillCode(FdsValue value) { return Util_EnumCode(12, value); }
int32_t Util_ShowWidthCode(FdsValue value) { return Util_EnumCode(13, value); }
int32_t Util_LayerOrderCode(FdsValue value) { return Util_EnumCode(14, value); }
int32_t Util_PlotPolarityCode(FdsValue value) { return Util_EnumCode(15, value); }
// Index 16 is the 27000 block, which stands after the 29000 block of index 15.
int32_t Util_SpotShapeCode(FdsValue value) { return Util_EnumCode(16, value); }
int32_t Util_JustificationCode(FdsValue value) { return Util_EnumCode(17, value); }
// Has its own keywords and codes, which cannot be exchanged with those of Util_SideCode: TOP_AREA
// is 36003, whereas TOP is 12002.
int32_t Util_AreaSideCode(FdsValue value) { return Util_EnumCode(18, value); }
int32_t Util_ZoneLabelCode(FdsValue value) { return Util_EnumCode(19, value); }
// The codes do not rank the dash lengths: STYLE_SHORT_DASH is 38007 and STYLE_LONG_DASH is 38004.
int32_t Util_LineStyleCode(FdsValue value) { return Util_EnumCode(20, value); }
int32_t Util_BindCode(FdsValue value) { return Util_EnumCode(21, value); }
int32_t Util_MemberModeCode(FdsValue value) { return Util_EnumCode(22, value); }
int32_t Util_PowerModeCode(FdsValue value) { return Util_EnumCode(23, value); }
int32_t Util_CrossRuleCode(FdsValue value) { return Util_EnumCode(24, value); }
int32_t Util_CompSideCode(FdsValue value) { return Util_EnumCode(25, value); }
int32_t Util_SuppressPadCode(FdsValue value) { return Util_EnumCode(26, value); }
int32_t Util_DrillBasisCode(FdsValue value) { return Util_EnumCode(27, value); }
// The row has no entry for 49002, so the results are 49000, 49001, 49003 and 49004.
int32_t Util_BiasCode(FdsValue value) { return Util_EnumCode(28, value); }
int32_t Util_TermTypeCode(FdsValue value) { return Util_EnumCode(29, value); }
int32_t Util_NetworkPinCode(FdsValue value) { return Util_EnumCode(30, value); }
int32_t Util_LinearDimCode(FdsValue value) { return Util_EnumCode(31, value); }
// Takes the LEADER_ keywords of LDRDIMTYP; the neighbouring index 33 has a separate set for the
// leader type.
int32_t Util_LeaderDimCode(FdsValue value) { return Util_EnumCode(32, value); }
int32_t Util_LeaderTypeCode(FdsValue value) { return Util_EnumCode(33, value); }
int32_t Util_DimTextCode(FdsValue value) { return Util_EnumCode(34, value); }
int32_t Util_ToleranceCode(FdsValue value) { return Util_EnumCode(35, value); }
int32_t Util_TextAlignCode(FdsValue value) { return Util_EnumCode(36, value); }
int32_t Util_ArrowCode(FdsValue value) { return Util_EnumCode(37, value); }
int32_t Util_DimPrefixCode(FdsValue value) { return Util_EnumCode(38, value); }
int32_t Util_QuadrantCode(FdsValue value) { return Util_EnumCode(39, value); }
int32_t Util_PrecisionCode(FdsValue value) { return Util_EnumCode(40, value); }
int32_t Util_DimStandardCode(FdsValue value) { return Util_EnumCode(41, value); }
// The keywords carry a TST_ prefix, so a plain TOP yields 64000 here.
int32_t Util_TestSideCode(FdsValue value) { return Util_EnumCode(42, value); }
int32_t Util_TrimStatusCode(FdsValue value) { return Util_EnumCode(43, value); }
// Index 44 is the last row of kTables; a further table would take 45.
int32_t Util_DesignStatusCode(FdsValue value) { return Util_EnumCode(44, value); }

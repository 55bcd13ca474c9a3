// The object kinds of the form types and the fixed form sets of the form-class tests.
// Generated once from the lists of kinds and sets; kept in keyword order for bisection.
#include "tessel/rdobj_tables.h"

namespace {

const RdObjKindRow kKinds[] = {
    {"ALTSWAP", 1001}, {"ANGLEDIM", 1002}, {"ANNOFIG", 1003}, {"ANNOHATCH", 1004}, {"ANNOSYMBOL", 1005},
    {"ANNOTNCOL", 1017}, {"ARC", 1113}, {"AREA", 1007}, {"ASSOCERROR", 1009}, {"ASSOCERRORREF", 1010},
    {"ASSOCPART", 1011}, {"ATTRDEF", 1013}, {"ATTREXC", 1040}, {"ATTRIBUTE", 1012}, {"BASESIZE", 1014},
    {"BONDPAD", 1015}, {"BOTATTRCOL", 1017}, {"BOTCOMPFIGCOL", 1017}, {"CATEGORY", 1083}, {"CHARACTER", 1016},
    {"CIRCLE", 1045}, {"COLOR", 1018}, {"COMPCOPPER", 1020}, {"COMPNAMEMAP", 1063}, {"COMPONENT", 1019},
    {"COMPPIN", 1021}, {"COMPSPACE", 1022}, {"CONDPASTE", 1023}, {"CONDUCTORCOL", 1017}, {"CONNCOL", 1017},
    {"CONNECTION", 1024}, {"CONSTRCOL", 1017}, {"CONSTRFIG", 1026}, {"CONSTRPOINT", 1027}, {"CONSUBCIRCOL", 1017},
    {"COPHATCH", 1028}, {"COPPER", 1029}, {"COPPERTEXT", 1030}, {"COVERGLAZE", 1031}, {"COVERGLAZECOL", 1017},
    {"CTRLAREACOL", 1017}, {"DECOUPLE", 1032}, {"DEFPINORDER", 1065}, {"DELAYLIMITS", 1064}, {"DIMPARAMS", 1033},
    {"DRILLLAYER", 1034}, {"ELEM", 1035}, {"ELEMTERM", 1036}, {"ELEMTERMREF", 1037}, {"ERROR", 1038},
    {"ERRORCOL", 1017}, {"EXPSUBCIRCOL", 1017}, {"FIGURECOL", 1017}, {"FILLEDFIGURE", 1041}, {"FLASHANN", 1042},
    {"FLASHBLT", 1042}, {"FLASHDMD", 1042}, {"FLASHFGR", 1042}, {"FLASHOBL", 1042}, {"FLASHOCT", 1042},
    {"FLASHRND", 1042}, {"FLASHSQR", 1042}, {"FLASHUSR", 1042}, {"FONT", 1043}, {"FONTDESC", 1119},
    {"FONTSYMBOL", 1044}, {"GLBLAYER", 1046}, {"GRIDPAPERCOL", 1017}, {"GROUP", 1047}, {"GROUPCOL", 1017},
    {"HATCHCOL", 1017}, {"HLINE", 1048}, {"ISLAND", 1049}, {"JUNCPT", 1052}, {"KEEPOUT", 1053}, {"LAYER", 1054},
    {"LAYEREXC", 1040}, {"LEADERDIM", 1057}, {"LINEARDIM", 1058}, {"LOCATECOL", 1017}, {"MANDIEL", 1059},
    {"MATERIAL", 1060}, {"MATRIX", 1061}, {"MATRIXCOL", 1017}, {"MTXLINE", 1062}, {"NET", 1067}, {"NETCLASS", 1068},
    {"NETTERMINATE", 1127}, {"OPENSHAPE", 1045}, {"OPTSPACING", 1071}, {"OUTLINECOL", 1017}, {"PACKAGE", 1072},
    {"PACKALT", 1073}, {"PACKALTCLASS", 1088}, {"PACKALTTERM", 1094}, {"PACKTERM", 1074}, {"PAD", 1075},
    {"PADASSIGN", 1076}, {"PADCODE", 1077}, {"PADCOL", 1017}, {"PADCONNECT", 1025}, {"PADINST", 1039},
    {"PADISOLATE", 1050}, {"PADISOSUP", 1051}, {"PADLIST", 1078}, {"PADNORMAL", 1070}, {"PADSHAPE", 1079},
    {"PADSYMBOL", 1080}, {"PADTAPER", 1081}, {"PART", 1082}, {"PARTIALPP", 1084}, {"PARTTERM", 1085},
    {"PASTECOMBINE", 1086}, {"PASTESIZE", 1087}, {"PATH", 1045}, {"PATHFIGURE", 1041}, {"PLANE", 1098},
    {"PLCCAT", 1100}, {"POLYGON", 1045}, {"POWERTREE", 1101}, {"PPHATCH", 1102}, {"PPISOLATE", 1103},
    {"PPPAD", 1104}, {"PPROUTE", 1105}, {"PROBE", 1106}, {"RECTANGLE", 1045}, {"RESISTOR", 1107},
    {"RESISTORCOL", 1017}, {"RESPASTE", 1108}, {"RESPROFILE", 1109}, {"ROUTE", 1110}, {"ROUTECOL", 1017},
    {"ROUTEOUT", 1111}, {"SAVEINFO", 1112}, {"SHAPE", 1045}, {"SHEETDIELCOL", 1017}, {"SIGNAL", 1114},
    {"SIGNALNAMEMAP", 1063}, {"SIZEEXC", 1040}, {"SPACINGCLASS", 1115}, {"SPECIALTREECOL", 1017},
    {"SPPOUTLINE", 1116}, {"SUBCIRCUITGROUP", 1117}, {"SUBELEM", 1118}, {"SWAPLAYER", 1055}, {"SYMBOL", 1120},
    {"SYMCLEAR", 1089}, {"SYMDRA", 1090}, {"SYMFIG", 1121}, {"SYMLABEL", 1121}, {"SYMPLACE", 1091},
    {"SYMPROFILE", 1092}, {"SYMSILK", 1093}, {"SYMTEXT", 1121}, {"SYMTRA", 1096}, {"SYMVRA", 1097},
    {"TDASSIGN", 1123}, {"TEARDROP", 1124}, {"TECHNOLOGY", 1125}, {"TEMPLATE", 1126}, {"TEMPLATECOL", 1017},
    {"TERMCOMP", 1130}, {"TERMNET", 1131}, {"TERMNETWORK", 1128}, {"TERMPIN", 1132}, {"TESTPT", 1129},
    {"TESTPTCOL", 1017}, {"TEXT", 1006}, {"TEXTCOL", 1017}, {"THERMALBOX", 1095}, {"TOPATTRCOL", 1017},
    {"TOPCOMPFIGCOL", 1017}, {"TREESPACING", 1133}, {"UNIT", 1134}, {"VIA", 1135}, {"VIACOL", 1017},
    {"VIADELAY", 1066}, {"VPCEXC", 1138}, {"WCNATTR", 1137}, {"WCNWIDEXC", 1139}, {"WILDCARDNET", 1136},
    {"WILDCARDNETCOL", 1017}, {"WILDCARDNETEXC", 1040}, {"WIREBOND", 1140}, {"WIREBONDCOL", 1017},
    {"WORLDVIEWCOL", 1017}, {"XOVERDIEL", 1141}, {"XOVERDIELCOL", 1017}, {"XOVERDIELREF", 1143},
    {"XOVERPAIR", 1142},
};

const char* const kIsCheckable[] = {
    "ANNOFIG", "AREA", "BONDPAD", "COMPONENT", "COMPPIN", "COPHATCH", "COPPER", "COPPERTEXT", "COVERGLAZE",
    "KEEPOUT", "MANDIEL", "PLANE", "ROUTE", "ROUTEOUT", "SPPOUTLINE", "TESTPT", "TEXT", "VIA", "WIREBOND",
    "XOVERDIEL",
};

const char* const kIsDimension[] = {
    "ANGLEDIM", "LEADERDIM", "LINEARDIM",
};

const char* const kIsDimensionTarget[] = {
    "ANNOFIG", "ANNOSYMBOL", "AREA", "COMPONENT", "CONSTRPOINT", "COPHATCH", "COPPER", "COVERGLAZE", "KEEPOUT",
    "MANDIEL", "PLANE", "SPPOUTLINE", "TEMPLATE", "XOVERDIEL",
};

const char* const kIsGroupable[] = {
    "ANGLEDIM", "ANNOFIG", "ANNOHATCH", "ANNOSYMBOL", "AREA", "BONDPAD", "COMPONENT", "CONNECTION", "CONSTRFIG",
    "CONSTRPOINT", "COPHATCH", "COPPER", "COPPERTEXT", "COVERGLAZE", "GROUP", "JUNCPT", "KEEPOUT", "LEADERDIM",
    "LINEARDIM", "MANDIEL", "ROUTE", "ROUTEOUT", "TEMPLATE", "TESTPT", "TEXT", "VIA", "WIREBOND", "XOVERDIEL",
};

const char* const kIsHatch[] = {
    "ANNOHATCH", "COPHATCH",
};

const char* const kHasDefinitionName[] = {
    "ANNOFIG", "ANNOSYMBOL", "AREA", "ASSOCERROR", "BONDPAD", "CATEGORY", "COLOR", "COMPONENT", "COMPPIN",
    "CONDPASTE", "CONSTRPOINT", "COPHATCH", "COPPER", "COVERGLAZE", "ELEM", "ELEMTERM", "FONT", "FONTSYMBOL",
    "GLBLAYER", "GROUP", "JUNCPT", "KEEPOUT", "LAYER", "MANDIEL", "MATERIAL", "MATRIX", "NET", "PACKAGE", "PACKALT",
    "PACKALTTERM", "PACKTERM", "PADCODE", "PADLIST", "PADSHAPE", "PADSYMBOL", "PART", "PARTIALPP", "PARTTERM",
    "PLANE", "ROUTEOUT", "SIGNAL", "SPPOUTLINE", "SUBCIRCUITGROUP", "SUBELEM", "SYMBOL", "SYMFIG", "SYMLABEL",
    "SYMTEXT", "TEARDROP", "TEMPLATE", "TERMCOMP", "TERMNETWORK", "TESTPT", "UNIT", "VIA", "XOVERDIEL",
};

const char* const kHasAttributes[] = {
    "COMPONENT", "COMPPIN", "LAYER", "NET", "PART", "SIGNAL",
};

const char* const kHasName[] = {
    "AREA", "ASSOCPART", "ATTRDEF", "ATTRIBUTE", "CATEGORY", "COMPONENT", "COMPPIN", "CONDPASTE", "ELEM", "FONT",
    "FONTSYMBOL", "GLBLAYER", "LAYER", "MATERIAL", "MATRIX", "NET", "NETCLASS", "NETTERMINATE", "PACKAGE",
    "PACKALT", "PACKALTCLASS", "PACKALTTERM", "PACKTERM", "PADCODE", "PART", "PARTIALPP", "PARTTERM", "PLCCAT",
    "POWERTREE", "RESPASTE", "ROUTEOUT", "SIGNAL", "TECHNOLOGY", "TERMCOMP", "TERMNET", "TERMNETWORK", "UNIT",
    "WCNATTR", "WILDCARDNET",
};

const char* const kIsRouteTerminal[] = {
    "BONDPAD", "COMPPIN", "JUNCPT", "ROUTEOUT", "TESTPT", "VIA",
};

const char* const kIsSymbolInstance[] = {
    "ANNOSYMBOL", "CONSTRPOINT",
};

const char* const kIsText[] = {
    "COPPERTEXT", "TEXT",
};

const char* const kIsSubcircuitMember[] = {
    "ANGLEDIM", "ANNOFIG", "ANNOHATCH", "ANNOSYMBOL", "AREA", "BONDPAD", "COMPONENT", "CONNECTION", "CONSTRFIG",
    "CONSTRPOINT", "COPHATCH", "COPPER", "COPPERTEXT", "COVERGLAZE", "GROUP", "JUNCPT", "KEEPOUT", "LEADERDIM",
    "LINEARDIM", "MANDIEL", "MATRIX", "NET", "ROUTE", "TESTPT", "TEXT", "VIA", "WIREBOND", "XOVERDIEL",
};

} // namespace

const RdObjKindRow* RdObj_KindRows(int* count) {
    *count = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
    return kKinds;
}

const RdObjFormSet* RdObj_FormSet(RdObjClass c) {
    static const RdObjFormSet kSets[] = {
        {kIsCheckable, static_cast<int>(sizeof kIsCheckable / sizeof kIsCheckable[0])},
        {kIsDimension, static_cast<int>(sizeof kIsDimension / sizeof kIsDimension[0])},
        {kIsDimensionTarget, static_cast<int>(sizeof kIsDimensionTarget / sizeof kIsDimensionTarget[0])},
        {kIsGroupable, static_cast<int>(sizeof kIsGroupable / sizeof kIsGroupable[0])},
        {kIsHatch, static_cast<int>(sizeof kIsHatch / sizeof kIsHatch[0])},
        {kHasDefinitionName, static_cast<int>(sizeof kHasDefinitionName / sizeof kHasDefinitionName[0])},
        {kHasAttributes, static_cast<int>(sizeof kHasAttributes / sizeof kHasAttributes[0])},
        {kHasName, static_cast<int>(sizeof kHasName / sizeof kHasName[0])},
        {kIsRouteTerminal, static_cast<int>(sizeof kIsRouteTerminal / sizeof kIsRouteTerminal[0])},
        {kIsSymbolInstance, static_cast<int>(sizeof kIsSymbolInstance / sizeof kIsSymbolInstance[0])},
        {kIsText, static_cast<int>(sizeof kIsText / sizeof kIsText[0])},
        {kIsSubcircuitMember, static_cast<int>(sizeof kIsSubcircuitMember / sizeof kIsSubcircuitMember[0])},
    };
    return c >= 0 && c < RDOBJ_CLASSES ? &kSets[c] : nullptr;
}

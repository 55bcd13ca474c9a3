// The checks of version-dependent design content, the signal list and the text information.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

struct DataTypeGate {
    const char* keyword;
    int32_t id;
};
// Data types of a data set that format 4.0 brought in, in the order they are looked up.
const DataTypeGate kBefore4[] = {{"PIN_SIGNALS", 19070399}, {"PAD_EVAL", 19070398}, {"ROUTE_ISO", 19070400}};
constexpr int32_t kMsgPartialBefore5 = 19070427;
constexpr int32_t kMsgDrillHolesProperly = 19070401;
constexpr int32_t kMsgSaveInfoBefore4 = 19070393;
constexpr int32_t kMsgPredefinedBefore5 = 19070431;
constexpr int32_t kMsgPredefinedSignal = 19070274;
constexpr int32_t kMsgAttributeDisplay = 19070273;
constexpr int32_t kMsgUnknownFont = 19070092;
constexpr int32_t kMsgTwoFontDescs = 19070413;
constexpr int32_t kMsgUnknownFontSymbol = 19070038;
constexpr int32_t kMsgMultiByteBefore4 = 19070412;

bool holds(AddrQuery& q, FdsValue dataSet, const char* keyword) {
    uint16_t at = ADDR_NO_INDEX;
    const FdsValue value = Addr_KeywordHandle(q, keyword);
    if (!dataSet || !value) return false;
    Util_EntityPosition(dataSet, value, &at);
    return at != ADDR_NO_INDEX;
}

void checkSignal(AddrQuery& q, FdsValue signal) {
    if (Sem_Read(q, "SIGNAL", signal, "PREDEFINED", 780)) {
        if (!q.state.fmtAtLeast5) {
            Sem_Error(q, kMsgPredefinedBefore5);
        } else if (!q.state.subcircuitDesign) {
            Sem_ReportSignal(q, signal, kMsgPredefinedSignal, 3);
            Sem_CountWarning(q);
        }
    }
    Sem_CheckSignalAttributes(q, signal);
}

void checkFont(AddrQuery& q, FdsValue font) {
    if (!q.state.fmtAtLeast4 && Sem_CountOf(q, font, "FONTDESC", 898) > 1) Sem_Error(q, kMsgTwoFontDescs);
    for (uint16_t at = 0;; ++at) {
        const FdsValue desc = Sem_Read(q, "FONT", font, "FONTDESC", 910, &at);
        if (!desc) return;
        if (!Sem_HasFontSymbol(q, Sem_ReadRefName(q, "FONTDESC", desc, "FONTSYMBOLREF", "FSMNMRF", 915))) {
            Sem_ReportFont(q, font, kMsgUnknownFontSymbol);
            Sem_CountError(q);
        }
    }
}

void checkFontSymbol(AddrQuery& q, FdsValue symbol) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue character = Sem_Read(q, "FONTSYMBOL", symbol, "CHARACTER", 972, &at);
        if (!character) return;
        const FdsValue defn = Sem_Read(q, "CHARACTER", character, "CHARDEFN", 980);
        int32_t mbc = -1;
        if (!q.state.fmtAtLeast4 && !DMLformTypeCode(q.session, "MBC", &mbc) && Util_IsFormType(q.session, mbc, defn))
            Sem_Error(q, kMsgMultiByteBefore4);
    }
}

void checkTextStyle(AddrQuery& q, FdsValue style) {
    if (!Sem_HasFont(q, Sem_ReadRefName(q, "TEXTSTYLE", style, "FONTREF", "FNTNMRF", 1024))) Sem_Error(q, kMsgUnknownFont);
}

// Each member of a list of TEXTINFO.
void forEachOfTextInfo(AddrQuery& q, const char* type, int line, void (*each)(AddrQuery&, FdsValue)) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue member = Sem_Read(q, "TEXTINFO", q.state.textInfo, type, line, &at);
        if (!member) return;
        each(q, member);
    }
}

} // namespace

void Sem_CheckDataSet(AddrQuery& q) {
    const FdsValue dataSet = Sem_Read(q, "DESIGN", q.state.design, "DATASET", 626);
    if (!q.state.fmtAtLeast4)
        for (const DataTypeGate& g : kBefore4)
            if (holds(q, dataSet, g.keyword)) Sem_Error(q, g.id);
    if (!q.state.fmtAtLeast5 && holds(q, dataSet, "PARTIAL")) Sem_Error(q, kMsgPartialBefore5);
}

void Sem_CheckDrillHoleDisplay(AddrQuery& q) {
    if (q.state.fmtAtLeast4) return;
    const FdsValue display = Sem_Read(q, "DESIGN", q.state.design, "DISPLAYSETTINGS", 711);
    const FdsValue holes = Sem_Read(q, "DISPLAYSETTINGS", display, "DISPDRILLHOLES", 715);
    if (Sem_Read(q, "DISPDRILLHOLES", holes, "PROPERLY", 719)) Sem_Error(q, kMsgDrillHolesProperly);
}

void Sem_CheckSaveInfo(AddrQuery& q) {
    if (q.state.fmtAtLeast4) return;
    const FdsValue info = Sem_Read(q, "VORLAX", q.state.root, "FILEINFO", 745);
    if (Sem_CountOf(q, info, "SAVEINFO", 746) > 0) Sem_Error(q, kMsgSaveInfoBefore4);
}

void Sem_CheckSignals(AddrQuery& q) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue signal = Sem_Read(q, "SIGNALLIST", q.state.signalList, "SIGNAL", 771, &at);
        if (!signal) return;
        checkSignal(q, signal);
    }
}

void Sem_CheckSignalAttributes(AddrQuery& q, FdsValue signal) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue attribute = Sem_Read(q, "SIGNAL", signal, "ATTRIBUTE", 828, &at);
        if (!attribute) return;
        if (!Sem_Read(q, "ATTRIBUTE", attribute, "ATTRDISP", 840)) continue;
        Sem_ReportSignal(q, signal, kMsgAttributeDisplay, 1);
        Sem_CountError(q);
    }
}

void Sem_CheckTextInfo(AddrQuery& q) {
    Sem_CheckFonts(q);
    Sem_CheckFontSymbols(q);
    forEachOfTextInfo(q, "TEXTSTYLE", 1014, checkTextStyle);
}

void Sem_CheckFonts(AddrQuery& q) { forEachOfTextInfo(q, "FONT", 890, checkFont); }
void Sem_CheckFontSymbols(AddrQuery& q) { forEachOfTextInfo(q, "FONTSYMBOL", 964, checkFontSymbol); }

/*
 * Maps keyword ids to their spellings and tests tokens of job files against them without regard to
 * case. The ids are positions in one table, and callers elsewhere pass them as plain numbers, such
 * as 50 for LAYER, so an entry inserted or removed in the middle shifts the meaning of every later
 * id. The table is constant and nothing else is shared, so calls need no order.
 */
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

// By id; writers print these spellings, readers compare with case ignored.
const char* const kKeywords[kOdbKeywordCount] = {
    "", "A", "AFFECTING_BOM", "AFFECTING_BOM_CHANGED", "ALL", "ANGLE", "B", "BIT", "BOARD", "BOOLEAN",
    "BOTTOM_ACTIVE", "BY", "C", "CE", "CHAR", "CMP", "COL", "COMPONENT", "CONTEXT", "CR", "CT", "DEF",
    "DEFERRED", "DELETED", "DISABLED", "DCODE", "DOCUMENT", "DRILL", "DRILL_SIZE", "DX", "DY", "E", "ECHAR",
    "END_NAME", "ENTITY", "F", "FEATURE", "FGR", "FID", "FINISH_SIZE", "FLOAT", "FORCE_LIB", "GREEN", "H",
    "HDR", "IMMEDIATE", "INCH_MM", "INTEGER", "JOB", "L", "LAYER", "LEFT_ACTIVE", "LINE", "LYR", "M",
    "MAX_LEN", "MAX_VAL", "MAX_TOL", "MIL_MICRONS", "MIN_LEN", "MIN_VAL", "MIN_TOL", "MIRROR", "MISC",
    "MIXED", "N", "NAME", "NEGATIVE", "NET", "NO", "NO_MIRROR", "NO_UNITS", "NON_PLATED", "NUM", "NX", "NY",
    "OB", "OC", "OE", "OFFSET", "OLD_NAME", "ONLINE_DRC_BEEP_TONE", "ONLINE_DRC_BEEP_VOL", "ONLINE_DRC_MODE",
    "ONLINE_DRC_NAME", "ONLINE_DRC_STAT", "ONLINE_DRC_TIME", "ONLINE_NET_BEEP_TONE", "ONLINE_NET_BEEP_VOL",
    "ONLINE_NET_MODE", "ONLINE_NET_STAT", "ONLINE_NET_TIME", "optimize", "OPTION", "OPTIONS", "OS", "P",
    "PIN", "PLN", "PKG", "PLATED", "POLARITY", "POSITIVE", "POWER_GROUND", "PROMPT", "PRP", "RC", "RED",
    "RIGHT_ACTIVE", "ROUT", "ROW", "S", "SE", "SIGNAL", "SILK_SCREEN", "SNT", "SOLDER_MASK", "SOLDER_PASTE",
    "SQ", "STACKUP", "staggered", "START_NAME", "STEP", "STEP-REPEAT", "SYMBOL", "T", "TEXT", "THICKNESS",
    "TOOLS", "TOP", "TOP_ACTIVE", "TRC", "TYPE", "UNITS", "USER_PARAMS", "V", "VIA", "WHEEL", "X", "X_DATUM",
    "X_ORIGIN", "XSIZE", "Y", "Y_DATUM", "YELLOW", "YES", "Y_ORIGIN", "YSIZE", ""};

// The usable ids run from 1 (A) to 147 (YSIZE). The upper limit is written out, so it must change
// together with the table.
bool validId(int id)
{
    return id >= 1 && id <= 147;
}

} // namespace

const char* Odb_Keyword(int id)
{
    // An id outside the table gives an empty string, not null, so the result can be printed
    // without a test.
    return id >= 0 && id < kOdbKeywordCount ? kKeywords[id] : "";
}

int Odb_KeywordLength(int id)
{
    return validId(id) ? static_cast<int>(std::string_view(kKeywords[id]).size()) : 0;
}

bool Odb_IsKeyword(std::string_view token, int id)
{
    // The whole token must match: "layer" is id 50, "LAYERS" is not.
    return !token.empty() && validId(id) && Odb_EqualsNoCase(token, kKeywords[id]);
}

bool Odb_StartsWithKeyword(std::string_view token, int id)
{
    if (!validId(id))
        return false;
    std::string_view word(kKeywords[id]);
    // This tests a prefix, not a word: "LAYERS" passes for id 50. The length is compared first so
    // that a token shorter than the keyword fails.
    return token.size() >= word.size() && Odb_EqualsNoCase(token.substr(0, word.size()), word);
}

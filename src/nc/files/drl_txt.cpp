// Drilled text: the hits that spell a drilled-text element's text in a dot-matrix font whose dots
// are as large as the element's tool.
#include "nc/files/drl_txt.h"

#include <cstring>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/list.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"

namespace {

// A glyph: its cells as digit pairs (column, row), and the order of the vertical form when it
// differs (null: the same order).
struct Glyph {
    char c;
    // Two digits make one hit, and the hits are added in string order: "133353" drills columns 1,
    // 3 and 5 of row 3.
    const char* cells;
    const char* vertical;
};

// Columns are only 0.6 of the tool size apart, so dots in one row keep at least two columns
// between them. That puts neighbouring centres 1.2 sizes apart; a new glyph with dots in adjacent
// columns of a row would make its holes overlap.
const Glyph kNarrow[] = {
    {'*', "010305242322424344656361", nullptr},
    {'+', "1353343332", "1334333253"},
    {'-', "133353", nullptr},
    {'/', "00112233445566", "66554433221100"},
    {'0', "1102030415264655646362512040", "2011020304152646556463625140"},
    {'1', "10153635343332313050", nullptr},
    {'2', "000105264665644322204060", nullptr},
    {'3', "010526466564234362612040", nullptr},
    {'4', "06050403234363464544424140", nullptr},
    {'5', "0104050626466624446362612040", nullptr},
    {'6', "0102030405264665234362612040", nullptr},
    {'7', "0005062646665544332211", nullptr},
    {'8', "0102040526466564234362612040", nullptr},
    {'9', "0104052646656423436362612040", "0104052646656463432362612040"},
    {'A', "00010203040526466564234363626160", "00010203040526466564632343626160"},
    {'B', "0001020304050626466564234362612040", nullptr},
    {'C', "0102030405264665204061", "0102030405264665612040"},
    {'D', "00010203040506264665646362612040", nullptr},
    {'E', "000102030405062646664323204060", nullptr},
    {'F', "000102030405062646662343", nullptr},
    {'G', "01020304052646654262612040", nullptr},
    {'H', "00010203040506234366656463626160", "00010203040506666564632343626160"},
    {'I', "1016365635343332313050", nullptr},
    {'J', "012040666564636261", "012040616263646566"},
    {'K', "00010203040506664524224160", nullptr},
    {'L', "06050403020100204060", "00010203040506204060"},
    {'M', "0001020304051625344556656463626160", nullptr},
    {'N', "0001020304050624334266656463626160", nullptr},
    {'O', "0102030405264665646362612040", nullptr},
    {'P', "00010203040506264665642343", nullptr},
    {'Q', "01020304052646656463626141204060", nullptr},
    {'R', "00010203040506264665644323425160", "00010203040506264665642343425160"},
    {'S', "010405264665234362612040", nullptr},
    {'T', "06264666353433323130", nullptr},
    {'U', "0102030405066665646362612040", nullptr},
    {'V', "06050403122130415263646566", nullptr},
    {'W', "0605040302011021324150616263646566", nullptr},
    {'X', "00112233241506665544425160", "00112224150666554433425160"},
    {'Y', "06152466554433323130", "24150666554433323130"},
    {'Z', "06264666554433221100204060", "00062646665544332211204060"},
};
// Columns and rows share one step of 1.2 sizes here, so adjacent cells may both hold dots. The
// character sets differ: '!' has a glyph only in this table and '*' only in the narrow one, so the
// same text can show a gap on one machine type and not on another.
const Glyph kBlock[] = {
    {'!', "202223242526", nullptr},
    {'"', "141516363534", nullptr},
    {'(', "30211213142536", nullptr},
    {')', "10213233342516", nullptr},
    {'+', "212223242503133343", "031323334325242221"},
    {',', "20223231", nullptr},
    {'-', "0313233343", nullptr},
    {'.', "10112120", nullptr},
    {'/', "0011223344", nullptr},
    {'0', "0102030405162635343332312010", nullptr},
    {'1', "2021222324252615", "1526252423222120"},
    {'2', "051626364544332312010010203040", nullptr},
    {'3', "061626364645343323424100102030", nullptr},
    {'4', "0605040313233343363534323130", nullptr},
    {'5', "0010203041424334241404050616263646", "4636261606050414243443424130201000"},
    {'6', "362615040302011020304142332313", "362615040302011323334241302010"},
    {'7', "0616263646453423120100", nullptr},
    {'8', "0102040516263645441323334241302010", "0102040516263645443323131020304142"},
    {'9', "040516263645444342132333312010", "332313040516263645444342312010"},
    {':', "2021232434333130", nullptr},
    {'=', "04142434440212223242", "04142434444232221202"},
    {'>', "10213243342516", nullptr},
    {'?', "051626364544332220", "202233444536261605"},
    {'A', "000102030405162636132333454443424140", "000102030405162636454443332313424140"},
    {'B', "0001020304050616263645444241132333102030", "0001020304050616263645443323131020304142"},
    {'C', "01020304051626364541102030", "45362616050403020110203041"},
    {'D', "000102030405061626364544434241102030", "000102030405061626364544434241302010"},
    {'E', "000102030405061626364613233310203040", "000102030405061626364633231310203040"},
    {'F', "0001020304050616263646132333", nullptr},
    {'G', "010203040516263645233343424140102030", "010203040516263645233343424110203040"},
    {'H', "0001020304050613233346454443424140", nullptr},
    {'I', "1626362524232221102030", nullptr},
    {'J', "46454443424101102030", "01102030464544434241"},
    {'K', "0001020304050613242231354640", "0001020304050646352413223140"},
    {'L', "0605040302010010203040", "0001020304050610203040"},
    {'M', "0001020304050615243546454443424140", nullptr},
    {'N', "0001020304050615243346454443424140", nullptr},
    {'O', "01020304051626364544434241302010", "01020304051626364544434241102030"},
    {'P', "000102030405061626364544132333", nullptr},
    {'Q', "0102030405162636454443422210203140", "0102030405162636454443422231102040"},
    {'R', "000102030405061626364544133323223140", "000102030405061626364544332313223140"},
    {'S', "010405162636451323334241302010", "010405162636453323131020304142"},
    {'T', "0616263646252423222120", "2021222324250616263646"},
    {'U', "060504030201102030464544434241", "010203040506464544434241102030"},
    {'V', "06050403021120314645444342", "02030405064645444342312011"},
    {'W', "060504030200011123223146454443424140", "000102030405061122233146454443424140"},
    {'X', "00010506141223323446454140", "00011223140506464534324140"},
    {'Y', "0605041322212033444546", "2021221304050646454433"},
    {'Z', "061626364645342312010010203040", "000106162636464534231210203040"},
};

// The match is exact and both tables hold capitals only, so a lower-case letter yields null and
// leaves a gap in the text.
const Glyph* findGlyph(const Glyph* table, size_t count, char c)
{
    for (size_t k = 0; k < count; ++k)
        if (table[k].c == c)
            return &table[k];
    return nullptr;
}

struct Steps {
    // In coordinate units: column and pitch run along the line of text, row runs across it.
    int32_t column, row, pitch;
};

int layOut(NcElement* e, const Glyph* table, size_t count, Steps s, int32_t x, int32_t y, int vertical)
{
    // Cleared before the text is looked at, so an element that lost its text does not keep the
    // hits of the old one.
    NcEd_ClearPoints(e);
    if (!e->text)
        return 0;
    // The start of the current character, advanced by one pitch per byte whether or not a glyph
    // was found.
    int64_t cx = x, cy = y;
    for (const char* t = e->text; *t; ++t) {
        // Made unsigned because plain char may be negative for bytes from 128 up; those bytes get
        // no glyph.
        const unsigned char byte = static_cast<unsigned char>(*t);
        const Glyph* g = byte < 128 ? findGlyph(table, count, static_cast<char>(byte)) : nullptr;
        if (g) {
            const char* cells = vertical && g->vertical ? g->vertical : g->cells;
            // Testing p[0] first keeps p[1] from being read past the terminator, and an odd last
            // digit is ignored.
            for (const char* p = cells; p[0] && p[1]; p += 2) {
                const int64_t c = p[0] - '0', r = p[1] - '0';
                // The vertical form is the horizontal one turned 90 degrees counter-clockwise
                // about the character's start, so the text runs towards larger y and its rows
                // towards smaller x. With the narrow font and size 100 the steps are 60 and 120:
                // cell "13" lies at (60, 360) horizontally and at (-360, 60) vertically.
                const int64_t hx = vertical ? cx - r * s.row : cx + c * s.column;
                const int64_t hy = vertical ? cy + c * s.column : cy + r * s.row;
                Nc_AddPoint(e, kNcPoint, static_cast<int32_t>(hx), static_cast<int32_t>(hy));
            }
        }
        (vertical ? cy : cx) += s.pitch;
    }
    return 1;
}

} // namespace

int DrlTxt_GenerateHits(Workspace* w, NcElement* element, int32_t x, int32_t y, int32_t size)
{
    // Returns before the tag is pushed, so there is nothing to pop on this path.
    if (!element || !element->points)
        return 0;
    // Paired with the pop below. The failure return of layOut stays inside that function, so both
    // outcomes reach the pop; a new early return between the two would leave the tag on.
    Undo_PushTag(w, 0);
    // Without a workspace or its settings the narrow font is used.
    const int32_t type = w && w->settings ? w->settings->machineType[1] : 5;
    // Any value but 0 means vertical.
    const int vertical = element->values.body[2] != 0;
    int r;
    if (type == 5) {
        // Each step is truncated from the size on its own: size 101 gives 60, 121 and 606. Taking
        // the pitch from the size, not as ten truncated columns (600), keeps the lost fractions
        // from adding up along the text.
        const Steps s {static_cast<int32_t>(0.6 * size), static_cast<int32_t>(1.2 * size),
                       static_cast<int32_t>(6.0 * size)};
        r = layOut(element, kNarrow, sizeof kNarrow / sizeof kNarrow[0], s, x, y, vertical);
    } else {
        // Here the pitch is built from the truncated step, so characters stay on one even grid:
        // size 101 gives a step of 121 and a pitch of 726. Glyphs use columns 0 to 4, which leaves
        // two steps between the last column of one character and the first of the next.
        const int32_t step = static_cast<int32_t>(1.2 * size);
        r = layOut(element, kBlock, sizeof kBlock / sizeof kBlock[0], Steps {step, step, 6 * step}, x, y, vertical);
    }
    Undo_PopTag(w);
    return r;
}

// Until this has run, the table's entry does not lead to these glyphs.
void DrlTxt_AddDataServices()
{
    // Regeneration lays a text out at its own position with its tool's size.
    Nc_Services().drilledTextHits = [](Workspace* w, NcElement* e, int32_t size) {
        // The null test has to come first, because the position is read from the element while the
        // arguments are formed. An element without text or without a point list answers false.
        return e && DrlTxt_GenerateHits(w, e, e->values.body[0], e->values.body[1], size) == 1;
    };
}

/*
 * Turns a fill-parameter block into pattern text and back. Reading passes the whole file to
 * PolyPat_ReadText, where the first token picks the keyword form or the older numeric form. The
 * readers store into the block's word array as they go, so whatever was read before a stop stays
 * there. The aperture and custom aperture readers of the design file are reused, which is why a
 * DsnLoad is set up from the workspace first and its style list and load maps are freed at the
 * end. Writing builds the complete text in memory before the file is replaced.
 */
#include "designfile/dsn_poly_pattern.h"

#include <cmath>
#include <string_view>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/poly_params.h"
#include "platform/os/os_path.h"
#include "polygons/poly_dcodes.h"

namespace {

constexpr int kCustomType = 6;

bool is(std::string_view token, const char* word)
{
    // The view need not end in a terminator, so it is copied before the C string compare.
    return Str_CompareNoCase(std::string(token).c_str(), word) == 0;
}

int32_t roundDcode(Workspace* w, int32_t width) { return PolyDcode_RoundDcode(w, width); }

// Tokens other than "Row" are passed over; a row short of its four numbers ends the reading and
// leaves that row as it was.
void readHatchRows(Workspace* w, DsnLexer& lex, int32_t* word)
{
    while (!lex.atEnd() && !lex.failed()) {
        if (!is(lex.next(), "Row"))
            continue;
        int32_t row = 0, width = 0, angle = 0, step = 0;
        if (!lex.readInt(&row) || !lex.readInt(&width) || !lex.readInt(&angle) || !lex.readInt(&step))
            return;
        // The row's numbers are already consumed, so it can be skipped; the check also keeps the
        // stores below inside the three row slots.
        if (row < 1 || row > 3)
            continue;
        word[kPwRowDcode + row - 1] = width > 0 ? roundDcode(w, width) : 0;
        word[kPwRowAngle + row - 1] = angle;
        word[kPwRowStep + row - 1] = step;
    }
}

// One aperture line for each row whose D-code is above 0, in row order; the row takes the number
// of the aperture the line defined.
void readApertureLines(DsnLoad* L, bool current, int32_t* word)
{
    // The rest of the keyword's line is dropped so that the first definition starts on a fresh
    // line.
    L->lex->skipLine();
    for (int row = 0; row < 2; ++row) {
        // A row without a D-code has no line of its own: with rows 0 and 25 the first line belongs
        // to row 2.
        if (word[kPwRowDcode + row] <= 0)
            continue;
        const int32_t index = current ? Dsn_ReadGapDcode(L) : Dsn_ReadAperture1Line(L);
        if (index < 0)
            return;
        // The number in the file counts in the table it was saved from; the row must name the
        // aperture in this workspace's table.
        word[kPwRowDcode + row] = ApBase_DcodeIndexToNumber(index);
    }
}

void readDcodeRows(DsnLoad* L, int32_t* word)
{
    DsnLexer& lex = *L->lex;
    // The grid uses two rows only, so its Y step is kept in the step slot of the third. Peeking
    // leaves a "Row" token for the loop when the line is absent.
    if (is(lex.peek(), "YStep")) {
        lex.next();
        if (!lex.readInt(&word[kPwRowStep + 2]))
            return;
    }
    std::string present;
    while (!lex.atEnd() && !lex.failed()) {
        const std::string_view t = lex.next();
        if (is(t, "Row")) {
            int32_t row = 0, dcode = 0, offset = 0, step = 0;
            if (!lex.readInt(&row) || !lex.readInt(&dcode) || !lex.readInt(&offset) || !lex.readInt(&step))
                return;
            if (row < 1 || row > 2)
                continue;
            word[kPwRowDcode + row - 1] = dcode;
            word[kPwRowOffset + row - 1] = offset;
            word[kPwRowStep + row - 1] = step;
        } else if (is(t, "*CAP")) {
            // A definition cut short is taken out again: the design keeps only whole ones.
            CapDefList* list = Obj_DesignCapDefs(L->w, 0);
            // The tail is noted afresh before each definition, so a failed read removes only what
            // it appended and earlier whole definitions stay. With an empty list the removal
            // starts at the first entry.
            CapDef* last = list ? list->last : nullptr;
            if (!list || !Dsn_ReadCapDef(L, list, &present)) {
                for (CapDef* def = list ? (last ? last->next : list->first) : nullptr; def;)
                    def = Obj_DeleteCapDef(L->w, list, def, 1);
                return;
            }
        } else if (is(t, "APTABLE") || is(t, "APTABLE2")) {
            // Works on the row D-codes stored so far, so the "Row" lines have to come before the
            // table.
            readApertureLines(L, is(t, "APTABLE2"), word);
        }
    }
}

// Older files: an integer type, then three rows of numbers.
void readOldForm(DsnLexer& lex, int32_t type, int32_t* word)
{
    if (type < 0)
        return;
    // Types 0 to 2 carry steps and offsets in mils as decimals, higher ones carry integers in
    // database units; type 4 gives pattern 1 with integer rows.
    word[kPwPattern] = type <= 2 ? type : type - 3;
    for (int row = 0; row < 3; ++row) {
        int32_t dcode = 0, angle = 0, offset = 0, step = 0;
        if (type <= 2) {
            double stepMils = 0, ignored = 0, offsetMils = 0;
            if (!lex.readInt(&dcode) || !lex.readDouble(&stepMils) || !lex.readDouble(&ignored) ||
                !lex.readInt(&angle) || !lex.readDouble(&offsetMils) || !lex.readDouble(&ignored))
                return;
            // 25 mils become 317,500 units. The value is clamped before the cast because
            // converting a double outside the int32 range is undefined.
            offset = static_cast<int32_t>(std::trunc(std::fmin(std::fmax(offsetMils * 12700.0, INT32_MIN), INT32_MAX)));
            step = static_cast<int32_t>(std::trunc(std::fmin(std::fmax(stepMils * 12700.0, INT32_MIN), INT32_MAX)));
        } else if (!lex.readInt(&dcode) || !lex.readInt(&angle) || !lex.readInt(&offset) || !lex.readInt(&step)) {
            return;
        }
        // Stored only once the whole row was read, so a row cut short keeps its reset values.
        word[kPwRowDcode + row] = dcode;
        word[kPwRowAngle + row] = angle;
        word[kPwRowOffset + row] = offset;
        word[kPwRowStep + row] = step;
    }
}

void readCurrentForm(DsnLoad* L, int32_t* word)
{
    DsnLexer& lex = *L->lex;
    double version = 0;
    // 1.00 gives 100 and passes; 1.01 gives 101 and nothing further is read.
    if (!lex.readDouble(&version) || version * 100.0 > 100.0)
        return;
    if (!is(lex.next(), "FillType"))
        return;
    // Copied, as it is compared only after more tokens have been taken from the lexer.
    const std::string type(lex.next());
    int32_t outline = 0;
    if (!is(lex.next(), "Outline") || !lex.readInt(&outline))
        return;
    // The first store into the block: a header that fails before this point leaves all the reset
    // values.
    word[kPwBorderDcode] = outline < 1 ? 0 : roundDcode(L->w, outline);
    if (is(type, "Hatch")) {
        word[kPwPattern] = kPolyPatternHatched;
        readHatchRows(L->w, lex, word);
    } else if (is(type, "Dcode")) {
        word[kPwPattern] = kPolyPatternDcode;
        readDcodeRows(L, word);
    }
}

} // namespace

int32_t PolyPat_DcodeSize(Workspace* w, int32_t dcode) { return PolyDcode_PatternWidth(w, dcode); }

int PolyPat_ReadText(Workspace* w, const std::string& text, PolyFillParams* block)
{
    if (!block)
        return 0;
    // The reset comes before the workspace check, so a caller that gets 1 has an initialised block
    // even when nothing could be read.
    PolyParams_InitFillParams(block, kPolyMethodVector, 0);
    if (!w || !w->drawAttr || !w->settings)
        return 1;
    DsnLexer lex(text.data(), text.size());
    DsnLoad load;
    load.lex = &lex;
    load.w = w;
    load.attr = *w->drawAttr;
    load.textStyle = w->settings->textStyle;
    // Only peeked at, so that an older file's leading integer is still there for readInt.
    if (is(lex.peek(), "FillPattern")) {
        lex.next();
        readCurrentForm(&load, block->word);
    } else {
        int32_t type = -1;
        if (lex.readInt(&type))
            readOldForm(lex, type, block->word);
    }
    Dsn_FreeTextStyleList(&load);
    Dsn_FreeLoadMaps(w);
    return 1;
}

int PolyPat_Read(Workspace* w, const char* path, PolyFillParams* block)
{
    // Done before the file is opened: a failed open also leaves the block reset, not with its
    // former pattern.
    if (block)
        PolyParams_InitFillParams(block, kPolyMethodVector, 0);
    std::string text;
    if (!path || !block || !Os_ReadFile(path, text))
        return 0;
    return PolyPat_ReadText(w, text, block);
}

namespace {

// The rows come first and the aperture table last, the order readDcodeRows depends on. It passes
// over the CAPS and END_CAPS words, which match none of its keywords.
void writeDcodeBody(Workspace* w, const int32_t* word, DsnOut* out)
{
    Dsn_Put(out, "YStep %ld\n", static_cast<long>(word[kPwRowStep + 2]));
    for (int row = 0; row < 2; ++row)
        Dsn_Put(out, "Row %d %d %ld %ld\n", row + 1, word[kPwRowDcode + row], static_cast<long>(word[kPwRowOffset + row]),
                static_cast<long>(word[kPwRowStep + row]));
    const DcodeTable* t = Dcode_TableOf(w);
    bool caps = false;
    for (int row = 0; row < 2; ++row) {
        const int32_t index = ApBase_DcodeNumberToIndex(word[kPwRowDcode + row]);
        // Numbers below 10 name no aperture, and only custom apertures need a definition written
        // out.
        if (word[kPwRowDcode + row] < 10 || Dcode_GetType(t, index) != kCustomType)
            continue;
        // The heading waits for the first custom aperture, so a grid without one has no CAPS
        // block.
        if (!caps)
            Dsn_Put(out, "\nCAPS\n");
        caps = true;
        if (const CapDef* def = Dcode_GetCustomDef(t, index))
            Dsn_WriteCap(w, def, out);
    }
    if (caps)
        Dsn_Put(out, "END_CAPS\n");
    Dsn_Put(out, "\nAPTABLE2\n");
    // Two rows with the same D-code get two lines, since the reader takes one line for each row.
    for (int row = 0; row < 2; ++row)
        if (word[kPwRowDcode + row] >= 10)
            Dsn_WriteApertureLine(w, ApBase_DcodeNumberToIndex(word[kPwRowDcode + row]), out);
    Dsn_Put(out, "END_APTABLE\n");
}

} // namespace

std::string PolyPat_Text(Workspace* w, const PolyFillParams* block)
{
    DsnOut out;
    if (!block)
        return std::string();
    const int32_t* word = block->word;
    Dsn_Put(&out, "FillPattern %0.2lf\n", 1.0);
    const int32_t pattern = word[kPwPattern];
    // Other patterns have no text form; the version line alone reads back as a reset block.
    if (pattern != kPolyPatternHatched && pattern != kPolyPatternDcode)
        return out.text;
    Dsn_Put(&out, pattern == kPolyPatternHatched ? "FillType Hatch\n" : "FillType Dcode\n");
    // Written as a width, since a D-code number means something only in its own table; the reader
    // makes a round aperture of that width again.
    Dsn_Put(&out, "Outline %ld\n", static_cast<long>(PolyPat_DcodeSize(w, word[kPwBorderDcode])));
    if (pattern == kPolyPatternDcode) {
        writeDcodeBody(w, word, &out);
        return out.text;
    }
    // Hatch rows hold line widths here, as the Edit Pattern dialog keeps them.
    for (int row = 0; row < 3; ++row)
        Dsn_Put(&out, "Row %d %ld %d %ld\n", row + 1, static_cast<long>(word[kPwRowDcode + row]),
                word[kPwRowAngle + row], static_cast<long>(word[kPwRowStep + row]));
    return out.text;
}

int PolyPat_Write(Workspace* w, const char* path, const PolyFillParams* block)
{
    if (!path || !block)
        return 0;
    // The text is complete before the file is touched, and the atomic write keeps a failure from
    // leaving half a pattern.
    const std::string text = PolyPat_Text(w, block);
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

// The fixture records' text blocks: reading.
#include <charconv>
#include <cmath>
#include <strings.h>

#include "model/fixture_pin.h"
#include "model/internal/tf_lists.h"
#include "model/tf_config.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_text.h"

namespace {

// Parses the fixture text blocks by descent over one stream of words. Words sits between the
// tokens and the readers, gives back at most one word and keeps the first failure. readRecord
// matches keywords against a table of fields that point straight into the record, while readList
// and readInto make, fill and link one record for each item word. readFixture and
// Tf_ReadRuleSection pick the reader for a block by its opening word. Values are stored as they
// are read, so after a failure the target may hold part of the block.
bool is(std::string_view word, std::string_view key)
{
    return word.size() == key.size() && strncasecmp(word.data(), key.data(), key.size()) == 0;
}

// The words of a block with one word of look-back and the first failure kept.
class Words {
public:
    explicit Words(TpTokens& tokens) : tokens_(tokens) {}
    // The next word; empty at the end of the input or after a failure (an over-long word fails).
    std::string_view next()
    {
        // After a failure no more words are taken from the tokens, so line() stays at the fault
        // while the nested readers unwind. Callers see an empty word and ask endedEarly() whether
        // that was a failure or the end of the input.
        if (error_)
            return {};
        // The word given back is handed out once more without reading on. Only the last word is
        // kept, so giveBack() must follow the next() it takes back before another word is read.
        if (held_) {
            held_ = false;
            return last_;
        }
        last_ = tokens_.next();
        // A word of 79 characters passes and one of 80 fails.
        if (last_.size() > kTfTokenMax)
            return fail(kTpfReadMalformed), std::string_view{};
        return last_;
    }
    void giveBack() { held_ = true; }
    int line() { return tokens_.line(); }
    // The next word as a whole number of the field's range.
    template <typename T>
    bool number(T* value)
    {
        std::string_view w = next();
        // An over-long word also arrives here as empty; fail() then keeps the malformed result
        // already set and the truncated one is ignored.
        if (w.empty())
            return fail(kTpfReadTruncated);
        const char* end = w.data() + w.size();
        // The whole word must be used up: "12x" fails although 12 is already in *value. 3000000000
        // for an int32_t fails as out of range and leaves *value as it was. A leading minus is
        // accepted, a leading plus is not.
        auto [ptr, ec] = std::from_chars(w.data(), end, *value);
        return (ec == std::errc() && ptr == end) || fail(kTpfReadMalformed);
    }
    bool fail(int error)
    {
        // The first failure wins, so a later report made while unwinding cannot hide the cause.
        if (!error_)
            error_ = error;
        return false;
    }
    // The failure, or kTpfReadTruncated where a block's words ran out.
    int endedEarly() { return error_ ? error_ : kTpfReadTruncated; }
    int error() const { return error_; }

private:
    TpTokens& tokens_;
    std::string_view last_;
    bool held_ = false;
    int error_ = kTpfReadOk;
};

// A keyword and the whole numbers that follow it, stored in order.
struct Field {
    std::string_view key;
    int count;
    // Targets inside the record being filled, so a table is built for that one record and is valid
    // only while it lives. At most four values can follow a keyword.
    int32_t* to[4];
};

// What a record's own words beside its fields do: -1 not one of them, else a TpfReadResult.
using ExtraWord = int (*)(Words& words, std::string_view word, void* record);
int noExtra(Words&, std::string_view, void*) { return -1; }

// The words of one record through its end keyword.
int readRecord(Words& words, std::string_view end, const Field* fields, size_t count, ExtraWord extra = noExtra,
               void* record = nullptr)
{
    // Fields may come in any order. A repeated keyword overwrites the earlier value, and a keyword
    // that does not appear leaves what the record held before.
    for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
        if (is(w, end))
            return kTpfReadOk;
        const Field* f = fields;
        while (f != fields + count && !is(w, f->key))
            ++f;
        if (f != fields + count) {
            // The values must follow their keyword directly, though line ends between them do not
            // matter. "DIMENSION 0 500 700 0" fills the targets in table order: xmin 0, ymax 500,
            // xmax 700, ymin 0.
            for (int i = 0; i < f->count; ++i)
                if (!words.number(f->to[i]))
                    return words.error();
            continue;
        }
        // Only a positive result is a failure. With 0 (handled) and -1 (not known) the loop goes
        // on, so the values behind an unknown keyword are passed over as unknown words themselves.
        if (int r = extra(words, w, record); r > 0)
            return r;
    }
    return words.endedEarly();
}

// Takes the table's length from its type, so a row added to a table needs no count changed
// elsewhere.
template <size_t N>
int readRecord(Words& words, std::string_view end, const Field (&fields)[N], ExtraWord extra = noExtra,
               void* record = nullptr)
{
    return readRecord(words, end, fields, N, extra, record);
}

// A list block: every `item` word opens a record made by `make`, read by `read` and handed to
// `keep`, through the block's end keyword.
template <typename T, typename Make, typename Read, typename Keep>
int readList(Words& words, std::string_view item, std::string_view end, Make make, Read read, Keep keep)
{
    for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
        if (is(w, end))
            return kTpfReadOk;
        if (!is(w, item))
            continue;
        T* record = make();
        // `keep` gets the record on failure too, before the error is returned, since it alone
        // decides who owns a half-read record.
        if (int r = read(words, record)) {
            keep(record, false);
            return r;
        }
        keep(record, true);
    }
    return words.endedEarly();
}

// A list block appended to the list's tail; a record that fails is released, not linked.
template <typename T, typename Make, typename Read, typename Release>
int readInto(Words& words, std::string_view item, std::string_view end, T** list, Make make, Read read,
             Release release)
{
    // `tail` is the address of the link to fill next: the list head itself for an empty list,
    // otherwise the last record's `next`. Records thus keep the order of the file, and those
    // linked before a failure stay in the list.
    T** tail = TfList_Tail(list);
    return readList<T>(words, item, end, make, read, [&](T* record, bool ok) {
        if (!ok)
            return release(record);
        *tail = record;
        tail = &record->next;
    });
}

int readView(Words& words, TfView* v)
{
    const Field fields[] = {
        {"SHOWTF", 1, {&v->showTf}},         {"SHOWPLATES", 1, {&v->showPlates}},
        {"SHOWGRIDS", 1, {&v->showGrids}},   {"SHOWPINS", 1, {&v->showPins}},
        {"SHOWVIOLATION", 1, {&v->showViolation}}, {"SHOWTOOLPINS", 1, {&v->showToolPins}},
        {"GRIDCOLOR", 1, {&v->gridColor}},   {"PROBECOLOR", 1, {&v->probeColor}},
        {"TOOLCOLOR", 1, {&v->toolColor}},   {"GRIDSIZE", 1, {&v->gridSize}},
        {"SHOWPINLINE", 1, {&v->showPinLine}}, {"SHOWPINCIRCLE", 1, {&v->showPinCircle}},
    };
    return readRecord(words, "END_TFVIEW", fields);
}

int plateWord(Words& words, std::string_view w, void* record)
{
    auto* p = static_cast<TfPlate*>(record);
    int32_t value = 0;
    // TYPE goes through the setter and not through the field table, which makes its place in the
    // block count. The writer puts it before MATERAIL, so the saved material is the one that
    // stands.
    if (is(w, "TYPE")) {
        if (!words.number(&value))
            return words.error();
        Tf_PlateSetType(p, value); // a later MATERAIL line decides the material
        return 0;
    }
    return -1;
}

int readPlate(Words& words, TfPlate* p)
{
    // The spelling MATERAIL is the one Tf_PlateListWrite puts out. If it were changed on one side
    // only, the line would be passed over as an unknown word and the material lost.
    const Field fields[] = {
        {"ID", 1, {&p->id}},
        {"THICK", 1, {&p->thick}},
        {"DIMENSION", 4, {&p->rect.xmin, &p->rect.ymax, &p->rect.xmax, &p->rect.ymin}},
        {"BREAKOUT", 1, {&p->breakout}},
        {"MATERAIL", 1, {&p->material}},
    };
    return readRecord(words, "END_TFPLATE", fields, plateWord, p);
}

int readPlates(Words& words, TfPlate** list)
{
    // The old plates go before the first word is read, so a failed block does not bring them back,
    // and of two TFPLATES blocks in one fixture the second one counts. Pins, grids and violations
    // are appended instead.
    Tf_PlateListClear(list);
    return readInto(words, "TFPLATE", "END_TFPLATES", list, Tf_PlateNew, readPlate, Tf_PlateFree);
}

int readHole(Words& words, TfPinHole* h)
{
    const Field fields[] = {
        {"PLATEID", 1, {&h->plateId}}, {"CENTER", 2, {&h->x, &h->y}}, {"DIAMETER", 1, {&h->diameter}}};
    return readRecord(words, "END_TFPINHL", fields);
}

// A hole that fails is linked all the same: the pin frees it with itself.
int readHoles(Words& words, TfPin* pin)
{
    TfPinHole** tail = TfList_Tail(&pin->holes);
    return readList<TfPinHole>(words, "TFPINHL", "END_TFPINHLS", Tf_PinHoleNew, readHole, [&](TfPinHole* h, bool) {
        *tail = h;
        tail = &h->next;
    });
}

// NETNAME's value stands on its own line; an empty name leaves the keyword alone there.
int pinWord(Words& words, std::string_view w, void* record)
{
    auto* pin = static_cast<TfPin*>(record);
    if (is(w, "TFPINHLS"))
        return readHoles(words, pin);
    if (!is(w, "NETNAME"))
        return -1;
    // The keyword's line has to be noted before next() moves the tokens on. For a bare "NETNAME"
    // followed by a line "TESTPTID 7", the word TESTPTID comes from a later line; it is given
    // back, the name becomes empty, and readRecord then reads TESTPTID as the field it is.
    const int at = words.line();
    std::string_view name = words.next();
    if (name.empty())
        return words.endedEarly();
    if (words.line() != at) {
        words.giveBack();
        name = {};
    }
    // A string_view has no terminator of its own, so the word is copied to get a C string. Only
    // one word is taken: a second one on the line is passed over as unknown.
    Tf_PinSetNetName(pin, std::string(name).c_str());
    return 0;
}

int readPin(Words& words, TfPin* p)
{
    const Field fields[] = {
        {"ID", 1, {&p->id}},
        {"SIDE", 1, {&p->side}},
        {"PINDEFID", 1, {&p->pinDefId}},
        {"TIPLOC", 2, {&p->x, &p->y}},
        {"TOPLOC", 2, {&p->targetX, &p->targetY}},
        {"BBOX", 4, {&p->rect.xmin, &p->rect.ymax, &p->rect.xmax, &p->rect.ymin}},
        {"TESTPTID", 1, {&p->testPointId}},
    };
    return readRecord(words, "END_TFPIN", fields, pinWord, p);
}

int defWord(Words& words, std::string_view w, void* record)
{
    auto* d = static_cast<TfPinDef*>(record);
    if (is(w, "ATTRIB")) {
        d->attrib[0] = '\0'; // always empty; no value is read after it
        return 0;
    }
    if (!is(w, "MAXDEFLECTION"))
        return -1;
    // A real number does not fit the table of int32_t targets, so it is read here. std::from_chars
    // also takes "inf" and "nan" for a double, which the check below refuses before anything is
    // stored.
    double value = 0;
    if (!words.number(&value))
        return words.error();
    // An angle in degrees; anything else would not write back on one short line.
    if (!std::isfinite(value) || std::fabs(value) > 1e6)
        return words.fail(kTpfReadMalformed), kTpfReadMalformed;
    d->maxDeflection = value;
    return 0;
}

int readDef(Words& words, TfPinDef* d)
{
    const Field fields[] = {
        {"ID", 1, {&d->id}},           {"TYPE", 1, {&d->type}},         {"PADMAX", 1, {&d->padMax}},
        {"PADMIN", 1, {&d->padMin}},   {"SHAFTDIA", 1, {&d->shaftDia}}, {"TIPDIA", 1, {&d->tipDia}},
        {"TAPERLEN", 1, {&d->taperLen}}, {"MAXDEFLECTION_DIST", 1, {&d->maxDeflectionDist}},
        {"MARGIN", 1, {&d->margin}},   {"AIRGAP", 1, {&d->airGap}},
    };
    return readRecord(words, "END_TFPINDEF", fields, defWord, d);
}

int readDefs(Words& words, TfPinDef** list)
{
    Tf_PinDefListClear(list);
    return readInto(words, "TFPINDEF", "END_TFPINDEFS", list, Tf_PinDefNew, readDef, Tf_PinDefFree);
}

int readPins(Words& words, TfPin** list, TestFixture* fixture)
{
    auto make = [fixture] {
        TfPin* p = Tf_PinNew();
        p->fixture = fixture;
        return p;
    };
    return readInto(words, "TFPIN", "END_TFPINS", list, make, readPin, Tf_PinFree);
}

int readGrid(Words& words, TfGrid* g)
{
    // No ranges are checked here: a SPACING of 0 is accepted, and Tf_SnapToGrid leaves points
    // unchanged for it.
    const Field fields[] = {
        {"ID", 1, {&g->id}},
        {"ORIGIN", 2, {&g->x0, &g->y0}},
        {"SIZE", 2, {&g->width, &g->height}},
        {"SPACING", 2, {&g->sx, &g->sy}},
        {"DOUBLE_DENSITY", 1, {&g->staggered}},
    };
    return readRecord(words, "END_TFGRID", fields);
}

int readGrids(Words& words, TfGrid** list)
{
    return readInto(words, "TFGRID", "END_TFGRIDS", list, Tf_GridNew, readGrid, Tf_GridFree);
}

int readError(Words& words, TfViolation* e)
{
    const Field fields[] = {
        {"ERRORTYPE", 1, {&e->type}},
        {"PINID1", 1, {&e->pinId1}},
        {"PINID2", 1, {&e->pinId2}},
        {"BBOX", 4, {&e->rect.xmin, &e->rect.ymax, &e->rect.xmax, &e->rect.ymin}},
    };
    return readRecord(words, "END_TFERROR", fields);
}

int readErrors(Words& words, TfViolation** list)
{
    // A record that failed was never linked, so it is released as a list of its own.
    return readInto(words, "TFERROR", "END_TFERRORS", list, Tf_ErrorNew, readError,
                    [](TfViolation* e) { Tf_ErrorsClear(&e); });
}

void linkViolations(TestFixture* fixture)
{
    // The file holds only pin ids. They are resolved at the end keyword because TFERRORS may stand
    // before TFPINS, and only the probes are searched, not the tool pins.
    for (TfViolation* e = fixture->violations; e; e = e->next) {
        e->first = Tf_PinFindById(fixture->probes, e->pinId1);
        e->second = Tf_PinFindById(fixture->probes, e->pinId2);
    }
}

// A fixture block; `full` the design file's form, else the configuration file's.
int readFixture(TpTokens& tokens, TestFixture* fixture, bool full)
{
    Words words(tokens);
    TfView scratch{};
    // Without a view of its own the fixture's TFVIEW block is still read, and checked, into a
    // scratch view that is then dropped.
    TfView* view = fixture->view ? fixture->view : &scratch;
    for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
        int r = -1;
        if (is(w, "End_of_Test_Fixture")) {
            linkViolations(fixture);
            return kTpfReadOk;
        }
        // In the short form the design file's other blocks are not skipped as blocks: their words
        // are passed over one by one until a keyword known to this form turns up.
        if (is(w, "TFPLATES"))
            r = readPlates(words, &fixture->plates);
        else if (is(w, "TFGRIDS"))
            r = readGrids(words, &fixture->grids);
        else if (is(w, "TFVIEW"))
            r = readView(words, view);
        else if (is(w, "Test_Fixture_Width"))
            r = words.number(&fixture->width) ? 0 : words.error();
        else if (is(w, "Test_Fixture_Height"))
            r = words.number(&fixture->height) ? 0 : words.error();
        else if (!full)
            continue;
        else if (is(w, "TFPINS"))
            r = readPins(words, &fixture->probes, fixture);
        else if (is(w, "TFTOOLPINS"))
            r = readPins(words, &fixture->toolPins, fixture);
        else if (is(w, "TFERRORS"))
            r = readErrors(words, &fixture->violations);
        else if (is(w, "Test_Fixture_Drilled"))
            r = words.number(&fixture->drilled) ? 0 : words.error();
        if (r > 0)
            return r;
    }
    return words.endedEarly();
}

template <typename Body>
int guarded(TpTokens& tokens, Body body)
{
    // Each call starts with no held word and no error. Nothing is lost between calls after a
    // success, since the last word taken is then the block's end keyword.
    Words words(tokens);
    return body(words);
}

} // namespace

int Tf_ReadView(TpTokens& tokens, TfView* view)
{
    TfView scratch{};
    return guarded(tokens, [&](Words& w) { return readView(w, view ? view : &scratch); });
}

int Tf_PlateListRead(TpTokens& tokens, TfPlate** list)
{
    TfPlate* none = nullptr;
    return guarded(tokens, [&](Words& w) { return readPlates(w, list ? list : &none); });
}

int Tf_PinDefListRead(TpTokens& tokens, TfPinDef** list)
{
    TfPinDef* none = nullptr;
    int r = guarded(tokens, [&](Words& w) { return readDefs(w, list ? list : &none); });
    // With a null `list` the records were gathered in `none` and are released here, whether the
    // read succeeded or not. With a caller's list `none` is still null.
    Tf_PinDefListClear(&none);
    return r;
}

int Tf_PinListRead(TpTokens& tokens, TfPin** list, TestFixture* fixture)
{
    TfPin* none = nullptr;
    int r = guarded(tokens, [&](Words& w) { return readPins(w, list ? list : &none, fixture); });
    Tf_PinListClear(nullptr, &none);
    return r;
}

int Tf_ReadGrids(TpTokens& tokens, TfGrid** list)
{
    TfGrid* none = nullptr;
    int r = guarded(tokens, [&](Words& w) { return readGrids(w, list ? list : &none); });
    Tf_GridsClear(&none);
    return r;
}

int Tf_ReadErrors(TpTokens& tokens, TfViolation** list)
{
    TfViolation* none = nullptr;
    int r = guarded(tokens, [&](Words& w) { return readErrors(w, list ? list : &none); });
    Tf_ErrorsClear(&none);
    return r;
}

int Tf_ReadSection(TpTokens& tokens, TestFixture* fixture)
{
    // A null fixture still has its block read to the end keyword, so the tokens stand behind it
    // afterwards. What the scratch fixture gathered is released below, on failure too.
    TestFixture scratch{};
    int r = readFixture(tokens, fixture ? fixture : &scratch, true);
    if (!fixture)
        Tf_Free(nullptr, &scratch);
    return r;
}

int Tf_ReadConfigBlock(TpTokens& tokens, TestFixture* fixture)
{
    TestFixture scratch{};
    int r = readFixture(tokens, fixture ? fixture : &scratch, false);
    if (!fixture)
        Tf_Free(nullptr, &scratch);
    return r;
}

namespace {

int passOverDrillTools(Words& words)
{
    for (std::string_view w = words.next(); !w.empty(); w = words.next())
        if (is(w, "*END_DRILLTOOLS"))
            return kTpfReadOk;
    return words.endedEarly();
}

// A filter block of the selection filter's own reader, its failures kept with the words.
template <typename Read>
int filterBlock(Words& words, TpTokens& tokens, Read read)
{
    // This reader takes words straight from the tokens, past Words and its length limit. That
    // works only because no word is held back here: the block's opening word was the last one
    // taken.
    int r = read(tokens);
    if (r != kTpfReadOk)
        words.fail(r);
    return r;
}

} // namespace

int Tf_ReadRuleSection(TpTokens& tokens, FixtureConfig* config)
{
    FixtureConfig scratch{};
    FixtureConfig* c = config ? config : &scratch;
    Words words(tokens);
    // The style must be a valid number but is not kept; Tf_WriteRuleSection puts out 0 for it.
    int32_t style = 0;
    const Field stagger[] = {
        {"DO", 1, {&c->stagger.doStagger}}, {"STYLE", 1, {&style}}, {"THRESHOLD", 1, {&c->stagger.threshold}}};
    const Field drill[] = {{"MAXOVERSIZE", 1, {&c->maxOversize}}, {"MINOVERSIZE", 1, {&c->minOversize}}};
    // Stands when the words run out; the end keyword or a failed step sets another result and
    // leaves the loop.
    int r = kTpfReadTruncated;
    for (std::string_view w = words.next(); !w.empty(); w = words.next(), r = kTpfReadTruncated) {
        if (is(w, "*END_TESTFIXTURE_RULE")) {
            r = kTpfReadOk;
            break;
        }
        int step = -1;
        // Tpf_ReadEntries only updates entries the list already has, so the kinds must be in
        // config->filters before this section is read.
        if (is(w, "*TESTPT_FILTERS"))
            step = filterBlock(words, tokens, [&](TpTokens& t) { return Tpf_ReadEntries(t, &c->filters); });
        else if (is(w, "*TESTPT_GENFILTER"))
            step = filterBlock(words, tokens, [&](TpTokens& t) { return Tpf_ReadGeneral(t, &c->genFilter); });
        else if (is(w, "USEDEFLANGLE"))
            step = words.number(&c->useDefAngle) ? 0 : words.error();
        else if (is(w, "TFPINDEFS"))
            step = readDefs(words, &c->probeDefs);
        else if (is(w, "TFTOOLDEFS"))
            step = readDefs(words, &c->toolDefs);
        else if (is(w, "TFSTAGGER"))
            step = readRecord(words, "END_TFSTAGGER", stagger);
        else if (is(w, "TFDRLRULE"))
            step = readRecord(words, "END_TFDRLRULE", drill);
        else if (is(w, "*DRILLTOOLS1"))
            step = passOverDrillTools(words);
        if (step > 0) {
            r = step;
            break;
        }
    }
    // The loop also ends on an over-long word, which looks like the end of the input; the failure
    // kept in `words` tells the two apart.
    if (r == kTpfReadTruncated && words.error())
        r = words.error();
    if (!config)
        Tf_ConfigClear(&scratch);
    return r;
}

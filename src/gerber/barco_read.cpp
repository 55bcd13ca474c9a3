// The Barco DPF reader: tokens, top-level statements, polarity layers and the composite they
// make, and the recognition test (the same statements read without their effects).
#include "gerber/barco_read.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/scan_token.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/barco_types.h"
#include "gerber/internal/gbr_workspace.h"
#include "gerber/plot_interp.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// Indexed by the unit number that Barco_UnitStatement stores: 0, 1 or 2. The factors agree with
// one another: 1000 mil, 25.4 mm and 1 inch each come to 12700000.
constexpr double kUnitFactor[] = {12700.0, 500000.0, 12700000.0}; // mil, mm, inch
// About 56.3 inches either side of zero. Three times this value, 2145000000, still fits in an
// int32_t.
constexpr int32_t kValueLimit = 715000000;
constexpr int kTestNonWordLimit = 10;
constexpr int64_t kTestWindow = 4096;

} // namespace

// Entered with the token after the keyword current. A missing '=' gives a warning and the unit
// word is still tried; a missing or unknown unit word leaves r->unit as it was.
void Barco_UnitStatement(BarcoReader* r)
{
    if (Barco_IsChar(r, '=')) {
        Barco_Next(r);
    } else {
        Barco_Message(r, kSevWarning, 5);
        r->testFailed = true;
    }
    if (r->kind != kScanWord) {
        if (r->kind != kScanEnd)
            Barco_Next(r);
        return;
    }
    const char* word = Barco_Token(r);
    if (std::strcmp(word, "MIL") == 0)
        r->unit = 0;
    else if (std::strcmp(word, "MM") == 0)
        r->unit = 1;
    else if (std::strcmp(word, "INCH") == 0)
        r->unit = 2;
    else {
        Barco_Message(r, kSevError, 4, word);
        r->testFailed = true;
        return; // the word is the next keyword
    }
    Barco_Next(r);
}

// Passes over a numbered group up to the group end with the same number. A group end with another
// number is skipped like any other token, so nested groups go too. With no number or no comma it
// returns early, and what follows is read as ordinary statements. An unclosed group runs to the
// end of the data.
void Barco_SkipGroup(BarcoReader* r)
{
    if (!Barco_IsNumber(r))
        return;
    // Copied because the token text lives in the scanner and the next Barco_Next replaces it.
    const std::string n = Barco_Token(r);
    Barco_Next(r);
    if (!Barco_IsChar(r, ','))
        return;
    while (r->kind != kScanEnd) {
        Barco_Next(r);
        if (r->kind == kScanWord && Barco_KeywordClass(Barco_Token(r)) == kKwGroupEnd) {
            Barco_Next(r);
            // Compared as integers, so 05 closes group 5.
            if (Barco_IsNumber(r) && std::atoi(Barco_Token(r)) == std::atoi(n.c_str())) {
                Barco_Next(r);
                return;
            }
        }
    }
}

// The statements that read and do nothing: X, Y, I, P, N, GE.
void Barco_IgnoredStatement(BarcoReader* r, int cls)
{
    // Receives coordinates that are parsed to get past them and then dropped; the current point
    // does not move.
    GeomPoint p{0, 0};
    if (cls == kKwP) {
        if (Barco_IsNumber(r))
            Barco_Next(r);
        if (Barco_IsChar(r, '=')) {
            Barco_Next(r);
            Barco_ReadPair(r, &p);
        }
    } else if (cls == kKwN || cls == kKwGroupEnd) {
        if (Barco_IsNumber(r))
            Barco_Next(r);
    } else {
        Barco_ReadPair(r, &p);
    }
}

namespace {

// A symbol that stays as it is lets the symbols of its own scope try, and so on inward.
void tryApertures(BarcoReader* r, BarcoSymbol* s)
{
    if (Barco_TryMakeAperture(r, s) || !s->scope)
        return;
    for (auto& inner : s->scope->symbols)
        tryApertures(r, inner.get());
}

// Runs after a symbol definition is read. It converts what it can to apertures and, unless the
// symbol is a contour, draws the contours gathered so far and selects the layer for the new
// symbol's polarity. After a contour that work is put off to the next symbol of another kind, or
// to the end of readAll.
void afterSymbol(BarcoReader* r)
{
    BarcoSymbol* s = r->top.currentSymbol;
    // The range test relies on the outline kinds standing next to each other in the enum. While
    // outlineShape is set, a flash places a copy of that shape instead of flashing the symbol.
    r->outlineShape = s && s->kind >= kBarcoRectOutline && s->kind <= kBarcoOctagonOutline ? s : nullptr;
    if (r->stop || !s || r->test)
        return;
    tryApertures(r, s);
    if (s->kind != kBarcoContour) {
        Plot_Flush(r->plot, r->w, 0);
        for (auto& t : r->top.symbols)
            Barco_TryMakeAperture(r, t.get());
        Barco_DrawContours(r, &r->top);
        if (Barco_SelectPolarityLayer(r, &r->top, s) != 0)
            r->stop = 2;
    }
}

// The plotter statements F, M, D and C at the top level.
void drawStatement(BarcoReader* r, int cls)
{
    BarcoScope& top = r->top;
    // Kept before Barco_ReadPair overwrites the current point, since an arc needs both its ends.
    const GeomPoint start = top.current;
    // A coordinate left out keeps its previous value, so with the current point at 100,200 the
    // statement "D,300" draws to 100,300 in file units.
    const bool pair = Barco_ReadPair(r, &top.current);
    if (cls != kKwArc && pair)
        r->testPair = true;
    GeomPoint centre{0, 0};
    // Counter-clockwise holds unless the statement says CW. Any other word is reported but not
    // consumed, so the main loop takes it as the next keyword.
    int ccw = 1;
    if (cls == kKwArc) {
        if (Barco_IsChar(r, ','))
            Barco_Next(r);
        if (Barco_IsNumber(r)) {
            centre.x = Barco_Value(r);
            Barco_Next(r);
        }
        if (Barco_IsChar(r, ','))
            Barco_Next(r);
        if (Barco_IsNumber(r)) {
            centre.y = Barco_Value(r);
            Barco_Next(r);
        }
        if (Barco_IsChar(r, ',')) {
            Barco_Next(r);
            if (r->kind == kScanWord && std::strcmp(Barco_Token(r), "CW") == 0) {
                ccw = 0;
                Barco_Next(r);
            } else if (r->kind == kScanWord && std::strcmp(Barco_Token(r), "CCW") == 0) {
                Barco_Next(r);
            } else if (r->kind == kScanWord) {
                Barco_Message(r, kSevError, 6, Barco_Token(r));
                r->testFailed = true;
            }
        }
    }
    // The recognition test stops here: the statement has been parsed in full, but the drawing
    // below needs a plotter and workspace that Barco_TestFile does not set.
    if (r->test)
        return;
    BarcoSymbol* s = top.currentSymbol;
    switch (cls) {
    case kKwFlash:
        if (r->outlineShape) {
            if (Barco_PlaceShapeCopy(r, &top, r->outlineShape, top.current) != 0)
                r->stop = 2;
        } else if (!s) {
            // Flashing with no current symbol is reported and the read goes on, while a 2 from
            // Barco_Flash ends it.
            Barco_Message(r, kSevError, 55);
        } else if (!Barco_RoomFor(r, Barco_FlashPlaces(s, r->drawDepth))) {
            break;
        } else if (Barco_Flash(r, top.current, s, &r->topPlacement) == 2) {
            r->stop = 2;
        }
        break;
    case kKwMove: Barco_Move(r, top.current, s, &r->topPlacement); break;
    case kKwDraw: Barco_Draw(r, top.current, s, &r->topPlacement); break;
    default: Barco_Arc(r, start, top.current, centre, ccw, s, &r->topPlacement); break;
    }
}

// V: a block read in place and drawn at the point.
} // namespace

// Reads a point, then the block opener, a comma, an opening bracket and the block body. Given a
// node, it stores the block there for later; given none, it draws the block at once. The point
// defaults to the scope's current point, which is itself left unmoved. A malformed opening stops
// the whole read.
void Barco_InlineStatement(BarcoReader* r, BarcoScope* scope, BarcoNode* node)
{
    GeomPoint at = scope->current;
    Barco_ReadPair(r, &at);
    while (r->kind != kScanEnd && r->kind != kScanWord)
        Barco_Next(r);
    if (r->kind != kScanWord || Barco_KeywordClass(Barco_Token(r)) != kKwBlockOpener) {
        Barco_Message(r, kSevError, 223);
        r->stop = 1;
        r->testFailed = true;
        return;
    }
    for (const char c : {',', '('}) {
        Barco_Next(r);
        if (!Barco_IsChar(r, c)) {
            Barco_Message(r, kSevNoMemory, 221);
            r->stop = 1;
            r->testFailed = true;
            return;
        }
    }
    Barco_Next(r);
    auto block = std::make_unique<BarcoSymbol>();
    block->number = kBarcoInlineNumber;
    block->kind = kBarcoInline;
    // The scope must be open before the body is read into the block.
    Barco_OpenScope(block.get(), scope);
    Barco_ReadBlockBody(r, block.get());
    if (node) {
        node->type = kNodeInline;
        node->point = at;
        // The node takes ownership here. In the other path the block belongs to this function and
        // is freed on return, after it is drawn.
        node->block = std::move(block);
        return;
    }
    if (!r->test && !r->stop && scope->currentSymbol && Barco_RoomFor(r, Barco_BlockPlaces(block.get(), r->drawDepth))) {
        const BarcoPlacement placed = Barco_NewPlacement(at, block.get(), &r->topPlacement);
        Barco_DrawBlock(r, block.get(), &placed, scope);
    }
}

namespace {

// Expects a word as the current token. An unknown word is reported and consumed, so the main loop
// moves on.
void statement(BarcoReader* r)
{
    const int cls = Barco_KeywordClass(Barco_Token(r));
    if (cls == kKwNone || cls == kKwBlockOpener) {
        Barco_Message(r, kSevError, 52, Barco_Token(r));
        r->testFailed = true;
        Barco_Next(r);
        return;
    }
    // The class is taken first because both this call and the next one affect the token; the split
    // must come before Barco_Next to have any effect on it.
    Barco_SplitKeyword(r);
    Barco_Next(r);
    switch (cls) {
    case kKwUnits: Barco_UnitStatement(r); break;
    case kKwGroup: Barco_SkipGroup(r); break;
    case kKwSymbol:
        Barco_ReadSymbol(r, &r->top);
        afterSymbol(r);
        break;
    case kKwFlash:
    case kKwMove:
    case kKwDraw:
    case kKwArc: drawStatement(r, cls); break;
    case kKwInline: Barco_InlineStatement(r, &r->top, nullptr); break;
    default: Barco_IgnoredStatement(r, cls); break;
    }
}

// One more than the highest number found after "Barc", or 0 when there is none. Names ending in 2
// and 7 give 8; gaps are not reused.
int32_t nextCapNumber(Workspace* w)
{
    int32_t next = 0;
    const CapDefList* list = Obj_DesignCapDefs(w, 0);
    for (const CapDef* d = list ? list->first : nullptr; d; d = d->next)
        if (std::strncmp(d->name, "Barc", 4) == 0)
            next = std::max(next, static_cast<int32_t>(std::atoi(d->name + 4)) + 1);
    return next;
}

// The sector angle in degrees becomes a count for 90 degrees, held to 3 to 45: 5 gives 18, 1 gives
// 90 and so 45, and 40 gives 2 and so 3. An angle of zero or less counts as 18.
int32_t segmentsPerQuarter(const Workspace* w)
{
    const double sector = w->settings ? w->settings->sectorAngle : 5.0;
    const int n = sector > 0 ? static_cast<int>(90.0 / sector) : 18;
    return std::clamp(n, 3, 45);
}

// Names the polarity layers and gathers them into a composite when the data changed polarity.
void finishLayers(BarcoReader* r)
{
    // Nothing is renamed or gathered unless the second layer received something.
    if (r->layers.size() < 2 || r->layers[1].count == 0)
        return;
    DesignData* d = Dsn_Of(r->w);
    if (!d || !d->composites)
        return;
    const int32_t number = Cmpst_FirstFreeNumber(d->composites);
    Composite* c = Cmpst_GetOrCreate(d->composites, number);
    if (!c)
        return;
    std::string base = Layer_GetName(r->layers[0].layer);
    // The last extension gives way to ".C" and the layer's index: "top.dpf" yields "top.C00" and
    // "top.C01". A deleted empty layer leaves its number unused.
    if (const size_t dot = base.find_last_of('.'); dot != std::string::npos)
        base.resize(dot);
    base += ".C";
    const std::string fileName = Layer_GetFileName(r->layers[0].layer);
    for (size_t i = 0; i < r->layers.size(); i++) {
        BarcoLayerNode& n = r->layers[i];
        if (i > 0 && n.count == 0) {
            // The plotter's attributes may still point at this layer, so the pointer is cleared
            // before the layer is deleted.
            if (r->plot && r->plot->attr && r->plot->attr->layer == n.layer)
                r->plot->attr->layer = nullptr;
            Layer_Delete(r->w, r->w->layers, n.layer);
            continue;
        }
        char name[kLayerNameSize];
        std::snprintf(name, sizeof name, "%s%02d", base.c_str(), static_cast<int>(i));
        Layer_SetName(n.layer, name);
        if (i > 0)
            Layer_SetFileName(n.layer, fileName.c_str());
        Cmpst_AppendEntry(c, n.layer, n.polarity, 0);
    }
    // Clear data shows as clear only in the composite's view, as after a Gerber read.
    if (r->w->settings) {
        r->w->settings->compositeView = 1;
        r->w->settings->compositeId = number;
    }
}

// Statements run until the data ends or r->stop is set. A stopped read skips the closing steps, so
// pending contours are not drawn and no composite is made.
void readAll(BarcoReader* r)
{
    Barco_Next(r);
    while (r->kind != kScanEnd && !r->stop) {
        if (r->kind != kScanWord) {
            Barco_Next(r);
            continue;
        }
        statement(r);
    }
    if (r->stop)
        return;
    Plot_Flush(r->plot, r->w, 0);
    for (auto& t : r->top.symbols)
        Barco_TryMakeAperture(r, t.get());
    Barco_DrawContours(r, &r->top);
    // Flushes again for whatever the contours added, before finishLayers looks at the layer
    // counts.
    Plot_Flush(r->plot, r->w, 0);
    finishLayers(r);
}

} // namespace

int Barco_Next(BarcoReader* r)
{
    r->kind = Scan_GetUpper(r->sc);
    return r->kind;
}

// Points into the scanner's own buffer, so copy the text if it is needed after the next
// Barco_Next.
const char* Barco_Token(const BarcoReader* r) { return r->sc->token; }

bool Barco_IsNumber(const BarcoReader* r) { return r->kind == kScanInteger || r->kind == kScanReal; }

bool Barco_IsChar(const BarcoReader* r, char c)
{
    return r->kind == kScanChar && r->sc->token[0] == c && r->sc->token[1] == '\0';
}

// Converts the current token to internal units without advancing. Halves round away from zero, an
// unknown unit counts as mil and NaN gives 0. For example, 60 inches is 762000000 and comes back
// as 715000000, with one warning per reader.
int32_t Barco_Value(const BarcoReader* r)
{
    const double v = std::strtod(r->sc->token, nullptr) * kUnitFactor[r->unit >= 0 && r->unit <= 2 ? r->unit : 0];
    if (!(v == v))
        return 0;
    const double rounded = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // The edge of the range stands in for a number beyond it, which the photoplot reader says too.
    if (std::fabs(rounded) > kValueLimit && !r->test && !r->farValueSaid) {
        r->farValueSaid = true;
        Msg_ReportMessage(kSevWarning, kMsgBarcoDpf, 60, r->sc->token);
    }
    // The clamp must come before the cast, because converting a double outside the int32_t range
    // is undefined.
    return static_cast<int32_t>(std::clamp(rounded, -double(kValueLimit), double(kValueLimit)));
}

// The first letter decides, so any word starting with F is a flash. G and V also look at the
// second letter, which sets GE apart from G and VT from V. Null or empty text gives kKwNone.
int Barco_KeywordClass(const char* word)
{
    switch (word ? word[0] : '\0') {
    case 'U': return kKwUnits;
    case 'X': return kKwX;
    case 'Y': return kKwY;
    case 'P': return kKwP;
    case 'F': return kKwFlash;
    case 'M': return kKwMove;
    case 'D': return kKwDraw;
    case 'A': return kKwSymbol;
    case 'C': return kKwArc;
    case 'I': return kKwI;
    case 'N': return kKwN;
    case 'G': return word[1] == 'E' ? kKwGroupEnd : kKwGroup;
    case 'V': return word[1] == 'T' ? kKwBlockOpener : kKwInline;
    default: return kKwNone;
    }
}

// Acts on words that run on after a one-letter keyword, such as "D100". X, Y, I, N, G and V are
// left alone.
void Barco_SplitKeyword(BarcoReader* r)
{
    const char* word = Barco_Token(r);
    if (!std::strchr("ACDFMPU", word[0]) || word[1] == '\0')
        return;
    r->sc->pushback = 1;
}

// Either half may be absent and then keeps the caller's value: "100" sets x, ",200" sets y.
// Returns true if at least one was read. A comma is consumed even when no number follows it.
bool Barco_ReadPair(BarcoReader* r, GeomPoint* p)
{
    bool read = false;
    if (Barco_IsNumber(r)) {
        p->x = Barco_Value(r);
        Barco_Next(r);
        read = true;
    }
    if (Barco_IsChar(r, ',')) {
        Barco_Next(r);
        if (Barco_IsNumber(r)) {
            p->y = Barco_Value(r);
            Barco_Next(r);
            read = true;
        }
    }
    return read;
}

// Returns 2 when the read cannot start and 0 once it has run, including when a statement stopped
// it early.
int Barco_ReadFileIn(GbrRun* run, Workspace* w, FILE* file, const char* name)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!run || !w || !file || !w->drawAttr || !w->layers || !g)
        return 2;
    GbrRunAttrHold hold(run, w);
    BarcoReader r;
    r.w = w;
    r.name = name && *name ? name : "DPF data";
    r.plot = &run->plot;
    r.maxPlaced = run->barcoMaxPlaced;
    r.maxFillItems = run->barcoMaxFillItems;
    r.maxFillScans = run->barcoMaxFillScans;
    r.sc = Scan_Open(file);
    if (!r.sc)
        return 2;
    // The unit carries over between reads of the same workspace: taken from there now and written
    // back after the read, so data without a unit statement uses the last one.
    r.unit = g->barcoUnit;
    Layer* first = run->attr.layer ? run->attr.layer : Layer_AppendNew(w->layers);
    run->attr.layer = first;
    // finishLayers takes the name and file name from entry 0, so the starting layer must go in
    // first.
    r.layers.push_back({first, 1, 0});
    r.nextCapNumber = nextCapNumber(w);
    r.segmentsPerQuarter = segmentsPerQuarter(w);
    Plot_DiscardPending(r.plot);
    readAll(&r);
    g->barcoUnit = r.unit;
    Scan_Close(r.sc);
    Plot_ForgetLastArea(r.plot);
    return 0;
}

int Barco_ReadFile(Workspace* w, FILE* file, const char* name)
{
    GbrRun run;
    return Barco_ReadFileIn(&run, w, file, name);
}

// Returns 0 when the data looks like DPF, 1 when it does not and 2 when the scanner cannot be
// opened. Acceptance needs a symbol and a flash, move or draw with a coordinate, and no failure
// before the window ends.
int Barco_TestFile(FILE* file)
{
    if (!file)
        return 1;
    std::rewind(file);
    BarcoReader r;
    r.test = true;
    r.sc = Scan_Open(file);
    if (!r.sc)
        return 2;
    Scan_SetQuiet(r.sc, 1);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::rewind(file);
    // Reads a third of the file, but at least 4096 bytes or all of a smaller file: 30000 bytes
    // gives 10000, 9000 gives 4096 and 1000 gives 1000. The limit is checked between statements,
    // so the last one may run past it.
    const int64_t limit = size / 3 >= kTestWindow ? size / 3 : std::min<int64_t>(size, kTestWindow);
    Barco_Next(&r);
    int nonWords = 0;
    while (r.kind != kScanEnd && !r.testFailed && !r.stop && r.sc->count <= limit) {
        if (r.kind != kScanWord) {
            // Counts non-words in a row between statements; the eleventh fails the test, and any
            // word starts the count again.
            if (++nonWords > kTestNonWordLimit)
                r.testFailed = true;
            Barco_Next(&r);
            continue;
        }
        nonWords = 0;
        statement(&r);
    }
    Scan_Close(r.sc);
    std::rewind(file);
    return !r.testFailed && !r.stop && r.testSymbol && r.testPair ? 0 : 1;
}

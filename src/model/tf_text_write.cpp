// The fixture records' text blocks: writing.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/tf_fixture.h"
#include "model/tf_text.h"

namespace {

// Turns the fixture records into text that the readers of the same blocks take back. Small helpers
// append one finished line each; the list writers put an opening word, a block for each record and
// an end word around them, and the section writers call the list writers in a fixed order. A null
// list leaves out its block altogether instead of writing an empty one. A null output is refused
// before anything is appended.
void line(std::string* out, const char* key, std::initializer_list<int32_t> values)
{
    out->append(key);
    for (int32_t v : values)
        out->append(" ").append(std::to_string(v));
    out->append("\n");
}

void word(std::string* out, const char* key) { out->append(key).append("\n"); }

// The order is xmin, ymax, xmax, ymin, as the readers' DIMENSION and BBOX tables expect. A box
// from 0, 0 to 700, 500 gives "0 500 700 0".
void box(std::string* out, const char* key, const Box& b) { line(out, key, {b.xmin, b.ymax, b.xmax, b.ymin}); }

void text(std::string* out, const char* key, const char* value, size_t size)
{
    // The length is bounded by the field, so a value that fills it without a terminator is not
    // read past its end. An empty value leaves the keyword and one blank on the line, which the
    // pin reader recognises by the next word standing on a later line.
    out->append(key).append(" ").append(value, strnlen(value, size - 1)).append("\n");
}

void writeHoles(const TfPinHole* holes, std::string* out)
{
    // The block is optional for the reader, so a pin without holes gets none.
    if (!holes)
        return;
    word(out, "TFPINHLS");
    for (const TfPinHole* h = holes; h; h = h->next) {
        word(out, "TFPINHL");
        line(out, "PLATEID", {h->plateId});
        line(out, "CENTER", {h->x, h->y});
        line(out, "DIAMETER", {h->diameter});
        word(out, "END_TFPINHL");
    }
    word(out, "END_TFPINHLS");
}

void writeDef(const TfPinDef* d, std::string* out)
{
    word(out, "TFPINDEF");
    line(out, "ID", {d->id});
    line(out, "TYPE", {d->type});
    line(out, "PADMAX", {d->padMax});
    line(out, "PADMIN", {d->padMin});
    line(out, "SHAFTDIA", {d->shaftDia});
    line(out, "TIPDIA", {d->tipDia});
    line(out, "TAPERLEN", {d->taperLen});
    char real[64];
    // Written with six decimals: 12.5 becomes "MAXDEFLECTION 12.500000". At the reader's limit,
    // -1000000.000000, the line has 30 characters and fits the buffer well.
    std::snprintf(real, sizeof real, "MAXDEFLECTION %f\n", d->maxDeflection);
    out->append(real);
    line(out, "MAXDEFLECTION_DIST", {d->maxDeflectionDist});
    line(out, "MARGIN", {d->margin});
    line(out, "AIRGAP", {d->airGap});
    text(out, "ATTRIB", d->attrib, sizeof d->attrib);
    word(out, "END_TFPINDEF");
}

void writeHead(const TestFixture* fixture, std::string* out)
{
    // Only side 1 is the component side; any other value is written as the solder side.
    word(out, fixture->side == 1 ? "Test_Fixture_Component_Side" : "Test_Fixture_Solder_Side");
}

} // namespace

int Tf_WriteView(const TfView* view, std::string* out)
{
    if (!out)
        return 1;
    if (!view)
        return 0;
    word(out, "TFVIEW");
    line(out, "SHOWTF", {view->showTf});
    // These flags come from the view's getters, not from its fields, so the file holds what the
    // getters answer.
    line(out, "SHOWPLATES", {Tf_ViewShowPlates(view)});
    line(out, "SHOWGRIDS", {Tf_ViewShowGrids(view)});
    line(out, "SHOWPINS", {Tf_ViewShowPins(view)});
    line(out, "SHOWVIOLATION", {Tf_ViewShowViolations(view)});
    line(out, "SHOWTOOLPINS", {Tf_ViewShowStiffeners(view)});
    line(out, "GRIDCOLOR", {view->gridColor});
    line(out, "PROBECOLOR", {view->probeColor});
    line(out, "TOOLCOLOR", {view->toolColor});
    line(out, "GRIDSIZE", {view->gridSize});
    line(out, "SHOWPINLINE", {view->showPinLine});
    line(out, "SHOWPINCIRCLE", {view->showPinCircle});
    word(out, "END_TFVIEW");
    return 0;
}

int Tf_PlateListWrite(const TfPlate* list, std::string* out)
{
    if (!out)
        return 1;
    if (!list)
        return 0;
    word(out, "TFPLATES");
    for (const TfPlate* p = list; p; p = p->next) {
        word(out, "TFPLATE");
        line(out, "ID", {p->id});
        // TYPE has to stay ahead of MATERAIL: the reader applies the type through a setter, and a
        // material read later overrides what that set.
        line(out, "TYPE", {p->type});
        line(out, "THICK", {p->thick});
        box(out, "DIMENSION", p->rect);
        line(out, "BREAKOUT", {p->breakout});
        line(out, "MATERAIL", {p->material});
        word(out, "END_TFPLATE");
    }
    word(out, "END_TFPLATES");
    return 0;
}

int Tf_PinListWrite(const TfPin* list, std::string* out, const char* name)
{
    if (!out || !name)
        return 1;
    if (!list)
        return 0;
    word(out, name);
    for (const TfPin* p = list; p; p = p->next) {
        word(out, "TFPIN");
        line(out, "ID", {p->id});
        line(out, "SIDE", {p->side});
        line(out, "PINDEFID", {p->pinDefId});
        line(out, "TIPLOC", {p->x, p->y});
        line(out, "TOPLOC", {p->targetX, p->targetY});
        box(out, "BBOX", p->rect);
        text(out, "NETNAME", p->netName, sizeof p->netName);
        line(out, "TESTPTID", {p->testPointId});
        // The holes are nested inside the pin's block, so they must come before END_TFPIN; behind
        // it the reader would no longer connect them with this pin.
        writeHoles(p->holes, out);
        word(out, "END_TFPIN");
    }
    word(out, "END_TFPINS");
    return 0;
}

int Tf_PinDefListWrite(const TfPinDef* list, std::string* out, const char* name)
{
    if (!out || !name)
        return 1;
    if (!list)
        return 0;
    word(out, name);
    for (const TfPinDef* d = list; d; d = d->next)
        writeDef(d, out);
    word(out, "END_TFPINDEFS");
    return 0;
}

int Tf_WriteGrids(const TfGrid* list, std::string* out)
{
    if (!out)
        return 1;
    if (!list)
        return 0;
    word(out, "TFGRIDS");
    for (const TfGrid* g = list; g; g = g->next) {
        word(out, "TFGRID");
        line(out, "ID", {g->id});
        line(out, "ORIGIN", {g->x0, g->y0});
        line(out, "SIZE", {g->width, g->height});
        line(out, "SPACING", {g->sx, g->sy});
        line(out, "DOUBLE_DENSITY", {g->staggered});
        word(out, "END_TFGRID");
    }
    word(out, "END_TFGRIDS");
    return 0;
}

int Tf_WriteErrors(const TfViolation* list, std::string* out)
{
    if (!out)
        return 1;
    if (!list)
        return 0;
    word(out, "TFERRORS");
    for (const TfViolation* e = list; e; e = e->next) {
        word(out, "TFERROR");
        line(out, "ERRORTYPE", {e->type});
        // Only the ids are saved, not the pointers `first` and `second`. The reader finds the
        // probes again by these ids, so a probe's id must be unchanged between the two blocks.
        line(out, "PINID1", {e->pinId1});
        line(out, "PINID2", {e->pinId2});
        box(out, "BBOX", e->rect);
        word(out, "END_TFERROR");
    }
    word(out, "END_TFERRORS");
    return 0;
}

int Tf_WriteSection(const TestFixture* fixture, std::string* out)
{
    if (!out)
        return 1;
    if (!fixture)
        return 0;
    writeHead(fixture, out);
    line(out, "Test_Fixture_Drilled", {fixture->drilled});
    line(out, "Test_Fixture_Width", {fixture->width});
    line(out, "Test_Fixture_Height", {fixture->height});
    // The results of the list writers need no check: they answer 1 only for a null output or name,
    // and `out` was tested above while the names are literals. A null view or list adds nothing.
    Tf_WriteView(fixture->view, out);
    Tf_PlateListWrite(fixture->plates, out);
    Tf_PinListWrite(fixture->probes, out, "TFPINS");
    Tf_PinListWrite(fixture->toolPins, out, "TFTOOLPINS");
    Tf_WriteGrids(fixture->grids, out);
    Tf_WriteErrors(fixture->violations, out);
    word(out, "End_of_Test_Fixture");
    return 0;
}

int Tf_WriteConfigBlock(const TestFixture* fixture, std::string* out)
{
    if (!out)
        return 1;
    if (!fixture)
        return 0;
    // Same head and end word as the design file's block, so one reader handles both. The drilled
    // state, pins and violations are left out.
    writeHead(fixture, out);
    line(out, "Test_Fixture_Width", {fixture->width});
    line(out, "Test_Fixture_Height", {fixture->height});
    Tf_WriteView(fixture->view, out);
    Tf_PlateListWrite(fixture->plates, out);
    Tf_WriteGrids(fixture->grids, out);
    word(out, "End_of_Test_Fixture");
    return 0;
}

int Tf_WriteRuleSection(const FixtureConfig* config, std::string* out)
{
    if (!out)
        return 1;
    if (!config)
        return 0;
    word(out, "*TESTFIXTURE_RULE");
    Tpf_WriteGeneral(&config->genFilter, out);
    Tpf_WriteEntries(&config->filters, out);
    Tf_PinDefListWrite(config->probeDefs, out, "TFPINDEFS");
    Tf_PinDefListWrite(config->toolDefs, out, "TFTOOLDEFS");
    word(out, "TFSTAGGER");
    line(out, "DO", {config->stagger.doStagger});
    // The style is a constant 0, as the reader does not keep the number it finds here.
    line(out, "STYLE", {0});
    line(out, "THRESHOLD", {config->stagger.threshold});
    word(out, "END_TFSTAGGER");
    word(out, "TFDRLRULE");
    line(out, "MAXOVERSIZE", {config->maxOversize});
    line(out, "MINOVERSIZE", {config->minOversize});
    word(out, "END_TFDRLRULE");
    line(out, "USEDEFLANGLE", {config->useDefAngle});
    word(out, "*END_TESTFIXTURE_RULE");
    return 0;
}

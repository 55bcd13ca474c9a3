// The panel's record sections: settings, parameters, symbol placements, step images, vents.
#include "designfile/dsn_panel_records.h"

#include <cstdint>
#include <new>
#include <string>

#include "apertures/ap_names.h"
#include "core/mem_alloc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_write.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Writes and parses the panel's record sections as keyword lines: settings, parameters, symbol
// placements, step images and vents. Writers append to a DsnOut and return 0 on success, non-zero
// on failure. Readers share readSection, which pulls tokens up to an end keyword and gives each to
// a callback that consumes the values belonging to it. Nested sections are read by a callback
// calling readSection again, so each level must stop exactly at its own end keyword. Keywords come
// from one numbered table, used by the writers through this function and by the readers through
// Dsn_Is.
const char* kw(int keyword) { return Dsn_Keyword(keyword); }

// Any non-zero number is stored as 1. The flag keeps its value when no number can be read.
bool readFlag(DsnLexer* lex, uint8_t* flag)
{
    int32_t v = 0;
    if (!lex->readInt(&v))
        return false;
    *flag = v != 0;
    return true;
}

bool readInt(DsnLexer* lex, int32_t* value) { return lex->readInt(value); }

// Both numbers are read before either is stored, so a failure at the second leaves the pair
// unchanged.
bool readPair(DsnLexer* lex, int32_t* a, int32_t* b)
{
    int32_t v[2];
    if (!lex->readInts(v, 2))
        return false;
    *a = v[0], *b = v[1];
    return true;
}

// Reads tokens to the end keyword, handing each to `take`; false when the lexer failed or the
// file ended first.
template <class Take>
bool readSection(DsnLexer* lex, int endKeyword, Take take)
{
    // The callback returns true for a token it does not know. Its values then arrive as tokens of
    // their own and are passed over the same way, so a section with unfamiliar keywords can still
    // be read.
    for (std::string_view t = lex->next();; t = lex->next()) {
        if (t.empty())
            return lex->fail(kDsnLexTruncated);
        if (Dsn_Is(t, endKeyword))
            return true;
        // The lexer is asked as well, so a failure inside the callback ends the section even if
        // the callback returned true.
        if (!take(t) || lex->failed())
            return false;
    }
}

// Without a workspace there is no layer to look up, and the result is null.
Layer* layerOfNumber(Workspace* w, int32_t number) { return w ? Dsn_LayerByNumber(w, number) : nullptr; }

// Aperture type names hold blanks; a name is written as one token with underscores.
std::string typeToken(int type)
{
    std::string name = Ap_TypeFullName(type);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    // A type without a name still needs a token here, or the numbers after it would move up one
    // place when the row is read.
    return name.empty() ? "Custom" : name;
}

// Reverses typeToken by turning underscores back into blanks before the lookup by name.
int typeOfToken(std::string_view token)
{
    std::string name(token);
    for (char& c : name)
        if (c == '_')
            c = ' ';
    return Ap_TypeByName(name.c_str());
}

} // namespace

int Dsn_WritePanelSettings(DsnOut* out, PanelSettings* s)
{
    // With one common border the four sides may be stale, so they are set from it first. This
    // changes the caller's settings, and the file has four values in either case.
    if (!s->separateBorders)
        s->left = s->top = s->right = s->bottom = s->border;
    return Dsn_Put(out, "%s\n%s %d\n%s %d %d\n%s %d %d %d %d\n%s %d %d\n%s\n\n", kw(kSecPeSettings),
                   kw(kKwPesetupdone), s->setupDone, kw(kKwPaneldimension), s->width, s->height,
                   kw(kKwBorderspacing), s->left, s->top, s->right, s->bottom, kw(kKwMinimagespacing),
                   s->minSpacingX, s->minSpacingY, kw(kSecEndPeSettings));
}

int Dsn_WritePanelParameters(DsnOut* out, const PanelSettings* s)
{
    // The file holds the opposite of manualImages: 1 in memory is written as 0. The subtraction
    // needs the field to be 0 or 1, which is what Dsn_ReadPanelParameters stores.
    return Dsn_Put(out, "%s\n%s %d\n%s %d\n%s %d\n%s %d\n%s %d\n%s %d %d\n%s %d %d\n%s\n\n", kw(kSecPeParameters),
                   kw(kKwPedefaultdone), s->defaultsDone, kw(kKwAutocalculate), 1 - s->manualImages,
                   kw(kKwUsespacebetween), s->spaceBetween, kw(kKwComputecopies), s->computeCopies,
                   kw(kKwImagerotation), s->rotation, kw(kKwImagespacing), s->spacingX, s->spacingY,
                   kw(kKwImagecopies), s->copiesX, s->copiesY, kw(kSecEndPeParameters));
}

// Assigns each value as its keyword is met, so a failure part way leaves the earlier ones changed.
// Dsn_ReadPanelSettingsText passes a copy for that reason.
bool Dsn_ReadPanelSettings(DsnLexer* lex, PanelSettings* s)
{
    return readSection(lex, kSecEndPeSettings, [&](std::string_view t) {
        if (Dsn_Is(t, kKwPesetupdone))
            return readFlag(lex, &s->setupDone);
        if (Dsn_Is(t, kKwPaneldimension))
            return readPair(lex, &s->width, &s->height);
        if (Dsn_Is(t, kKwMinimagespacing))
            return readPair(lex, &s->minSpacingX, &s->minSpacingY);
        if (!Dsn_Is(t, kKwBorderspacing))
            return true;
        int32_t v[4];
        if (!lex->readInts(v, 4))
            return false;
        s->left = v[0], s->top = v[1], s->right = v[2], s->bottom = v[3];
        // The file has no field for the common border or for the separate flag, so both are worked
        // out from the sides. 100 100 100 100 gives border 100 and separate off; 100 100 100 200
        // gives border 100 and separate on, and the four sides are then what the writer uses.
        s->border = v[0];
        s->separateBorders = !(v[0] == v[1] && v[1] == v[2] && v[2] == v[3]);
        return true;
    });
}

bool Dsn_ReadPanelParameters(DsnLexer* lex, PanelSettings* s)
{
    return readSection(lex, kSecEndPeParameters, [&](std::string_view t) {
        if (Dsn_Is(t, kKwPedefaultdone))
            return readFlag(lex, &s->defaultsDone);
        // Goes through a local because the stored field has the opposite sense: 1 in the file
        // clears manualImages.
        if (Dsn_Is(t, kKwAutocalculate)) {
            uint8_t autocalc = 0;
            bool ok = readFlag(lex, &autocalc);
            s->manualImages = !autocalc;
            return ok;
        }
        if (Dsn_Is(t, kKwUsespacebetween))
            return readFlag(lex, &s->spaceBetween);
        if (Dsn_Is(t, kKwComputecopies))
            return readFlag(lex, &s->computeCopies);
        if (Dsn_Is(t, kKwImagerotation))
            return readInt(lex, &s->rotation);
        if (Dsn_Is(t, kKwImagespacing))
            return readPair(lex, &s->spacingX, &s->spacingY);
        if (Dsn_Is(t, kKwImagecopies))
            return readPair(lex, &s->copiesX, &s->copiesY);
        return true;
    });
}

namespace {

// The caller makes sure that the placement has a symbol. The placed flag and position are added
// only on request, so a settings file carries the set-up of a placement and not where it ended up.
int writePlacement(DsnOut* out, const PanelSymbolPlacement* p, bool withPlacement)
{
    // The name must be a single token, since the reader takes exactly one after the keyword.
    const std::string name = Dsn_OneToken(p->SymbolName());
    if (Dsn_Put(out, "%s %d\n%s %s\n%s %lf\n%s %d\n%s %d\n%s %d\n%s %d %d\n%s %d\n%s %d\n", kw(kSecPeSymbol), p->id,
                kw(kKwPeSymbolname), name.c_str(), kw(kKwPeSymbolangle), p->angle, kw(kKwPeSymbolabsoluteloc),
                p->absolute, kw(kKwPeSymbolhorzoffset), p->xRef, kw(kKwPeSymbolvertoffset), p->yRef,
                kw(kKwPeSymboloffset), p->x, p->y, kw(kKwPeSymbolnclyrRank), p->ncRank, kw(kKwPeSymbolnclyrid),
                p->ncLayer ? p->ncLayer->number : -1))
        return 1;
    if (withPlacement && Dsn_Put(out, "%s %d\n%s %d %d\n", kw(kKwPeSymbolplaced), p->placed, kw(kKwPeSymbolloc),
                                 p->placedX, p->placedY))
        return 1;
    return Dsn_Put(out, "%s\n\n", kw(kSecEndPeSymbol));
}

// The symbol of that name (blanks written as underscores) in the panel symbol library, else a
// copy into it of the second library's.
SymbolDef* panelSymbol(Workspace* w, std::string_view token)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !d->symbolLibs[0])
        return nullptr;
    // Blanks and tabs of the library name become underscores before the comparison, so a symbol
    // "M3 HOLE" is found by the token "M3_HOLE". Letter case counts, and of two names that become
    // equal the first in the list is taken.
    auto same = [&](const SymbolDef* s) {
        std::string name = Dsn_OneLine(s->name ? s->name : "");
        for (char& c : name)
            if (c == ' ' || c == '\t')
                c = '_';
        return name == token;
    };
    for (SymbolDef* s = d->symbolLibs[0]->first; s; s = s->next)
        if (same(s))
            return s;
    for (SymbolDef* s = d->symbolLibs[1] ? d->symbolLibs[1]->first : nullptr; s; s = s->next)
        if (same(s)) {
            // The copy is entered under the library's own name, blanks included, not under the
            // token. Later placements of the same symbol then find it in the first library and
            // make no second copy.
            SymbolDef* copy = Sym_Add(d->symbolLibs[0], s->name);
            if (copy)
                Sym_Copy(w, s, copy);
            return copy;
        }
    return nullptr;
}

// Fills the placement from its keywords up to the end of its section. A name found in neither
// library leaves the symbol null without failing; the name is handed back so that the caller can
// report it.
bool readPlacement(Workspace* w, DsnLexer* lex, PanelSymbolPlacement* p, std::string* symbolName)
{
    return readSection(lex, kSecEndPeSymbol, [&](std::string_view t) {
        if (Dsn_Is(t, kKwPeSymbolname)) {
            std::string_view name = lex->next();
            // An empty token here means that the text ended after the keyword.
            if (name.empty())
                return lex->fail(kDsnLexTruncated);
            p->symbol = panelSymbol(w, name);
            symbolName->assign(name);
            return true;
        }
        if (Dsn_Is(t, kKwPeSymbolangle))
            return lex->readDouble(&p->angle);
        if (Dsn_Is(t, kKwPeSymbolabsoluteloc))
            return readFlag(lex, &p->absolute);
        if (Dsn_Is(t, kKwPeSymbolplaced))
            return readFlag(lex, &p->placed);
        if (Dsn_Is(t, kKwPeSymbolhorzoffset))
            return readInt(lex, &p->xRef);
        if (Dsn_Is(t, kKwPeSymbolvertoffset))
            return readInt(lex, &p->yRef);
        if (Dsn_Is(t, kKwPeSymbolnclyrRank))
            return readInt(lex, &p->ncRank);
        if (Dsn_Is(t, kKwPeSymboloffset))
            return readPair(lex, &p->x, &p->y);
        if (Dsn_Is(t, kKwPeSymbolloc))
            return readPair(lex, &p->placedX, &p->placedY);
        if (!Dsn_Is(t, kKwPeSymbolnclyrid))
            return true;
        // The writer puts -1 for a placement without a layer.
        int32_t number = -1;
        if (!readInt(lex, &number))
            return false;
        p->ncLayer = layerOfNumber(w, number);
        return true;
    });
}

} // namespace

int Dsn_WritePanelSymbols(DsnOut* out, const PanelSymbolList* list, bool withPlacement)
{
    // An empty list writes no section at all, not even its keywords.
    if (!list || !list->first)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecPeSymbols)))
        return 1;
    // A placement without a symbol is left out, as it has no name to be found by again.
    for (const PanelSymbolPlacement* p = list->first; p; p = p->next)
        if (p->symbol && writePlacement(out, p, withPlacement))
            return 1;
    return Dsn_Put(out, "%s\n\n", kw(kSecEndPeSymbols));
}

// Appends to the list as it reads, so placements ahead of a malformed one are already in it on
// failure. Tokens between placements are passed over.
bool Dsn_ReadPanelSymbols(Workspace* w, DsnLexer* lex, PanelSymbolList* list)
{
    return readSection(lex, kSecEndPeSymbols, [&](std::string_view t) {
        if (!Dsn_Is(t, kSecPeSymbol))
            return true;
        auto* p = new PanelSymbolPlacement();
        // Taken before the id is read, while the current token is still the section keyword, so
        // the line reported is the one where the placement starts.
        const int line = lex->lineOf(lex->tokenStart());
        std::string name;
        // Until Append the placement belongs to this function, so each way out before that has to
        // delete it.
        if (!readInt(lex, &p->id) || !readPlacement(w, lex, p, &name)) {
            delete p;
            return false;
        }
        if (!p->symbol) {
            // Nothing to place it with: it is not read, and the first such is named to the user.
            DsnOpenState& state = lex->openState();
            if (state.missingPlacementLine == 0) {
                state.missingPlacementLine = line;
                state.missingPlacementSymbol = name;
            }
            delete p;
            return true;
        }
        list->Append(p);
        return true;
    });
}

// Writes each image with its id, position, angle, mirror and two boxes, or nothing when the panel
// has no images.
int Dsn_WritePanelImages(DsnOut* out, const PanelContext* panel)
{
    if (!panel || !panel->images.first)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecPeImages)))
        return 1;
    for (const PanelImage* i = panel->images.first; i; i = i->next) {
        const Box& b = i->bbox;
        const Box& o = i->panelBox;
        // The angle is written with two decimals, so 33.333 comes back as 33.33. Boxes go out as
        // xmin, ymax, xmax, ymin, the order readBox has to match.
        if (Dsn_Put(out, "%s %d\n%s %d %d\n%s %0.2lf\n%s %d\n%s %d %d %d %d\n%s %d %d %d %d\n%s\n\n", kw(kSecPeImage),
                    i->id, kw(kKwImageloc), i->x, i->y, kw(kKwImageangle), i->angle, kw(kKwImagemirror), i->mirror,
                    kw(kKwImagebbox), b.xmin, b.ymax, b.xmax, b.ymin, kw(kKwImagebboxoffset), o.xmin, o.ymax, o.xmax,
                    o.ymin, kw(kSecEndPeImage)))
            return 1;
    }
    return Dsn_Put(out, "%s\n\n", kw(kSecEndPeImages));
}

namespace {

// The four numbers fill the members of Box in the order they are declared, so that order and the
// one in Dsn_WritePanelImages belong together.
bool readBox(DsnLexer* lex, Box* box)
{
    int32_t v[4];
    if (!lex->readInts(v, 4))
        return false;
    *box = Box{v[0], v[1], v[2], v[3]};
    return true;
}

bool readImage(DsnLexer* lex, PanelImage* image)
{
    return readSection(lex, kSecEndPeImage, [&](std::string_view t) {
        if (Dsn_Is(t, kKwImageloc))
            return readPair(lex, &image->x, &image->y);
        if (Dsn_Is(t, kKwImageangle))
            return lex->readDouble(&image->angle);
        if (Dsn_Is(t, kKwImagemirror))
            return readInt(lex, &image->mirror);
        if (Dsn_Is(t, kKwImagebbox))
            return readBox(lex, &image->bbox);
        if (Dsn_Is(t, kKwImagebboxoffset))
            return readBox(lex, &image->panelBox);
        return true;
    });
}

} // namespace

// Images are added straight to the panel, not to a copy. The id is read first, so an entry without
// a readable id adds no image.
bool Dsn_ReadPanelImages(DsnLexer* lex, PanelContext* panel)
{
    return readSection(lex, kSecEndPeImages, [&](std::string_view t) {
        if (!Dsn_Is(t, kSecPeImage))
            return true;
        int32_t id = 0;
        if (!readInt(lex, &id))
            return false;
        // Starts with zero position and angle; readImage then sets whatever the section names.
        PanelImage* image = Pnl_AddImage(panel, 0, 0, 0.0);
        if (!image)
            return lex->fail(kDsnLexNoMemory);
        // The id read replaces the one given, and the next id moves past it (a repeated id
        // would make the image operations reach the wrong image).
        image->id = id;
        // With nextId 3, an image read as 7 moves it to 8, while one read as 2 leaves it at 3. At
        // INT32_MAX it stays put, because adding 1 would overflow.
        if (id >= panel->images.nextId)
            panel->images.nextId = id < INT32_MAX ? id + 1 : id;
        return readImage(lex, image);
    });
}

namespace {

// The full form writes both tables whatever the kind, so the settings of the kind not in use are
// kept too. The short form writes the table of the current kind, and neither for a kind that is
// not dots or hatch.
int writeVentRows(DsnOut* out, const VentPattern* v, bool full)
{
    if (full || v->kind == kVentDots) {
        for (int r = 0; r < kVentDotRows; ++r) {
            // Rows are numbered from 1 in the file: dots[0] is row 1, and the reader subtracts 1
            // again. A D-code is written in the full form; otherwise -1 takes its place.
            const VentDotRow& d = v->dots[r];
            if (Dsn_Put(out, "%s %d %d %s %d %d %d %d\n", kw(kKwVentdotpatline), r + 1, d.enabled,
                        typeToken(d.apertureType).c_str(), d.size, d.step, d.offset, full ? d.dcode : -1))
                return 1;
        }
        if (Dsn_Put(out, "%s %d\n", kw(kKwVentdotpatystep), v->rowStep))
            return 1;
    }
    if (full || v->kind == kVentHatch)
        for (int l = 0; l < kVentHatchLines; ++l) {
            const VentHatchLine& h = v->hatch[l];
            if (Dsn_Put(out, "%s %d %d %d %d %lf %d\n", kw(kKwVenthatchpatline), l + 1, h.enabled, h.width, h.step,
                        h.angle, full ? h.dcode : -1))
                return 1;
        }
    return 0;
}

// Returns 0 without writing when the pattern has no layers; cells without a layer are skipped.
int writeVentLayers(DsnOut* out, const VentPattern* v)
{
    if (!v->layers)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecPeVentlayers)))
        return 1;
    // Numbers are one higher in the file: layer number 3 is written as 4, and readVentLayers takes
    // 1 off again. The layer of a symbol placement is written without this shift.
    for (const PanelLayerCell* c = v->layers; c; c = c->next)
        if (c->layer && Dsn_Put(out, "%s %d\n", kw(kKwVentlayer), c->layer->number + 1))
            return 1;
    return Dsn_Put(out, "%s\n\n", kw(kSecEndPeVentlayers));
}

// The aperture type is a word between numbers, so the values are read in three steps. The row is
// filled after all of them have been read, so a broken line leaves it as it was.
bool readDotRow(DsnLexer* lex, VentDotRow* row)
{
    int32_t enabled = 0;
    if (!lex->readInt(&enabled))
        return false;
    std::string_view type = lex->next();
    if (type.empty())
        return lex->fail(kDsnLexTruncated);
    int32_t v[4];
    if (!lex->readInts(v, 4))
        return false;
    row->enabled = enabled != 0;
    row->apertureType = typeOfToken(type);
    row->size = v[0], row->step = v[1], row->offset = v[2], row->dcode = v[3];
    return true;
}

// The angle is a real number between integers, hence three reads in file order. As with
// readDotRow, nothing is stored until all have succeeded.
bool readHatchLine(DsnLexer* lex, VentHatchLine* line)
{
    int32_t v[3];
    double angle = 0.0;
    int32_t dcode = -1;
    if (!lex->readInts(v, 3) || !lex->readDouble(&angle) || !lex->readInt(&dcode))
        return false;
    line->enabled = v[0] != 0, line->width = v[1], line->step = v[2], line->angle = angle, line->dcode = dcode;
    return true;
}

bool readVentLayers(Workspace* w, DsnLexer* lex, VentPattern* v)
{
    return readSection(lex, kSecEndPeVentlayers, [&](std::string_view t) {
        if (!Dsn_Is(t, kKwVentlayer))
            return true;
        int32_t number = 0;
        if (!lex->readInt(&number))
            return false;
        // The lowest number the writer gives to layer 0 is 1, so 0 and below name no layer and are
        // skipped.
        if (number > 0)
            Vent_AddLayer(v, layerOfNumber(w, number - 1));
        return true;
    });
}

// Negative values become 0 and the read still succeeds: -5 20 gives 0 20.
bool readNonNegativePair(DsnLexer* lex, int32_t* a, int32_t* b)
{
    if (!readPair(lex, a, b))
        return false;
    *a = *a < 0 ? 0 : *a;
    *b = *b < 0 ? 0 : *b;
    return true;
}

} // namespace

// Writes one block. The full form, used for the panel's own vents, adds the layer list, D-codes
// and both row tables; the vent pattern file uses the short one. A null pattern writes nothing and
// counts as success.
int Dsn_WriteVent(DsnOut* out, const VentPattern* v, bool full)
{
    if (!v)
        return 0;
    std::string name = Dsn_OneLine(v->name);
    for (char& c : name)
        if (c == ' ' || c == '\t')
            c = '_';
    // The name has to leave a token behind. Without one, the reader would take the next keyword as
    // the name.
    if (name.empty())
        name = "_";
    return Dsn_Put(out, "%s %s\n%s %d\n%s %d\n%s %d\n%s %d\n%s %d %d\n%s %d\n%s %d\n%s %d\n%s %d\n%s %d\n%s %d\n",
                   kw(kSecPeVent), name.c_str(), kw(kKwVentpaneloffset), v->panelOffset, kw(kKwVentimageoffset),
                   v->imageOffset, kw(kKwVentsymboloffset), v->symbolOffset, kw(kKwVentgalvanicwidth),
                   v->galvanicWidth, kw(kKwVentpatternoffset), v->patternOffsetX, v->patternOffsetY,
                   kw(kKwVentpolarity), v->polarity, kw(kKwVentgalvanic), v->galvanic, kw(kKwVentoutline), v->outline,
                   kw(kKwVentnopartials), v->noPartials, kw(kKwVentoffsetstate), v->offsetPattern,
                   kw(kKwVentpattern), v->kind) ||
           writeVentRows(out, v, full) || (full && writeVentLayers(out, v)) ||
           Dsn_Put(out, "%s\n\n", kw(kSecEndPeVent));
}

// Starts after the block's name, which both callers have already read. Fields not mentioned keep
// the value they had, so the result depends on what the pattern held before.
bool Dsn_ReadVentBlock(Workspace* w, DsnLexer* lex, VentPattern* v)
{
    return readSection(lex, kSecEndPeVent, [&](std::string_view t) {
        if (Dsn_Is(t, kKwVentpaneloffset))
            return readInt(lex, &v->panelOffset);
        if (Dsn_Is(t, kKwVentimageoffset))
            return readInt(lex, &v->imageOffset);
        if (Dsn_Is(t, kKwVentsymboloffset))
            return readInt(lex, &v->symbolOffset);
        if (Dsn_Is(t, kKwVentgalvanicwidth))
            return readInt(lex, &v->galvanicWidth);
        if (Dsn_Is(t, kKwVentpatternoffset))
            return readNonNegativePair(lex, &v->patternOffsetX, &v->patternOffsetY);
        if (Dsn_Is(t, kKwVentpolarity))
            return readInt(lex, &v->polarity);
        if (Dsn_Is(t, kKwVentpattern))
            return readInt(lex, &v->kind);
        if (Dsn_Is(t, kKwVentgalvanic))
            return readFlag(lex, &v->galvanic);
        if (Dsn_Is(t, kKwVentoutline))
            return readFlag(lex, &v->outline);
        if (Dsn_Is(t, kKwVentnopartials))
            return readFlag(lex, &v->noPartials);
        if (Dsn_Is(t, kKwVentoffsetstate))
            return readFlag(lex, &v->offsetPattern);
        if (Dsn_Is(t, kKwVentdotpatystep))
            return readInt(lex, &v->rowStep);
        if (Dsn_Is(t, kSecPeVentlayers))
            return readVentLayers(w, lex, v);
        // Dot rows and hatch lines share the row number handling below; any other token is passed
        // over here.
        bool dots = Dsn_Is(t, kKwVentdotpatline);
        if (!dots && !Dsn_Is(t, kKwVenthatchpatline))
            return true;
        // Only the row number is taken for a row outside the pattern; its values are then skipped
        // as unknown tokens.
        int32_t row = 0;
        if (!readInt(lex, &row))
            return false;
        // The range is checked before the index is formed: row 1 goes to dots[0], and row 0 or one
        // above kVentDotRows touches nothing.
        if (dots)
            return row >= 1 && row <= kVentDotRows ? readDotRow(lex, &v->dots[row - 1]) : true;
        return row >= 1 && row <= kVentHatchLines ? readHatchLine(lex, &v->hatch[row - 1]) : true;
    });
}

// Writes the vents in list order in the full form, or no section when the panel has none.
int Dsn_WritePanelVents(DsnOut* out, const PanelContext* panel)
{
    if (!panel || !panel->firstVent)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecPeVents)))
        return 1;
    for (const VentPattern* v = panel->firstVent; v; v = v->next)
        if (Dsn_WriteVent(out, v, true))
            return 1;
    return Dsn_Put(out, "%s\n\n", kw(kSecEndPevents));
}

bool Dsn_ReadPanelVents(Workspace* w, DsnLexer* lex, PanelContext* panel)
{
    return readSection(lex, kSecEndPevents, [&](std::string_view t) {
        if (!Dsn_Is(t, kSecPeVent))
            return true;
        // Kept as a string of its own because it is used after the pattern has been added.
        std::string name(lex->next());
        if (name.empty())
            return lex->fail(kDsnLexTruncated);
        // The pattern joins the panel before its block is read, so a failure inside the block
        // leaves it there with the values read so far.
        VentPattern* v = Pnl_AddVentPattern(panel);
        if (!v)
            return lex->fail(kDsnLexNoMemory);
        Vent_SetName(v, name.c_str());
        return Dsn_ReadVentBlock(w, lex, v);
    });
}

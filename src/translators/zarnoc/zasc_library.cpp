// The Zarnoc ASCII import of the library: text styles, pad and via styles, patterns (part
// definitions with their pads and graphics) and component definitions (a pattern whose pads take
// the component's pin names), and the netlist that places the components and joins their pins.
#include <algorithm>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "library/font_load.h"
#include "model/comp.h"
#include "model/font_rec.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_styles.h"

namespace {

// The stroke font of the file, loaded; when it cannot be, the default font (reported).
FontRec* strokeFont(ZascImport* z, const char* file)
{
    // Asked before LibFont_GetByFile, which can add the font to the design; asked afterwards, the
    // answer could not tell a font brought in by this call from one the design already had.
    const bool known = Font_FindByFile(z->w, file) != nullptr;
    FontRec* font = LibFont_GetByFile(z->w, file);
    if (font && LibFont_Load(z->w, font))
        return font;
    // A font the design did not know is dropped again.
    if (font && !known) {
        // Taken out of the design before it is freed, so that the design does not keep a pointer
        // to freed memory.
        Font_Unregister(z->w, font);
        Font_Free(font);
    }
    Zasc_Warn(z, 191, file);
    if (FontRec* fallback = LibFont_FindDefault(z->w))
        return fallback;
    if (z->textStyle.font)
        return z->textStyle.font;
    // The last resort after the library's default font and the default text style's font. When
    // this one cannot be loaded either, the result is null and the text style is stored without a
    // font.
    FontRec* simple = LibFont_GetByFile(z->w, kFontDefaultFile);
    return simple && LibFont_Load(z->w, simple) ? simple : nullptr;
}

// A TEXTSTYLEDEF: (FONT (FONTTYPE ...) (FONTFAMILY word) (FONTFACE ...) (FONTHEIGHT d)
// (STROKEWIDTH d)) in this order.
int readTextStyle(ZascImport* z)
{
    // Each element is demanded by its own keyword, and nearly each check has its own message
    // number, so the report tells which element was missing or unreadable.
    ZascReader* r = z->r;
    char name[kZascNameSize];
    if (Zasc_ReadString(r, name, sizeof name))
        return Zasc_Fail(z, 181);
    if (Zasc_ExpectObject(r, kZoFont))
        return Zasc_Fail(z, 182);
    if (Zasc_ExpectObject(r, kZoFonttype) || Zasc_SkipObject(r))
        return Zasc_Fail(z, 183);
    int family = 0;
    if (Zasc_ExpectObject(r, kZoFontfamily))
        return Zasc_Fail(z, 184);
    if (Zasc_ReadValueKeyword(r, &family) || Zasc_FinishObject(r))
        return Zasc_Fail(z, 185);
    if (Zasc_ExpectObject(r, kZoFontface) || Zasc_SkipObject(r))
        return Zasc_Fail(z, 186);
    ZascTextStyle style;
    style.name = name;
    if (Zasc_ExpectObject(r, kZoFontheight))
        return Zasc_Fail(z, 187);
    if (Zasc_ReadDimension(r, &style.height) || Zasc_FinishObject(r))
        return Zasc_Fail(z, 188);
    int32_t width = 0;
    if (Zasc_ExpectObject(r, kZoStrokewidth))
        return Zasc_Fail(z, 189);
    if (Zasc_ReadDimension(r, &width) || Zasc_FinishObject(r))
        return Zasc_Fail(z, 190);
    // The stroke width becomes a round aperture of that size: a width of 100 gives a pen of 100 by
    // 100, which the style keeps by its D-code.
    style.aperture = Dcode_Define(Dcode_TableOf(z->w), 1, width, width, 0.0, nullptr, nullptr);
    style.font = strokeFont(z, family == kZvSerif ? "roman.efn" : "simple.efn");
    z->textStyles.push_back(style);
    // The rest of FONT and of the style.
    return Zasc_SkipObject(r) || Zasc_SkipObject(r) ? 1 : 0;
}

// A part name of the import's part map; `taken` tells whether a definition has it already.
template <class Taken>
std::string partName(ZascImport* z, const char* name, int* counter, Taken taken)
{
    std::string buffer = name;
    // The name is rewritten in place and may grow, so the buffer gets room for the longest legal
    // name, or for the given one if that is longer, plus the terminator.
    buffer.resize(std::max<size_t>(buffer.size(), kCadxPartNameLength) + 1, '\0');
    Cadx_UniquePartName(&z->names, buffer.data());
    // Going through c_str() drops the padding zeros, which would otherwise count as part of the
    // string.
    std::string legal = buffer.c_str();
    // The legal name can still collide with a definition in the library. With the counter at 0 and
    // Wendrel0 also taken, the loop arrives at Wendrel1 and leaves the counter at 2, so the next
    // collision goes on from there.
    while (taken(legal.c_str()))
        legal = "Wendrel" + std::to_string((*counter)++);
    return legal;
}

// Pad numbers and component pin names both pass through here. buildCompDef relies on the same text
// giving the same legal name each time: it finds a pad by comparing this result with the name
// readPatternPad gave the pin.
std::string pinName(ZascImport* z, const char* text)
{
    std::string buffer = text;
    buffer.resize(std::max<size_t>(buffer.size(), kCadxPinNameLength) + 1, '\0');
    Cadx_UniquePinName(&z->names, buffer.data());
    return buffer.c_str();
}

// Collects a pad's fields, which may come in any order, until the pin can be made. The style
// points into the import's pad style list, so it is good only while no further style is added.
struct PadRead {
    std::string number;
    const ZascStyle* style = nullptr;
    bool hasPt = false;
    int32_t x = 0, y = 0;
    double rotation = 0;
    int flipped = 0;
};

// Reads a field's content and leaves its end to the caller's Zasc_FinishObject. That is why a case
// may return 0 without reading anything, as for kZoDefaultpindes, and the field is passed over.
int readPadField(ZascImport* z, PadRead* pad, int n)
{
    ZascReader* r = z->r;
    char text[kZascNameSize];
    switch (n) {
    case kZoPadnum:
        if (Zasc_ReadToken(r, text, sizeof text))
            return Zasc_Fail(z, 118);
        pad->number = text;
        return 0;
    case kZoPadstyleref:
        if (Zasc_ReadString(r, text, sizeof text))
            return Zasc_Fail(z, 118);
        if (!(pad->style = Zasc_FindStyle(z->padStyles, text)))
            return Zasc_FailNamed(z, 115, text);
        return 0;
    case kZoPt:
        if (Zasc_ReadPoint(r, &pad->x, &pad->y))
            return Zasc_Fail(z, 116);
        pad->hasPt = true;
        return 0;
    case kZoRotation: return Zasc_ReadReal(r, &pad->rotation) ? Zasc_Fail(z, 116) : 0;
    case kZoIsflipped: return Zasc_ReadBool(r, &pad->flipped) ? Zasc_Fail(z, 116) : 0;
    case kZoDefaultpindes: return 0;
    default: return Zasc_FailNamed(z, 117, Zasc_ObjectWord(n));
    }
}

int readPatternPad(ZascImport* z, PartDef* part)
{
    PadRead pad;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readPadField(z, &pad, n) || Zasc_FinishObject(z->r))
            return 1;
    // kZrNotExpected is the normal end of such a loop: no further object follows inside this one.
    // Any other result is a failure; the other readers here follow the same convention.
    if (k != kZrNotExpected)
        return 1;
    // Position, style and number are required; without their fields the rotation stays 0 and the
    // pad is not flipped.
    if (!pad.hasPt || !pad.style || pad.number.empty())
        return Zasc_Fail(z, 118);
    const std::string name = pinName(z, pad.number.c_str());
    const int mirror = pad.flipped ? 2 : 0;
    Workspace* w = z->w;
    if (pad.style->padstack) {
        // The pin is created without an angle, so the pad's rotation and mirroring have to be in
        // the padstack, or in the aperture for a single pad.
        Padstack* p = Cadx_RotatePadstack(w, pad.style->padstack, pad.rotation, mirror);
        Pin_Create(w, Part_Pins(part), p, pad.x, pad.y, kPinPadstack, -1, 0, name.c_str());
    } else {
        const int32_t ap = Cadx_RotateAperture(w, pad.style->aperture, pad.rotation, mirror);
        // Flipping swaps the side the style gives. A style on the bottom layer with a flipped pad
        // compares true with true and ends on top (0); a style without a layer and a flipped pad
        // ends on the bottom (1).
        const int bottom = (pad.style->layer && pad.style->layer->type == kLayerTypeBottom) != (pad.flipped != 0);
        Pin_Create(w, Part_Pins(part), nullptr, pad.x, pad.y, kPinSinglePad, ap, bottom ? 1 : 0, name.c_str());
    }
    return 0;
}

// Objects other than pads are skipped here without a message, whereas readPatternDef reports the
// ones it does not know.
int readMultilayer(ZascImport* z, PartDef* part)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        if (n == kZoPad ? readPatternPad(z, part) : Zasc_SkipObject(z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

int readPatternDef(ZascImport* z)
{
    char name[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name))
        return Zasc_Fail(z, 111);
    // Patterns go into the import's own temporary library, so their names are checked for
    // collisions only there and not against the design's parts.
    PartLib* lib = z->patternParts;
    const std::string legal =
        partName(z, name, &z->patternCounter, [lib](const char* n) { return Part_Find(lib, n) != nullptr; });
    PartDef* part = Part_Add(lib, legal.c_str());
    if (!part)
        return Zasc_FailNamed(z, 52, name);
    // The entry keeps the name as the file writes it, not the legal one, because component
    // definitions refer to the pattern by the file's name.
    ZascPattern entry {name, "", part, "", {}};
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoOriginalname) {
            char original[kZascNameSize];
            e = Zasc_ReadString(z->r, original, sizeof original) ? Zasc_Fail(z, 412) : 0;
            entry.original = original;
        } else if (n == kZoMultilayer) {
            e = readMultilayer(z, part);
        } else if (n == kZoLayercontents) {
            ZascContentsTarget target;
            target.items = Part_Graphic(part);
            target.refdesTexts = Part_RefdesItems(part);
            target.devnameTexts = Part_DevnameItems(part);
            e = Zasc_ReadLayerContents(z, &target);
            // The target is new for each layer contents, so a block without a REFPOINT leaves the
            // anchor of an earlier block in place, and a later REFPOINT replaces it.
            if (!e && target.hasRef)
                Part_SetAnchor(part, target.refX, target.refY);
        } else if (n != kZoPolykeepout) {
            Zasc_Warn(z, 413, Zasc_ObjectWord(n));
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    if (k != kZrNotExpected)
        return 1;
    z->patterns.push_back(entry);
    return 0;
}

struct CompPinRead {
    std::string name;
    std::string pad; // "" until mapped
};

// Expects pairs of a PADNUM followed by a COMPPINREF and writes each pad number into the pin it
// names. The pins must have been read already, so a definition's COMPPIN objects have to come
// before its ATTACHEDPATTERN.
int readPadPinMap(ZascImport* z, std::vector<CompPinRead>* pins)
{
    ZascReader* r = z->r;
    std::string pad;
    bool havePad = false;
    int n = 0, k = 0;
    char text[kZascNameSize];
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        if (n == kZoPadnum) {
            // An empty PADNUM delivers the closing bracket as its token, which must not be taken
            // for a pad number.
            if (Zasc_ReadToken(r, text, sizeof text) || r->kind == kZtClose)
                return Zasc_Fail(z, 153);
            pad = text;
            havePad = true;
        } else if (n == kZoComppinref) {
            if (!havePad)
                return Zasc_Fail(z, 151);
            if (Zasc_ReadString(r, text, sizeof text))
                return Zasc_Fail(z, 152);
            // Pins may share a name (a connector's mounting tabs): the first of the name not
            // mapped yet, else the first.
            auto named = [&](bool unmapped) {
                return std::find_if(pins->begin(), pins->end(), [&](const CompPinRead& p) {
                    return p.name == text && (!unmapped || p.pad.empty());
                });
            };
            // With two pins named MT, pairs for pads 5 and 6 fill the first and then the second. A
            // third pair for pad 7 finds none unmapped and overwrites the first pin's 5.
            auto pin = named(true);
            if (pin == pins->end())
                pin = named(false);
            if (pin == pins->end())
                return Zasc_FailNamed(z, 154, text);
            pin->pad = pad;
            // A pad number serves one pin: the next COMPPINREF needs a PADNUM of its own, or it
            // fails with message 151.
            havePad = false;
        } else {
            Zasc_Warn(z, 143, Zasc_ObjectWord(n));
            return 1;
        }
        if (Zasc_FinishObject(r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

int readAttachedPattern(ZascImport* z, std::string* pattern, std::vector<CompPinRead>* pins)
{
    int n = 0, k = 0;
    char text[kZascNameSize];
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoPatternname) {
            e = Zasc_ReadString(z->r, text, sizeof text) ? Zasc_Fail(z, 132) : 0;
            *pattern = text;
        } else if (n == kZoPadpinmap) {
            e = readPadPinMap(z, pins);
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    // The pattern name is required even if a pad map was read, because buildCompDef has nothing to
    // copy without it.
    return k == kZrNotExpected && !pattern->empty() ? 0 : Zasc_Fail(z, 132);
}

// The pattern's content copied into the new definition, whose mapped pins take the component's
// pin names.
int buildCompDef(ZascImport* z, PartDef* part, ZascPattern* entry, const std::vector<CompPinRead>& pins)
{
    const ZascPattern* pattern = Zasc_FindPattern(z->patterns, entry->pattern.c_str());
    if (!pattern)
        return Zasc_FailNamed(z, 420, entry->pattern.c_str());
    // Kept as a copy because Part_Copy may replace the definition's name with the pattern's;
    // Part_SetName then restores it.
    const std::string name = part->name;
    Part_Copy(z->w, pattern->part, part);
    Part_SetName(part, name.c_str());
    // Pins are searched by their pad numbers, so renaming waits until all are found. If pad 1
    // takes the name 2 and pad 2 the name 1, renaming at once could make the search for pad 2 hit
    // the first pin again.
    std::vector<std::pair<Pin*, std::string>> renames;
    for (const CompPinRead& p : pins) {
        // A pin without a pad changes nothing in the definition; likewise, a pad that no pin is
        // mapped to keeps its number as its name.
        if (p.pad.empty())
            continue;
        const std::string padName = pinName(z, p.pad.c_str());
        Pin* pin = Part_Pins(part)->first;
        while (pin && padName != pin->name)
            pin = pin->next;
        if (!pin)
            return Zasc_FailNamed(z, 415, p.pad.c_str());
        renames.emplace_back(pin, pinName(z, p.name.c_str()));
    }
    // Has to run between the search and the renaming, while the pin names are still the pad
    // numbers. The entries follow the order of the part's pins, unmapped ones included.
    for (Pin* pin = Part_Pins(part)->first; pin; pin = pin->next)
        entry->padNumbers.emplace_back(pin->name);
    for (const auto& [pin, pinText] : renames)
        Pin_SetName(pin, pinText.c_str());
    return 0;
}

// A definition's attribute: "VariantOf" names the part whose device the definition is, placed
// with another footprint (this program writes it); others are passed over.
int readVariantOf(ZascImport* z, std::string* variantOf)
{
    char name[kZascNameSize], value[kZascNameSize];
    // An attribute whose name or value cannot be read as a string is passed over and does not end
    // the import.
    if (Zasc_ReadString(z->r, name, sizeof name) || Zasc_ReadString(z->r, value, sizeof value))
        return 0;
    if (std::string(name) == "VariantOf")
        *variantOf = value;
    return 0;
}

int readCompDef(ZascImport* z)
{
    char name[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name))
        return Zasc_Fail(z, 161);
    DesignData* d = Dsn_Of(z->w);
    PartLib* lib = d ? d->partLibs[0] : nullptr;
    // Component definitions go straight into the design's first part library. Without a design or
    // library, no name counts as taken and no part is made, which is reported as message 162.
    const std::string legal =
        partName(z, name, &z->compCounter, [lib](const char* n) { return lib && Part_Find(lib, n) != nullptr; });
    PartDef* part = lib ? Part_Add(lib, legal.c_str()) : nullptr;
    if (!part)
        return Zasc_FailNamed(z, 162, name);
    ZascPattern entry {name, "", part, "", {}};
    std::vector<CompPinRead> pins;
    std::string variantOf;
    int n = 0, k = 0;
    char text[kZascNameSize];
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoComppin) {
            e = Zasc_ReadString(z->r, text, sizeof text) ? Zasc_Fail(z, 416) : 0;
            pins.push_back({text, ""});
        } else if (n == kZoAttachedpattern) {
            e = readAttachedPattern(z, &entry.pattern, &pins);
        } else if (n == kZoOriginalname) {
            e = Zasc_ReadString(z->r, text, sizeof text) ? Zasc_Fail(z, 112) : 0;
            entry.original = text;
        } else if (n == kZoAttr) {
            e = readVariantOf(z, &variantOf);
        } else if (n != kZoCompheader && n != kZoAttachedsymbol) {
            Zasc_Warn(z, 113, Zasc_ObjectWord(n));
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    // The part is built only after the whole definition is read, since pattern, pins and pad map
    // come from separate objects. The variant mark follows, so that copying the pattern cannot
    // undo it.
    if (k != kZrNotExpected || buildCompDef(z, part, &entry, pins))
        return 1;
    if (!variantOf.empty() && Cadx_MarkPartVariantOf(part, variantOf.c_str()))
        return Zasc_FailNamed(z, 162, name);
    // Growing this list can move its entries, so pointers to them may be kept only once the last
    // definition has been read.
    z->compDefs.push_back(entry);
    return 0;
}

} // namespace

// Names are resolved while reading, so the file has to define things before their use: pad styles
// before the patterns with those pads, and patterns before the component definitions that attach
// them.
int Zasc_ReadLibrary(ZascImport* z)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        switch (n) {
        case kZoTextstyledef: e = readTextStyle(z); break;
        case kZoPadstyledef: e = Zasc_ReadStyle(z, false); break;
        case kZoViastyledef: e = Zasc_ReadStyle(z, true); break;
        case kZoPatterndef: e = readPatternDef(z); break;
        case kZoCompdef: e = readCompDef(z); break;
        // An unknown object at this level ends the import, although it is reported through
        // Zasc_Warn; inside a pattern or component definition it is reported and passed over.
        default: Zasc_Warn(z, 103, Zasc_ObjectWord(n)); return 1;
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Fonts: faces found through fontconfig, opened and rendered with FreeType; text metrics, glyph
// images, glyph outlines and the list of installed TrueType faces.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/gdi/internal/gdi_font.h"
#include "platform/gdi/internal/gdi_libs.h"

// Turns a font request or a file path into a GdiFont backed by a FreeType face, and serves
// metrics, one-bit glyph images, unscaled outlines and name strings. For a request findFace picks
// the file, and openFont loads, sizes and measures it, with a fixed file as the fallback. The
// stock font of an unseen run can start from built-in figures instead, and faceOf opens its face
// when first needed. Both libraries start on demand through one process-wide Engine, whose count
// of open faces tells shutdownFonts whether FreeType can be closed.
struct GdiFontFace {
    FT_Face face = nullptr;
    // Keyed by character. An unordered_map does not move its elements when it grows, so the
    // pointers glyphOf hands out last until the font is destroyed.
    std::unordered_map<uint32_t, gdi_core::Glyph> glyphs;
    // The first and last character of the face's map, found by a walk of the whole map the first
    // time they are asked for: a printed text asks for each glyph.
    bool charRangeKnown = false;
    uint32_t firstChar = 0, lastChar = 0;
};

using namespace gdi_core;

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The largest em in pixels that emFor returns.
constexpr int32_t kMaxEm = 16384;

// The stock and dialog fonts are made on first request and kept until shutdownFonts. `fonts` goes
// up when a face is attached to a font, so a font whose face is still unopened is not in it.
struct Engine {
    FT_Library library = nullptr;
    bool fontconfig = false;
    bool unseen = false; // a batch run: the default face is the fallback file, fontconfig not asked
    int fonts = 0; // live fonts, whose faces the library owns
    GdiFont* stock = nullptr;
    GdiFont* dialog = nullptr;
};

Engine& engine()
{
    // Process-wide: the font engine is opened once for the program.
    static Engine e;
    return e;
}

// The libraries' tables, for calls made once library() or fontconfigReady() has mapped them.
const gdi_libs::FreeType& ft() { return *gdi_libs::freeType(); }
const gdi_libs::Fontconfig& fc() { return *gdi_libs::fontconfig(); }

FT_Library library()
{
    Engine& e = engine();
    // The table is checked first because ft() dereferences it. A failure leaves the library null,
    // so the next call tries again.
    if (!e.library && (!gdi_libs::freeType() || ft().FT_Init_FreeType(&e.library) != 0))
        e.library = nullptr;
    return e.library;
}

bool fontconfigReady()
{
    Engine& e = engine();
    // Success is remembered and failure is not, so a later call makes another attempt.
    if (!e.fontconfig)
        e.fontconfig = gdi_libs::fontconfig() && fc().FcInit() == FcTrue;
    return e.fontconfig;
}

// The file and face index fontconfig chooses for a request; false when it chooses nothing.
bool findFace(const GdiLogFont& request, std::string* path, int* index)
{
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    std::string family(request.faceName, strnlen(request.faceName, sizeof request.faceName));
    // Stands before fontconfigReady so that an unseen run asking for the default face does not
    // start fontconfig. A named face is still looked up.
    if (family.empty() && engine().unseen)
        return false;
    if (!fontconfigReady())
        return false;
    if (family.empty())
        family = "sans-serif";
    FcPattern* pattern = fc().FcPatternCreate();
    if (!pattern)
        return false;
    // Zero or a negative weight means normal; 1200 is cut to 1000.
    int weight = request.weight > 0 ? std::clamp(request.weight, 1, 1000) : kGdiWeightNormal;
    fc().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale, so the OpenType value has to be converted.
    fc().FcPatternAddInteger(pattern, FC_WEIGHT, fc().FcWeightFromOpenType(weight));
    fc().FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // openFont refuses faces that cannot be scaled, so they are ruled out of the match here.
    fc().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the pattern: the configuration's
    // rules first, then the defaults for what is still unset.
    fc().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc().FcFontMatch(nullptr, pattern, &result);
    fc().FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    int faceIndex = 0;
    // The file string belongs to the match, so it is copied into the path before the match is
    // destroyed.
    bool found = fc().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        *path = reinterpret_cast<const char*>(file);
        if (fc().FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch)
            faceIndex = 0;
        *index = faceIndex;
    }
    fc().FcPatternDestroy(match);
    return found;
}

// From 26.6 fixed point to whole pixels, rounding up: 64 gives 1 and 65 gives 2.
int32_t ceil26(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }

// The em size for a requested height: negative the em itself, positive the cell height.
int32_t emFor(FT_Face face, int32_t height)
{
    if (height == 0)
        return kGdiFontDefaultHeight;
    // The height is limited before the sign is turned, as negating the smallest int32_t would
    // overflow. A height of -20 gives an em of 20.
    if (height < 0)
        return std::clamp<int32_t>(-std::max(height, -kMaxEm), 1, kMaxEm);
    // The descender is normally negative, so subtracting it adds the part below the baseline.
    int64_t cell = int64_t {face->ascender} - face->descender;
    // Without usable design metrics there is nothing to scale by, and a zero cell would be a
    // division by zero; the height then serves as the em.
    if (cell <= 0 || face->units_per_EM == 0)
        return std::clamp(height, 1, kMaxEm);
    // Adding half the divisor rounds to nearest. With 1000 units per em, ascender 900 and
    // descender -300, a height of 20 gives (20000 + 600) / 1200 = 17.
    int64_t em = (int64_t {height} * face->units_per_EM + cell / 2) / cell;
    return static_cast<int32_t>(std::clamp<int64_t>(em, 1, kMaxEm));
}

// Needs the face attached and its pixel size set, since it reads the scaled metrics and renders a
// glyph.
void measure(GdiFont* font)
{
    FT_Face face = font->face->face;
    const FT_Size_Metrics& m = face->size->metrics;
    GdiTextMetrics& tm = font->metrics;
    tm.ascent = ceil26(m.ascender);
    // FreeType gives the descender as a negative number below the baseline; the metrics hold it as
    // a positive depth.
    tm.descent = ceil26(-m.descender);
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - font->em);
    tm.externalLeading = std::max(0, ceil26(m.height) - tm.height);
    tm.maxCharWidth = ceil26(m.max_advance);
    // The advance of 'x' stands for the average width, with half the em when it cannot be
    // rendered. The glyph stays in the cache.
    const Glyph* x = glyphOf(font, 'x');
    tm.aveCharWidth = x ? x->advance : font->em / 2;
}

void destroyFont(GdiFont* font)
{
    retire(font);
    // A font made without a face has nothing to close and was not counted, so the counter goes
    // down only together with a face.
    if (font->face) {
        ft().FT_Done_Face(font->face->face);
        delete font->face;
        --engine().fonts;
    }
    delete font;
}

GdiFont* openFont(const std::string& path, int index, int32_t height)
{
    FT_Library lib = library();
    if (!lib || path.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (ft().FT_New_Face(lib, path.c_str(), index, &face) != 0)
        return nullptr;
    auto* font = new (std::nothrow) GdiFont;
    auto* holder = new (std::nothrow) GdiFontFace;
    // The scalability test comes before the size request. Either allocation may have failed, which
    // is harmless below because deleting null does nothing.
    if (!font || !holder || !FT_IS_SCALABLE(face) ||
        ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emFor(face, height))) != 0) {
        // The face does not belong to the font yet and has not been counted, so the three pieces
        // are released one by one.
        delete font;
        delete holder;
        ft().FT_Done_Face(face);
        return nullptr;
    }
    holder->face = face;
    font->face = holder;
    font->index = index;
    font->em = emFor(face, height);
    ++engine().fonts;
    // From here the font owns its face and is counted, so a failure is undone through destroyFont,
    // which takes back both. The file name is stored inside guarded because copying it can run out
    // of memory.
    if (!guarded(false, [&] {
            font->file = path;
            measure(font);
            return enroll(font);
        })) {
        destroyFont(font);
        return nullptr;
    }
    return font;
}

// The fallback face's metrics at the stock size as FreeType gives them, and the advances of ' ' to
// '~' at that size (a test holds both to the installed face): a batch run nobody watches lays its
// bars out and measures their labels with them, and opens the face only when it draws text or
// measures other characters. At every start that face was a third of the loading, and then the
// glyphs of the layer bar's labels a sixth of a small import with FreeType mapped for them.
constexpr GdiTextMetrics kFallbackStockMetrics {17, 13, 4, 4, 0, 7, 24};
// Indexed by the character minus ' ', 95 entries in all: 'A' is entry 65 - 32 = 33, an advance of
// 9 pixels.
constexpr int8_t kFallbackStockAdvances['~' - ' ' + 1] = {
    4, 5, 5, 11, 8, 12, 11, 3, 5, 5, 7, 11, 4, 5, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8,  // ' ' to '7'
    8, 8, 4, 4, 11, 11, 11, 7, 13, 9, 9, 9, 10, 8, 7, 10, 10, 3, 3, 8, 7, 11, 10, 10, // '8' to 'O'
    8, 10, 8, 9, 7, 10, 9, 11, 8, 7, 10, 5, 4, 5, 11, 7, 7, 8, 8, 7, 8, 8, 4, 8,  // 'P' to 'g'
    8, 3, 3, 7, 3, 13, 8, 8, 8, 8, 5, 7, 5, 8, 7, 9, 7, 7, 7, 8, 4, 8, 11,         // 'h' to '~'
};
// The size of the face file those figures are of (fonts-dejavu-core 2.37): another file is opened.
constexpr off_t kFallbackFontBytes = 759720;

// The batch run's stock font: the fallback face, not yet opened; null when its file cannot be read
// (as opening it would have found) or is not the one the figures are of.
GdiFont* unopenedStockFont()
{
    struct stat st {};
    // The figures are used only when the file has exactly the expected size. Otherwise
    // Gdi_GetStockFont gets null and goes on to Gdi_CreateFont, which opens and measures a face.
    if (access(kFallbackFont, R_OK) != 0 || stat(kFallbackFont, &st) != 0 || st.st_size != kFallbackFontBytes)
        return nullptr;
    auto* font = new (std::nothrow) GdiFont;
    if (!font)
        return nullptr;
    font->index = 0;
    font->em = kGdiFontDefaultHeight;
    font->metrics = kFallbackStockMetrics;
    // Lets advanceOf answer for ' ' to '~' without a face.
    font->advances = kFallbackStockAdvances;
    if (!guarded(false, [&] {
            font->file = kFallbackFont;
            return enroll(font);
        })) {
        // There is no face to close and nothing was counted, so a plain delete is enough.
        delete font;
        return nullptr;
    }
    return font;
}

// The font's face, opened now for a font made without it; null when it cannot be opened.
GdiFontFace* faceOf(GdiFont* font)
{
    if (font->face)
        return font->face;
    FT_Library lib = library();
    FT_Face face = nullptr;
    // A failure is not recorded, so the next request for the face tries to open the file again.
    if (!lib || ft().FT_New_Face(lib, font->file.c_str(), font->index, &face) != 0)
        return nullptr;
    auto* holder = new (std::nothrow) GdiFontFace;
    // The em was settled when the font was made, so it is used as it is; the metrics are not
    // measured again either.
    if (!holder || !FT_IS_SCALABLE(face) || ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->em)) != 0) {
        delete holder;
        ft().FT_Done_Face(face);
        return nullptr;
    }
    holder->face = face;
    font->face = holder;
    ++engine().fonts;
    return holder;
}

// FT_CURVE_TAG keeps the bits that give the point's kind and drops the other flags. What is
// neither on the curve nor cubic is a quadratic control point.
int kindOfTag(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON: return kGdiOnCurve;
    case FT_CURVE_TAG_CUBIC: return kGdiCubic;
    default: return kGdiQuadratic;
    }
}

} // namespace

namespace gdi_core {

GdiFont* fontOf(GdiDC* dc)
{
    // Can still be null when no stock font could be opened.
    return dc->font ? dc->font : Gdi_GetStockFont();
}

const Glyph* glyphOf(GdiFont* font, uint32_t character)
{
    GdiFontFace* holder = faceOf(font);
    if (!holder)
        return nullptr;
    auto& cache = holder->glyphs;
    auto found = cache.find(character);
    if (found != cache.end())
        return &found->second;
    FT_Face face = holder->face;
    // An unmapped character gets index 0, the face's missing-glyph image, so it is loaded and
    // cached like the others instead of failing.
    FT_UInt index = ft().FT_Get_Char_Index(face, character);
    // One bit per pixel is asked for both in hinting and in rendering. A glyph that fails to load
    // is not cached and is tried again next time.
    if (ft().FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank such as the space has no rows, so its pixel mode does not matter.
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return nullptr;
    Glyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int32_t>(bitmap.width);
    glyph.rows = static_cast<int32_t>(bitmap.rows);
    glyph.pitch = std::abs(bitmap.pitch);
    // The advance is rounded to the nearest pixel: 480, which is 7.5 pixels, gives 512 >> 6 = 8.
    glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    try {
        // The slot's bitmap is overwritten by the next glyph loaded into this face, so the bits
        // are copied out.
        glyph.bits.resize(static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.rows));
        for (int32_t r = 0; r < glyph.rows; ++r) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            std::memcpy(glyph.bits.data() + static_cast<size_t>(r) * static_cast<size_t>(glyph.pitch), row,
                        static_cast<size_t>(glyph.pitch));
        }
        return &cache.emplace(character, std::move(glyph)).first->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::optional<int32_t> advanceOf(GdiFont* font, uint32_t character)
{
    // Characters in the table's range are answered from it, so measuring plain ASCII text leaves
    // an unopened face closed; others go through glyphOf and open it.
    if (font->advances && character >= ' ' && character <= '~')
        return font->advances[character - ' '];
    const Glyph* g = glyphOf(font, character);
    // An empty result means the glyph could not be had, which keeps it apart from a real advance
    // of 0.
    return g ? std::optional<int32_t>(g->advance) : std::nullopt;
}

void shutdownFonts()
{
    Engine& e = engine();
    for (GdiFont** font : {&e.stock, &e.dialog}) {
        // A font that is still selected is left alive with its face, which also keeps the library
        // open below.
        if (*font && (*font)->selections == 0) {
            destroyFont(*font);
            *font = nullptr;
        }
    }
    // Closing FreeType also destroys the faces it still owns, and live fonts would be left
    // pointing at them, so it waits until none is open.
    if (e.fonts == 0 && e.library) {
        ft().FT_Done_FreeType(e.library);
        e.library = nullptr;
    }
    // Clearing the flag lets fontconfigReady start the library again if a font is asked for later.
    if (e.fontconfig) {
        fc().FcFini();
        e.fontconfig = false;
    }
}

} // namespace gdi_core

GdiFont* Gdi_CreateFont(const GdiLogFont* logFont)
{
    if (!logFont)
        return nullptr;
    return guarded(static_cast<GdiFont*>(nullptr), [&] {
        std::string path;
        int index = 0;
        // The fallback file is opened both when fontconfig chooses nothing and when the file it
        // chose cannot be opened at this height.
        GdiFont* font = findFace(*logFont, &path, &index) ? openFont(path, index, logFont->height) : nullptr;
        return font ? font : openFont(kFallbackFont, 0, logFont->height);
    });
}

// Has its effect on later lookups; a stock font that already exists is kept.
void Gdi_SetUnseen(bool unseen) { engine().unseen = unseen; }

GdiFont* Gdi_CreateFontFromFile(const char* path, int faceIndex, int32_t height)
{
    if (!path)
        return nullptr;
    // The caller named the file, so a failure gives null and no fallback face is tried.
    return guarded(static_cast<GdiFont*>(nullptr), [&] { return openFont(path, faceIndex, height); });
}

int Gdi_DeleteFont(GdiFont* font)
{
    font = live(font, Kind::Font);
    if (!font)
        return 0;
    // Deleting a stock font counts as success but does nothing, because the engine keeps the
    // pointer and hands it out again.
    if (font->stock)
        return 1;
    // A selected font is refused, as the DCs that hold it would be left with a dead pointer.
    if (font->selections > 0)
        return 0;
    destroyFont(font);
    return 1;
}

GdiFont* Gdi_GetStockFont()
{
    Engine& e = engine();
    if (!e.stock) {
        // The negative height asks for this em size, not a cell height, so the result does not
        // depend on the face's proportions.
        GdiLogFont request {-kGdiFontDefaultHeight, kGdiWeightNormal, false, ""};
        e.stock = e.unseen ? unopenedStockFont() : nullptr;
        // Reached in a normal run, and in an unseen one when the built-in figures could not be
        // used.
        if (!e.stock)
            e.stock = Gdi_CreateFont(&request);
        if (e.stock)
            e.stock->stock = true;
    }
    return e.stock;
}

GdiFont* Gdi_GetStockDialogFont()
{
    Engine& e = engine();
    if (!e.dialog) {
        GdiLogFont request {-kGdiDialogFontEm, kGdiWeightNormal, false, ""};
        // Copying one byte less than the array holds leaves its last byte zero from the
        // initialisation, so the name stays terminated.
        std::strncpy(request.faceName, kGdiDialogFontFace, sizeof request.faceName - 1);
        e.dialog = Gdi_CreateFont(&request);
        if (e.dialog)
            e.dialog->stock = true;
    }
    return e.dialog;
}

const char* Gdi_GetFontFile(GdiFont* font)
{
    font = live(font, Kind::Font);
    // The text belongs to the font and goes with it; a font that is not live gives an empty
    // string.
    return font ? font->file.c_str() : "";
}

int Gdi_GetFontDesign(GdiFont* font, GdiFontDesign* design)
{
    font = live(font, Kind::Font);
    GdiFontFace* holder = font && design ? faceOf(font) : nullptr;
    if (!holder)
        return 0;
    FT_Face face = holder->face;
    if (!holder->charRangeKnown) {
        FT_UInt index = 0;
        FT_ULong first = ft().FT_Get_First_Char(face, &index);
        FT_ULong last = first;
        // An index of 0 marks the end of the map. If the first lookup already gives 0 the loop
        // does not run, and both ends of the range are the same value.
        for (FT_ULong code = first; index != 0; code = ft().FT_Get_Next_Char(face, code, &index))
            last = code;
        holder->firstChar = static_cast<uint32_t>(first);
        holder->lastChar = static_cast<uint32_t>(last);
        holder->charRangeKnown = true;
    }
    design->unitsPerEm = face->units_per_EM;
    design->ascender = face->ascender;
    design->descender = face->descender;
    // The gap is what the line height has beyond ascender and descender: 1200 with 900 and -250
    // leaves 50. A smaller height gives 0.
    design->lineGap = std::max(0, face->height - (face->ascender - face->descender));
    design->firstChar = holder->firstChar;
    design->lastChar = holder->lastChar;
    return 1;
}

int Gdi_GetGlyphOutline(GdiFont* font, uint32_t character, GdiGlyphInfo* info, GdiOutlinePoint* points,
                        int32_t pointCapacity, int32_t* contourEnds, int32_t contourCapacity)
{
    font = live(font, Kind::Font);
    GdiFontFace* holder = font && info ? faceOf(font) : nullptr;
    if (!holder)
        return 0;
    FT_Face face = holder->face;
    FT_UInt index = ft().FT_Get_Char_Index(face, character);
    // Without scaling and hinting the coordinates stay in the face's design units, so the font's
    // pixel size plays no part.
    if (ft().FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return 0;
    const FT_Outline& outline = face->glyph->outline;
    *info = GdiGlyphInfo {static_cast<int32_t>(face->glyph->metrics.horiAdvance), outline.n_points, outline.n_contours};
    // With both arrays null the call just reports the counts, so a caller can size its arrays and
    // call again.
    if (!points && !contourEnds)
        return 1;
    // The info has already been filled in at this point, so a caller whose arrays are too small
    // still learns the sizes needed.
    if (!points || !contourEnds || pointCapacity < outline.n_points || contourCapacity < outline.n_contours)
        return 0;
    for (int i = 0; i < outline.n_points; ++i) {
        const FT_Vector& p = outline.points[i];
        points[i] = GdiOutlinePoint {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), kindOfTag(outline.tags[i])};
    }
    for (int c = 0; c < outline.n_contours; ++c)
        contourEnds[c] = outline.contours[c];
    return 1;
}

int Gdi_EnumTrueTypeFaces(int (*callback)(const GdiFaceInfo* face, void* data), void* data)
{
    if (!callback || !fontconfigReady())
        return 0;
    FcPattern* pattern = fc().FcPatternBuild(nullptr, FC_FONTFORMAT, FcTypeString, "TrueType", static_cast<char*>(nullptr));
    FcObjectSet* objects =
        fc().FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    // If either query object is missing there is no set; the loop is skipped, and the call answers
    // 1 without a callback.
    FcFontSet* set = pattern && objects ? fc().FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        // These strings belong to the set destroyed below, so the callback has to copy what it
        // wants to keep.
        FcChar8* values[4] = {};
        const char* objectNames[4] = {FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE};
        for (int k = 0; k < 4; ++k) {
            if (fc().FcPatternGetString(set->fonts[i], objectNames[k], 0, &values[k]) != FcResultMatch)
                values[k] = nullptr;
        }
        int index = 0;
        if (fc().FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        auto text = [](const FcChar8* v) { return v ? reinterpret_cast<const char*>(v) : ""; };
        GdiFaceInfo face {text(values[0]), text(values[1]), text(values[2]), text(values[3]), index};
        // A callback result of 0 ends the listing early; the cleanup below still runs.
        if (!callback(&face, data))
            break;
    }
    if (set)
        fc().FcFontSetDestroy(set);
    if (objects)
        fc().FcObjectSetDestroy(objects);
    if (pattern)
        fc().FcPatternDestroy(pattern);
    return 1;
}

// Copies the first name record that matches platform, language and name id, and returns its length
// in 16-bit units; -1 means failure or no match. The face is opened for this call alone and does
// not enter the engine's count.
int Gdi_ReadFontNameString(const char* path, int platform, int language, int nameId, uint16_t* out, int capacity)
{
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || !path || !out || capacity < 0 || ft().FT_New_Face(lib, path, 0, &face) != 0)
        return -1;
    int result = -1;
    const FT_UInt count = ft().FT_Get_Sfnt_Name_Count(face);
    // The loop stops once a match has set the result, even to a length of 0.
    for (FT_UInt i = 0; i < count && result < 0; ++i) {
        FT_SfntName name;
        if (ft().FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != platform || name.language_id != language ||
            name.name_id != nameId)
            continue;
        // Two bytes make one unit, and what exceeds the capacity is cut off. No terminating zero
        // is written, so the caller has to use the returned length.
        const int length = std::min<int>(static_cast<int>(name.string_len / 2), capacity);
        for (int k = 0; k < length; ++k)
            out[k] = static_cast<uint16_t>((name.string[2 * k] << 8) | name.string[2 * k + 1]);
        result = length;
    }
    ft().FT_Done_Face(face);
    return result;
}

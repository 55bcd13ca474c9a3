// The panel settings file and the vent pattern file.
#include "designfile/dsn_panel_files.h"

#include <cstring>
#include <ctime>
#include <string_view>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_panel_records.h"
#include "designfile/dsn_poly_pattern.h"
#include "designfile/internal/dsn_messages.h"
#include "model/aperture_base.h"
#include "model/geom_arc.h"
#include "model/poly_params.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "platform/os/os_path.h"

namespace {

// Builds and parses two small text files, one for panel set-up and symbol placements and one for a
// single vent pattern. Writing collects the header, sections and end keyword in a DsnOut, and
// writeFile then stores the finished text. Reading goes through one DsnLexer: readHeader checks
// kind and version, the section readers fill copies, and the caller's records change once the
// whole text was accepted. DsnPanelFileResult keeps a malformed file (error set) apart from one of
// another kind (error 0). Dsn_ReadVentFile relies on that difference when it falls back to a fill
// pattern file.
constexpr const char* kSettingsFile = "*PANELSETTINGSFILE";
constexpr const char* kEndSettingsFile = "*END_PANELSETTINGSFILE";
constexpr const char* kVentFile = "*VENTPATTERNFILE";
constexpr const char* kEndVentFile = "*END_VENTPATTERNFILE";
// Serves both as the version written and as the highest one readHeader accepts, so raising it also
// widens what can be read.
constexpr double kFileVersion = 1.0;
constexpr int kMsgPanelFiles = 880;

// The aperture a fill block's slot names by its D-code number; null for none.
const Aperture* slotAperture(const DcodeTable* table, int32_t number)
{
    // A slot of 0 and a missing table both give null, and the callers then pass over the slot.
    return number != 0 && table ? Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(number)) : nullptr;
}

// Compares without regard to letter case. The lengths must match first, so a prefix of a keyword
// is no match.
bool is(std::string_view token, const char* word)
{
    size_t n = std::strlen(word);
    if (token.size() != n)
        return false;
    // Setting bit 0x20 maps capitals to small letters: 'V' (0x56) and 'v' (0x76) both become 0x76.
    for (size_t i = 0; i < n; ++i)
        if ((token[i] | 0x20) != (word[i] | 0x20) && token[i] != word[i])
            return false;
    return true;
}

// Returns non-zero when the text could not be added. The CREATED text is read back as loose tokens
// that readHeader skips, so it must not contain VERSION or *END_HEADER as a word.
int putHeader(DsnOut* out, const char* kind, const char* created)
{
    return Dsn_Put(out, "%s\n*HEADER\nVERSION %lf\nCREATED %s\n*END_HEADER\n\n", kind, kFileVersion,
                   created ? created : "");
}

// The kind keyword, then a header whose VERSION is at most 1.0. False, with the lexer failed only
// when a header value was malformed, for anything else.
bool readHeader(DsnLexer* lex, const char* kind)
{
    if (!is(lex->next(), kind) || !is(lex->next(), "*HEADER"))
        return false;
    // Stays false until a VERSION is seen, so a header without one is refused; with several, the
    // last decides.
    bool versionOk = false;
    for (std::string_view t = lex->next(); !is(t, "*END_HEADER"); t = lex->next()) {
        // An empty token means the input has ended. Without this test the loop would wait forever
        // for *END_HEADER.
        if (t.empty())
            return lex->fail(kDsnLexTruncated);
        if (!is(t, "VERSION"))
            continue;
        double version = 0.0;
        if (!lex->readDouble(&version))
            return false;
        versionOk = version <= kFileVersion;
    }
    return versionOk;
}

// Error and line are filled from the lexer only if it failed. With ok false and error 0, the text
// was not malformed but was not accepted either, for example another kind or a later version.
DsnPanelFileResult resultOf(const DsnLexer& lex, bool ok)
{
    DsnPanelFileResult r;
    r.ok = ok && !lex.failed();
    r.error = lex.failed() ? lex.error() : 0;
    r.line = lex.failed() ? lex.errorLine() : 0;
    return r;
}

// An empty text is how the builders report failure, so nothing is written then and an existing
// file stays as it is.
bool writeFile(const char* path, const std::string& text)
{
    return path && !text.empty() && Os_WriteFileAtomic(path, text.data(), text.size());
}

// Sections may come in any order or be absent; other tokens are passed over one at a time. Values
// go straight into the arguments, so the caller hands in copies.
bool readSettings(Workspace* w, DsnLexer* lex, PanelSettings* into, PanelSymbolList* placements)
{
    if (!readHeader(lex, kSettingsFile))
        return false;
    for (std::string_view t = lex->next(); !is(t, kEndSettingsFile); t = lex->next()) {
        if (t.empty())
            return lex->fail(kDsnLexTruncated);
        bool ok = true;
        if (Dsn_Is(t, kSecPeSettings))
            ok = Dsn_ReadPanelSettings(lex, into);
        else if (Dsn_Is(t, kSecPeSymbols))
            ok = Dsn_ReadPanelSymbols(w, lex, placements);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::string Dsn_CreatedNow()
{
    // If the local time cannot be had, the zeroed buffer gives an empty string.
    std::time_t now = std::time(nullptr);
    char text[64] = {};
    std::tm local {};
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

// The settings are not const because Dsn_WritePanelSettings may overwrite the four side borders
// with the common one. Placements are written without their placed position.
std::string Dsn_PanelSettingsText(PanelSettings* settings, const PanelSymbolList* symbols, const char* created)
{
    DsnOut out;
    // Each writer returns non-zero on failure, so the chain stops at the first one and no partial
    // text gets out.
    if (!settings || putHeader(&out, kSettingsFile, created) || Dsn_WritePanelSettings(&out, settings) ||
        Dsn_WritePanelSymbols(&out, symbols, false) || Dsn_Put(&out, "%s\n\n", kEndSettingsFile))
        return std::string();
    return out.text;
}

int Dsn_WritePanelSettingsFile(const char* path, PanelSettings* settings, const PanelSymbolList* symbols)
{
    return writeFile(path, Dsn_PanelSettingsText(settings, symbols, Dsn_CreatedNow().c_str())) ? 0 : 1;
}

DsnPanelFileResult Dsn_ReadPanelSettingsText(Workspace* w, const char* data, size_t size, PanelSettings* settings,
                                   PanelSymbolList* symbols)
{
    DsnLexer lex(data, size);
    if (!settings || !symbols)
        return DsnPanelFileResult{};
    // The copy starts from the present values, so a setting the file leaves out keeps its value.
    PanelSettings copy(*settings);
    PanelSymbolList read;
    bool ok = readSettings(w, &lex, &copy, &read);
    DsnPanelFileResult r = resultOf(lex, ok);
    if (!r.ok)
        return r;
    *settings = copy;
    symbols->AppendCopies(read);
    r.missingPlacementLine = lex.openState().missingPlacementLine;
    r.missingPlacementSymbol = lex.openState().missingPlacementSymbol;
    return r;
}

// A file that cannot be read, or is of another kind, gives false without a message; the caller has
// to tell the user if that matters.
bool Dsn_ReadPanelSettingsFile(Workspace* w, const char* path, PanelSettings* settings, PanelSymbolList* symbols)
{
    std::string data;
    if (!path || !Os_ReadFile(path, data))
        return false;
    DsnPanelFileResult r = Dsn_ReadPanelSettingsText(w, data.data(), data.size(), settings, symbols);
    if (!r.ok && r.error)
        Msg_ReportMessage(kSevError, kMsgDesignRecords, r.error, path, r.line, "");
    // The placement had nothing to be placed with; the user hears which, as a design's open says.
    if (r.ok && r.missingPlacementLine > 0)
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 33, path, r.missingPlacementLine,
                          r.missingPlacementSymbol.c_str());
    return r.ok;
}

bool Dsn_LoadPanelDefaults(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return false;
    char folder[1024] = {};
    Pref_ReadString("Preferences", "Panel_Settings_Lib_Path", "", folder, sizeof folder);
    std::string path = folder;
    // A folder "lib" gives "lib/Defaults.pan", and "lib/" gives the same. With no folder set, the
    // bare name is opened relative to the current directory.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Defaults.pan";
    std::string data;
    if (!Os_ReadFile(path.c_str(), data))
        return false;
    return Dsn_ReadPanelSettingsFile(w, path.c_str(), panel->settings, panel->symbolPlacements);
}

std::string Dsn_VentFileText(const VentPattern* pattern, const char* created)
{
    DsnOut out;
    // The false asks for the short form of the block: no layer list, and -1 in place of each
    // D-code.
    if (!pattern || putHeader(&out, kVentFile, created) || Dsn_WriteVent(&out, pattern, false) ||
        Dsn_Put(&out, "%s\n\n", kEndVentFile))
        return std::string();
    return out.text;
}

int Dsn_WriteVentFile(const VentPattern* pattern, const char* path)
{
    return writeFile(path, Dsn_VentFileText(pattern, Dsn_CreatedNow().c_str())) ? 0 : 1;
}

DsnPanelFileResult Dsn_ReadVentText(Workspace* w, const char* data, size_t size, VentPattern* pattern)
{
    DsnLexer lex(data, size);
    if (!pattern || !readHeader(&lex, kVentFile))
        return resultOf(lex, false);
    // Values missing from the file keep those of the pattern, as does the row table of the kind
    // not written.
    VentPattern copy = *pattern;
    copy.layers = nullptr; // the file names no layers: the pattern keeps its own
    int blocks = 0;
    bool ok = true;
    for (std::string_view t = lex.next(); ok && !is(t, kEndVentFile); t = lex.next()) {
        if (t.empty()) {
            // The end of the text is accepted in place of the end keyword once a block has been
            // read; with none, the file is refused without a lexer error.
            ok = blocks > 0;
            break;
        }
        if (!Dsn_Is(t, kSecPeVent))
            continue;
        // The block's name is read past and dropped, since Dsn_ReadVentBlock expects to start
        // after it. Several blocks go into the same copy, so later values win.
        ok = !lex.next().empty() && Dsn_ReadVentBlock(w, &lex, &copy);
        ++blocks;
    }
    DsnPanelFileResult r = resultOf(lex, ok);
    // Layers listed in a block were gathered on the copy and are dropped here, before the
    // pattern's own list is put back.
    Vent_ClearLayers(&copy);
    if (r.ok) {
        copy.layers = pattern->layers;
        *pattern = copy;
    }
    return r;
}

bool Dsn_ReadVentFile(Workspace* w, const char* path, VentPattern* pattern)
{
    std::string data;
    if (!path || !Os_ReadFile(path, data))
        return false;
    DsnPanelFileResult r = Dsn_ReadVentText(w, data.data(), data.size(), pattern);
    if (!r.ok && r.error)
        Msg_ReportMessage(kSevError, kMsgDesignRecords, r.error, path, r.line, "");
    // A malformed vent file ends here, already reported. Only error 0 goes on to the fill pattern
    // reader.
    if (r.ok || r.error)
        return r.ok;
    // Not a vent pattern file: a fill pattern file gives the dot rows or the hatch lines.
    if (Dsn_ReadVentFillPattern(w, data, pattern))
        return true;
    Msg_ReportMessage(kSevError, kMsgPanelFiles, 4, path);
    return false;
}

namespace {

void dotsFromBlock(const DcodeTable* table, const PolyFillParams& block, VentPattern* pattern)
{
    for (VentDotRow& row : pattern->dots)
        row.enabled = 0;
    int next = 0;
    for (int slot = 0; slot < kVentDotRows; ++slot) {
        // Used slots are packed to the front: with slot 0 empty and slot 1 naming a D-code, the
        // first row takes the aperture, step and offset of slot 1.
        const Aperture* ap = slotAperture(table, block.word[kPwRowDcode + slot]);
        if (!ap)
            continue;
        VentDotRow& row = pattern->dots[next++];
        row.apertureType = ap->GetType() == kApTypeRound ? kApTypeRound : kApTypeSquare;
        row.size = ap->GetSizeX();
        row.step = block.word[kPwRowStep + slot];
        row.offset = block.word[kPwRowOffset + slot];
        row.dcode = -1; // made for the row's own shape on first use
        row.enabled = 1;
    }
    pattern->rowStep = block.word[kPwRowStep + 2];
    // The first row is on even when no slot named an aperture; it then keeps its earlier shape and
    // size.
    pattern->dots[0].enabled = 1;
}

void hatchFromBlock(const DcodeTable* table, const PolyFillParams& block, VentPattern* pattern)
{
    for (VentHatchLine& line : pattern->hatch)
        line.enabled = 0;
    // Never runs ahead of slot, so the packed lines stay inside the array.
    int next = 0;
    for (int slot = 0; slot < kVentHatchLines; ++slot) {
        const Aperture* ap = slotAperture(table, block.word[kPwRowDcode + slot]);
        if (!ap)
            continue;
        VentHatchLine& line = pattern->hatch[next++];
        line.width = ap->GetSizeX();
        line.step = block.word[kPwRowStep + slot];
        // A line at 200 degrees has the same direction as one at 20, so half a turn is enough.
        line.angle = Geom_NormalizeAngle(block.word[kPwRowAngle + slot], 180.0);
        line.dcode = -1;
        line.enabled = 1;
    }
    pattern->hatch[0].enabled = 1;
}

} // namespace

bool Dsn_ReadVentFillPattern(Workspace* w, const std::string& text, VentPattern* pattern)
{
    PolyFillParams block{};
    // The block is read and its pattern type checked before the vent pattern is touched, so a
    // refusal changes nothing.
    if (!pattern || !PolyPat_ReadText(w, text, &block))
        return false;
    if (block.word[kPwPattern] == kPolyPatternDcode)
        dotsFromBlock(Dcode_TableOf(w), block, pattern);
    else if (block.word[kPwPattern] == kPolyPatternHatched)
        hatchFromBlock(Dcode_TableOf(w), block, pattern);
    else
        return false;
    return true;
}

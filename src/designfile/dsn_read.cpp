// Opening a design file: the header check, the section loop with the sections kept as text for
// the subsystems that read them later, and the swap that makes a read all or nothing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

#include "core/app_workspace.h"

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_services.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_read_nets.h"
#include "designfile/internal/dsn_read_parts.h"
#include "designfile/internal/dsn_read_symbols.h"
#include "designfile/internal/dsn_read_tools.h"
#include "designfile/internal/dsn_swap.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "ncdata/nc_data.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kHeaderSearch = 24; // tokens searched for VERSION and for DBVERSION

bool isStatusKeyword(std::string_view t)
{
    return Dsn_Is(t, kSecStatus) || Dsn_Is(t, kSecStatusa) || Dsn_Is(t, kSecStatusb);
}

// Searches the next 24 tokens for the word; 1 found, 0 not within them, -1 end of the file.
int findWithin(DsnLexer* lex, int keyword)
{
    for (int i = 0; i < kHeaderSearch; ++i) {
        std::string_view t = lex->next();
        if (t.empty())
            return -1;
        if (Dsn_Is(t, keyword))
            return 1;
    }
    return 0;
}

// The end keyword of a kept section: the slot's, or "*END_" and the name for a section this
// program does not know.
std::string endKeywordOf(std::string_view keyword, int slot)
{
    if (Dsn_Is(keyword, kSecPadtdrops1) || Dsn_Is(keyword, kSecPadtdrops))
        return Dsn_Keyword(kSecEndPadtdrops);
    if (slot >= 0 && slot < kDsnHookUnknown)
        return std::string(Dsn_SlotEndWord(slot));
    return "*END_" + std::string(keyword.substr(1));
}

// Whether a line-leading token opens a section that some reader here claims or keeps.
bool isKnownSection(std::string_view t);

// Moves to the line that begins with `end` (any case) and past it; false when there is none or the
// user cancelled. The meter is stepped a line unless the scan only looks ahead (`step` false: the
// position may go back, and the meter must not).
bool skipToEndLine(DsnLoad* L, std::string_view end, bool step)
{
    DsnLexer* lex = L->lex;
    for (std::string_view t = lex->next(); !t.empty(); t = lex->next()) {
        if (step && !Dsn_ReadProgressStep(L))
            return false;
        if (lex->tokenAtLineStart() && t.size() == end.size() &&
            strncasecmp(t.data(), end.data(), end.size()) == 0) {
            lex->skipLine();
            return true;
        }
        lex->skipLine();
    }
    return false;
}

void keep(DsnLoad* L, int slot, size_t from)
{
    std::string text(L->lex->slice(from, L->lex->position()));
    if (text.empty() || text.back() != '\n')
        text += '\n';
    Dsn_KeptOf(L->w)->sections.push_back(DsnKeptSection{slot, std::move(text)});
}

// A section of another subsystem: its read hook, else kept as text through its end keyword.
bool readOrKeepSlot(DsnLoad* L, int slot, std::string_view t)
{
    if (DsnReadHook hook = Dsn_ReadHookOf(slot)) {
        // The rule violations' items are of the open's graphic grammar: they are read with its state.
        int r = slot == kDsnHookDrcErrors ? Dsn_ReadDrcErrorsOfOpen(L) : hook(L->w, L->lex, t);
        return r == 1 || L->lex->fail(r == 0 ? kDsnLexTruncated : kDsnLexMalformed);
    }
    size_t from = L->lex->tokenStart();
    if (!skipToEndLine(L, endKeywordOf(t, slot), true))
        return L->lex->fail(kDsnLexTruncated);
    keep(L, slot, from);
    // The part-to-part rules are read by their owner from the kept text; what it does not take
    // stays kept, so a save writes it back as it was.
    std::vector<DsnKeptSection>& kept = Dsn_KeptOf(L->w)->sections;
    if (slot == kDsnHookPartChecks && Dsn_Services().readPartChecks(L->w, kept.back().text) == 1)
        kept.pop_back();
    return true;
}

// Text no reader claims: an unknown "*NAME" section through its "*END_NAME" line when there is
// one; otherwise the lines up to the next line that opens a known section (a "*NAME" section then
// gains its end line). A "*NAME" line that
// neither is followed by anything known nor ends is the file cut short inside the last section (or
// inside a section's name): the format has no end marker, so this is the only sign of it, and the
// read fails there rather than keep the rest as text.
bool keepUnclaimed(DsnLoad* L, std::string_view t)
{
    size_t from = L->lex->tokenStart();
    const bool named = !t.empty() && t[0] == '*';
    if (named) {
        size_t keepPos = L->lex->position();
        if (skipToEndLine(L, endKeywordOf(t, -1), false)) {
            keep(L, kDsnHookUnknown, from);
            return true;
        }
        L->lex->seek(keepPos);
    }
    L->lex->skipLine();
    size_t end = L->lex->position();
    bool followed = false;
    for (std::string_view n = L->lex->next(); !n.empty(); n = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        // A run of loose lines also ends at an unknown "*NAME" line: kept sections are written
        // one after another, and a run must not swallow the named one after it on the next open.
        if (L->lex->tokenAtLineStart() && (isKnownSection(n) || (!named && n[0] == '*'))) {
            followed = true;
            break;
        }
        L->lex->skipLine();
        end = L->lex->position();
    }
    if (!followed && named) {
        L->lex->seek(from);
        L->lex->next();
        return L->lex->fail(kDsnLexTruncated);
    }
    L->lex->seek(end);
    keep(L, kDsnHookUnknown, from);
    // A save writes the kept sections after its own, where a "*NAME" line without its end would
    // read as the file cut short: the section is kept with its end line.
    if (!t.empty() && t[0] == '*')
        Dsn_KeptOf(L->w)->sections.back().text += endKeywordOf(t, -1) + "\n";
    return true;
}

int layerForm(std::string_view t) { return Dsn_LayerForm(t); }

// The four forms without NC tool tables give the old drill and mill layers the default tables.
bool readLayerSection(DsnLoad* L, int form)
{
    if (!Dsn_ReadLayerTable(L, form))
        return false;
    if (form <= kDsnLastFormWithoutTables)
        Dsn_AssignDefaultToolTables(L->w);
    return true;
}

// The sections this module reads; 1 read, 0 not one of them, -1 the read failed.
int readOwnSection(DsnLoad* L, std::string_view t)
{
    if (int nc = Dsn_ReadNcSection(L, t))
        return nc;
    if (int tools = Dsn_ReadToolSection(L, t))
        return tools;
    if (int nets = Dsn_ReadNetSection(L, t))
        return nets;
    if (int parts = Dsn_ReadPartSection(L, t))
        return parts;
    if (int results = Dsn_ReadOldResultSection(L->w, L->lex, t))
        return results;
    bool ok = true;
    if (Dsn_Is(t, kSecDbSettings))
        ok = Dsn_ReadDbSettings(L);
    else if (Dsn_Is(t, kSecNotes))
        ok = Dsn_ReadNotes(L);
    else if (Dsn_Is(t, kSecFonts))
        ok = Dsn_ReadFonts(L);
    else if (Dsn_Is(t, kSecTstyle))
        ok = Dsn_ReadTextStyles(L);
    else if (Dsn_Is(t, kSecGraphic))
        ok = (Dsn_ResetReadItemState(L), Dsn_ReadGraphic(L, Dsn_Of(L->w)->items));
    else if (layerForm(t) >= 0)
        ok = readLayerSection(L, layerForm(t));
    else if (Dsn_Is(t, kSecLayermaps))
        ok = Dsn_ReadLayerMaps(L);
    else if (Dsn_Is(t, kSecFiles2) || Dsn_Is(t, kSecFiles1) || Dsn_Is(t, kSecFiles))
        ok = Dsn_ReadFiles(L, Dsn_Is(t, kSecFiles2) ? 2 : Dsn_Is(t, kSecFiles1) ? 1 : 0);
    else if (Dsn_Is(t, kSecComposites))
        ok = Dsn_ReadComposites(L);
    else if (Dsn_Is(t, kSecCompositeStates))
        ok = Dsn_ReadCompositeStates(L);
    else if (Dsn_Is(t, kSecLayerSets))
        ok = Dsn_ReadLayerSets(L);
    else if (Dsn_Is(t, kSecSymbolLibrary))
        ok = Dsn_ReadSymbolLibrary(L, 0, 0);
    else if (Dsn_Is(t, kSecFunctionKeys))
        ok = Dsn_SkipFunctionKeys(L);
    else
        return 0;
    return ok ? 1 : -1;
}

bool isOwnSection(std::string_view t)
{
    const int own[] = {kSecDbSettings, kSecNotes,      kSecFonts,           kSecTstyle,    kSecGraphic,
                       kSecLayermaps,  kSecFiles2,     kSecFiles1,          kSecFiles,     kSecComposites,
                       kSecCompositeStates, kSecLayerSets, kSecSymbolLibrary, kSecFunctionKeys};
    for (int k : own)
        if (Dsn_Is(t, k))
            return true;
    return layerForm(t) >= 0 || Dsn_IsToolSection(t) || Dsn_IsNetSection(t) || Dsn_IsPartSection(t) ||
           Dsn_IsOldResultSection(t) || Dsn_IsNcSection(t);
}

bool isKnownSection(std::string_view t) { return isOwnSection(t) || Dsn_SlotOfKeyword(t) >= 0; }

bool readSections(DsnLoad* L)
{
    if (!Dsn_ReadSettings(L))
        return false;
    // The current layer, aperture and text style are what the settings named; the attribute
    // records of the graphic sections change only the read attributes.
    *L->w->drawAttr = L->attr;
    L->w->settings->textStyle = L->textStyle;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecDrcErrors))
            L->closingSectionRead = true;
        int own = readOwnSection(L, t);
        if (own < 0)
            return false;
        if (own > 0)
            continue;
        int slot = Dsn_SlotOfKeyword(t);
        if (!(slot >= 0 ? readOrKeepSlot(L, slot, t) : keepUnclaimed(L, t)))
            return false;
    }
    Dsn_ResolveNcToolApertures(L->w, L->lex, NcTool_GetTableList(L->w));
    return !L->lex->failed();
}

} // namespace

bool Dsn_ReadOrKeepSlot(DsnLoad* L, int slot, std::string_view t) { return readOrKeepSlot(L, slot, t); }

bool Dsn_SkipFunctionKeys(DsnLoad* L)
{
    // Pairs of a key number and a macro word; the first token that is no number ends the section
    // and is left for the section loop.
    while (Dsn_NextIsNumber(L->lex)) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        L->lex->next();
        if (L->lex->next().empty())
            break;
    }
    return true;
}

int Dsn_CheckHeader(const char* data, size_t size)
{
    DsnMemorySource source(data, size);
    return Dsn_CheckSourceHeader(&source);
}

namespace {

// The start of a source, for the header check: the same bytes, read a small window at a time, so
// that a check of a large file reads a few pages of it rather than a whole window, and finds no
// tokens ahead.
class SourceStart final : public DsnSource {
public:
    explicit SourceStart(const DsnSource* source) : source_(source)
    {
        window_ = std::min<size_t>(source->window(), size_t {64} << 10);
        viewSpan_ = source->viewSpan();
        aheadStretch_ = 0;
    }
    size_t size() const override { return source_->size(); }
    bool readAt(size_t offset, char* to, size_t n) const override { return source_->readAt(offset, to, n); }
    const char* inPlace() const override { return source_->inPlace(); }

private:
    const DsnSource* source_;
};

} // namespace

int Dsn_CheckSourceHeader(const DsnSource* source)
{
    const SourceStart start(source);
    DsnLexer lex(&start);
    std::string_view t = lex.next();
    if (!isStatusKeyword(t))
        return 1;
    t = lex.next();
    if (t != Dsn_Keyword(kKwMode))
        return 1;
    std::string_view mode = lex.next();
    if (!(Dsn_Is(mode, kKwCam) || Dsn_Is(mode, kKwCap) || Dsn_Is(mode, kKwFp) || Dsn_Is(mode, kKwSymb_384)))
        return 1;
    if (lex.next() != Dsn_Keyword(kKwDatabase))
        return 1;
    lex.restOfLine();
    if (findWithin(&lex, kKwVersion) != 1)
        return 1;
    if (findWithin(&lex, kKwDbversion) != 1)
        return 0;
    std::string_view v = lex.peek();
    double version = 0;
    if (v.find('.') == std::string_view::npos || !lex.readDouble(&version))
        return 0;
    return version > kDsnDbVersion ? 4 : 0;
}

const char* Dsn_HeaderErrorText(int code) { return Msg_GetText(kMsgDesignReader, code == 1 ? 5 : 6); }

DsnReadResult Dsn_ReadBuffer(Workspace* w, const char* data, size_t size, const char* name, int quiet)
{
    DsnMemorySource source(data, size);
    return Dsn_ReadSource(w, &source, name, quiet);
}

DsnReadResult Dsn_ReadSource(Workspace* w, const DsnSource* source, const char* name, int quiet)
{
    DsnReadResult r;
    if (!w || !w->design || w->editorMode != kEditorCam)
        return r;
    int header = Dsn_CheckSourceHeader(source);
    if (header != 0) {
        r.module = 524;
        r.number = header == 1 ? 5 : 6;
        if (quiet != 1)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, r.number, name ? name : "");
        return r;
    }
    MemBulkLoad bulk(source->size());
    DsnLexer lex(source);
    DsnLoad load;
    load.lex = &lex;
    DsnSwapPtr swap = Dsn_BeginSwap(w);
    load.w = w;
    load.attr = *w->drawAttr;
    load.textStyle = w->settings->textStyle;
    Dsn_FreeLoadMaps(w);
    if (quiet == 0)
        Dsn_ReadProgressStart(&load, name);
    if (Dsn_SwapShort(swap.get()))
        lex.fail(kDsnLexNoMemory);
    bool ok = !lex.failed() && readSections(&load);
    if (ok && !Dsn_GiveLateStrokeTextApertures(&load))
        ok = lex.fail(kDsnLexNoMemory);
    Dsn_ReadProgressEnd(&load);
    Dsn_FreeTextStyleList(&load);
    Dsn_FreeLoadMaps(w);
    const bool keep = ok && quiet != kDsnCheckOnly;
    // What a read it drops held back goes while the design it was read into is still there: its
    // texts hold that design's styles.
    if (!keep)
        load.pending.reset();
    Dsn_EndSwap(w, std::move(swap), keep);
    Dsn_FinishPending(w, &load, keep);
    if (ok && keep)
        Dsn_ApplyShellSettings(&load, quiet != 1);
    if (ok) {
        if (keep)
            Dsn_FinishOpen(w, quiet != 1);
        if (lex.openState().badImageIndex && quiet != 1)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, 26, name ? name : "");
        if (lex.openState().missingPlacementLine > 0 && quiet != 1)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, 31, name ? name : "", lex.openState().missingPlacementLine,
                              lex.openState().missingPlacementSymbol.c_str());
        if (lex.openState().unlayeredSymbolItemLine > 0 && quiet != 1)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, 32, name ? name : "",
                              lex.openState().unlayeredSymbolItemLine);
        // A file of this version that ends before the section every save writes was cut, most
        // likely at a section's end: it opens, as what it holds is the user's, and says so.
        if (keep && quiet == 0 && load.fileVersion == kDsnVersionText && !load.closingSectionRead)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, 30, name ? name : "");
        r.result = 1;
        return r;
    }
    // A read the user cancelled on its meter leaves the design as it was and needs no message.
    if (lex.error() == kDsnLexCancelled) {
        r.number = kDsnLexCancelled;
        return r;
    }
    r.module = 980;
    r.number = lex.error();
    r.line = lex.errorLine();
    if (quiet != 1)
        Msg_ReportMessage(kSevError, kMsgDesignRecords, r.number, name ? name : "", r.line, lex.errorToken().c_str());
    return r;
}

int Dsn_OpenFile(Workspace* w, const char* path)
{
    // The file is read a window at a time as the sections are read, not whole beforehand.
    DsnFileSource source;
    if (!path || !source.open(path)) {
        Msg_ReportMessage(kSevError, kMsgDesignRecords, 4, path ? path : "");
        return 0;
    }
    return Dsn_ReadSource(w, &source, path, 0).result;
}

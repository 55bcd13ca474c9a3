// Library files: writing a list as its library file and reading one, all or nothing.
#include "designfile/dsn_library.h"

#include <string_view>
#include <utility>

#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_symbols.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_parts.h"
#include "designfile/internal/dsn_read_symbols.h"
#include "designfile/internal/dsn_read_tools.h"
#include "designfile/internal/dsn_swap.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"

namespace {

// The lists a read fills before its definitions join the design's: the target list of the kind
// is replaced by an empty one for the time of the read.
struct ReadLists {
    PartLib* parts = nullptr;
    SymbolLib* symbols = nullptr;
    CapDefList* caps = nullptr;
};

bool validTarget(Workspace* w, int kind, int index)
{
    return Dsn_Of(w) && index >= 0 && index < kDsnLibraries && kind >= kDsnLibCaps && kind <= kDsnLibSymbols;
}

void swapIn(Workspace* w, int kind, int index, ReadLists* lists)
{
    DesignData* d = Dsn_Of(w);
    // The part reader fills the project list; the others read into the list they are given.
    if (kind == kDsnLibParts)
        std::swap(d->partLibs[0], lists->parts);
    else if (kind == kDsnLibSymbols)
        std::swap(d->symbolLibs[index], lists->symbols);
    else
        std::swap(d->capLibs[index], lists->caps);
}

int apertureForm(std::string_view t)
{
    return Dsn_Is(t, kSecApertures2) ? 2 : Dsn_Is(t, kSecApertures1) ? 1 : Dsn_Is(t, kSecApertures) ? 0 : -1;
}

bool skipSettings(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next())
        if (Dsn_Is(t, kSecEndSettings))
            return true;
    return L->lex->fail(kDsnLexTruncated);
}

// One section of the file; `seen` is set by the kind's library section.
bool readSection(DsnLoad* L, std::string_view t, int kind, int index, bool* seen)
{
    if (Dsn_Is(t, kSecSettings))
        return kind != kDsnLibCaps ? skipSettings(L) : L->lex->fail(kDsnLexMalformed);
    if (kind == kDsnLibCaps) {
        // A custom aperture library file holds its one section and nothing else.
        if (!Dsn_Is(t, kSecCapLibrary) || *seen)
            return L->lex->fail(kDsnLexMalformed);
        *seen = true;
        return Dsn_ReadCapLibrary(L, index);
    }
    if (Dsn_Is(t, kSecTstyle))
        return Dsn_ReadTextStyles(L);
    if (apertureForm(t) >= 0)
        return Dsn_ReadApertureLines(L, apertureForm(t));
    if (Dsn_Is(t, kSecCapLibrary) && kind == kDsnLibSymbols)
        return Dsn_ReadCapLibrary(L, 0);
    if (kind == kDsnLibParts && Dsn_Is(t, kSecFpLibrary) && !*seen) {
        *seen = true;
        return Dsn_ReadPartSection(L, t) > 0;
    }
    if (kind == kDsnLibSymbols && Dsn_Is(t, kSecSymbolLibrary) && !*seen) {
        *seen = true;
        return Dsn_ReadSymbolLibrary(L, index, 0);
    }
    // Tokens between the sections are passed over.
    return true;
}

void mapPart(const DcodeTable* table, PartDef* part)
{
    Dsn_MapItemApertures(table, part->graphics);
    Dsn_MapItemApertures(table, part->refdesTexts);
    Dsn_MapItemApertures(table, part->devnameTexts);
    Dsn_MapNodeApertures(table, part->pads);
    for (PinList* pins : {part->pins, part->mechPins})
        for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
            if (p->kind == 1 && p->aperture >= 0)
                p->aperture = Dcode_MapIndex(table, p->aperture);
}

// The read definitions take the design's D-code indexes.
void mapApertures(Workspace* w, int kind, const ReadLists& lists)
{
    const DcodeTable* table = Dcode_TableOf(w);
    if (!Dcode_IsRemapping(table))
        return;
    if (kind == kDsnLibParts)
        for (PartDef* p = lists.parts->first; p; p = p->next)
            mapPart(table, p);
    if (kind == kDsnLibSymbols)
        for (SymbolDef* s = lists.symbols->first; s; s = s->next) {
            Dsn_MapItemApertures(table, s->graphics);
            Dsn_MapNodeApertures(table, s->pads);
        }
}

// Reads the whole text into the lists (swapped in for the read); false with the lexer failed.
bool readText(Workspace* w, DsnLexer* lex, int kind, int index, ReadLists* lists)
{
    DsnLoad L = Dsn_NewLoad(w, lex);
    L.unreferenced = 1;
    const bool remap = kind != kDsnLibCaps;
    // Without the remap the file's D-codes would name the design's entries of those numbers.
    bool ok = !remap || Dcode_StartRemap(w) || lex->fail(kDsnLexNoMemory);
    swapIn(w, kind, index, lists);
    bool seen = false;
    for (std::string_view t = lex->next(); ok && !t.empty(); t = lex->next())
        ok = readSection(&L, t, kind, index, &seen) && !lex->failed();
    swapIn(w, kind, index, lists);
    if (ok && !seen) {
        lex->fail(kDsnLexMalformed);
        ok = false;
    }
    if (ok && remap)
        mapApertures(w, kind, *lists);
    if (remap)
        Dcode_EndRemap(w);
    Dsn_FreeTextStyleList(&L);
    Dsn_FreeLoadMaps(w);
    return ok && !lex->failed();
}

ReadLists newLists(int kind)
{
    ReadLists lists;
    if (kind == kDsnLibParts)
        lists.parts = Part_NewLibrary();
    else if (kind == kDsnLibSymbols)
        lists.symbols = Sym_NewLibrary();
    else
        lists.caps = Obj_NewCapDefList("");
    return lists;
}

void freeLists(Workspace* w, ReadLists* lists)
{
    Part_FreeLibrary(w, lists->parts);
    Sym_FreeLibrary(w, lists->symbols);
    if (lists->caps)
        Obj_FreeCapDefList(w, lists->caps);
    *lists = ReadLists{};
}

// A symbol read with `replace` goes into the record the list holds: contents change hands, the
// list's record keeps its place and address.
void replaceContents(Workspace* w, SymbolDef* kept, SymbolDef* read)
{
    Sym_Clear(w, kept);
    SymbolDef* next = kept->next;
    std::swap(*kept, *read);
    kept->next = next;
    read->next = nullptr;
}

bool symbolPlaced(Workspace* w, const SymbolDef* s)
{
    for (const SymbolInst* i = Pnl_GetFirstSymbolInst(Pnl_Of(w)); i; i = i->next)
        if (i->symbol == s)
            return true;
    return false;
}

// A list loaded afresh loses the definitions nothing uses; one that a placed part, a panel symbol
// or a D-code refers to stays (and keeps its name against the file's).
void emptyUnused(Workspace* w, int kind, int index)
{
    DesignData* d = Dsn_Of(w);
    if (kind == kDsnLibParts) {
        for (PartDef* p = d->partLibs[index]->first; p;)
            p = p->useCount > 0 || Part_IsUsed(w, p) ? p->next : Part_Delete(w, d->partLibs[index], p, 1);
    } else if (kind == kDsnLibSymbols) {
        for (SymbolDef* s = d->symbolLibs[index]->first; s;)
            s = symbolPlaced(w, s) ? s->next : Sym_Delete(w, d->symbolLibs[index], s);
    } else {
        const DcodeTable* table = Dcode_TableOf(w);
        for (CapDef* c = d->capLibs[index]->first; c;)
            c = table && table->FindCustom(c) >= 0 ? c->next : Obj_DeleteCapDef(w, d->capLibs[index], c, 1);
    }
}

// The read definitions join the target list; the ones that stay behind are freed with the lists.
void joinLists(Workspace* w, int kind, int index, int flags, ReadLists* lists)
{
    DesignData* d = Dsn_Of(w);
    const bool replace = flags & kDsnLibReplace;
    if (flags & kDsnLibEmptyFirst)
        emptyUnused(w, kind, index);
    if (kind == kDsnLibParts) {
        PartLib* target = d->partLibs[index];
        while (PartDef* p = lists->parts->first) {
            lists->parts->first = p->next;
            p->next = nullptr;
            if (Part_Find(target, p->name)) {
                Part_Destroy(w, p, 1);
                continue;
            }
            (target->last ? target->last->next : target->first) = p;
            target->last = p;
        }
        lists->parts->last = nullptr;
    } else if (kind == kDsnLibSymbols) {
        SymbolLib* target = d->symbolLibs[index];
        while (SymbolDef* s = lists->symbols->first) {
            lists->symbols->first = s->next;
            s->next = nullptr;
            if (SymbolDef* kept = Sym_Find(target, s->name)) {
                if (replace)
                    replaceContents(w, kept, s);
                Sym_Destroy(w, s);
                continue;
            }
            (target->last ? target->last->next : target->first) = s;
            target->last = s;
        }
        lists->symbols->last = nullptr;
    } else {
        CapDefList* target = d->capLibs[index];
        while (CapDef* c = lists->caps->first) {
            lists->caps->first = c->next;
            c->next = nullptr;
            if (Obj_FindCapDef(target, Obj_CapDefName(c)))
                Obj_FreeCapDef(w, c);
            else
                Obj_AppendCapDef(target, c);
        }
        lists->caps->last = nullptr;
    }
}

void copyCapDefs(Workspace* w, const CapDefList* from, CapDefList* to)
{
    for (const CapDef* c = from ? from->first : nullptr; c && to; c = c->next)
        Obj_CopyCapDef(w, c, Obj_AddCapDef(to, c->name));
}

DsnReadResult refused(const DsnLexer& lex, const char* name, int quiet)
{
    DsnReadResult r;
    r.module = 980;
    r.number = lex.error();
    r.line = lex.errorLine();
    if (!quiet)
        Msg_ReportMessage(kSevError, kMsgDesignRecords, r.number, name ? name : "", r.line, lex.errorToken().c_str());
    return r;
}

} // namespace

int Dsn_WriteLibraryText(Workspace* w, int kind, int index, std::string* out)
{
    if (!w || !out || !validTarget(w, kind, index))
        return 1;
    DsnOut o;
    int failed = kind == kDsnLibParts     ? Dsn_WritePartLibrary(w, index, &o, 1)
                 : kind == kDsnLibSymbols ? Dsn_WriteSymbolLibrary(w, index, 1, &o)
                                          : Dsn_WriteCapLibrary(w, index, 1, &o);
    if (failed || o.failed)
        return 1;
    *out = std::move(o.text);
    return 0;
}

int Dsn_WriteLibraryFile(Workspace* w, int kind, int index, const char* path)
{
    std::string text;
    if (!path || !path[0] || Dsn_WriteLibraryText(w, kind, index, &text))
        return 0;
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

DsnReadResult Dsn_ReadLibraryBuffer(Workspace* w, int kind, int index, const char* data, size_t size,
                                    const char* name, int flags, int quiet)
{
    DsnReadResult r;
    if (!w || !data || !validTarget(w, kind, index) || !w->drawAttr || !w->settings)
        return r;
    {
        // The check: the whole file into a scratch design, which is dropped. Its D-codes may name
        // the design's custom apertures, which the scratch design gets copies of.
        // The layer maps set up for the load name the design's layers: they wait for the real read.
        DsnLexer lex(data, size);
        const CapDefList* designCaps = Dsn_Of(w)->capLibs[0];
        DsnHeldMaps held = Dsn_HoldLoadMaps(w);
        DsnSwapPtr swap = Dsn_BeginSwap(w);
        copyCapDefs(w, designCaps, Dsn_Of(w)->capLibs[0]);
        ReadLists lists = newLists(kind);
        if (Dsn_SwapShort(swap.get()))
            lex.fail(kDsnLexNoMemory);
        const bool ok = !lex.failed() && readText(w, &lex, kind, index, &lists);
        freeLists(w, &lists);
        Dsn_EndSwap(w, std::move(swap), false);
        Dsn_ResumeLoadMaps(w, held);
        if (!ok)
            return refused(lex, name, quiet);
    }
    DsnLexer lex(data, size);
    ReadLists lists = newLists(kind);
    // Library records are never journalled.
    Undo_PushTag(w, 0);
    const bool ok = readText(w, &lex, kind, index, &lists);
    if (ok)
        joinLists(w, kind, index, flags, &lists);
    freeLists(w, &lists);
    Undo_PopTag(w);
    if (!ok)
        return refused(lex, name, quiet);
    // A symbol drawing item before any layer record went on the first symbol layer, as an open puts it.
    if (!quiet && lex.openState().unlayeredSymbolItemLine > 0)
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 34, name ? name : "", lex.openState().unlayeredSymbolItemLine);
    r.result = 1;
    return r;
}

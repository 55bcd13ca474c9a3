// Writers of the component side: part library, part definitions, placed components, pins and the
// board's attributes.
#include "designfile/dsn_parts.h"

#include <string>

#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// A name that must stay one token on its line: separators become '_', an empty name "_".
std::string oneToken(const char* text)
{
    // An empty name would leave a gap in the record and shift the fields after it by one.
    std::string s = Dsn_OneToken(text);
    return s.empty() ? "_" : s;
}

bool isBlank(const char* text)
{
    // A null text counts as blank too, since p is tested before it is read.
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t')
            return false;
    return true;
}

} // namespace

int Dsn_WritePins(const PinList* pins, int keyword, DsnOut* out)
{
    if (!pins || !pins->first)
        return 0;
    // The older form ("*PINS2", "*MECHPINS") has no pin id.
    const bool old = Dsn_RecordForm(out) != kDsnFormCurrent;
    // Callers name the current form's keyword and it is translated here. Whatever is not
    // kSecMechpins1 becomes kSecPins2, so a new kind of pin section needs its own case.
    if (old)
        keyword = keyword == kSecMechpins1 ? kSecMechpins : kSecPins2;
    int count = 0;
    for (const Pin* p = pins->first; p; p = p->next)
        ++count;
    if (Dsn_Put(out, "%s %d\n", Dsn_Keyword(keyword), count))
        return 1;
    for (const Pin* p = pins->first; p; p = p->next) {
        // "?" stands for a pin without a net and also for an empty net name, so the last field of
        // the record is always filled.
        std::string net = p->net ? Dsn_OneLine(Net_NameCopy(p->net).text) : "?";
        if (net.empty())
            net = "?";
        int32_t padstack = p->padstack ? p->padstack->index : -1;
        // The two formats differ only in the id before the net name. The strings behind c_str()
        // are temporaries that live until the whole call is done.
        if (old ? Dsn_Put(out, "%d %d %s %d %d %d %d %s\n", p->x, p->y, oneToken(p->name).c_str(), padstack, p->kind,
                          p->aperture, p->side, net.c_str())
                : Dsn_Put(out, "%d %d %s %d %d %d %d %d %s\n", p->x, p->y, oneToken(p->name).c_str(), padstack,
                          p->kind, p->aperture, p->side, p->id, net.c_str()))
            return 1;
    }
    // Plain and mechanical pins share this end keyword.
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndPins));
}

int Dsn_WritePart(Workspace* w, const PartDef* part, DsnOut* out, int libraryFile)
{
    if (!part)
        return 0;
    if (Dsn_Put(out, "%s %s\n%s %d %d\n", Dsn_Keyword(kSecFp), Dsn_OneLine(part->name).c_str(), Dsn_Keyword(kKwAnchor),
                part->anchorX, part->anchorY))
        return 1;
    // Type 0 is left out, so a part without this line is one of type 0.
    if (part->type != 0 && Dsn_Put(out, "%s %d\n", Dsn_Keyword(kKwType), part->type))
        return 1;
    // The first item of a part must not lean on attributes remembered from whatever was written
    // before it, so the remembered state is cleared ahead of the graphic.
    Dsn_ResetItemState(out);
    int graphicFailed =
        libraryFile ? Dsn_WritePartGraphic(w, part->graphics, out) : Dsn_WriteGraphic(w, part->graphics, out);
    // The graphic has been written by now; its result is tested first, so that a failure there
    // keeps the other sections from following it.
    if (graphicFailed || Dsn_WriteTextList(w, kSecRefdes, part->refdesTexts, out) ||
        Dsn_WriteTextList(w, kSecDevname, part->devnameTexts, out) || Dsn_WritePins(part->pins, kSecPins3, out) ||
        Dsn_WritePins(part->mechPins, kSecMechpins1, out) || Dsn_WritePads(part->pads, out) ||
        Dsn_WriteAttributes(part->attrs, out) || Dsn_WritePartNcPaths(w, part->ncFirst, out) ||
        Dsn_WriteOwnedBlocks(w, kDsnOwnerPart, part->name, out))
        return 1;
    if (!isBlank(part->insertText) && (Dsn_Put(out, "%s ", Dsn_Keyword(kKwFpInsert)) ||
                                       Dsn_PutQuotedOneLine(out, part->insertText) || Dsn_Put(out, "\n")))
        return 1;
    // The flag decides, not the value: a height of 0 is written when hasHeight is set.
    if (part->hasHeight && Dsn_Put(out, "%s %d\n", Dsn_Keyword(kKwFpHeight), part->height))
        return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndFp));
}

int Dsn_WritePartLibrary(Workspace* w, int index, DsnOut* out, int libraryFile)
{
    DesignData* d = Dsn_Of(w);
    // An index out of range writes nothing and still returns 0, so callers can't tell it from
    // success.
    if (!d || index < 0 || index >= kDsnLibraries)
        return 0;
    // A library file has to stand alone, so the settings, text styles and apertures go ahead of
    // the parts.
    if (libraryFile) {
        Dsn_ResetItemState(out);
        if (Dsn_WriteSettings(w, out) || Dsn_WriteTextStyles(w, out) || Dsn_WriteApertures(w, out, 3, 0))
            return 1;
    }
    const PartLib* lib = d->partLibs[index];
    // A slot without a library still gets its section, with an empty name and no parts, so the
    // slots keep their places in the file.
    if (Dsn_Put(out, "%s %s\n", Dsn_Keyword(kSecFpLibrary), lib ? Dsn_OneLine(lib->name).c_str() : ""))
        return 1;
    for (const PartDef* p = lib ? lib->first : nullptr; p; p = p->next)
        if (Dsn_WritePart(w, p, out, libraryFile))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndFpLibrary));
}

int Dsn_WriteComponent(Workspace* w, const PlacedComp* c, DsnOut* out)
{
    if (!c)
        return 0;
    // A placed component whose part has a non-zero type gets empty refdes and devname strings
    // below, whatever it holds itself. One without a part is not shared.
    bool shared = c->part && c->part->type != 0;
    if (Dsn_Put(out, "%s %s\n%s %d %d\n%s %lf\n%s %d\n%s %d\n", Dsn_Keyword(kSecCmp),
                Dsn_OneLine(c->part ? c->part->name : "").c_str(), Dsn_Keyword(kKwLoc), c->x, c->y,
                Dsn_Keyword(kKwAngle), c->rotation, Dsn_Keyword(kKwFlip), c->mirror, Dsn_Keyword(kKwStepRepeat_388),
                c->stepRepeat))
        return 1;
    if (Dsn_WriteGraphic(w, c->items, out) || Dsn_WritePins(c->pins, kSecPins3, out))
        return 1;
    // Dsn_WritePads would write nothing for a list of deleted nodes anyway; the test only spares
    // it the counting.
    if (Node_LastLive(c->nodes) && Dsn_WritePads(c->nodes, out))
        return 1;
    // Both lines are written in every case, with an empty quoted text where there is no name. Each
    // line end goes out apart from the quoted text before it.
    if (Dsn_Put(out, "%s ", Dsn_Keyword(kSecRefdesStr)) ||
        Dsn_PutQuotedOneLine(out, shared || !c->refdes ? "" : c->refdes) ||
        Dsn_Put(out, "\n%s ", Dsn_Keyword(kSecDevnameStr)) ||
        Dsn_PutQuotedOneLine(out, shared || !c->devname ? "" : c->devname) || Dsn_Put(out, "\n"))
        return 1;
    return Dsn_WriteTextList(w, kSecRefdes, c->refdesTexts, out) ||
           Dsn_WriteTextList(w, kSecDevname, c->devnameTexts, out) || Dsn_WriteAttributes(c->attrs, out) ||
           Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCmp));
}

int Dsn_WriteComponents(Workspace* w, DsnOut* out)
{
    CompList* list = Comp_DesignList(w);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecCmpList)))
        return 1;
    // The header is out already, so a design without components still gets an empty list, unlike
    // the nets, whose section is dropped when nothing is in it.
    for (const PlacedComp* c = list ? list->head : nullptr; c; c = c->next)
        if (Dsn_WriteComponent(w, c, out))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCmpList));
}

int Dsn_WriteBoardAttributes(Workspace* w, DsnOut* out)
{
    DesignData* d = Dsn_Of(w);
    // No design data means no attributes to write, which is success and not an error.
    return d ? Dsn_WriteAttributes(d->boardAttrs, out) : 0;
}

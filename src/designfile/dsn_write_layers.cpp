// Writers of the layer table, layer maps, layer files, composites and layer sets.
#include <cctype>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_write.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "ncdata/nc_data.h"

namespace {

// The name as a bare token: printable non-blank characters only, at most 16.
void bareName(const char* name, char* out)
{
    int n = 0;
    // The limit counts kept characters, not those read: "Inner Signal Layer 2" loses its blanks
    // and then its last character, giving "InnerSignalLayer". With the terminator, the caller's
    // buffer must hold 17 bytes.
    for (const char* p = name; *p && n < 16; ++p)
        if (std::isgraph(static_cast<unsigned char>(*p)))
            out[n++] = *p;
    out[n] = '\0';
}

// A file name goes out unless it is empty, blank, or holds a line break; blanks inside survive,
// because the reader takes the flags from the end of the line.
bool fileNameWritable(const char* name)
{
    bool printable = false;
    // A null name is scanned as an empty one, so it ends as not writable.
    for (const char* p = name ? name : ""; *p; ++p) {
        if (*p == '\n' || *p == '\r')
            return false;
        // One non-blank character is enough, but the scan runs on to the end because a line break
        // further along still rules the name out.
        printable = printable || !std::isspace(static_cast<unsigned char>(*p));
    }
    return printable;
}

// Only 1 gives the dark word; every other value is written as clear.
const char* polarityWord(int32_t polarity) { return Dsn_Keyword(polarity == 1 ? kKwDark : kKwClear); }

int writeComposite(DsnOut* out, const Composite* c)
{
    if (Dsn_Put(out, "%s %d %s %s\n", Dsn_Keyword(kKwComposite), c->number, polarityWord(c->background), c->name))
        return 1;
    // All entries share one line, which the final line end closes even when none was written. An
    // entry without a layer has no number to name and is passed over.
    for (const CompositeEntry* e = c->first; e; e = e->next)
        if (e->layer && Dsn_Put(out, "%2d %s  ", Layer_GetNumber(e->layer), polarityWord(e->polarity)))
            return 1;
    return Dsn_Put(out, "\n");
}

} // namespace

// The form picks the section keyword, the source of the names and the columns: the old form leaves
// out the trailing NC kind, and the defaults form takes default names in place of the layers' own.
int Dsn_WriteLayerTable(Workspace* w, DsnOut* out, int form)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(form == kDsnLayersOld ? kSecLayerswid3 : kSecLayerswid4)))
        return 1;
    char name[17];
    int count = 0;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next) {
        bareName(form == kDsnLayersDefaults ? Layer_DefaultName(l->number).text : l->name, name);
        int32_t table = l->ncTable ? l->ncTable->number : 0;
        int32_t kind = l->type == kLayerTypeNc ? l->ncKind : 0;
        if (Dsn_Put(out, "%d %s %d %2d %2d %d %d %d", l->number, name, l->type, l->colour, l->altColour, l->state,
                    l->fixture, table) ||
            (form != kDsnLayersOld && Dsn_Put(out, " %d", kind)) || Dsn_Put(out, "\n"))
            return 1;
        // The count advances only in the defaults form, since the first test short-circuits; an
        // empty line follows the 4th, 8th and 12th layer.
        if (form == kDsnLayersDefaults && ++count % 4 == 0 && Dsn_Put(out, "\n"))
            return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndLayers));
}

int Dsn_WriteLayers(Workspace* w, DsnOut* out)
{
    return Dsn_WriteLayerTable(w, out, kDsnLayersCurrent) || Dsn_WriteLayerMaps(w, out) ||
           Dsn_WriteLayerFiles(w, out);
}

int Dsn_WriteLayerMaps(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecLayermaps)))
        return 1;
    // A layer paired with itself or with none gets no line. Each layer writes its own side, so
    // layers 1 and 4 paired with each other give both "FromTo 1 4" and "FromTo 4 1".
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (l->paired && l->paired != l && Dsn_Put(out, "FromTo %d %d \n", l->number, l->paired->number))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndLayermaps));
}

int Dsn_WriteLayerFiles(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecFiles2)))
        return 1;
    // The position counts every layer in the list, including those that write no line, and is not
    // the layer's number: if only the third layer has a file, its line starts with 3.
    int position = 1;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next, ++position)
        if (fileNameWritable(l->fileName) &&
            Dsn_Put(out, "%d %s %d %d\n", position, l->fileName, l->mirrored, l->negative))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndFiles));
}

int Dsn_WriteComposites(Workspace* w, DsnOut* out)
{
    CompositeList* list = Cmpst_DesignList(w);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecComposites)))
        return 1;
    // Without a list both sections still go out, empty.
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (Cmpst_IsUsed(c) && writeComposite(out, c))
            return 1;
    if (Dsn_Put(out, "%s\n\n%s\n", Dsn_Keyword(kSecEndComposites), Dsn_Keyword(kSecCompositeStates)))
        return 1;
    // The mirror marks need a second pass because they stand in their own section, tied to their
    // composites by number.
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (Cmpst_IsUsed(c) && Cmpst_IsMirrored(c) && Dsn_Put(out, "%s %d\n", Dsn_Keyword(kKwCompoMirror), c->number))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndCompositeStates));
}

int Dsn_WriteLayerSets(Workspace* w, DsnOut* out)
{
    LayerSetHead* head = LSet_DesignList(w);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecLayerSets)))
        return 1;
    if (head && head->thruDrill &&
        Dsn_Put(out, "%s %d\n", Dsn_Keyword(kKwLayerSetThruHole), Layer_GetNumber(head->thruDrill)))
        return 1;
    for (const LayerSet* s = head ? LSet_FirstUsed(head) : nullptr; s; s = LSet_NextUsed(s)) {
        // A set without a drill layer writes -1 in that column, so the name stays the fifth field.
        int32_t reference = s->drillLayer ? Layer_GetNumber(s->drillLayer) : -1;
        if (Dsn_Put(out, "%s %d %d %d %s\n", Dsn_Keyword(kKwLayerSet), s->number, s->type, reference, s->name))
            return 1;
        for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
            if (Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwLayerOfLset), m->position, Layer_GetNumber(m->layer)))
                return 1;
        if (Dsn_Put(out, "%s\n", Dsn_Keyword(kKwEndLayerSet)))
            return 1;
    }
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndLayerSets));
}

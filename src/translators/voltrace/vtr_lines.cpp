// The Voltrace LINES section: board outlines, drawn lines, copper and keep-outs as items of pieces.
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/net.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

enum ItemType { kNone = 0, kBoard = 1, kLines = 2, kCopper = 3, kCopCut = 4, kKeepout = 5 };

int headerError(const VtrReader* r)
{
    Msg_ReportMessage(kSevError, kVtrModule, 43, r->imp->path.c_str(), static_cast<int>(r->line), Vtr_LineText(r));
    return 1;
}

// The net of a COPPER item; null with *failed set when it cannot be made.
Net* copperNet(VtrReader* r, int* failed)
{
    const char* given = nullptr;
    if (r->count < 6 || Vtr_TokWord(r, 5, &given))
        return nullptr;
    Net* net = Vtr_FindOrMakeNet(r->imp, given);
    *failed = net ? 0 : 1;
    return net;
}

// The pieces of an item of the type and origin, and a LINES item's texts; 1 ends the section.
int readPieces(VtrReader* r, int type, int32_t ox, int32_t oy, int32_t pieces)
{
    VtrImport* imp = r->imp;
    VtrPieceArgs a;
    a.target = Dsn_Items(imp->w);
    a.ox = ox;
    a.oy = oy;
    a.count = pieces;
    a.board = type == kBoard;
    a.hatchGrid = imp->general.hatchGrid;
    int32_t texts = 0;
    if (type == kLines && r->count > 5)
        Vtr_TokInt(r, 5, &texts);
    if (type == kCopper) {
        int failed = 0;
        a.net = copperNet(r, &failed);
        if (failed)
            return 1;
        if (a.net)
            a.target = Net_GetObjects(a.net);
    }
    Vtr_ReadPieces(r, a); // a piece's fault is reported and the section goes on
    if (type == kLines && texts > 0) {
        Vtr_WarnOnce(imp, 2);
        return Vtr_ReadTextRecords(r, Dsn_Items(imp->w), ox, oy, texts, 1, 0);
    }
    Vtr_NextLine(r);
    return 0;
}

// One item: its header is the current line. 1 ends the section with an error.
int readItem(VtrReader* r)
{
    const char* word = nullptr;
    int32_t ox = 0, oy = 0, pieces = 0;
    if (Vtr_TokWord(r, 1, &word) || Vtr_TokPoint(r, 2, &ox, &oy)) {
        const char* first = nullptr;
        if (Vtr_TokWord(r, 0, &first) == 0 && Vtr_LinesItemType(first) != kNone) {
            Vtr_NextLine(r);
            return 0;
        }
        return headerError(r);
    }
    const int type = Vtr_LinesItemType(word);
    if (type == kNone || Vtr_TokInt(r, 4, &pieces) || pieces < 0)
        return headerError(r);
    if (type == kKeepout) {
        Vtr_SkipPieces(r, pieces);
        Vtr_NextLine(r);
        return 0;
    }
    return readPieces(r, type, ox, oy, pieces);
}

} // namespace

int Vtr_LinesItemType(const char* word)
{
    static constexpr const char* kWords[] = {"BOARD", "LINES", "COPPER", "COPCUT", "KEEPOUT"};
    for (int i = 0; word && i < 5; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return i + 1;
    return kNone;
}

int Vtr_ReadLinesSection(VtrReader* r)
{
    if (!Vtr_NextLine(r))
        return 0;
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
        if (readItem(r))
            return 1;
    return 0;
}

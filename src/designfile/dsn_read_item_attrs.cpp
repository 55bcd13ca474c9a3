// The attribute records of graphic blocks (LAYER, WIDTH, APERID, FILL, GR_ID, the span records and
// the part-graphic layer records) and the reader's side of the item writers' remembered
// attributes.
#include <cstdint>
#include <iterator>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "dialogs/dlg_msgbox.h"
#include "model/item_ops.h"
#include "model/layer.h"

Layer* Dsn_SymbolOrDesignLayer(DsnLoad* L, int32_t number)
{
    return L->symbolDrawing ? Layer_GetOrCreate(L->w->layers, number) : Dsn_LayerByNumber(L->w, number);
}

namespace {

constexpr int kFootprintLayerSeconds = 10;
// The type a layer gets that a part graphic names by a layer number the design does not map.
constexpr int32_t kFootprintIdLayerType = 4;

// The one-value attribute records, by position: LAYER, WIDTH, APERID, FILL, GR_ID,
// SYMBOL_LAYER_DES, SYMBOL_LAYER_OF_TYPE, FPLAYERTYPE, FPLAYERID; -1 for any other token.
int attrRecordOf(std::string_view t)
{
    const int keys[] = {kKwLayer,          kKwWidth,           kKwAperid,        kKwFill,     kKwGrId,
                        kKwSymbolLayerDes, kKwSymbolLayerOfType, kKwFplayertype, kKwFplayerid};
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        if (Dsn_Is(t, keys[i]))
            return i;
    return -1;
}

// A custom aperture drawing's LAYER record: the mapped layer, else the existing layer of the number;
// the read layer stays when neither exists.
Layer* capLayer(DsnLoad* L, int32_t number)
{
    if (Layer* mapped = Dsn_MappedLayer(L->w, number))
        return mapped;
    Layer* found = L->w->layers ? Layer_Find(L->w->layers, number) : nullptr;
    return found ? found : L->attr.layer;
}

// A LAYER record. A number that names no layer (a negative one) would leave the items after it
// without a layer, which the next save cannot write: the record is refused.
bool readLayer(DsnLoad* L, int32_t number)
{
    if (L->capItems) {
        L->attr.layer = capLayer(L, number);
        return true;
    }
    Layer* layer = Dsn_SymbolOrDesignLayer(L, number);
    if (!layer)
        return L->lex->fail(kDsnLexRange);
    L->attr.layer = layer;
    return true;
}

bool readFootprintType(DsnLoad* L, int32_t type)
{
    if (type < 0 || type >= kLayerTypeCount)
        return L->lex->fail(kDsnLexRange);
    type = Dsn_LayerTypeOfFile(type);
    Layer* layer = Layer_FindByType(L->w->layers, type);
    if (!layer && !(layer = Dsn_NewFootprintLayer(L, type)))
        return L->lex->fail(kDsnLexNoMemory);
    L->attr.layer = layer;
    return true;
}

bool readFootprintId(DsnLoad* L, int32_t id)
{
    Layer* layer = Dsn_MappedLayer(L->w, id);
    if (!layer) {
        layer = Dsn_NewFootprintLayer(L, kFootprintIdLayerType);
        if (!layer || !Dsn_AddLayerMap(L->w, id, layer, 1, 0, kFootprintIdLayerType))
            return L->lex->fail(kDsnLexNoMemory);
    }
    L->attr.layer = layer;
    return true;
}

bool readSymLayer(DsnLoad* L)
{
    int32_t pair[2];
    if (!L->lex->readInts(pair, 2))
        return false;
    // The current list: the alternate (symbol) list inside a symbol library, the design's elsewhere.
    L->symbolLayer = Layer_GetOrCreateTyped(L->w->layers, Dsn_LayerTypeOfFile(pair[0]), pair[1]);
    return true;
}

} // namespace

Layer* Dsn_NewFootprintLayer(DsnLoad* L, int32_t type)
{
    LayerList* list = L->w->layers;
    int32_t ordinal = 0;
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        ordinal += Layer_GetType(l) == type ? 1 : 0;
    Layer* layer = list ? Layer_AppendNew(list) : nullptr;
    if (!layer)
        return nullptr;
    layer->type = type;
    layer->ordinal = ordinal;
    Layer_AutoName(layer);
    if (!L->footprintLayerShown) {
        L->footprintLayerShown = true;
        Dsn_SettleLineBoxes(L);
        Ui_TimedMessageBox(L->w, Msg_GetText(kMsgDesignReader, 21), Msg_GetText(kMsgDesignReader, 22), kMbIconInformation,
                           kFootprintLayerSeconds);
    }
    return layer;
}

bool Dsn_ReadAttrRecord(DsnLoad* L, std::string_view t)
{
    if (Dsn_Is(t, kKwSymLayer))
        return readSymLayer(L);
    int32_t v = 0;
    int which = attrRecordOf(t);
    if (which < 0 || !L->lex->readInt(&v))
        return false;
    switch (which) {
    case 0:
        return readLayer(L, v);
    case 1:
        L->attr.width = v;
        break;
    case 2:
        L->attr.aperture = v;
        break;
    case 3:
        L->attr.fill = v;
        break;
    case 4:
        // A merged file's ids are its own: the design keeps its numbering.
        if (!L->merge) {
            L->grId = v;
            Item_RaiseIdCounter(L->w, v);
        }
        break;
    case 5:
        L->spanMode = v;
        break;
    case 6:
        L->symbolLayerType = v;
        break;
    default:
        // FPLAYERTYPE and FPLAYERID. A symbol's drawing names symbol layers by number only: these records would make layers
        // of the part graphics' kind in the symbol list, and a layer id's map entry that later
        // design graphics took for a design layer. No save writes them there.
        if (L->symbolDrawing)
            return L->lex->fail(kDsnLexMalformed);
        return which == 7 ? readFootprintType(L, v) : readFootprintId(L, v);
    }
    return true;
}

void Dsn_ResetReadItemState(DsnLoad* L)
{
    L->spanMode = 0;
    L->symbolLayer = nullptr;
}

DsnReadItemState Dsn_HoldReadItemState(DsnLoad* L)
{
    DsnReadItemState held{L->attr, L->spanMode, L->symbolLayer, L->grId};
    Dsn_ResetReadItemState(L);
    return held;
}

void Dsn_ResumeReadItemState(DsnLoad* L, const DsnReadItemState& held)
{
    L->attr = held.attr;
    L->spanMode = held.spanMode;
    L->symbolLayer = held.symbolLayer;
    L->grId = held.grId;
}

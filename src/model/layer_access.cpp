// One-field accessors of layers and the list-wide switches.
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/layer.h"
#include "model/model_services.h"

namespace {

// Reads and writes single fields of a layer and sets one switch over a whole list. The setters of
// the number, the name, the state, the shown flashes and draws and the two colours ask the layer
// bar to repaint; the rest do not. Layer_SetNcToolTable is the one call here that marks the design
// modified. No setter moves a layer in its list or adjusts other layers, so the caller keeps
// number order and ordinals right.
constexpr int kMsgModuleLayers = 903;
constexpr int kMsgTypeOutOfRange = 3;

void requestLayerBar()
{
    // The layer bar repaints itself from the current workspace; the request needs none.
    Model_Services().updateLayerBar(nullptr);
}

// Where char is signed, bytes above 127 are negative and fail the first test; where it is unsigned
// they fail the second. Only codes 33 to 126 pass.
bool printableNonBlank(char c) { return c > ' ' && c < 127; }

} // namespace

int32_t Layer_GetNumber(const Layer* layer) { return layer ? layer->number : -1; }

// The request goes out even when the number is unchanged. The result 0 for a null layer looks the
// same as an old number 0.
int32_t Layer_SetNumber(Layer* layer, int32_t number)
{
    if (!layer)
        return 0;
    int32_t old = Layer_SetNumberQuiet(layer, number);
    requestLayerBar();
    return old;
}

int32_t Layer_SetNumberQuiet(Layer* layer, int32_t number)
{
    if (!layer)
        return 0;
    int32_t old = layer->number;
    layer->number = number;
    return old;
}

const char* Layer_GetName(const Layer* layer) { return layer ? layer->name : ""; }

// The limit counts kept characters, so blanks use up no room: "Top Layer (signal)" loses its two
// blanks, leaving 16 characters, and is cut to "TopLayer(signal". The write position never passes
// the read position, so text and out may be the same buffer. A null text gives an empty name.
void Layer_CleanName(const char* text, char* out)
{
    int n = 0;
    for (const char* c = text; c && *c && n < kLayerNameSize - 1; ++c)
        if (printableNonBlank(*c))
            out[n++] = *c;
    out[n] = '\0';
}

void Layer_SetName(Layer* layer, const char* name)
{
    // A null text keeps the old name, while an empty or all-blank text clears it.
    if (!layer || !name)
        return;
    Layer_CleanName(name, layer->name);
    requestLayerBar();
}

LayerDefaultName Layer_DefaultName(int32_t number)
{
    LayerDefaultName name{};
    // 64-bit: the highest layer number has a name too.
    std::snprintf(name.text, sizeof name.text, "Layer_%lld", static_cast<long long>(number) + 1);
    return name;
}

void Layer_SetDefaultName(Layer* layer)
{
    if (layer)
        Layer_SetName(layer, Layer_DefaultName(layer->number).text);
}

// Compares only the prefix, so "Layer_7" and "Layer_x" both count as default names. A shorter name
// differs at its terminator, which ends the loop before it reads past the text; an empty name thus
// counts as custom.
int Layer_HasCustomName(const Layer* layer)
{
    const char* name = Layer_GetName(layer);
    const char* prefix = "Layer_";
    for (int i = 0; prefix[i]; ++i)
        if (name[i] != prefix[i])
            return 1;
    return 0;
}

const char* Layer_GetFileName(const Layer* layer) { return layer ? layer->fileName : ""; }

void Layer_SetFileName(Layer* layer, const char* name)
{
    // Longer names are cut to 259 characters. The text must not lie inside the layer's own
    // fileName, because snprintf does not allow overlapping buffers.
    if (layer && name)
        std::snprintf(layer->fileName, sizeof layer->fileName, "%s", name);
}

int Layer_GetState(const Layer* layer) { return layer ? layer->state : -1; }

void Layer_SetState(Layer* layer, int state)
{
    if (!layer || layer->state == state)
        return;
    layer->state = static_cast<uint8_t>(state);
    requestLayerBar();
}

int32_t Layer_GetType(const Layer* layer) { return layer ? layer->type : kLayerTypeNone; }

// Ordinal and NC kind stay as they were. The ordinal ranks the layer within its type, so a caller
// that changes the type has to renew it; a leftover NC kind is hidden by Layer_GetNcKind.
int Layer_SetType(Layer* layer, int32_t type)
{
    if (!layer || !Layer_IsType(type))
        return 0;
    layer->type = type;
    return 1;
}

void Layer_TypeRangeText(int32_t type, char* out, int size)
{
    if (!out || size <= 0)
        return;
    Str_FormatChecked(out, static_cast<size_t>(size), Msg_GetText(kMsgModuleLayers, kMsgTypeOutOfRange),
                      static_cast<int>(type), static_cast<int>(kLayerTypeCount - 1));
}

int32_t Layer_GetOrdinal(const Layer* layer) { return layer ? layer->ordinal : 0; }

void Layer_SetOrdinal(Layer* layer, int32_t ordinal)
{
    if (layer)
        layer->ordinal = ordinal;
}

// The -1 for a null layer is true in a plain condition, so compare with 1 where null can occur.
int Layer_IsNotNc(const Layer* layer) { return layer ? (layer->type != kLayerTypeNc ? 1 : 0) : -1; }

int Layer_GetFlashesShown(const Layer* layer) { return layer ? layer->flashesShown : 0; }

void Layer_SetFlashesShown(Layer* layer, int value)
{
    if (!layer || layer->flashesShown == value)
        return;
    layer->flashesShown = static_cast<uint8_t>(value);
    requestLayerBar();
}

int Layer_GetDrawsShown(const Layer* layer) { return layer ? layer->drawsShown : 0; }

void Layer_SetDrawsShown(Layer* layer, int value)
{
    if (!layer || layer->drawsShown == value)
        return;
    layer->drawsShown = static_cast<uint8_t>(value);
    requestLayerBar();
}

// The result tells whether there was a layer, not whether the colour changed.
int Layer_SetColor(Layer* layer, int32_t colour)
{
    if (!layer)
        return 0;
    if (layer->colour != colour) {
        layer->colour = colour;
        requestLayerBar();
    }
    return 1;
}

int Layer_SetAltColor(Layer* layer, int32_t colour)
{
    if (!layer)
        return 0;
    if (layer->altColour != colour) {
        layer->altColour = colour;
        requestLayerBar();
    }
    return 1;
}

// Writes one direction only; the other layer's field is untouched, and Layer_GetPairedLayer finds
// the link from that side by searching the list.
void Layer_SetPairedLayer(Layer* layer, Layer* paired)
{
    if (layer && paired)
        layer->paired = paired;
}

int Layer_GetSelected(const Layer* layer) { return layer ? layer->selected : 0; }

void Layer_SetSelected(Layer* layer, int value)
{
    if (layer)
        layer->selected = static_cast<uint8_t>(value);
}

void Layer_ClearAllSelected(LayerList* list)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        layer->selected = 0;
}

int Layer_GetOutput(const Layer* layer) { return layer ? layer->output : 0; }

void Layer_SetOutput(Layer* layer, int value)
{
    if (layer)
        layer->output = static_cast<uint8_t>(value);
}

void Layer_SetAllOutput(LayerList* list, int value)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        layer->output = static_cast<uint8_t>(value);
}

int Layer_GetMirrored(const Layer* layer) { return layer ? layer->mirrored : 0; }

void Layer_SetMirrored(Layer* layer, int value)
{
    if (layer)
        layer->mirrored = value ? 1 : 0;
}

int Layer_GetNegative(const Layer* layer) { return layer ? layer->negative : 0; }

void Layer_SetNegative(Layer* layer, int value)
{
    if (layer && (value == 0 || value == 1))
        layer->negative = static_cast<uint8_t>(value);
}

int32_t Layer_GetNcKind(const Layer* layer) { return layer && layer->type == kLayerTypeNc ? layer->ncKind : 0; }

int32_t Layer_SetNcKind(Layer* layer, int32_t kind)
{
    if (!layer)
        return 0;
    // The type has to be set before the kind: on a layer not yet of the NC type, kind 1 is stored
    // as 0.
    layer->ncKind = layer->type == kLayerTypeNc ? kind : 0;
    return layer->ncKind;
}

int Layer_SetNcTableQuiet(Layer* layer, NcToolTable* table)
{
    if (!layer || layer->ncTable == table)
        return 0;
    // The table is borrowed, so the one replaced is not freed here.
    layer->ncTable = table;
    return 1;
}

int Layer_SetNcToolTable(Workspace* w, Layer* layer, NcToolTable* table)
{
    if (!Layer_SetNcTableQuiet(layer, table))
        return 0;
    App_SetModified(w);
    // The current table follows only when the drawing attributes stand on this layer; a change on
    // another layer leaves it alone.
    if (w && w->drawAttr && w->drawAttr->layer == layer)
        Model_Services().ncSetCurrentTable(w, table);
    return 1;
}

void Layer_SetAllWorkMarks(LayerList* list, int32_t value)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        layer->workMark = value;
}

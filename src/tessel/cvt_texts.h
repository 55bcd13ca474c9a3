#pragma once
// The texts stage: the design's copper texts, free texts and symbol instances as Trazel items in the stroke
// fonts the fonts stage made, sized and spaced by their font definition's factors.
#include <cstdint>
#include <string>

#include "tessel/addr_query.h"
#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

struct CvtState;
struct Layer;
struct SList;

// What one text item is made of, in Corrin units but for the layer and the string.
struct CvtTextArgs {
    const char* fontName = nullptr;
    int32_t justification = 0;
    int32_t height = 0;
    int32_t rotation = 0;
    bool mirrored = false;
    bool centre = false;  // move the text so that its extents centre on the box
    RdBox box;
    std::string string;
    Layer* layer = nullptr;
    RdPoint position;
};

// The accessors of a family of texts that carry their own style, box, layer and place.
struct CvtTextReaders {
    ObjectRef* (*font)(PiReader&, const ObjectRef*, int32_t*);
    int32_t (*justification)(PiReader&, const ObjectRef*, int32_t*);
    int32_t (*height)(PiReader&, const ObjectRef*, int32_t*);
    int32_t (*rotation)(PiReader&, const ObjectRef*, int32_t*);
    uint16_t (*mirrored)(PiReader&, const ObjectRef*, int32_t*);
    RdBox (*box)(PiReader&, const ObjectRef*, int32_t*);
    ObjectRef* (*layer)(PiReader&, const ObjectRef*, int32_t*);
    RdPoint (*position)(PiReader&, const ObjectRef*, int32_t*);
};
// The text's font (its name into *fontName, which the arguments then name), style, box (centred
// on when it has one), mapped layer (null when it maps to none) and position; a failed read of the
// style or position sets *status.
void Cvt_ReadTextArgs(CvtState& c, const CvtTextReaders& rd, const ObjectRef& text, std::string* fontName,
                      CvtTextArgs* a, int32_t* status);

// At most 511 characters (a longer string sets the state's truncated flag), line feeds as
// carriage returns.
std::string Cvt_CopyTextString(CvtState& c, const char* text);
// 0 (a blank string or no layer makes no text), 1 after the general failure (no definition of
// the font, or the item could not be made).
int Cvt_AddText(CvtState& c, SList* items, const CvtTextArgs& text, int link);
int Cvt_GetTexts(CvtState& c);
// The figures and texts of the design's symbol instances; always 0.
int Cvt_GetSymbolInstances(CvtState& c);
// The figures and texts of a symbol data walk (freed here; null: nothing) on the layers they map
// to (their paired layers with pairLayers set), into the item list; labels make nothing, and an
// item that cannot be made costs that item.
void Cvt_AddSymbolItems(CvtState& c, IterNode* data, SList* items, int link, int pairLayers);

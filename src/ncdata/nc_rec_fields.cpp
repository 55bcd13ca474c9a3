// The one-field accessors of the NC records (the table of positions is in the header).
#include "ncdata/nc_rec_fields.h"

#include "model/layer.h"
#include "ncdata/nc_data.h"

NcToolTable* Rec_GetField0(const NcToolTable* r) { return r ? r->next : nullptr; }
NcTool* Rec_GetField1(const NcToolTable* r) { return r ? r->first : nullptr; }
NcTool* Rec_GetField2(const NcToolTable* r) { return r ? r->last : nullptr; }
int32_t Rec_GetField3(const NcToolTable* r) { return r ? r->toolCount : 0; }
int32_t Rec_GetField4(const NcToolTable* r) { return r ? r->number : 0; }
const char* Rec_GetField5(const NcToolTable* r) { return r ? r->name : nullptr; }
int32_t Rec_GetField6(const NcToolTable* r) { return r ? r->type : 0; }
int32_t Rec_GetField7(const NcToolTable* r) { return r ? r->useComp : 0; }
int32_t Rec_GetField1(const NcTool* r) { return r ? r->number : 0; }
int32_t Rec_GetField2(const NcTool* r) { return r ? r->id : 0; }
int32_t Rec_GetField3(const NcTool* r) { return r ? r->type : 0; }
int32_t Rec_GetField4(const NcTool* r) { return r ? r->plating : 0; }
int32_t Rec_GetField5(const NcTool* r) { return r ? r->size : 0; }
int32_t Rec_GetField6(const NcTool* r) { return r ? r->inFeed : 0; }
int32_t Rec_GetField7(const NcTool* r) { return r ? r->outFeed : 0; }
int32_t Rec_GetField8(const NcTool* r) { return r ? r->feedRate : 0; }
int32_t Rec_GetField9(const NcTool* r) { return r ? r->rpm : 0; }
int32_t Rec_GetField10(const NcTool* r) { return r ? r->maxHits : 0; }
int32_t Rec_GetField11(const NcTool* r) { return r ? r->linkTool : 0; }
int32_t Rec_GetField12(const NcTool* r) { return r ? r->exportOrder : 0; }
int32_t Rec_GetField13(const NcTool* r) { return r ? r->colour : 0; }
int32_t Rec_GetField14(const NcTool* r) { return r ? r->shape : 0; }
int32_t Rec_GetField15(const NcTool* r) { return r ? r->useSize : 0; }
NcTool* Rec_GetField0(const NcTool* r) { return r ? r->next : nullptr; }
NcElement* Rec_GetField0(const NcElement* r) { return r ? r->next : nullptr; }
int32_t Rec_GetField2(const NcElement* r) { return r ? r->type : 0; }
int32_t Rec_GetField3(const NcElement* r) { return r ? r->tool : 0; }
int32_t Rec_GetField4(const NcElement* r) { return r ? r->values.feedRate : 0; }
int32_t Rec_GetField5(const NcElement* r) { return r ? r->values.compSide : 0; }
int32_t Rec_GetField6(const NcElement* r) { return r ? r->values.compIndex : 0; }
int32_t Rec_GetField7(const NcElement* r) { return r ? r->panel : 0; }
int32_t Rec_GetField8(const NcElement* r) { return r ? r->values.step : 0; }
int32_t Rec_GetField9(const NcElement* r) { return r ? r->values.pilot : 0; }
int32_t Rec_GetField10(const NcElement* r) { return r ? r->values.pilotTool : 0; }
const int32_t* Rec_GetField12(const NcElement* r) { return r ? r->values.body : nullptr; }
NcPoint* Rec_GetField0(const NcPoint* r) { return r ? r->next : nullptr; }
int32_t Rec_GetField2(const NcPoint* r) { return r ? r->kind : 0; }
int32_t Rec_GetField3(const NcPoint* r) { return r ? r->x : 0; }
int32_t Rec_GetField4(const NcPoint* r) { return r ? r->y : 0; }
const void* Rec_GetField6(const NcPoint* r) { return r ? r->owner : nullptr; }
NcPoint* Rec_GetField7(const NcPoint* r) { return r ? r->link : nullptr; }
int32_t Rec_GetField0(const NcState* r) { return r ? (r->currentTable ? r->currentTable->number : 0) : 0; }
int32_t Rec_GetField1(const NcState* r) { return r ? r->currentTool : 0; }
int32_t Rec_GetField2(const NcState* r) { return r ? r->currentTab : 0; }
int32_t Rec_GetField3(const NcState* r) { return r ? r->segmentType : 0; }
int32_t Rec_GetField4(const NcState* r) { return r ? r->tangentialArc : 0; }
int32_t Rec_GetField5(const NcState* r) { return r ? r->circleType : 0; }
int32_t Rec_GetField6(const NcState* r) { return r ? r->circleDirection : 0; }
int32_t Rec_GetField7(const NcState* r) { return r ? r->plated : 0; }
int32_t Rec_GetField8(const NcState* r) { return r ? r->textOrientation : 0; }
const char* Rec_GetField9(const NcState* r) { return r ? r->drilledText : nullptr; }
int32_t Rec_GetField10(const NcState* r) { return r ? r->messagePosition : 0; }
const char* Rec_GetField11(const NcState* r) { return r ? r->messageText : nullptr; }
int32_t Rec_GetField12(const NcState* r) { return r ? r->firstOrLast : 0; }
int32_t Rec_GetField13(const NcState* r) { return r ? r->viewWithComp : 0; }
int32_t Rec_GetField14(const NcState* r) { return r ? r->viewNominal : 0; }
int32_t Rec_GetField15(const NcState* r) { return r ? r->enteredFromPanel : 0; }
SList* Rec_GetField5(const Layer* r) { return r ? r->ncElements : nullptr; }
NcToolTable* Rec_GetField6(const Layer* r) { return r ? r->ncTable : nullptr; }

int Rec_PutField3(NcTool* r, int32_t v) { return r ? (r->type = v, 1) : 0; }
int Rec_PutField3(NcElement* r, int32_t v) { return r ? (r->tool = v, 1) : 0; }
int Rec_PutField3(NcPoint* r, int32_t v) { return r ? (r->x = v, 1) : 0; }
int Rec_PutField3(NcState* r, int32_t v) { return r ? (r->segmentType = v, 1) : 0; }
int Rec_PutField4(NcTool* r, int32_t v) { return r ? (r->plating = v, 1) : 0; }
int Rec_PutField4(NcElement* r, int32_t v) { return r ? (r->values.feedRate = v, 1) : 0; }
int Rec_PutField4(NcPoint* r, int32_t v) { return r ? (r->y = v, 1) : 0; }
int Rec_PutField4(NcState* r, int32_t v) { return r ? (r->tangentialArc = v, 1) : 0; }
int Rec_PutField6(NcTool* r, int32_t v) { return r ? (r->inFeed = v, 1) : 0; }
int Rec_PutField6(NcElement* r, int32_t v) { return r ? (r->values.compIndex = v, 1) : 0; }
int Rec_PutField6(NcState* r, int32_t v) { return r ? (r->circleDirection = v, 1) : 0; }
int Rec_PutField7(NcTool* r, int32_t v) { return r ? (r->outFeed = v, 1) : 0; }
int Rec_PutField7(NcElement* r, int32_t v) { return r ? (r->panel = static_cast<uint8_t>(v ? 1 : 0), 1) : 0; }
int Rec_PutField7(NcState* r, int32_t v) { return r ? (r->plated = v, 1) : 0; }
int Rec_PutField8(NcTool* r, int32_t v) { return r ? (r->feedRate = v, 1) : 0; }
int Rec_PutField8(NcElement* r, int32_t v) { return r ? (r->values.step = v, 1) : 0; }
int Rec_PutField8(NcState* r, int32_t v) { return r ? (r->textOrientation = v, 1) : 0; }
int Rec_PutField9(NcTool* r, int32_t v) { return r ? (r->rpm = v, 1) : 0; }
int Rec_PutField9(NcElement* r, int32_t v) { return r ? (r->values.pilot = v, 1) : 0; }
int Rec_PutField10(NcTool* r, int32_t v) { return r ? (r->maxHits = v, 1) : 0; }
int Rec_PutField10(NcElement* r, int32_t v) { return r ? (r->values.pilotTool = v, 1) : 0; }
int Rec_PutField10(NcState* r, int32_t v) { return r ? (r->messagePosition = v, 1) : 0; }

NcTool* Rec_SetField13(NcTool* r, int32_t v) { return r ? (r->colour = v, r) : nullptr; }
NcState* Rec_SetField13(NcState* r, int32_t v) { return r ? (r->viewWithComp = v, r) : nullptr; }
NcTool* Rec_SetField14(NcTool* r, int32_t v) { return r ? (r->shape = v, r) : nullptr; }
NcState* Rec_SetField14(NcState* r, int32_t v) { return r ? (r->viewNominal = v, r) : nullptr; }
NcTool* Rec_SetField15(NcTool* r, int32_t v) { return r ? (r->useSize = v, r) : nullptr; }
NcState* Rec_SetField15(NcState* r, int32_t v) { return r ? (r->enteredFromPanel = v, r) : nullptr; }

int Nc_SetElementType(NcElement* element, int32_t type)
{
    if (!element || type < kNcMillPath || type > kNcOperatorMessage)
        return 0;
    element->type = type;
    return 1;
}

int Nc_SetMillPathSide(NcElement* element, int32_t side)
{
    if (!element || element->type != kNcMillPath)
        return 0;
    element->values.compSide = side;
    return 1;
}

int Rec_SetXY(void* record, int32_t x, int32_t y)
{
    auto* words = static_cast<int32_t*>(record);
    if (!words)
        return 0;
    words[0] = x;
    words[1] = y;
    return 1;
}

int Nc_SetPointPos(NcPoint* point, int32_t x, int32_t y)
{
    if (!point)
        return 0;
    point->x = x;
    point->y = y;
    return 1;
}

// A symbol drill's description block is words[0..5] and its number words[6].
NcSymbolDrill* Rec_GetField10b(const NcSymbolDrill* r) { return r ? r->next : nullptr; }
int32_t* Rec_GetField2Addr(NcSymbolDrill* r) { return r ? r->words : nullptr; }
const int32_t* Rec_GetField2Addr(const NcSymbolDrill* r) { return r ? r->words : nullptr; }
int32_t Rec_GetField8b(const NcSymbolDrill* r) { return r ? r->words[6] : 0; }

NcSymbolDrill* Rec_SetField8b(NcSymbolDrill* r, int32_t v)
{
    if (r)
        r->words[6] = v;
    return r;
}

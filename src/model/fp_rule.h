#pragma once
// The flying probe rules of a design: whether the prober's Y sign is swapped, whether the
// alignment is double-sided, whether the RAID files are written, and the adjacency distance that
// makes two nets neighbours, a default and values of single layers matched by layer name. The
// design container owns one; its design-file block is "FPRULE" ... "END_FPRULE".
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
class TpTokens;

constexpr int32_t kFpDefaultAdjDistance = 317500; // 25 mil
constexpr int kFpLayerNameSize = 16;              // 15 characters and the terminator

struct FpLayerDist {
    int32_t distance = kFpDefaultAdjDistance;
    char layerName[kFpLayerNameSize] = {};
};

struct FpRule {
    int32_t swapY = 1;     // 1: "Top to Bottom", Y negated in the output
    int32_t alignment = 0; // double-sided alignment
    int32_t raidOut = 0;   // also the RAID files
    int32_t defaultDistance = kFpDefaultAdjDistance;
    std::vector<FpLayerDist> layers; // in the order added, at most one per name
};

void FpRule_Reset(FpRule* rule); // the defaults, no layer distances; nothing for null
void FpRule_Copy(FpRule* to, const FpRule* from);
// Values for a null rule in brackets.
int32_t FpRule_GetSwapY(const FpRule* rule);            // (1)
int32_t FpRule_GetDefaultDistance(const FpRule* rule);  // (317,500)
// The layer's own distance (its name's record), else the default; the default for a null layer.
int32_t FpRule_LayerDistance(const FpRule* rule, const Layer* layer);
// The largest of the default and every layer distance.
int32_t FpRule_MaxDistance(const FpRule* rule);
// The default set and every layer distance deleted.
void FpRule_SetDefaultDistance(FpRule* rule, int32_t distance);
// The record of the name gets the distance; a name without one gets a new record (name cut to
// 15 characters).
void FpRule_SetLayerDistance(FpRule* rule, const char* layerName, int32_t distance);
FpLayerDist* FpRule_FindLayerDist(FpRule* rule, const char* layerName);

// The block as the design file holds it, keywords in upper case.
void FpRule_Write(const FpRule* rule, std::string* out);
// Reads after the word "FPRULE" up to "END_FPRULE"; keywords in any case, unknown words passed
// over. A TpfReadResult: kTpfReadTruncated when the text ends inside the block, kTpfReadMalformed
// for a value that is no number (the rule then keeps what was read before it).
int FpRule_Read(TpTokens& tokens, FpRule* rule);

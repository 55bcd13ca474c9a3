// The flying probe rules of a design and their design-file block.
#include "model/fp_rule.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "model/layer.h"
#include "model/tp_filter.h"

namespace {

// Compares only the 15 characters that setName keeps, so a longer layer name still finds its
// record; names that differ from the 16th character on share one record.
bool sameName(const FpLayerDist& d, const char* name)
{
    return std::strncmp(d.layerName, name, kFpLayerNameSize - 1) == 0;
}

// The lengths are compared first because a token is a view without a terminator: strncasecmp then
// stays inside it, and FPRULE does not match FPRULE_ADJDIST.
bool isWord(std::string_view word, const char* keyword)
{
    return word.size() == std::strlen(keyword) && strncasecmp(word.data(), keyword, word.size()) == 0;
}

void setName(FpLayerDist* d, std::string_view name)
{
    const size_t n = std::min<size_t>(name.size(), kFpLayerNameSize - 1);
    std::memcpy(d->layerName, name.data(), n);
    d->layerName[n] = '\0';
}

// One FPRULE_ADJDIST record, read up to its end word, appended complete or not.
int readLayerDist(TpTokens& tokens, FpRule* rule)
{
    // Starts with the default distance and an empty name, so a record that lacks either word still
    // has defined values.
    FpLayerDist d;
    int r = kTpfReadOk;
    for (std::string_view word = tokens.next(); r == kTpfReadOk; word = tokens.next()) {
        if (word.empty())
            r = kTpfReadTruncated;
        else if (isWord(word, "END_FPRULE_ADJDIST"))
            break;
        else if (isWord(word, "FPRULE_ADJDISTVAL"))
            r = tokens.readInt(&d.distance);
        else if (isWord(word, "FPRULE_ADJDISTLYR")) {
            // A record written with an empty name has the end word next: the name is empty.
            const std::string_view name = tokens.next();
            // The end word must be caught here: taken as a name, it would leave the loop reading
            // on into the next record.
            if (isWord(name, "END_FPRULE_ADJDIST"))
                break;
            setName(&d, name);
        }
    }
    rule->layers.push_back(d);
    return r;
}

int readLayerDists(TpTokens& tokens, FpRule* rule)
{
    // A second list in the same block replaces the first instead of adding to it.
    rule->layers.clear();
    for (std::string_view word = tokens.next();; word = tokens.next()) {
        if (word.empty())
            return kTpfReadTruncated;
        if (isWord(word, "END_FPRULE_ADJDISTS"))
            return kTpfReadOk;
        if (isWord(word, "FPRULE_ADJDIST"))
            if (int r = readLayerDist(tokens, rule); r != kTpfReadOk)
                return r;
    }
}

} // namespace

void FpRule_Reset(FpRule* rule)
{
    if (rule)
        *rule = FpRule{};
}

void FpRule_Copy(FpRule* to, const FpRule* from)
{
    if (to && from)
        *to = *from;
}

int32_t FpRule_GetSwapY(const FpRule* rule) { return rule ? rule->swapY : 1; }
int32_t FpRule_GetDefaultDistance(const FpRule* rule) { return rule ? rule->defaultDistance : kFpDefaultAdjDistance; }

// The result points into the layer vector, so it holds only until a record is added or the vector
// is cleared or replaced.
FpLayerDist* FpRule_FindLayerDist(FpRule* rule, const char* layerName)
{
    if (!rule || !layerName)
        return nullptr;
    for (FpLayerDist& d : rule->layers)
        if (sameName(d, layerName))
            return &d;
    return nullptr;
}

int32_t FpRule_LayerDistance(const FpRule* rule, const Layer* layer)
{
    // The cast only reaches a search that changes nothing. A null rule finds no record and falls
    // through to the built-in default.
    const FpLayerDist* d = layer ? FpRule_FindLayerDist(const_cast<FpRule*>(rule), layer->name) : nullptr;
    return d ? d->distance : FpRule_GetDefaultDistance(rule);
}

int32_t FpRule_MaxDistance(const FpRule* rule)
{
    // Starting from the default covers layers without a record: default 317500 with records of
    // 200000 and 500000 gives 500000, with the 200000 alone it gives 317500.
    int32_t most = FpRule_GetDefaultDistance(rule);
    if (rule)
        for (const FpLayerDist& d : rule->layers)
            most = std::max(most, d.distance);
    return most;
}

void FpRule_SetDefaultDistance(FpRule* rule, int32_t distance)
{
    if (!rule)
        return;
    rule->defaultDistance = distance;
    // Set the default before the single layers: a call made after them throws their distances
    // away.
    rule->layers.clear();
}

void FpRule_SetLayerDistance(FpRule* rule, const char* layerName, int32_t distance)
{
    if (!rule || !layerName)
        return;
    if (FpLayerDist* d = FpRule_FindLayerDist(rule, layerName)) {
        d->distance = distance;
        return;
    }
    FpLayerDist d;
    d.distance = distance;
    setName(&d, layerName);
    rule->layers.push_back(d);
}

void FpRule_Write(const FpRule* rule, std::string* out)
{
    if (!rule || !out)
        return;
    auto line = [out](const char* key, long value) {
        *out += key;
        *out += ' ';
        *out += std::to_string(value);
        *out += '\n';
    };
    *out += "FPRULE\n";
    line("FPRULEDEFADJDIST", rule->defaultDistance);
    line("FPRULEALIGNMENT", rule->alignment);
    line("FPRULESWAPY", rule->swapY);
    line("FPRULERAIDOUT", rule->raidOut);
    if (!rule->layers.empty()) {
        *out += "FPRULE_ADJDISTS\n";
        for (const FpLayerDist& d : rule->layers) {
            *out += "FPRULE_ADJDIST\n";
            line("FPRULE_ADJDISTVAL", d.distance);
            if (d.layerName[0])  // an empty name would read the next word as the name
                *out += std::string("FPRULE_ADJDISTLYR ") + d.layerName + "\n";
            *out += "END_FPRULE_ADJDIST\n";
        }
        *out += "END_FPRULE_ADJDISTS\n";
    }
    *out += "END_FPRULE\n";
}

// Fields that the block does not mention keep the values the rule came with, and so do the layer
// records when the block has no list. Reset the rule first for a load that starts from the
// defaults.
int FpRule_Read(TpTokens& tokens, FpRule* rule)
{
    FpRule scratch;
    // A null rule still has its block read, into the scratch one, so the tokens end up past
    // END_FPRULE for the next reader.
    FpRule* r = rule ? rule : &scratch;
    struct Field {
        const char* key;
        int32_t FpRule::*field;
    };
    static const Field kFields[] = {{"FPRULEDEFADJDIST", &FpRule::defaultDistance},
                                    {"FPRULEALIGNMENT", &FpRule::alignment},
                                    {"FPRULESWAPY", &FpRule::swapY},
                                    {"FPRULERAIDOUT", &FpRule::raidOut}};
    for (std::string_view word = tokens.next();; word = tokens.next()) {
        if (word.empty())
            return kTpfReadTruncated;
        if (isWord(word, "END_FPRULE"))
            return kTpfReadOk;
        int result = kTpfReadOk;
        if (isWord(word, "FPRULE_ADJDISTS"))
            result = readLayerDists(tokens, r);
        // Values go straight into the fields; FpRule_SetDefaultDistance would drop the layer
        // records when FPRULEDEFADJDIST follows the list.
        for (const Field& f : kFields)
            if (isWord(word, f.key))
                result = tokens.readInt(&(r->*f.field));
        if (result != kTpfReadOk)
            return result;
    }
}

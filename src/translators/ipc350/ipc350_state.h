#pragma once
// The state of one IPC-D-350 read, shared by the file reader and the feature records.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "translators/ipc350/ipc350_records.h"

struct CapDef;
struct Layer;
struct NcTool;
struct SList;
struct Workspace;

// The image a feature record selected a layer under, applied to the composites afterwards.
struct Ipc350LayerState {
    int32_t layer;
    int32_t polarity;
    int32_t conductive;
};

struct Ipc350NetName {
    std::string full;  // up to 15 characters
    std::string shortName; // up to 6
};

constexpr int32_t kIpc350PlatedDrillLayer = 1000;
constexpr int32_t kIpc350UnplatedDrillLayer = 1001;
// A repeat record asks for at most this many features: more stops the import with a message.
constexpr int64_t kIpc350RepeatLimit = 100000;
// The largest aperture a record may ask for (20 inches, in internal units): a bigger one is a bad
// record rather than a shape the design cannot hold.
constexpr int32_t kIpc350MaxSize = 254000000;

struct Ipc350ReadState {
    Workspace* w = nullptr;
    Ipc350Reader* r = nullptr;
    std::string path;
    double scale = 1.0;
    int32_t polarity = 1;
    int32_t clear = 0;
    int cap1 = 1;
    int cap2 = 1;
    int32_t conductive = 0;
    int32_t size = 0; // in 1/precision of the unit, scaled
    int32_t shape = 0;
    Layer* layer = nullptr;
    int radians = 0;
    int32_t textHeight = 0; // scaled units
    int textMirror = 0;
    double textAngle = 0.0;
    int apShape = 29; // the aperture last defined
    int32_t apSize = -1;
    int32_t apIndex = 0; // its D-code table index
    NcTool* drillTool = nullptr;
    char code[3] = {'0', '0', '0'};
    CapDef* def = nullptr; // the definition being filled, null outside one
    SList* outline = nullptr; // the pending outline
    FILE* textFile = nullptr;
    std::string textPath;
    int textFileTried = 0;
    std::vector<Ipc350LayerState> layerStates;
    std::vector<Ipc350NetName> netNames;
    int drillLayerState = 0; // 0 none chosen, 1 unplated last, 2 plated last
    Layer* activated = nullptr;
    // The record's fields.
    std::string net;
    int32_t holeSize = 0;
    char plating = ' ';
    int32_t rotation = 0;
    int gcode = -1;
};

// One numeric record; 1 when the import must stop (the message was reported).
int Ipc350_FeatureRecord(Ipc350ReadState* s);
// Finishes a definition's pending outline (an IMAGE record or the end of the definition).
void Ipc350_FinishDefinitionOutline(Ipc350ReadState* s);
// The message "file, line: ..." of the import's module with the file and the record's line.
int Ipc350_RecordError(Ipc350ReadState* s, int number, const char* detail);

#pragma once
// The AOI job and its records: for one board design, how the inspection station is to inspect
// each layer (machine type, resolution, calibration, orientation on the table, scan shapes with
// their camera frames, excluded zones, the registration pin and the machine's learn types), and
// the step-and-repeat set-up of a panel. Records are made with new (std::nothrow): a constructor
// answers null when memory runs out; deleting a record frees everything it owns.
#include <cstdint>

#include "aoi/aoi_list.h"
#include "aoi/aoi_text.h"
#include "model/geom_types.h"

struct AoiMachine;

struct AoiText {
    char text[kAoiTextSize] = {};
};

// An entry of a machine-description table (resolutions, look-up tables, calibrations).
struct AoiIniEntry {
    char key[kAoiTextSize] = {};
    char value[kAoiTextSize] = {};
};

// A learn-type parameter of the machine (with its allowed values), or a layer's choice for one.
struct AoiLearnParam {
    char type[2] = {}; // the letter between the brackets; "D" and "F" are typed values
    char name[82] = {};
    AoiList<AoiText> values;
    char value[kAoiTextSize] = {};
    AoiLearnParam() = default;
    AoiLearnParam(const AoiLearnParam&) = delete;
    AoiLearnParam& operator=(const AoiLearnParam&) = delete;
    ~AoiLearnParam() { AoiList_Clear(&values); }
};

struct AoiRegPin {
    int32_t x = 0, y = 0;
    int32_t method = 0; // alignment method, 0 to 10
};

struct AoiFrame {
    int32_t column = 0, row = 0; // 1-based within the shape
    int32_t shape = 0;           // the number of the shape it covers
    Box box{};
    int32_t sequence = 0;
    int32_t skipped = 0;
    float coverage = 0.0f;
};

struct AoiExclZone {
    Box box{};
    int32_t srFlag = 0; // 1 for a copy the step-and-repeat set-up placed in an image
};

struct AoiShape {
    Box box{};
    int32_t number = 0;
    AoiList<AoiFrame> frames;
    AoiList<AoiExclZone> zones;
    int32_t xOverlap = 0, yOverlap = 0; // mils
    int32_t minLine = 0, minSpace = 0;
    int32_t xFrames = 0, yFrames = 0;
    GeomPoint sample1{}, sample2{}; // column, row
    int32_t sample1Number = 0, sample2Number = 0;
    GeomPoint origin{}, farCorner{}; // the corner the station starts from and the opposite one
    GeomPoint originAxes{};          // the origin in camera-axis order (width axis first)
    int32_t alignColumn = 0, alignRow = 0; // (0, 0) none
    AoiShape() = default;
    AoiShape(const AoiShape&) = delete;
    AoiShape& operator=(const AoiShape&) = delete;
    ~AoiShape()
    {
        AoiList_Clear(&frames);
        AoiList_Clear(&zones);
    }
};

struct AoiSrImage {
    int32_t x = 0, y = 0; // reference point
    double angle = 0.0;   // degrees
};

struct AoiSrMatrix {
    int32_t xOffset = 0, yOffset = 0, xCopies = 0, yCopies = 0;
};

struct AoiSrSetup {
    Box master{};
    GeomPoint masterRef{};
    AoiSrMatrix matrix;
    AoiList<AoiSrImage> images;
    AoiSrSetup() = default;
    AoiSrSetup(const AoiSrSetup&) = delete;
    AoiSrSetup& operator=(const AoiSrSetup&) = delete;
    ~AoiSrSetup() { AoiList_Clear(&images); }
};

constexpr int32_t kAoiRotNone = 0, kAoiRotMinus90 = 1, kAoiRotPlus90 = 2;
constexpr int32_t kAoiMirNone = 0, kAoiMirX = 1, kAoiMirY = 2;

struct AoiLayerSetup {
    int32_t number = 0;      // 1-based position in the job
    int32_t designLayer = 0; // number of the design layer inspected
    char name[kAoiTextSize] = {};
    int32_t isComposite = 0;
    int32_t compositeId = 0;
    int32_t mag = 0;
    float etch = 0.0f, xStretch = 0.0f, yStretch = 0.0f;
    char calib[kAoiTextSize] = {};
    AoiList<AoiShape> shapes;
    AoiList<AoiLearnParam> learn;
    int32_t totalLayers = 0;
    int32_t pair = 0;
    char view[kAoiTextSize] = {};
    int32_t thick = 0, tolerance = 0;
    int32_t layup = 0;    // 0 foil, else core
    int32_t machine = 0;  // 0 artwork, else panel
    int32_t rotation = 0; // kAoiRot*
    int32_t mirror = 0;   // kAoiMir*
    int32_t polarity = 0; // 0 positive, else negative
    AoiRegPin pin;
    char drill[kAoiTextSize] = {};
    int32_t scanAreaDefined = 0;
    int32_t zonesVisited = 0, pinVisited = 0;
    int32_t confirmed = 0;
    int32_t selected = 0;
    AoiLayerSetup() = default;
    AoiLayerSetup(const AoiLayerSetup&) = delete;
    AoiLayerSetup& operator=(const AoiLayerSetup&) = delete;
    ~AoiLayerSetup()
    {
        AoiList_Clear(&shapes);
        AoiList_Clear(&learn);
    }
};

struct AoiJob {
    char description[kAoiTextSize] = {};
    char name[kAoiTextSize] = {}; // the job file's name with its extension
    char pcbName[kAoiTextSize] = {};
    char pcbPath[kAoiPathSize + 3] = {};
    int32_t layerCount = 0;
    AoiList<AoiLayerSetup> layers;
    AoiList<AoiLearnParam> learn; // the machine's definitions, with their allowed values
    AoiSrSetup* sr = nullptr;     // owned; none in a job made without one
    AoiJob() = default;
    AoiJob(const AoiJob&) = delete;
    AoiJob& operator=(const AoiJob&) = delete;
    ~AoiJob()
    {
        AoiList_Clear(&layers);
        AoiList_Clear(&learn);
        delete sr;
    }
};

// Constructors (null when memory runs out) and deep copies.
AoiJob* AoiJob_New(); // with its step-and-repeat set-up
void AoiJob_Reset(AoiJob* job);
AoiLayerSetup* AoiLayer_New();
void AoiLayer_Reset(AoiLayerSetup* layer);
bool AoiLayer_Copy(AoiLayerSetup* dst, const AoiLayerSetup& src);
bool AoiLayer_CopyParams(AoiLayerSetup* dst, const AoiLayerSetup& src);
AoiLayerSetup* AoiLayer_Clone(const AoiLayerSetup& src);
AoiShape* AoiShape_Clone(const AoiShape& src);
AoiLearnParam* AoiLearnParam_Clone(const AoiLearnParam& src);
AoiText* AoiText_New(const char* text);

AoiLayerSetup* AoiJob_LayerByIndex(const AoiJob* job, int32_t n);
AoiLayerSetup* AoiJob_LayerByNumber(const AoiJob* job, int32_t number);
void AoiJob_BaseName(const AoiJob* job, char (&out)[kAoiTextSize]);
AoiNode<AoiLayerSetup>* AoiLayer_FindByName(const AoiList<AoiLayerSetup>* list, const char* name);

// Whether the node is the list's last one selected for output (with none selected: whether the
// node is null); clearing takes every set-up out of the output.
bool AoiLayer_IsLastSelected(const AoiList<AoiLayerSetup>* list, const AoiNode<AoiLayerSetup>* node);
void AoiLayer_ClearSelection(AoiList<AoiLayerSetup>* list);
// The value of the calibration table's entry named by the layer's calibration; empty when none.
std::string AoiLayer_CalibText(const AoiMachine& m, const AoiLayerSetup* layer);

// The layer pair from the layer number, the total layers and the lay-up.
void AoiLayer_Pair(AoiLayerSetup* layer);
void AoiJob_SetLayup(AoiJob* job, int32_t layup);
void AoiJob_SetMachineType(const AoiMachine& m, AoiJob* job, int32_t type);

// Value texts of the codes.
const char* AoiLayer_RotationText(const AoiLayerSetup* layer);
const char* AoiLayer_MirrorText(const AoiLayerSetup* layer);
const char* AoiLayer_LayupText(const AoiLayerSetup* layer);
const char* AoiLayer_MachineText(const AoiLayerSetup* layer);
const char* AoiLayer_PolarityText(const AoiLayerSetup* layer);

// Changing rotation, mirror or magnification re-tiles every shape; a shape that cannot be tiled
// is reported (catalogue 667) and the others go on. The text setters leave the field as it was
// for a text that is none of the field's own (compared exactly).
void AoiLayer_SetRotationText(const AoiMachine& m, AoiLayerSetup* layer, const char* text);
void AoiLayer_SetMirrorText(const AoiMachine& m, AoiLayerSetup* layer, const char* text);
void AoiLayer_SetMag(const AoiMachine& m, AoiLayerSetup* layer, int32_t mag);

// Dots per inch of the layer's magnification (400 when the table has none) and the resolution
// text "MAG_%d,%s,%d(dpi),%s(mpd)".
int32_t AoiLayer_Dpi(const AoiMachine& m, const AoiLayerSetup* layer, std::string* milsPerDot = nullptr);
std::string AoiLayer_MagText(const AoiMachine& m, const AoiLayerSetup* layer);

// Learn-type definitions "name = [T] value, value, ...": keepValues 0 keeps only the current
// value (the first allowed one).
// The layer's learn parameter of that name (compared exactly); null when none.
AoiLearnParam* AoiLayer_FindLearn(const AoiLayerSetup* layer, const char* name);
void AoiLearnParam_Parse(AoiLearnParam* param, const char* line, int keepValues);
// The last allowed value; empty when there are none.
std::string AoiLearnParam_LastValue(const AoiLearnParam* param);
// A list-box line "name:value" split at its first ':' into the name (in place) and the value; a
// line without ':' stays whole and the value as it was.
void AoiLearnParam_SplitChoice(char* text, std::string* value);
// The job's parameter of that name (the last of several); null when none.
AoiLearnParam* AoiLearnParam_FindInJob(const AoiJob* job, const char* name);
// The job's parameter named by the learn-type selection is edited by typing ("D" or "F").
bool AoiLearnParam_IsTyped(const AoiJob* job, const char* selection);
// The registration-pin format and the other [Camtek] defaults given to every unconfirmed layer.
void AoiJob_ApplyDefaults(const AoiMachine& m, AoiJob* job);

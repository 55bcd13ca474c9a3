#pragma once
// The Import CAM Data command (File > Import > Gerber Data 112, HPGL 120, HPGL2 121): the
// "Import CAM Data" dialog assigns files and layer types to layers, the layer question decides how
// layers that hold data are treated, and the import runs as journaled operations (Imp_CamImport).
#include <cstdint>
#include <string>
#include <vector>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// One row of the dialog: a copy of a layer's attributes (or a new layer above the highest).
struct ImpCamCopy {
    int32_t number;
    int32_t type;
    std::string fileName;
    std::string name;
    int state;  // 0 free, 1 a file was chosen here, 2 not offered (had a file name)
    bool inUse; // the real layer holds data
};

// The layer copy of the command: every layer's attributes, without objects.
std::vector<ImpCamCopy> Imp_CopyLayers(Workspace* w);
// Runs "IMPGBR_DLG" over the copy: 1 OK, 0 Cancel. The aperture file typed or chosen for RS-274-D
// goes to apertureFile when given, and to mergeList whether the Aperture dialog chose a list
// format other than GAP for it.
int Imp_CamDialog(Workspace* w, std::vector<ImpCamCopy>* copy, std::string* apertureFile = nullptr,
                  bool* mergeList = nullptr);
const UiDlgTemplate* Imp_CamDialogTemplate();
// "LYRMERGE_DLG": 1 Merge, 2 Empty, 0 Cancel.
int Imp_LayerMergeDialog(Workspace* w);
const UiDlgTemplate* Imp_LayerMergeTemplate();

// Plot files: probe, questions, sheet size; then "hpgl_in@". 1 go on, 0 cancelled.
int Imp_CamImportHpgl(Workspace* w, int32_t formatType, int32_t layer, const char* path, int32_t originX,
                      int32_t originY);
// Offers the slot's unit as the design's unit when they differ (nothing while a command is busy).
void Imp_AskUnitChange(Workspace* w, int slot);

// A multi-selection buffer: NUL-separated texts ended by an empty text, either one full path or a
// folder followed by file names. The count of paths, and the n-th path (0-based) into out; 0 when
// there is no such path or it does not fit.
int Imp_MultiFileCount(const char* buffer);
int Imp_MultiFilePath(const char* buffer, int n, char* out, int size);

// The interactive handler and its registration for commands 112, 120 and 121.
void Imp_RegisterCamCommand();

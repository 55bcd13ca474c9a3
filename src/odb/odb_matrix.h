#pragma once
// The matrix of a job (matrix/matrix): its steps as columns and its layers as rows. The names
// are kept in lower case, the form the job's folders carry; a name that is not a legal ODB++
// name never becomes part of a path (the job tree refuses it).
#include <string>
#include <vector>

#include "odb/odb_structured.h"

// The TYPE words by code; a code outside 0 to 9 is written as DOCUMENT.
enum OdbMatrixType : int {
    kOdbTypeComponent = 0, kOdbTypeDocument, kOdbTypeDrill, kOdbTypeMixed, kOdbTypePowerGround,
    kOdbTypeRout, kOdbTypeSignal, kOdbTypeSilkScreen, kOdbTypeSolderMask, kOdbTypeSolderPaste,
};
const char* Odb_MatrixTypeWord(int type);

class OdbMatrixStep : public OdbKeyRecord {
public:
    OdbMatrixStep() = default;
    OdbMatrixStep(int column, const std::string& name);
    OdbMatrixStep* Clone() const override { return new OdbMatrixStep(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    int column = 0;
    std::string name;
};

class OdbMatrixLayer : public OdbKeyRecord {
public:
    OdbMatrixLayer() = default;
    OdbMatrixLayer(int row, const std::string& name, int type, bool negative);
    OdbMatrixLayer* Clone() const override { return new OdbMatrixLayer(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    int row = 0;
    bool board = true;
    int type = kOdbTypeDocument;
    bool negative = false;
    std::string name, startName, endName, oldName;
};

class OdbMatrixFile : public OdbKeyFile {
public:
    OdbMatrixFile* Clone() const override { return new OdbMatrixFile(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
    std::vector<const OdbMatrixStep*> Steps() const;
    std::vector<const OdbMatrixLayer*> Layers() const;
};

// Design layer types to export rows, and matrix rows to the design layer types of an import.
// The layer types are the design model's: 0 top copper, 1 inner, 2 negative plane, 3 bottom
// copper, 14 positive plane, 7/8 silk top/bottom, 11/12 mask, 19/20 paste, 21 NC; 4 document.
//
// Sets the row's TYPE (and POLARITY where the table fixes it) from a design layer type.
void Odb_SetTypeFromLayerType(OdbMatrixLayer& row, int layerType);
// The design layer type a row's layer is made with; copperSeen is set by a copper row, and
// silk, mask and paste rows take their top type before it and their bottom type after.
int Odb_DesignLayerType(const OdbMatrixLayer& row, bool* copperSeen);

// What the top and bottom pass gives each LAYER row, in row order: the design layer type
// (-1: a COMPONENT row, which gets no design layer of its own), the row whose layer a component
// row lies on, and the row a copper layer is paired with.
struct OdbRowAssignment {
    int designType = -1;
    int onRow = -1;
    int pairedRow = -1;
};
// The first BOARD copper row (SIGNAL or MIXED) becomes the top (0), the last the bottom (3);
// they pair with each other (a single one with itself). A component row lies on the next copper
// row after it, else on the last one. A MISC row becomes DOCUMENT (written so).
std::vector<OdbRowAssignment> Odb_AssignTopBottom(OdbMatrixFile& matrix);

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

// STAND-IN: the step header, the tools file and the notes keep and write back every key, and
// accept the keys and blocks of the keyword table, until their own records are built.
class OdbGenericKeyFile : public OdbKeyFile {
public:
    OdbGenericKeyFile* Clone() const override { return new OdbGenericKeyFile(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
};

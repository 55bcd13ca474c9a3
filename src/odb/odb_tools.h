#pragma once
// The tools file of a drill or rout layer: THICKNESS, USER_PARAMS (and UNITS, which newer
// writers add), then one TOOLS block per tool. Every key read is kept, so a file read is written
// back byte for byte; the typed fields are what the import converts.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_structured.h"
#include "odb/odb_symbols.h"

enum OdbToolKind : int { kOdbToolPlated = 0, kOdbToolNonPlated = 1, kOdbToolVia = 2 };

class OdbToolRecord : public OdbKeyRecord {
public:
    OdbToolRecord() { SetKeyword("TOOLS"); }
    OdbToolRecord* Clone() const override { return new OdbToolRecord(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    int32_t num = 0;
    int kind = kOdbToolPlated;
    double minTol = 0, maxTol = 0;
    std::string bit;
    double finishSize = 0, drillSize = 0; // mils, or microns in a UNITS=MM file
};

class OdbToolsFile : public OdbKeyFile {
public:
    OdbToolsFile* Clone() const override { return new OdbToolsFile(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
    void Clear() override;
    std::vector<const OdbToolRecord*> Tools() const { return ChildrenOf<OdbToolRecord>(); }
    // Appends a record in the canonical key order: its typed fields, the sizes as the texts given.
    void AddTool(const OdbToolRecord& tool, const std::string& finish, const std::string& drill);
    double thickness = 0;
    std::string userParams;
    OdbUnits units = OdbUnits::Inch;
};

const char* Odb_ToolKindWord(int kind);

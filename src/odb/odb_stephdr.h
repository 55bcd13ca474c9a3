#pragma once
// The step header (stephdr): datum, origin, the STEP-REPEAT records, the active-area margins and
// the on-line check settings. Every key read is kept, so a header read is written back byte for
// byte; the typed fields are what the import uses.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_steprepeat.h"
#include "odb/odb_structured.h"

// One STEP-REPEAT block as read; a bad value is reported with the header's file and line and
// keeps its previous content.
class OdbStepRepeatRecord : public OdbKeyRecord {
public:
    OdbStepRepeatRecord() { SetKeyword("STEP-REPEAT"); }
    OdbStepRepeatRecord* Clone() const override { return new OdbStepRepeatRecord(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbStepRepeat repeat;
};

// The on-line check settings: MODE 0 DISABLED, 1 DEFERRED, 2 IMMEDIATE; STAT 0 RED, 1 YELLOW, 2 GREEN.
struct OdbOnlineCheck {
    std::string name; // DRC only
    int mode = 0, stat = 2;
    int32_t time = 0, beepVol = 0, beepTone = 0;
};

class OdbStepHeader : public OdbKeyFile {
public:
    OdbStepHeader* Clone() const override { return new OdbStepHeader(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
    void Clear() override;
    std::vector<const OdbStepRepeatRecord*> Repeats() const { return ChildrenOf<OdbStepRepeatRecord>(); }

    double xDatum = 0, yDatum = 0, xOrigin = 0, yOrigin = 0;
    double topActive = 0, bottomActive = 0, rightActive = 0, leftActive = 0;
    OdbOnlineCheck drc, net;
    std::string affectingBom;
    int32_t affectingBomChanged = 0;
    OdbUnits units = OdbUnits::Inch;

private:
    bool ReadCheck(OdbStructuredFile& reader, const std::string& key, const std::string& value);
};

#pragma once
// Attributes of an ODB++ product model: the definition files (the system attributes, names
// beginning with ".", shipped with the program; the user attributes of the job), the dictionary
// that holds both for one job, and the attribute lists (attrlist) of the job, its steps, layers
// and symbols, whose values take their kind from the dictionary.
#include <memory>
#include <string>
#include <vector>

#include "odb/odb_structured.h"

enum class OdbAttrKind : int { Boolean = 0, Text = 1, Option = 2, Integer = 3, Float = 4 };

// Entity bits, in the order they are written.
enum OdbEntity : unsigned {
    kOdbEntityJob = 1, kOdbEntityStep = 2, kOdbEntitySymbol = 4, kOdbEntityLayer = 8,
    kOdbEntityStackup = 16, kOdbEntityWheel = 32, kOdbEntityFeature = 64, kOdbEntityComponent = 128,
};
// "JOB;LAYER" for bits 1 and 8 (ALL is never written).
std::string Odb_EntityText(unsigned entities);

class OdbAttrDef : public OdbKeyRecord {
public:
    explicit OdbAttrDef(OdbAttrKind kind) : kind_(kind) {}
    OdbAttrDef* Clone() const override { return new OdbAttrDef(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;

    OdbAttrKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const std::string& Prompt() const { return prompt_; }
    unsigned Entities() const { return entities_; }
    bool LimitsGiven() const { return limits_; }
    bool BoolDefault() const { return boolDefault_; }
    long MinLong() const { return minLong_; }
    long MaxLong() const { return maxLong_; }
    long LongDefault() const { return longDefault_; }
    double MinDouble() const { return minDouble_; }
    double MaxDouble() const { return maxDouble_; }
    double DoubleDefault() const { return doubleDefault_; }
    int Units() const { return units_; }
    const std::string& TextDefault() const { return textDefault_; }
    const std::vector<std::string>& Options() const { return options_; }
    const std::vector<bool>& Deleted() const { return deleted_; }
    int DefaultOption() const { return defaultOption_; }
    // The first option equal to the text, case ignored; -1 when none.
    int FindOption(const std::string& text) const;

    // For definitions the program makes: the common keys in their order.
    void Define(const std::string& name, const std::string& prompt, unsigned entities);

private:
    bool readCommon(OdbStructuredFile& reader, const std::string& key, const std::string& value, bool* handled);
    bool readEntities(OdbStructuredFile& reader, const std::string& value);
    bool readKindKey(OdbStructuredFile& reader, const std::string& key, const std::string& value);
    bool readOptions(OdbStructuredFile& reader, const std::string& key, const std::string& value);

    OdbAttrKind kind_;
    std::string name_, prompt_, textDefault_;
    unsigned entities_ = 0;
    bool limits_ = false, unitsGiven_ = false, boolDefault_ = false;
    long minLong_ = 0, maxLong_ = 0, longDefault_ = 0;
    double minDouble_ = 0, maxDouble_ = 0, doubleDefault_ = 0;
    int units_ = 1;
    std::vector<std::string> options_;
    std::vector<bool> deleted_;
    int defaultOption_ = -1;
};

class OdbAttrDefFile : public OdbKeyFile {
public:
    OdbAttrDefFile* Clone() const override { return new OdbAttrDefFile(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
    bool ForceLib() const { return forceLib_; }
    // The definition of that name, case ignored, or null.
    const OdbAttrDef* Find(const std::string& name) const;
    int Count() const { return Children().Count(); }

private:
    bool forceLib_ = false;
};

// One job's definitions: a name beginning with "." is a system attribute, any other a user one.
struct OdbAttrDictionary {
    OdbAttrDefFile system;
    OdbAttrDefFile user;
    const OdbAttrDef* FindDefinition(const std::string& name) const;
};

struct OdbAttrValue {
    const OdbAttrDef* definition = nullptr;
    bool boolean = false;
    std::string text;
    int option = 0;
    long integer = 0;
    double real = 0.0;

    // The value as an attribute assignment of a feature shows it (option: its index).
    std::string FormatValue() const;
    // What a dynamic text shows: the option's text for an option, FormatValue otherwise.
    std::string DisplayText() const;
};

class OdbAttrValueList : public OdbKeyFile {
public:
    explicit OdbAttrValueList(const OdbAttrDictionary* dictionary = nullptr) : dictionary_(dictionary) {}
    OdbAttrValueList* Clone() const override { return new OdbAttrValueList(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override;
    void Clear() override;
    void SetDictionary(const OdbAttrDictionary* dictionary) { dictionary_ = dictionary; }
    // The first value whose definition has that name, case ignored, or null.
    const OdbAttrValue* FindValue(const std::string& name) const;
    const std::vector<OdbAttrValue>& Values() const { return values_; }
    bool IsEmpty() const { return Pairs().empty(); }

private:
    const OdbAttrDictionary* dictionary_;
    std::vector<OdbAttrValue> values_;
};

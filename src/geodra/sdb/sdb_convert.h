#pragma once
// Unit conversion of the default database's values and the clearance rules of a layer.
//
// Converters turn database values into the text a user reads and back, with the unit type of the
// default database taken when the converter is made (SYS_Convert) and its origin at the time of
// the call. Convert (value, toBase): toBase nonzero parses the value's text into database units;
// 0 prints a database value. Text that cannot be read raises SYS_Exception with the base
// library's text 45065; the caller at Geodra's boundary catches it.
//
// SDB_Rule: a table of rule records. Record 0 is the default record; a geometry names record |t|
// by the tag t of its geometry node, and the tag's sign says whether the database's own
// clearance may be used (both tags 0 or negative). A tag naming no record (the unset 32,767
// among them) reads the default record.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_variant.h"

class DB_RulesItem;

class GEODRA_API SDB_Convert : public SCC_Convertor, public SYS_Convert {
public:
    SDB_Convert();
    SCC_Variant Convert(const SCC_Variant& value, int) override { return value; }
};

class GEODRA_API SDB_ConvertX : public SDB_Convert {
public:
    SCC_Variant Convert(const SCC_Variant& value, int toBase) override;
};

class GEODRA_API SDB_ConvertY : public SDB_Convert {
public:
    SCC_Variant Convert(const SCC_Variant& value, int toBase) override;
};

class GEODRA_API SDB_CoordConvert : public SDB_Convert {
public:
    SCC_Variant Convert(const SCC_Variant& value, int toBase) override;
};

class GEODRA_API SDB_AngleConvert : public SDB_Convert {
public:
    SCC_Variant Convert(const SCC_Variant& value, int toBase) override;
};

class GEODRA_API SDB_DoubleMeasureConvert : public SDB_Convert {
public:
    SCC_Variant Convert(const SCC_Variant& value, int toBase) override;
};

// One rule record: clearances to the classes 0-7, nine maxima, the rules item it was made for,
// an owner (geometries of one owner need no clearance), a further reference, and its class
// (0-7; -1 until filled).
struct GEODRA_API SDB_RuleRecord {
    int32_t clearance[8] = {};
    int32_t maximum[9] = {};
    DB_RulesItem* item = nullptr;
    const void* owner = nullptr;
    const void* other = nullptr;
    int32_t ruleClass = -1;
};

class GEODRA_API SDB_Rule {
public:
    SDB_Rule() : records_(1) {}

    // Appends a record; answers the number of records after it (the new record's index + 1).
    int16_t CreateRuleVector(const int32_t* clearances, const int32_t* maxima, DB_RulesItem* item, const void* owner,
                             const void* other, int32_t ruleClass);
    // 0 for one owner; the database's rule clearance when both tags are 0 or negative; else the
    // larger of the two records' clearances to each other's class. A record without a class
    // (the default record) offers none, so the other side decides.
    int32_t GetClearance(const DBD_GeomHdr& a, const DBD_GeomHdr& b) const;
    int32_t GetMaxClearance(const DBD_GeomHdr& geometry, int32_t index) const;
    // Tags the geometry (and, for a group, every geometry node the group holds).
    void SetRule(DBD_GeomHdr& geometry, int16_t tag) const;
    // The tags of every geometry on the prime layer of the stack go to 0 (every record type of
    // the default database); then only a default record is left.
    void DeleteAllData(int32_t layer);
    int32_t GetCount() const { return static_cast<int32_t>(records_.size()); }
    const SDB_RuleRecord& GetRecord(int32_t index) const { return records_[size_t(index)]; }

private:
    const SDB_RuleRecord& recordOf(const DBD_GeomHdr& geometry) const;

    std::vector<SDB_RuleRecord> records_;
};

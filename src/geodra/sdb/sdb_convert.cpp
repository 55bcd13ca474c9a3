/*
 * Turns values of the default database into text and back, and keeps the table of clearance rules.
 * The X and Y converters work relative to the database origin, the others without it, and text
 * that cannot be parsed throws. In SDB_Rule a tag on the geometry's node selects a record: SetRule
 * writes the tag, the clearance lookups resolve it through recordOf, and DeleteAllData resets both
 * the tags and the table.
 */
#include "geodra/sdb/sdb_convert.h"

#include <cstdlib>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"
#include "platform/kerlib/ker_assert.h"

namespace {

SYS_UnitType defaultUnit()
{
    return SDB::default_db ? SDB::default_db->GetUnitType() : SYS_UNIT_MIL;
}

SYS_Point defaultOrigin()
{
    return SDB::default_db ? SDB::default_db->GetOrigin() : SYS_Point();
}

[[noreturn]] void unreadable()
{
    SSM_Throw(TR(45065).GetText());
}

int32_t readLong(const SYS_Convert& units, const SCC_Variant& value)
{
    int32_t result = 0;
    if (!units.Str2Base(value.GetText().GetText(), result))
        unreadable();
    return result;
}

// Tags a group's members (items of 12 bytes after entry 0: geometry node, sub-group, record).
void tagGroup(DBD_GeomHdr& group, int16_t tag)
{
    DBD_GeomData* data = group.data.get();
    if (!data)
        return;
    // The used count includes entry 0, so a count of 4 tags three members. A sub-group is tagged
    // on its own node and then walked in the same way.
    auto* items = reinterpret_cast<DBD_GGroupData*>(data->GetPoints()) + 1;
    for (int32_t i = 0; i + 1 < data->used; ++i) {
        if (auto* node = Db_To<SYS_GeomNode>(items[i].node))
            node->tag = tag;
        if (auto* sub = Db_To<DBD_GeomHdr>(items[i].group)) {
            sub->node.tag = tag;
            tagGroup(*sub, tag);
        }
    }
}

} // namespace

SDB_Convert::SDB_Convert() : SYS_Convert(defaultUnit()) {}

SCC_Variant SDB_ConvertX::Convert(const SCC_Variant& value, int toBase)
{
    // With an origin x of 1000, text that reads as 250 units becomes 1250, and 1250 prints as 250.
    if (toBase)
        return SCC_Variant(readLong(*this, value) + defaultOrigin().x);
    return SCC_Variant(Base2Str(value.GetLong() - defaultOrigin().x));
}

SCC_Variant SDB_ConvertY::Convert(const SCC_Variant& value, int toBase)
{
    if (toBase)
        return SCC_Variant(readLong(*this, value) + defaultOrigin().y);
    return SCC_Variant(Base2Str(value.GetLong() - defaultOrigin().y));
}

SCC_Variant SDB_CoordConvert::Convert(const SCC_Variant& value, int toBase)
{
    if (toBase)
        return SCC_Variant(readLong(*this, value));
    return SCC_Variant(Base2Str(value.GetLong()));
}

SCC_Variant SDB_AngleConvert::Convert(const SCC_Variant& value, int toBase)
{
    if (toBase) {
        int32_t angle = 0;
        if (!Str2Angle(value.GetText().GetText(), angle))
            unreadable();
        return SCC_Variant(angle);
    }
    return SCC_Variant(Angle2Str(value.GetLong()));
}

SCC_Variant SDB_DoubleMeasureConvert::Convert(const SCC_Variant& value, int toBase)
{
    if (toBase) {
        // A double result selects the double form of Str2Base, so the value is not forced into a
        // 32-bit integer.
        double result = 0.0;
        if (!Str2Base(value.GetText().GetText(), result))
            unreadable();
        return SCC_Variant(result);
    }
    return SCC_Variant(Base2Str(value.GetDouble()));
}

// The clearances and maxima are copied, and a null array gives zeros; item, owner and other are
// kept as plain pointers that the table does not own. On a new table, which holds just record 0,
// the first call fills record 1 and answers 2.
int16_t SDB_Rule::CreateRuleVector(const int32_t* clearances, const int32_t* maxima, DB_RulesItem* item,
                                   const void* owner, const void* other, int32_t ruleClass)
{
    SDB_RuleRecord record;
    for (int i = 0; i < 8; ++i)
        record.clearance[i] = clearances ? clearances[i] : 0;
    for (int i = 0; i < 9; ++i)
        record.maximum[i] = maxima ? maxima[i] : 0;
    record.item = item;
    record.owner = owner;
    record.other = other;
    record.ruleClass = ruleClass;
    records_.push_back(record);
    return static_cast<int16_t>(records_.size());
}

const SDB_RuleRecord& SDB_Rule::recordOf(const DBD_GeomHdr& geometry) const
{
    // Tags 3 and -3 both read record 3, or record 0 while the table has three records or fewer.
    // The reference points into the vector, so appending a record can invalidate it.
    int32_t index = std::abs(int32_t(geometry.node.tag));
    return index < GetCount() ? records_[size_t(index)] : records_[0];
}

int32_t SDB_Rule::GetClearance(const DBD_GeomHdr& a, const DBD_GeomHdr& b) const
{
    const SDB_RuleRecord& ra = recordOf(a);
    const SDB_RuleRecord& rb = recordOf(b);
    if (ra.owner == rb.owner)
        return 0;
    if (a.node.tag <= 0 && b.node.tag <= 0)
        return a.GetRuleClear(b);
    auto classOk = [](int32_t c) { return c >= 0 && c < 8; };
    // Each side is asked for its clearance to the other's class. If a has class 2 and b class 5,
    // a's entry 5 is compared with b's entry 2, and 8 against 12 gives 12. A class outside 0-7
    // cannot index the array and counts as 0.
    int32_t fromA = classOk(rb.ruleClass) ? ra.clearance[rb.ruleClass] : 0;
    int32_t fromB = classOk(ra.ruleClass) ? rb.clearance[ra.ruleClass] : 0;
    return fromA > fromB ? fromA : fromB;
}

int32_t SDB_Rule::GetMaxClearance(const DBD_GeomHdr& geometry, int32_t index) const
{
    return index >= 0 && index < 9 ? recordOf(geometry).maximum[index] : 0;
}

void SDB_Rule::SetRule(DBD_GeomHdr& geometry, int16_t tag) const
{
    geometry.node.tag = tag;
    if (geometry.node.kind == SGN_GROUP)
        tagGroup(geometry, tag);
}

void SDB_Rule::DeleteAllData(int32_t layer)
{
    // Without a default database or layer the loops do not run, but the table is still reset.
    DBS_Database* db = SDB::default_db;
    DBL_Layer* prime = db ? db->GetLayer(layer) : nullptr;
    for (int32_t type = 0; prime && type < prime->GetScannerCount(); ++type)
        for (DBD_GeomHdr* header = prime->GetNextGeom(nullptr, type); header; header = prime->GetNextGeom(header, type))
            header->node.tag = 0;
    records_.assign(1, SDB_RuleRecord());
}

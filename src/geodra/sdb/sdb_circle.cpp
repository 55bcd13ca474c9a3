// Circles and arrays.
#include <cmath>
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Centre and radius together are one 12-byte item, so the used count is 1. A null header passes
// through unchanged, which is why callers test the result before filling the item.
DB_Circle* circle(DBD_GeomHdr* header)
{
    if (header)
        header->data->used = 1;
    return static_cast<DB_Circle*>(header);
}

} // namespace

DB_Circle* DB_Circle::Create(int32_t layer, int32_t depth)
{
    return circle(DBD_GeomHdr::Create(12, layer, SGN_CIRCLE, depth));
}

DB_Circle* DB_Circle::Create(int32_t layer, const SYS_Point& centre, int32_t radius, int32_t depth)
{
    DB_Circle* result = Create(layer, depth);
    if (result)
        result->Item() = {centre.x, centre.y, radius};
    return result;
}

DB_Circle* DB_Circle::Create(DB_Circle& source, int32_t layer, int32_t width, int32_t depth)
{
    return static_cast<DB_Circle*>(DBD_GeomHdr::Create(source, layer, width, SGN_CIRCLE, depth));
}

DB_Circle* DB_Circle::CreateTemp()
{
    return circle(DBD_GeomHdr::CreateTemp(12, SGN_CIRCLE));
}

DB_Circle* DB_Circle::CreateTemp(const SYS_Point& centre, int32_t radius)
{
    DB_Circle* result = CreateTemp();
    if (result)
        result->Item() = {centre.x, centre.y, radius};
    return result;
}

DB_Circle* DB_Circle::CreateTemp(DB_Circle& source)
{
    DB_Circle* result = CreateTemp();
    if (!result)
        return nullptr;
    DBD_GeomData* to = result->data.get();
    // The block copy below overwrites the whole data header with the source's, so the copy's own
    // capacity is saved here and put back afterwards. The back reference must be set again too, or
    // the data would still name the source's header.
    int32_t capacity = to->capacity;
    std::memcpy(static_cast<void*>(to), source.data.get(), sizeof(DBD_GeomData) + 12);
    to->capacity = capacity;
    to->header.set(result);
    to->dataFlags |= DBD_GeomData::kOwned;
    result->flags |= source.flags & (kClockwise | kHasArcs | kFilled);
    return result;
}

void DB_Circle::SetCenter(const SYS_Point& centre)
{
    // RecordModifyData comes before the write, and Item() is asked for after it, so no reference
    // to the item is held across the call.
    RecordModifyData(0);
    Item().x = centre.x;
    Item().y = centre.y;
}

void DB_Circle::SetRadius(int32_t radius)
{
    RecordModifyData(0);
    Item().radius = radius;
}

void DB_Circle::SetCircle(const SYS_Point& centre, int32_t radius)
{
    RecordModifyData(0);
    Item() = {centre.x, centre.y, radius};
}

int DB_Circle::InvertCW()
{
    if (VerticesOrder() != 2)
        return 0;
    Invert();
    return 1;
}

int DB_Circle::InvertCCW()
{
    if (VerticesOrder() != -2)
        return 0;
    Invert();
    return 1;
}

double DB_Circle::CircleArea() const
{
    // Dividing as a double before squaring gives the area in square mils and avoids integer
    // overflow for a large radius.
    double r = double(GetRadius()) / kSysUnitsPerMil;
    return kPi * r * r;
}

int DB_Circle::GetNextId(int32_t& id) const
{
    // Ids run 0, 1, 2 as in GetCorner. From 2 there is no next corner, and the id is left as it
    // was.
    if (id < 0 || id >= 2)
        return 0;
    ++id;
    return 1;
}

int DB_Circle::GetPrevId(int32_t& id) const
{
    if (id <= 0 || id > 2)
        return 0;
    --id;
    return 1;
}

SYS_Point DB_Circle::GetCorner(int32_t id) const
{
    // The outline is a closed path through the leftmost and rightmost points, with id 2 repeating
    // id 0. Centre (100, 50) and radius 20 give (80, 50), (120, 50), (80, 50).
    const DBD_GeomCircle& item = Item();
    if (id == 0 || id == 2)
        return SYS_Point(item.x - item.radius, item.y);
    if (id == 1)
        return SYS_Point(item.x + item.radius, item.y);
    return SYS_Point();
}

DB_ArrayItem* DB_ArrayItem::Create(int32_t layer)
{
    DBD_GeomHdr* header = DBD_GeomHdr::Create(12, layer, SGN_ARRAYITEM, 0);
    if (header)
        header->data->used = 1;
    return static_cast<DB_ArrayItem*>(header);
}

DB_Array* DB_Array::Create(int32_t count, int32_t layer, DB_ArrayItem** items)
{
    // References take 4 bytes but room is given in 12-byte units, three references to a unit,
    // rounded up: 4 references need (16 + 11) / 12 = 2 units.
    int32_t room = (count * 4 + 11) / 12;
    auto* array = static_cast<DB_Array*>(DBD_GeomHdr::Create(room * 12, layer, SGN_ARRAY, 0));
    if (!array || !items)
        return array;
    for (int32_t i = 0; i < count; ++i) {
        // What is stored is the address of the node inside the item, not of the item itself. A
        // null item stores 0 and still keeps its index.
        array->GetItemsPtr()[i] = items[i] ? Db_ToAddr(&items[i]->node) : 0;
        if (items[i]) {
            items[i]->SetArray(&array->node);
            items[i]->SetIndInArray(i);
        }
    }
    array->data->used = count;
    return array;
}

SYS_GeomNode* DB_Array::GetItem(int32_t index) const
{
    if (index < 0 || index >= GetItemsCount())
        return nullptr;
    return Db_To<SYS_GeomNode>(GetItemsPtr()[index]);
}

// Rewrites the indices from the given position to the end, skipping empty slots. The stored node
// lies 8 bytes into its item, so stepping back 8 bytes gives the item.
void DB_Array::renumber(int32_t from)
{
    for (int32_t i = from; i < GetItemsCount(); ++i)
        if (SYS_GeomNode* itemNode = GetItem(i))
            reinterpret_cast<DB_ArrayItem*>(reinterpret_cast<unsigned char*>(itemNode) - 8)->SetIndInArray(i);
}

void DB_Array::IncludeItem(int32_t index, DB_ArrayItem* item)
{
    int32_t count = GetItemsCount();
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > count)
        return;
    int32_t needed = ((count + 1) * 4 + 11) / 12;
    // The used field counts references while capacity counts 12-byte units. Going from 3 to 4
    // references needs 2 units, so with a capacity of 1 the call asks for 24 bytes; 0 asks for no
    // growth.
    RecordModifyData(needed > data->capacity ? needed * 12 : 0);
    // Fetched after RecordModifyData, since a request for more room may put the data in another
    // block.
    DbAddr* refs = GetItemsPtr();
    std::memmove(refs + index + 1, refs + index, size_t(count - index) * 4);
    refs[index] = item ? Db_ToAddr(&item->node) : 0;
    data->used = count + 1;
    if (item)
        item->SetArray(&node);
    // Runs after the used count is raised, so the last shifted item is renumbered as well; the new
    // item gets its index here.
    renumber(index);
}

void DB_Array::ExcludeItem(int32_t index)
{
    int32_t count = GetItemsCount();
    if (index < 0 || index >= count)
        return;
    // The item's link to the array is cleared while its reference can still be read; the move
    // below overwrites it.
    if (SYS_GeomNode* itemNode = GetItem(index))
        reinterpret_cast<DB_ArrayItem*>(reinterpret_cast<unsigned char*>(itemNode) - 8)->SetArray(nullptr);
    RecordModifyData(0);
    DbAddr* refs = GetItemsPtr();
    // Closes the gap: removing index 1 of 4 moves two references, 8 bytes, and removing the last
    // one moves nothing.
    std::memmove(refs + index, refs + index + 1, size_t(count - index - 1) * 4);
    data->used = count - 1;
    renumber(index);
}

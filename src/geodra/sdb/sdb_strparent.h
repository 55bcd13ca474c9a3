#pragma once
// The owner parts through which application objects carry text: a string (DBD_StringParent), a
// name (DBD_NameParent, a string with a text's interface but no metrics), a placed text
// (DBD_TextParent: a string with position, height, stroke width and justification, whose extent
// box is the object's geometry) and DBD_NoName for objects without one.
//
// The characters live in a string header and its text block (sdb_records.h) of the database of
// the owner's page; a change of the owner's header word is recorded for undo as a plain value.
// Text metrics come from the database's hooks (GetTextOffset, GetTextLength, ...).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_string.h"

class DBT_IntegrityTest;

struct GEODRA_API DBD_StringParent {
    DbAddr header = 0; // the string header; 0 without a string

    DBD_StringParent() = default;
    DBD_StringParent(const DBD_StringParent&) = default; // shares the header, as a copy does
    DBD_StringParent& operator=(const DBD_StringParent&) = default;

    DBD_StringHdr* GetHeader() const { return Db_To<DBD_StringHdr>(header); }
    // The characters; an empty text without a string.
    const char* GetString() const;
    int32_t GetStringSize() const;
    void SetString(const SYS_String& text);
    void SetString(const SYS_String& text, int32_t) { SetString(text); }
    // Deletes the string header (the destructor's step for owners that are never destroyed).
    void DeleteString();
    void TestRelation(DBT_IntegrityTest& test) const;
    void UpdatePointers(DBM_AddressTable* table);

    // Metrics: a plain string has none.
    int32_t GetStringHeight() const { return 0; }
    int32_t GetStringWidth() const { return 0; }
    int32_t GetStringHorJust() const { return 0; }
    int32_t GetStringVertJust() const { return 0; }
    SYS_Point GetStringOrigin() const { return SYS_Point(); }
    SYS_Position GetStringPosition() const { return SYS_Position(); }

private:
    void createString(const SYS_String& text);
};

struct GEODRA_API DBD_NameParent {
    DBD_StringParent string;

    const char* GetName() const { return string.GetString(); }
    const char* GetString() const { return string.GetString(); }
    int32_t GetStringSize() const { return string.GetStringSize(); }
    void SetName(const SYS_String& text) { string.SetString(text); }
    void SetString(const SYS_String& text, int32_t = 0) { string.SetString(text); }
    void DeleteString() { string.DeleteString(); }
    void UpdatePointers(DBM_AddressTable* table) { string.UpdatePointers(table); }
};

struct GEODRA_API DBD_NoName {
    const char* GetName() const { return ""; }
    const char* GetString() const { return nullptr; }
    int32_t GetStringSize() const { return 0; }
    void SetName(const SYS_String&) {}
    void SetString(const SYS_String&, int32_t = 0) {}
};

struct GEODRA_API DBD_TextParent {
    DBD_StringParent string;
    DBD_GeomParent geometry; // the extent box
    SYS_Position position;
    int32_t height = 0;
    int32_t width = 0;
    SYS_Point origin;
    uint8_t justification = 0; // low four bits horizontal, high four vertical

    DBD_TextParent() = default;
    // Deletes the box, then the string.
    ~DBD_TextParent() { Delete(); }
    void Delete();

    const char* GetName() const { return string.GetString(); }
    const char* GetString() const { return string.GetString(); }
    int32_t GetStringHeight() const { return height; }
    int32_t GetStringWidth() const { return width; }
    SYS_Position GetStringPosition() const { return position; }
    SYS_Point GetStringOrigin() const { return origin; }
    int32_t GetStringHorJust() const { return justification & 0xF; }
    int32_t GetStringVertJust() const { return justification >> 4; }
    // Sets the text and rebuilds the box on the layer: -2 the current box's layer, any other
    // negative value then layer 0.
    void SetString(const SYS_String& text, int32_t layer);
    void SetStringHeight(const int32_t& value);
    void SetStringWidth(const int32_t& value);
    // Moves the origin and the box with the position's point; the box is not rebuilt.
    void SetStringPosition(const SYS_Position& value);
    void SetStringHorJust(int32_t just) { justification = uint8_t((justification & 0xF0) | (just & 0xF)); }
    void SetStringVertJust(int32_t just) { justification = uint8_t((justification & 0x0F) | ((just & 0xF) << 4)); }
    void UpdatePointers(DBM_AddressTable* table);

private:
    void rebuildBox(int32_t layer);
};

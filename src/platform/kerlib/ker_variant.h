#pragma once
// Values that travel between the database and the user: a counted buffer, a variant (long, double
// or text), property converters, and the unit arithmetic between database units and user text.
//
// Database units: 38,100 to the mil (1,500,000 to the millimetre). Angles: 1,800,000 to the degree.
#include <cstddef>
#include <cstdint>

#include "platform/kerlib/ker_string.h"

constexpr int32_t kSysUnitsPerMil = 38'100;
constexpr int32_t kSysAngleUnitsPerDegree = 1'800'000;

// A counted allocation: copies share the bytes; the last holder frees them.
class SCC_SharedBuffer {
public:
    SCC_SharedBuffer() = default;
    SCC_SharedBuffer(const SCC_SharedBuffer& other);
    SCC_SharedBuffer& operator=(const SCC_SharedBuffer& other);
    virtual ~SCC_SharedBuffer();

    // A new zeroed buffer of size bytes for this holder alone; 0 when no memory (nothing changes).
    int Allocate(size_t size);
    void Release();
    void* GetData() const;
    size_t GetSize() const;
    int32_t GetRefCount() const;

private:
    struct Block;
    Block* block_ = nullptr;
};

enum class SCC_VariantType : int32_t { Empty = 0, Long = 1, Double = 2, Text = 3 };

class SCC_Variant {
public:
    SCC_Variant() = default;
    SCC_Variant(int32_t value) : type_(SCC_VariantType::Long), long_(value) {} // NOLINT
    SCC_Variant(double value) : type_(SCC_VariantType::Double), double_(value) {} // NOLINT
    SCC_Variant(const SYS_String& text) : type_(SCC_VariantType::Text), text_(text) {} // NOLINT
    SCC_Variant(const char* text) : type_(SCC_VariantType::Text), text_(text) {} // NOLINT

    SCC_VariantType GetType() const { return type_; }
    int32_t GetLong() const;      // a double rounds; a text is parsed (0 when it cannot be)
    double GetDouble() const;     // a text is parsed (0 when it cannot be)
    SYS_String GetText() const;   // numbers in their plain printed form

private:
    SCC_VariantType type_ = SCC_VariantType::Empty;
    int32_t long_ = 0;
    double double_ = 0.0;
    SYS_String text_;
};

// A property converter: Convert(value, toBase) turns user text into a database value (toBase
// nonzero) or back. The base keeps the value as it is.
class SCC_Convertor : public SCC_SharedBuffer {
public:
    virtual SCC_Variant Convert(const SCC_Variant& value, int toBase);
};

enum SYS_UnitType : int32_t {
    SYS_UNIT_MIL = 0,
    SYS_UNIT_INCH = 1,
    SYS_UNIT_MM = 2,
    SYS_UNIT_MICRON = 3,
    SYS_UNIT_BASE = 4, // database units themselves
};

// Unit arithmetic for one unit type. Texts are plain decimal numbers in the user unit ("12.5");
// readers accept surrounding blanks, round half away from zero, refuse anything else and values
// outside the 32-bit range, and answer 1 on success, 0 otherwise (the output then stays as it was).
class SYS_Convert {
public:
    explicit SYS_Convert(SYS_UnitType unit = SYS_UNIT_MIL) : unit_(unit) {}

    SYS_UnitType GetUnitType() const { return unit_; }
    void SetUnitType(SYS_UnitType unit) { unit_ = unit; }
    double UnitsPerUserUnit() const;

    SYS_String Base2Str(int32_t value) const;
    SYS_String Base2Str(double value) const;
    int Str2Base(const char* text, int32_t& value) const;
    int Str2Base(const char* text, double& value) const;
    SYS_String Angle2Str(int32_t angle) const;           // degrees
    int Str2Angle(const char* text, int32_t& angle) const; // degrees to angle units

private:
    SYS_UnitType unit_;
};

// A yes/no question about an integer (a type, a layer), for filtered walks.
class SYS_Filter {
public:
    virtual ~SYS_Filter() = default;
    virtual int IsTrue(int32_t value) { return value != 0; }
};

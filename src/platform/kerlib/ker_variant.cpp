#include "platform/kerlib/ker_variant.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/kerlib/ker_geom.h"

struct SCC_SharedBuffer::Block {
    int32_t refs;
    size_t size;
    unsigned char bytes[1];
};

namespace {

// Parses a whole decimal number with optional surrounding blanks; false for anything else.
bool parseNumber(const char* text, double& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool fitsInt32(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0;
}

} // namespace

SCC_SharedBuffer::SCC_SharedBuffer(const SCC_SharedBuffer& other) : block_(other.block_)
{
    if (block_)
        ++block_->refs;
}

SCC_SharedBuffer& SCC_SharedBuffer::operator=(const SCC_SharedBuffer& other)
{
    if (block_ != other.block_) {
        Release();
        block_ = other.block_;
        if (block_)
            ++block_->refs;
    }
    return *this;
}

SCC_SharedBuffer::~SCC_SharedBuffer()
{
    Release();
}

int SCC_SharedBuffer::Allocate(size_t size)
{
    void* raw = std::calloc(1, offsetof(Block, bytes) + (size ? size : 1));
    if (!raw)
        return 0;
    Release();
    block_ = static_cast<Block*>(raw);
    block_->refs = 1;
    block_->size = size;
    return 1;
}

void SCC_SharedBuffer::Release()
{
    if (block_ && --block_->refs == 0)
        std::free(block_);
    block_ = nullptr;
}

void* SCC_SharedBuffer::GetData() const
{
    return block_ ? block_->bytes : nullptr;
}

size_t SCC_SharedBuffer::GetSize() const
{
    return block_ ? block_->size : 0;
}

int32_t SCC_SharedBuffer::GetRefCount() const
{
    return block_ ? block_->refs : 0;
}

int32_t SCC_Variant::GetLong() const
{
    switch (type_) {
    case SCC_VariantType::Long:
        return long_;
    case SCC_VariantType::Double:
        return Sys_RoundToInt32(double_);
    case SCC_VariantType::Text: {
        double value = 0;
        return parseNumber(text_, value) ? Sys_RoundToInt32(value) : 0;
    }
    default:
        return 0;
    }
}

double SCC_Variant::GetDouble() const
{
    switch (type_) {
    case SCC_VariantType::Long:
        return long_;
    case SCC_VariantType::Double:
        return double_;
    case SCC_VariantType::Text: {
        double value = 0;
        return parseNumber(text_, value) ? value : 0.0;
    }
    default:
        return 0.0;
    }
}

SYS_String SCC_Variant::GetText() const
{
    switch (type_) {
    case SCC_VariantType::Long:
        return FormattedString("%d", static_cast<int>(long_));
    case SCC_VariantType::Double:
        return FormattedString("%.6g", double_);
    case SCC_VariantType::Text:
        return text_;
    default:
        return SYS_String();
    }
}

SCC_Variant SCC_Convertor::Convert(const SCC_Variant& value, int)
{
    return value;
}

double SYS_Convert::UnitsPerUserUnit() const
{
    switch (unit_) {
    case SYS_UNIT_INCH:
        return kSysUnitsPerMil * 1000.0;
    case SYS_UNIT_MM:
        return kSysUnitsPerMil * 1000.0 / 25.4;
    case SYS_UNIT_MICRON:
        return kSysUnitsPerMil * 1000.0 / 25400.0;
    case SYS_UNIT_BASE:
        return 1.0;
    default:
        return kSysUnitsPerMil;
    }
}

SYS_String SYS_Convert::Base2Str(int32_t value) const
{
    return Base2Str(static_cast<double>(value));
}

SYS_String SYS_Convert::Base2Str(double value) const
{
    if (unit_ == SYS_UNIT_BASE)
        return FormattedString("%.0f", value);
    // Enough decimals that one database unit stays visible in the user unit.
    int decimals = unit_ == SYS_UNIT_INCH ? 8 : unit_ == SYS_UNIT_MICRON ? 3 : 5;
    return FormattedString("%.*f", decimals, value / UnitsPerUserUnit());
}

int SYS_Convert::Str2Base(const char* text, int32_t& value) const
{
    double number = 0;
    if (!parseNumber(text, number))
        return 0;
    double units = number * UnitsPerUserUnit();
    if (!fitsInt32(std::round(units)))
        return 0;
    value = Sys_RoundToInt32(units);
    return 1;
}

int SYS_Convert::Str2Base(const char* text, double& value) const
{
    double number = 0;
    if (!parseNumber(text, number))
        return 0;
    value = number * UnitsPerUserUnit();
    return 1;
}

SYS_String SYS_Convert::Angle2Str(int32_t angle) const
{
    return FormattedString("%.4f", static_cast<double>(angle) / kSysAngleUnitsPerDegree);
}

int SYS_Convert::Str2Angle(const char* text, int32_t& angle) const
{
    double degrees = 0;
    if (!parseNumber(text, degrees))
        return 0;
    double units = degrees * kSysAngleUnitsPerDegree;
    if (!fitsInt32(std::round(units)))
        return 0;
    angle = Sys_RoundToInt32(units);
    return 1;
}

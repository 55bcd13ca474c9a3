#include "translators/vlx_pads.h"

#include <string>

#include "core/msg_catalog.h"

#include "translators/trx_out.h"
#include "translators/vorlax/vlx_syntax.h"

namespace {

constexpr int kModule = 640;
constexpr int kWriteFailed = 1;
constexpr int32_t kFigureRadius = 25400;

// The text of one pad shape, written at once.
class Forms {
public:
    explicit Forms(int indent) : indent_(indent) {}
    Forms& Open(const char* keyword)
    {
        text_ += "\n" + std::string(static_cast<size_t>(indent_ + 2 * depth_), ' ') + "(" + keyword;
        ++depth_;
        return *this;
    }
    Forms& Word(const std::string& w)
    {
        text_ += " " + w;
        return *this;
    }
    Forms& Number(int32_t v) { return Word(std::to_string(v)); }
    Forms& Point(int32_t x, int32_t y) { return Word("(PT " + std::to_string(x) + " " + std::to_string(y) + ")"); }
    Forms& Close()
    {
        text_ += ")";
        --depth_;
        return *this;
    }
    Forms& Figure(int32_t radius)
    {
        return Open("FILLEDFIGURE").Open("CIRCLE").Number(radius).Point(0, 0).Close().Close();
    }
    int Write(FILE* f) { return Trx_Printf(f, kModule, kWriteFailed, "%s", text_.c_str()); }

private:
    int indent_;
    int depth_ = 0;
    std::string text_;
};

std::string shapeName(int n) { return "PS" + std::to_string(n); }

// The form's length lies along x: a pad taller than wide is that shape turned by 90 degrees more,
// or it would come back lying across.
int stretched(FILE* f, const char* keyword, int n, int indent, int32_t x, int32_t y, int rotation)
{
    int32_t smaller = x < y ? x : y;
    int32_t larger = x < y ? y : x;
    int32_t half = Vlx_Units(larger / 2);
    Forms forms(indent);
    forms.Open("PADSHAPE").Word(shapeName(n)).Open(keyword).Number(Vlx_Units(smaller)).Number(half).Number(half);
    forms.Number(x < y ? rotation + 90 : rotation).Figure(kFigureRadius).Close().Close();
    return forms.Write(f);
}

} // namespace

int Vlx_WriteRoundPad(FILE* f, int n, int indent, int32_t diameter)
{
    int32_t d = Vlx_Units(diameter);
    Forms forms(indent);
    forms.Open("PADSHAPE").Word(shapeName(n)).Open("PADROUND").Number(d).Figure(d).Close().Close();
    return forms.Write(f);
}

int Vlx_WriteSquarePad(FILE* f, int n, int indent, int32_t side)
{
    Forms forms(indent);
    forms.Open("PADSHAPE").Word(shapeName(n)).Open("PADSQUARE").Number(Vlx_Units(side)).Figure(kFigureRadius);
    forms.Close().Close();
    return forms.Write(f);
}

int Vlx_WriteOblongPad(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation)
{
    return stretched(f, "PADOBLONG", n, indent, x, y, rotation);
}

int Vlx_WriteFingerPad(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation)
{
    return stretched(f, "PADFINGER", n, indent, x, y, rotation);
}

int Vlx_WriteOctagonPad(FILE* f, int n, int indent, int32_t size, int rotation)
{
    Forms forms(indent);
    forms.Open("PADSHAPE").Word(shapeName(n)).Open("PADOCTGON").Number(Vlx_Units(size)).Number(rotation);
    forms.Figure(kFigureRadius).Close().Close();
    return forms.Write(f);
}

int Vlx_WriteAnnularPad(FILE* f, int n, int indent, int32_t outer, int32_t inner)
{
    Forms forms(indent);
    forms.Open("PADSHAPE").Word(shapeName(n)).Open("PADANNULR").Number(Vlx_Units(outer)).Number(Vlx_Units(inner));
    forms.Figure(kFigureRadius).Close().Close();
    return forms.Write(f);
}

int Vlx_PutText(FILE* f, const std::string& text)
{
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::ferror(f)) {
        Msg_ReportMessage(kSevError, kModule, kWriteFailed);
        return 1;
    }
    return 0;
}

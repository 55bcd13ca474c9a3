#pragma once
// A drawing area that keeps what exclusive-or drawing leaves on it, and a test database that hands
// it out, for the checks of the debug drawing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "geodra_test_support.h"
#include "platform/kerlib/ker_draw.h"

inline std::string XorText(const SYS_Point& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// What an exclusive-or area shows: a primitive drawn twice cancels. Segments are kept with their
// ends in order, so a segment drawn back the other way cancels too. Every drawing must be
// bracketed by StartXORDraw and EndXORDraw.
class XorRecorder : public UI_DrawArea {
public:
    void StartXORDraw() override { ++open; }
    void EndXORDraw() override { --open; }
    void XORPenColor(int32_t c) override { colour = c; }
    void XORCross(const SYS_Point& p, int32_t size) override
    {
        EXPECT_EQ(size, 0); // the area's own cross size
        toggle("cross " + XorText(p));
    }
    void XORMoveTo(const SYS_Point& p) override
    {
        check();
        pen = p;
    }
    void XORLineTo(const SYS_Point& p) override
    {
        const bool inOrder = pen.x < p.x || (pen.x == p.x && pen.y <= p.y);
        toggle("seg " + XorText(inOrder ? pen : p) + XorText(inOrder ? p : pen));
        pen = p;
    }
    void XORFrameArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, int32_t r) override
    {
        toggle("arc " + XorText(s) + XorText(e) + " c" + XorText(c) + " r" + std::to_string(r));
    }
    void XORFrameOval(const SYS_Box& b) override
    {
        toggle("oval " + XorText(SYS_Point(b.x0, b.y0)) + XorText(SYS_Point(b.x1, b.y1)));
    }

    std::string Shown() const
    {
        std::string out;
        for (const std::string& s : shown)
            out += s + "\n";
        return out;
    }
    void check()
    {
        if (open != 1)
            unbracketed = true;
    }
    void toggle(const std::string& primitive)
    {
        check();
        ++primitives;
        if (!shown.erase(primitive))
            shown.insert(primitive);
    }

    std::set<std::string> shown;
    SYS_Point pen;
    int32_t colour = -1;
    int open = 0;
    int primitives = 0;
    bool unbracketed = false;
};

class DrawDatabase : public TestDatabase {
public:
    DrawDatabase() : TestDatabase(3, 3, 1) {}
    UI_DrawArea* GetDrawArea() override { return area; }
    UI_DrawArea* area = nullptr;
};


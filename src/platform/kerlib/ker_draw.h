#pragma once
// The drawing surface that the libraries draw their dynamic figures on. The base class draws
// nothing: every drawing call does nothing, GetVP answers the empty box and the pen mode is only
// remembered. The application derives a real one and hands it out through its database.
#include <cstdint>

#include "platform/kerlib/ker_geom.h"

class CDynamic;

class UI_DrawArea {
public:
    virtual ~UI_DrawArea() = default;

    virtual void StartXORDraw() {}
    virtual void EndXORDraw() {}
    virtual void XORPenColor(int32_t) {}
    virtual void XORCross(const SYS_Point&, int32_t) {}
    virtual void XORMoveTo(const SYS_Point&) {}
    virtual void XORLineTo(const SYS_Point&) {}
    // An arc from start to end around the centre, counter-clockwise for a positive radius.
    virtual void XORFrameArc(const SYS_Point&, const SYS_Point&, const SYS_Point&, int32_t) {}
    virtual void XORFrameOval(const SYS_Box&) {}
    virtual SYS_Box GetVP() { return SYS_Box(); } // the visible part of the world, in database units
    virtual void EraseRect(const SYS_Box&) {}
    virtual void FitRectToWindow(const SYS_Box&) {}
    // Has the dynamic object redraw itself in the box (flag 1: now).
    virtual void RedrawDynamic(CDynamic*, const SYS_Box&, int32_t) {}

    virtual int32_t GetPenMode() const { return penMode_; }
    virtual void SetPenMode(int32_t mode) { penMode_ = mode; }

private:
    int32_t penMode_ = 0;
};

// The shared drawing surface that draws nothing.
UI_DrawArea* UI_NullDrawArea();

// A figure drawn for a moment (rubber bands, highlighted outlines) on a drawing area.
class CDynamic {
public:
    explicit CDynamic(UI_DrawArea* area = nullptr) : area_(area) {}
    virtual ~CDynamic() = default;

    void SetDrawArea(UI_DrawArea* area) { area_ = area; }
    UI_DrawArea* GetDrawArea() const { return area_; }
    // Draws the figure in the box; the base draws nothing.
    virtual void Redraw(const SYS_Box&) {}
    void PenMode(int32_t mode);
    int32_t GetPenMode() const;

private:
    UI_DrawArea* area_;
};

#pragma once
// A bitmap standing in for the workspace's window while a test lasts: what the drawing passes
// draw on the window lands in it, where the test reads its pixels. The window's own device
// context comes back when the record goes.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "platform/gdi/gdi_dc.h"

struct TestWindowBitmap {
    TestWindowBitmap(Workspace* workspace, int32_t width, int32_t height)
        : w(workspace), bitmap(Gdi_CreateBitmap(width, height, 32)), dc(Gdi_CreateMemoryDC(nullptr))
    {
        held = Gdi_SelectBitmap(dc, bitmap);
        own = w->window->deviceContext;
        w->window->deviceContext = dc;
    }
    ~TestWindowBitmap()
    {
        w->window->deviceContext = own;
        Gdi_SelectBitmap(dc, held);
        Gdi_DeleteDC(dc);
        Gdi_DeleteBitmap(bitmap);
    }
    TestWindowBitmap(const TestWindowBitmap&) = delete;
    TestWindowBitmap& operator=(const TestWindowBitmap&) = delete;

    Workspace* w;
    GdiBitmap* bitmap;
    GdiDC* dc;
    GdiBitmap* held = nullptr;
    void* own = nullptr;
};

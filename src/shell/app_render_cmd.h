#pragma once
// The batch picture from the command line:
//   trazel32 -headless -render board.png [-dpi 300] [-layers 1,3] [-window x,y,w,h] [-mm|-inch]
//            [-dark] design.cam [-M macro.mac]
// The design (and the macro, when given) are loaded first; then the shown layers (or the listed
// ones) are drawn into the PNG, fitted to the design with a small margin unless a window (lower
// left corner and size, in inches or with -mm in millimetres) is given; -dark draws light on a
// dark ground. The program then ends as usual; a picture that could not be made sets exit code 1.
#include <string>
#include <vector>

#include "display/disp_render.h"

struct Workspace;

// The picture the command line asks for; part of the parsed command line.
struct AppRenderRequest {
    bool requested = false; // -render was given and the picture is not made yet
    bool failed = false;    // the picture could not be made (the program's exit code becomes 1)
    bool metric = false;
    bool hasWindow = false;
    double window[4] = {0, 0, 0, 0}; // x, y, width, height in inches or millimetres
    std::string path;
    std::string faultSwitch; // the first switch with a wrong value
    std::string faultValue;
    std::string windowText;
    RenderOptions options;
};

// Takes a render switch at args[*i] (with its value, moving *i past it) into the request; false
// for any other argument. A wrong value is kept as a fault that the render reports.
bool App_TakeRenderSwitch(const std::vector<std::string>& args, size_t* i, AppRenderRequest* request);
// Renders as requested (command 20050, posted after the design and macro requests), once; 1 done.
int App_RunRenderRequest(Workspace* w, AppRenderRequest* request);

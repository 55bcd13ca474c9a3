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

struct Workspace;

// Takes a render switch at args[*i] (with its value, moving *i past it); false for any other
// argument. A wrong value is kept as a fault that the render reports.
bool App_TakeRenderSwitch(const std::vector<std::string>& args, size_t* i);
bool App_RenderRequested();
// Renders as requested (command 20050, posted after the design and macro requests); 1 done.
int App_RunRenderRequest(Workspace* w);
bool App_RenderFailed();
void App_ResetRenderRequest(); // tests and a new command line

// The command-line switches of the batch picture and the request that renders it.
#include "shell/app_render_cmd.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "display/disp_render.h"

namespace {

struct RenderRequest {
    bool requested = false;
    bool failed = false;
    bool metric = false;
    bool hasWindow = false;
    double window[4] = {0, 0, 0, 0}; // x, y, width, height in inches or millimetres
    std::string path;
    std::string faultSwitch; // the first switch with a wrong value
    std::string faultValue;
    std::string windowText;
    RenderOptions options;
};

RenderRequest g_request;

void fault(const std::string& name, const std::string& value)
{
    if (g_request.faultSwitch.empty()) {
        g_request.faultSwitch = name;
        g_request.faultValue = value;
    }
}

// A comma-separated list of numbers; false for anything else (empty fields, junk, out of range).
bool parseNumbers(const std::string& text, std::vector<double>* out)
{
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(v))
            return false;
        out->push_back(v);
        p = end;
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
    return !out->empty();
}

bool isWhole(double v) { return v == std::floor(v) && std::fabs(v) < 1e9; }

void takeValue(const std::string& name, const std::string& value)
{
    std::vector<double> numbers;
    if (name == "-render") {
        g_request.requested = true;
        g_request.path = value;
        if (value.empty())
            fault(name, value);
    } else if (name == "-dpi") {
        if (parseNumbers(value, &numbers) && numbers.size() == 1 && isWhole(numbers[0]))
            g_request.options.dpi = static_cast<int32_t>(numbers[0]);
        else
            fault(name, value);
    } else if (name == "-layers") {
        bool ok = parseNumbers(value, &numbers);
        g_request.options.layers.clear();
        for (double n : numbers) {
            ok = ok && isWhole(n) && n >= 1;
            if (ok)
                g_request.options.layers.push_back(static_cast<int32_t>(n));
        }
        if (!ok)
            fault(name, value);
    } else if (name == "-window") {
        if (parseNumbers(value, &numbers) && numbers.size() == 4 && numbers[2] > 0 && numbers[3] > 0) {
            for (int k = 0; k < 4; ++k)
                g_request.window[k] = numbers[static_cast<size_t>(k)];
            g_request.hasWindow = true;
            g_request.windowText = value;
        } else {
            fault(name, value);
        }
    }
}

// The window in world units; false when it leaves the coordinate range.
bool worldWindow(Box* out)
{
    double unit = g_request.metric ? kUnitsPerMm : kUnitsPerInch;
    double x1 = g_request.window[0] * unit;
    double y1 = g_request.window[1] * unit;
    double x2 = x1 + g_request.window[2] * unit;
    double y2 = y1 + g_request.window[3] * unit;
    for (double v : {x1, y1, x2, y2})
        if (!(std::fabs(v) <= 2.0e9))
            return false;
    *out = Box {static_cast<int32_t>(std::llround(x1)), static_cast<int32_t>(std::llround(y2)),
                static_cast<int32_t>(std::llround(x2)), static_cast<int32_t>(std::llround(y1))};
    return true;
}

} // namespace

bool App_TakeRenderSwitch(const std::vector<std::string>& args, size_t* i)
{
    const std::string& arg = args[*i];
    if (arg == "-mm" || arg == "-inch") {
        g_request.metric = arg == "-mm";
        return true;
    }
    if (arg == "-dark") {
        g_request.options.lightOnDark = true;
        return true;
    }
    if (arg != "-render" && arg != "-dpi" && arg != "-layers" && arg != "-window")
        return false;
    if (*i + 1 < args.size())
        takeValue(arg, args[++*i]);
    else
        fault(arg, "");
    return true;
}

bool App_RenderRequested() { return g_request.requested; }

int App_RunRenderRequest(Workspace* w)
{
    if (!g_request.requested)
        return 0;
    g_request.requested = false; // one picture per command line
    if (!g_request.faultSwitch.empty()) {
        Msg_ReportMessage(kSevError, 961, 8, g_request.faultSwitch.c_str(), g_request.faultValue.c_str());
        g_request.failed = true;
        return 0;
    }
    RenderOptions options = g_request.options;
    options.fit = !g_request.hasWindow;
    if (g_request.hasWindow && !worldWindow(&options.window)) {
        Msg_ReportMessage(kSevError, 961, 8, "-window", g_request.windowText.c_str());
        g_request.failed = true;
        return 0;
    }
    int done = Disp_RenderToPng(w, options, g_request.path.c_str());
    g_request.failed = !done;
    return done;
}

bool App_RenderFailed() { return g_request.failed; }

void App_ResetRenderRequest() { g_request = RenderRequest {}; }

// The command-line switches of the batch picture and the request that renders it.
#include "shell/app_render_cmd.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "display/disp_render.h"

namespace {

// Collects the picture switches into an AppRenderRequest while the command line is parsed, and
// renders from it later. App_TakeRenderSwitch picks the switch and its value, takeValue checks and
// stores it, and a wrong value goes to fault instead of stopping the parse. App_RunRenderRequest
// then reports that fault or draws the picture, leaving the outcome in the request's failed flag.
constexpr int kMsgRendering = 961;

void fault(AppRenderRequest* request, const std::string& name, const std::string& value)
{
    // An empty faultSwitch means no fault so far; later faults are dropped, so the report names
    // the first.
    if (request->faultSwitch.empty()) {
        request->faultSwitch = name;
        request->faultValue = value;
    }
}

// A comma-separated list of numbers; false for anything else (empty fields, junk, out of range).
bool parseNumbers(const std::string& text, std::vector<double>* out)
{
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        // strtod sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        double v = std::strtod(p, &end);
        // No progress means no number, as at the second comma of "1,,3"; isfinite turns away "inf"
        // and "nan", which strtod accepts.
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

// The 1e9 limit keeps the callers' casts to int32_t in range.
bool isWhole(double v) { return v == std::floor(v) && std::fabs(v) < 1e9; }

void takeValue(AppRenderRequest* request, const std::string& name, const std::string& value)
{
    std::vector<double> numbers;
    if (name == "-render") {
        request->requested = true;
        request->path = value;
        if (value.empty())
            fault(request, name, value);
    } else if (name == "-dpi") {
        if (parseNumbers(value, &numbers) && numbers.size() == 1 && isWhole(numbers[0]))
            request->options.dpi = static_cast<int32_t>(numbers[0]);
        else
            fault(request, name, value);
    } else if (name == "-layers") {
        bool ok = parseNumbers(value, &numbers);
        // A repeated -layers replaces the earlier list.
        request->options.layers.clear();
        for (double n : numbers) {
            // Once false, ok stays false: "1,-2,3" stores only layer 1 and records a fault.
            ok = ok && isWhole(n) && n >= 0;
            if (ok)
                request->options.layers.push_back(static_cast<int32_t>(n));
        }
        if (!ok)
            fault(request, name, value);
    } else if (name == "-window") {
        if (parseNumbers(value, &numbers) && numbers.size() == 4 && numbers[2] > 0 && numbers[3] > 0) {
            for (int k = 0; k < 4; ++k)
                request->window[k] = numbers[static_cast<size_t>(k)];
            request->hasWindow = true;
            request->windowText = value;
        } else {
            fault(request, name, value);
        }
    }
}

// The window in world units; false when it leaves the coordinate range.
bool worldWindow(const AppRenderRequest& request, Box* out)
{
    // The unit is applied here, not while parsing, so -mm works before or after -window.
    double unit = request.metric ? kUnitsPerMm : kUnitsPerInch;
    double x1 = request.window[0] * unit;
    double y1 = request.window[1] * unit;
    double x2 = x1 + request.window[2] * unit;
    double y2 = y1 + request.window[3] * unit;
    // 2.0e9 lies below the int32_t maximum of 2147483647, so the rounded values fit; the negated
    // test also turns away NaN.
    for (double v : {x1, y1, x2, y2})
        if (!(std::fabs(v) <= 2.0e9))
            return false;
    *out = Box {static_cast<int32_t>(std::llround(x1)), static_cast<int32_t>(std::llround(y2)),
                static_cast<int32_t>(std::llround(x2)), static_cast<int32_t>(std::llround(y1))};
    return true;
}

} // namespace

bool App_TakeRenderSwitch(const std::vector<std::string>& args, size_t* i, AppRenderRequest* request)
{
    const std::string& arg = args[*i];
    if (arg == "-mm" || arg == "-inch") {
        request->metric = arg == "-mm";
        return true;
    }
    if (arg == "-dark") {
        request->options.lightOnDark = true;
        return true;
    }
    if (arg != "-render" && arg != "-dpi" && arg != "-layers" && arg != "-window")
        return false;
    // The next argument is taken as the value even when it starts with a minus, which lets a
    // window begin at a negative x.
    if (*i + 1 < args.size())
        takeValue(request, arg, args[++*i]);
    else
        fault(request, arg, "");
    return true;
}

int App_RunRenderRequest(Workspace* w, AppRenderRequest* request)
{
    if (!request || !request->requested)
        return 0;
    request->requested = false; // one picture per command line
    if (!request->faultSwitch.empty()) {
        Msg_ReportMessage(kSevError, kMsgRendering, 8, request->faultSwitch.c_str(), request->faultValue.c_str());
        request->failed = true;
        return 0;
    }
    // A copy, so that fit and the converted window do not alter the request.
    RenderOptions options = request->options;
    options.fit = !request->hasWindow;
    if (request->hasWindow && !worldWindow(*request, &options.window)) {
        Msg_ReportMessage(kSevError, kMsgRendering, 8, "-window", request->windowText.c_str());
        request->failed = true;
        return 0;
    }
    int done = Disp_RenderToPng(w, options, request->path.c_str());
    request->failed = !done;
    return done;
}

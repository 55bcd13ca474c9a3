#pragma once
// The CAM engineer's batch job of the netlist-compare tests: the copper layers' Gerber files and
// the plated drill file are imported, the nets are extracted from the copper (every lone pad a net
// of its own), the CAD netlist (IPC-D-356) is imported onto them and the net check runs, with its
// short test. netlist.err and netcheck.err land in the working folder.
#include <string>
#include <vector>

namespace netcompare {

struct CopperFile {
    std::string path;
    int type; // 0 top, 1 inner, 3 bottom
};

inline std::string quoted(const std::string& path) { return "\"" + path + "\""; }

inline std::string jobMacro(const std::vector<CopperFile>& copper, const std::string& drill, const std::string& netlist)
{
    std::string m = "setup_fmtype@ 0,1\n";
    for (size_t k = 0; k < copper.size(); ++k) {
        const std::string layer = std::to_string(k);
        m += "importgbrfile@ " + layer + ",0,0," + quoted(copper[k].path) + "\n";
        m += "edit_layer@ " + layer + ",-2,-2," + std::to_string(copper[k].type) + ",-2,\"CU" + layer + "\"\n";
    }
    const std::string nc = std::to_string(copper.size());
    m += "nc_import_drill_pl@ " + nc + ",0," + quoted(drill) + "\n";
    m += "layerset_setThruDrill@ " + nc + "\n";
    m += "netextract4@ 0,0,1,2,0\n";
    m += "import_netlist_ipc356@ " + quoted(netlist) + "\n";
    m += "setnetcheckparms@ 1,1,0\n";
    m += "util_net_check@\n";
    return m;
}

// The report's lines that start with the text.
inline std::vector<std::string> linesStarting(const std::string& text, const std::string& start)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, start.size(), start) == 0)
            out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

} // namespace netcompare

/*
 * Finds the conformance suite on disk and turns its folders and manifests into sorted lists.
 * GerberSuite_List walks the loose files under gerbers and adds what GerberSuite_Boards reads from
 * the manifests under boards; both take the root, which GerberSuite_Root works out from the
 * environment. A missing folder gives an empty list, not an error. GerberSuite_LayerComposites
 * stands apart: it reads the text of a saved design.
 */
#include "support/gerber_suite_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The string value that follows `key` at or after `from` in a JSON text; empty when none.
std::string jsonString(const std::string& text, const std::string& key, size_t from, size_t* at)
{
    // A plain text search, not a JSON parser: the value ends at the next quote, so it must hold no
    // escaped quote. `at` moves past the value only on success, which lets a caller go on from
    // there.
    size_t k = text.find("\"" + key + "\"", from);
    size_t open = k == std::string::npos ? k : text.find('"', text.find(':', k) + 1);
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos)
        return "";
    *at = close + 1;
    return text.substr(open + 1, close - open - 1);
}

} // namespace

std::string GerberSuite_Root()
{
    if (const char* given = getenv("TRAZEL_GERBER_SUITE"))
        return given;
    // An empty XDG_CACHE_HOME counts as unset and falls back to .cache under HOME.
    const char* cache = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    std::string base = cache && *cache ? cache : std::string(home ? home : "") + "/.cache";
    return base + "/trazel/tracespace-fixtures-" TRAZEL_GERBER_SUITE_VERSION;
}

GerberSuiteFiles GerberSuite_List(const std::string& root)
{
    GerberSuiteFiles out;
    std::error_code ec;
    // With the error code, a missing folder makes an empty loop instead of an exception.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "gerbers", ec)) {
        std::string ext = entry.path().extension().string();
        std::string name = fs::relative(entry.path(), root).string();
        if (ext == ".gbr")
            out.gerbers.push_back(name);
        else if (ext == ".drl")
            out.drills.push_back(name);
    }
    for (const GerberSuiteBoard& board : GerberSuite_Boards(root))
        for (const GerberSuiteBoard::File& f : board.files)
            (f.drill ? out.drills : out.gerbers).push_back(fs::relative(f.path, root).string());
    // Directory iteration has no defined order; sorting keeps the lists the same from run to run.
    std::sort(out.gerbers.begin(), out.gerbers.end());
    std::sort(out.drills.begin(), out.drills.end());
    return out;
}

std::vector<GerberSuiteBoard> GerberSuite_Boards(const std::string& root)
{
    std::vector<GerberSuiteBoard> out;
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(fs::path(root) / "boards", ec)) {
        std::ifstream in(folder.path() / "manifest.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GerberSuiteBoard board;
        board.name = folder.path().filename().string();
        size_t at = 0;
        for (;;) {
            // Each pass reads a name and then the format after it, both moving `at` forward, so
            // the manifest must give them in that order.
            std::string name = jsonString(text, "name", at, &at);
            std::string format = name.empty() ? "" : jsonString(text, "format", at, &at);
            if (format.empty())
                break;
            board.files.push_back({(folder.path() / name).string(), format != "gerber"});
        }
        // A folder without a readable manifest yields empty text, hence no files, and is left out.
        if (!board.files.empty())
            out.push_back(std::move(board));
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

// The composite of each layer that is an entry of one, from the saved design's COMPOSITES section
// ("Composite <n> <background> <name>", then lines of "<layer> <polarity>" pairs).
std::map<int, int> GerberSuite_LayerComposites(const std::string& design)
{
    std::map<int, int> out;
    std::ifstream in(design);
    std::string line;
    bool inside = false;
    int composite = -1;
    while (std::getline(in, line)) {
        if (line.rfind("*COMPOSITES", 0) == 0) {
            inside = true;
        } else if (line.rfind("*END_COMPOSITES", 0) == 0) {
            break;
        } else if (inside && line.rfind("Composite ", 0) == 0) {
            composite = std::atoi(line.c_str() + 10);
        } else if (inside && composite >= 0) {
            std::istringstream entries(line);
            int layer;
            std::string polarity;
            // A header for composite 2 followed by a line naming layers 5 and 6 maps both to 2. A
            // layer found in several composites keeps the first, as emplace does not overwrite.
            while (entries >> layer >> polarity)
                out.emplace(layer, composite);
        }
    }
    return out;
}

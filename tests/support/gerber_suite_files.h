#pragma once
// The Gerber conformance suite (the public fixture package @tracespace/fixtures) as the tests find
// it: its folder and the files it holds. The package is installed by tools/install-deps.sh; a
// missing package lists no files.
#include <map>
#include <string>
#include <vector>

// TRAZEL_GERBER_SUITE when set, else the cache folder the installer unpacks the package into.
std::string GerberSuite_Root();

struct GerberSuiteFiles {
    std::vector<std::string> gerbers; // relative to the suite's root, sorted
    std::vector<std::string> drills;
};

// The loose Gerber files by their extension, the boards' files by the format their manifest gives.
GerberSuiteFiles GerberSuite_List(const std::string& root);

// A board of the suite: its folder's name and its files in the order its manifest gives them.
struct GerberSuiteBoard {
    struct File {
        std::string path; // absolute
        bool drill = false;
    };
    std::string name;
    std::vector<File> files;
};
// The boards by name; none when the package is missing.
std::vector<GerberSuiteBoard> GerberSuite_Boards(const std::string& root);

// The composite of each layer of a saved design that is an entry of one: layer number to
// composite number, from the design file's COMPOSITES section.
std::map<int, int> GerberSuite_LayerComposites(const std::string& design);

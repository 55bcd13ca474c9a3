#pragma once
// Where a test finds the fixtures of the source tree and the programs of the build. The folders
// are compile definitions of test_paths.cpp alone, so every other test file compiles to the same
// object in any checkout of the tree and is shared through the compiler cache.
#include <string>

std::string Test_DataPath(const std::string& relative);   // tests/data followed by relative
std::string Test_BinPath(const std::string& relative);    // the build's bin folder followed by relative
std::string Test_SourcePath(const std::string& relative); // the source tree followed by relative

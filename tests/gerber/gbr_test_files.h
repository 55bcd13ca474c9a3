#pragma once
// The Gerber files the file-driven tests run over: the fixtures of tests/data/gerber, then the
// conformance suite's files when the suite is installed; and a test name for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gerber_suite_files.h"
#include "support/test_paths.h"

inline std::vector<std::string> GbrTest_GerberFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Test_DataPath("/gerber"), ec))
        if (entry.path().extension() == ".gbr")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    const std::string suite = GerberSuite_Root();
    for (const std::string& name : GerberSuite_List(suite).gerbers)
        files.push_back(suite + "/" + name);
    return files;
}

// A fixture by its file name, a suite file as "suite_" and its path in the suite.
inline std::string GbrTest_FileName(const testing::TestParamInfo<std::string>& info)
{
    const std::string data = Test_DataPath("/gerber/");
    std::string name = info.param.rfind(data, 0) == 0 ? info.param.substr(data.size())
                                                      : "suite_" + info.param.substr(GerberSuite_Root().size() + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

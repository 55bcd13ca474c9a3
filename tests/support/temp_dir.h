#pragma once
// A private temporary folder for one test, removed with everything in it at the end.
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

class TempDir {
public:
    TempDir()
    {
        char out[kPathMax];
        if (Os_MakeTempDir(nullptr, "trazel_test_", out, sizeof out))
            path_ = out;
    }
    ~TempDir()
    {
        if (!path_.empty())
            Os_RemoveTree(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

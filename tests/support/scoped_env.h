#pragma once
// Sets an environment variable for the life of the object (the programs a test starts see it),
// and puts the previous value back, or removes the variable, at the end.
#include <stdlib.h>

#include <string>

class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::string& value) : name_(name)
    {
        const char* saved = getenv(name);
        had_ = saved != nullptr;
        saved_ = saved ? saved : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable()
    {
        if (had_)
            setenv(name_.c_str(), saved_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::string saved_;
    bool had_ = false;
};

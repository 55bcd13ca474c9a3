#pragma once
// A session of an agent in a private folder, driven headless; the settings file written first.
#include <gtest/gtest.h>

#include <string>

#include "agents/agt_driver.h"
#include "agents/agt_files.h"
#include "agents/agt_start.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

// A complete settings file as Rulora writes it after Restore Defaults and OK, with every check
// option set: the lists, their defaults and a value for every held key.
std::string AgtTest_FullSettings();

class AgentTest : public testing::Test {
protected:
    std::string folder() const { return dir_.path() + "/agents/"; }
    std::string programDir() const { return dir_.path() + "/bin/"; }
    void writeSettings(const std::string& text, AgtKind kind = AgtKind::Rulora)
    {
        Path_MakeDirectories(folder().c_str());
        write(folder() + Agt_Profile(kind).iniFile, text);
    }
    static void write(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size())) << path;
    }
    static std::string read(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }
    void start(AgtKind kind = AgtKind::Rulora) { StartAgent(s_, kind, programDir(), folder(), Agt_DriverUi(&d_)); }
    // Starts on the full settings file.
    void startFull(AgtKind kind = AgtKind::Rulora)
    {
        writeSettings(AgtTest_FullSettings(), kind);
        start(kind);
        ASSERT_FALSE(s_.ended) << (d_.shown.empty() ? "" : d_.shown.back());
    }

    TempDir dir_;
    AgtSession s_;
    AgtDriver d_;
};

// What the Vorlax export's tests share: the small board of the Voltrace export's tests, its export
// to a file of the test's own, and Tessel's check of a file.
#pragma once

#include <string>

#include "support/test_paths.h"
#include "tessel/tessel_run.h"
#include "translators/vorlax/vlx_export.h"
#include "translators/voltrace/vtr_export_support.h"

class VlxExportTest : public VtrExportTest {
protected:
    // The export of the design; "" when it failed.
    std::string exportVorlax(const std::string& name = "board.vlx")
    {
        path_ = dir_.file(name);
        if (Vorlax_ExportFile(w(), path_.c_str()) != 1)
            return "";
        std::string text;
        Os_ReadFile(path_.c_str(), text);
        return text;
    }
    // Tessel's structure and semantic checks of the file: what it said, "" when it said nothing.
    ProgramRun tesselCheck(const std::string& file)
    {
        return Tessel_RunProgram(Test_BinPath("/tessel"), {"-d", "1", file}, dir_.file("tessel.out"),
                                 dir_.file("tessel.err"));
    }
};

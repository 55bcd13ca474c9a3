// What the Vorlax export's tests share: the small board of the Voltrace export's tests, its export
// to a file of the test's own, and Tessel's check of a file.
#pragma once

#include <string>

#include "support/test_paths.h"
#include "tessel/tessel_run.h"
#include "translators/vorlax/vlx_export.h"
#include "translators/voltrace/vtr_export_support.h"

// The end of the form that opens at `at` (one past its closing parenthesis), strings passed over;
// npos when it does not close.
inline size_t VlxTest_FormEnd(const std::string& text, size_t at)
{
    int depth = 0;
    bool quoted = false;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            if (depth == 0)
                return i + 1;
        }
    }
    return std::string::npos;
}

// The form that opens at the first place the text holds the words ("(NET N1"); "" for none.
inline std::string VlxTest_FormAt(const std::string& text, const std::string& words)
{
    const size_t at = text.find(words);
    const size_t end = at == std::string::npos ? at : VlxTest_FormEnd(text, at);
    return end == std::string::npos ? "" : text.substr(at, end - at);
}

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

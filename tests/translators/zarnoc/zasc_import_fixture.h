/*
 * Gives each import test a fresh board, a way to alter the demo file and short lookups into the
 * resulting design. A test usually passes the path from boardWith or write to import, checks the
 * result and the captured messages, then walks the design in f_.w through the lookups. The files
 * written are remembered in written_, which both numbers the next file and tells TearDown what to
 * delete. The lookups read the current design, so pointers taken from them should not be kept
 * across another import.
 */
#pragma once
// The fixture of the Zarnoc ASCII import tests: the hand-written demo board, changed where a test
// needs, imported with its messages captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_table.h"
#include "model/capdef.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"

// A namespace of its own: the import's context has the fixture's name.
namespace zasc_test {

// Internal units in a mil: 25400 nm at 2 nm each.
inline constexpr int32_t kZascMil = 12700;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string.
inline std::string ZascTest_ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ZascImport : public CadBoardTest<testing::Test> {
protected:
    void SetUp() override
    {
        CadBoardTest::SetUp();
        Msg_SetReportOwner(nullptr, 1);
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        for (const std::string& p : written_)
            std::remove(p.c_str());
        CadBoardTest::TearDown();
    }
    // The demo board with `from` replaced by `to` (the first occurrence), in a file of its own.
    std::string boardWith(const std::string& from, const std::string& to)
    {
        std::string text = ZascTest_ReadText(Test_DataPath("/zarnoc/demo_board.pcb"));
        // An empty `from` leaves the board unchanged. A `from` that is not found fails the test
        // but still writes the unchanged board, as EXPECT does not stop.
        if (!from.empty()) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        return write(text);
    }
    std::string write(const std::string& text)
    {
        const std::string path = testing::TempDir() + "zasc_" + std::to_string(written_.size()) + ".pcb";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed on.
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    // Returns the importer's result, 1 for success and 0 for refused input, and replaces the
    // contents of log with this import's messages alone.
    int import(const std::string& path, std::string* log)
    {
        testing::internal::CaptureStderr();
        const int result = Zarnoc_ImportFile(f_.w, 0, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }
    Layer* layer(const char* name) { return Layer_FindByName(Layer_CurrentList(f_.w), name); }
    Net* net(const char* name) { return Net_FindByName(f_.w, name); }
    PlacedComp* comp(const char* refdes) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), refdes); }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    static int count(const Item* first)
    {
        int n = 0;
        for (; first; first = first->next)
            ++n;
        return n;
    }
    // Compares the names' characters and returns the first match, or null if there is none; c
    // itself must not be null.
    static Pin* pin(PlacedComp* c, const char* name)
    {
        for (Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            if (std::string(p->name) == name)
                return p;
        return nullptr;
    }

    std::vector<std::string> written_;
};

} // namespace zasc_test

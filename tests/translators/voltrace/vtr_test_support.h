// What the Voltrace import's tests share: the CAD test set-up with the program folder where the
// build puts the stroke font ROMANSIM.FNT, an import context over a text of the test's own, and
// the import of a whole file with its messages caught.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"

#include "core/pref_settings.h"
#include "model/layer.h"
#include "platform/ui/headless/ui_responder.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/voltrace/vtr_import.h"

class VtrTest : public testing::Test {
protected:
    void SetUp() override
    {
        CadTest_SetUp(&f_);
        if (HasFatalFailure())
            return;
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Msg_SetReportOwner(nullptr, 1);
        UiResponder_Clear();
        Pref_InitStartup(Test_BinPath("/test_translators").c_str()); // where ROMANSIM.FNT is
        imp_.w = f_.w;
        imp_.path = "test.asc";
    }
    void TearDown() override
    {
        Vtr_ReaderClose(imp_.r);
        imp_.r = nullptr;
        if (file_)
            std::fclose(file_);
        Cadx_PadstackNameFree(&imp_.vias);
        Cadx_CustomListFree(&imp_.custom);
        Cadx_NameMapsFree(&imp_.names);
        Pref_ResetStartup();
        Msg_SetReportOwner(nullptr, 0);
        UiResponder_Clear();
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
        for (const std::string& path : written_)
            std::remove(path.c_str());
    }

    // A reader over the text, for the import context of the test.
    VtrReader* reader(const std::string& text)
    {
        Vtr_ReaderClose(imp_.r);
        if (file_)
            std::fclose(file_);
        file_ = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file_);
        std::rewind(file_);
        imp_.r = Vtr_ReaderCreate(&imp_, file_);
        return imp_.r;
    }

    // The whole import of a file; *log gets what it reported.
    int importFile(const std::string& path, std::string* log, int planeNets = 0)
    {
        testing::internal::CaptureStderr();
        const int result = Vtr_ImportFile(f_.w, planeNets, 2, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }

    std::string writeTemp(const std::string& text)
    {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            c = c == '/' ? '_' : c; // the rows of a parameterised test
        // Named by the process too: another run of these tests may write the same test's file.
        const std::string path = testing::TempDir() + "vtr_" + name + "_" + std::to_string(::getpid()) + ".asc";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        written_.push_back(path);
        return path;
    }

    // The layers of a file of that version and layer count, as its *PCB* section sets them up.
    void setUpLayers(int version, int count)
    {
        imp_.version = version;
        imp_.endLayer = version >= kVtrV40 ? 65 : 31;
        VtrReader* r = reader("*PCB*\nMAXIMUMLAYER " + std::to_string(count) + "\n*END*\n");
        Vtr_NextLine(r);
        Vtr_ReadGeneralParams(r);
    }

    // The components and pins that the connection lines of the text name and the design lacks,
    // placed far from every route point: route tests read routes without a PART section, and a
    // connection to a pin of no placed part ends the route section.
    void placeNamedPins(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream tokens(line);
            std::string t[2];
            tokens >> t[0] >> t[1];
            for (const std::string& token : t) {
                const size_t dot = token.find('.');
                if (dot == std::string::npos || dot == 0 || !std::isalpha(static_cast<unsigned char>(token[0])))
                    continue;
                const std::string ref = token.substr(0, dot), pin = token.substr(dot + 1);
                CompList* comps = Comp_DesignList(f_.w);
                PlacedComp* c = Comp_FindByRefdes(f_.w, comps, ref.c_str());
                if (!c) {
                    PartDef* part = Part_Add(Dsn_Of(f_.w)->partLibs[0], ref.c_str());
                    c = Comp_Create(f_.w, comps, part, -50000000, -50000000, 0.0, 0, Part_Pins(part), Part_Graphic(part));
                    Comp_SetRefdes(c, ref.c_str());
                }
                bool found = false;
                for (const Pin* p = Comp_GetPins(c)->first; p && !found; p = p->next)
                    found = pin == p->name;
                if (!found)
                    Pin_Create(f_.w, Comp_GetPins(c), nullptr, 0, 0, kPinSinglePad, -1, 0, pin.c_str());
            }
        }
    }

    Layer* layer(int32_t number) { return Layer_Find(Layer_CurrentList(f_.w), number); }
    Layer* layerNamed(const char* name) { return Layer_FindByName(Layer_CurrentList(f_.w), name); }

    FixtureDesign f_;
    VtrImport imp_;
    FILE* file_ = nullptr;
    std::vector<std::string> written_; // the files writeTemp wrote, removed after the test
};

constexpr int32_t kMilUnits = 12700; // internal units
constexpr int32_t kMmUnits = 500000;

/*
 * Builds a small job as text files in a scratch folder, then reads and converts it so that a test
 * can look into the resulting design. A test calls step() first for the steps that need files and
 * convert() last, because convert() writes the matrix and reads the folder at once. Layer files
 * and matrix rows meet by name alone, so the two lists a test passes have to agree. The workspace,
 * the job and the report stay in the fixture, where the counting helpers read them.
 */
#pragma once
// The import tests' job folder: the matrix, and per step its header and its layers' files, read
// and converted into a fresh workspace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "odb/odb_import.h"
#include "odb/odb_job.h"
#include "odb_test_support.h"

namespace odb_import_test {

using archive_test::ScratchFolder;

// The strings after the type hold whole file texts; step() writes no file for an empty one, and
// matrixOf() reads the name and the type alone.
struct LayerSpec {
    std::string name, type, features{}, tools{}, components{}; // the last three may be left out
};

// Rows and columns are numbered from 1 in the order given, so {top, bottom} gives ROW=1 and ROW=2.
// That order decides which copper layer is the first and which the last.
inline std::string matrixOf(const std::vector<LayerSpec>& layers, const std::vector<std::string>& steps)
{
    std::string m;
    for (size_t i = 0; i < steps.size(); ++i)
        m += "STEP {\n    COL=" + std::to_string(i + 1) + "\n    NAME=" + steps[i] + "\n}\n\n";
    for (size_t i = 0; i < layers.size(); ++i)
        m += "LAYER {\n    ROW=" + std::to_string(i + 1) + "\n    CONTEXT=BOARD\n    TYPE=" + layers[i].type +
             "\n    NAME=" + layers[i].name + "\n    POLARITY=POSITIVE\n}\n\n";
    return m;
}

// A job folder: the matrix, and per step its header and its layers' files.
class OdbImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        NcData_RegisterServices();
    NcData_AddModelServices();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { Ws_Destroy(w); }
    // A workspace made after the aperture module registers has its D-code table (standard and
    // custom apertures are made).
    void withApertures()
    {
        Ap_RegisterModule();
        // The workspace from SetUp() was made before the registration, so it is replaced; pointers
        // taken from it earlier are dead.
        Ws_Destroy(w);
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    }

    void step(const std::string& name, const std::string& header, const std::vector<LayerSpec>& layers)
    {
        std::string dir = jobDir() + "/steps/" + name;
        mkdir(dir.c_str(), 0700);
        mkdir((dir + "/layers").c_str(), 0700);
        archive_test::writeFile(dir + "/stephdr", "UNITS=INCH\n" + header);
        for (const LayerSpec& l : layers) {
            std::string ld = dir + "/layers/" + l.name;
            mkdir(ld.c_str(), 0700);
            if (!l.features.empty())
                archive_test::writeFile(ld + "/features", l.features);
            if (!l.tools.empty())
                archive_test::writeFile(ld + "/tools", l.tools);
            if (!l.components.empty())
                archive_test::writeFile(ld + "/components", l.components);
        }
    }
    std::string jobDir()
    {
        std::string job = source / "job";
        // The empty string comes first so that the job folder exists before its subfolders. A
        // failing mkdir on an existing folder is ignored, which lets this be called repeatedly.
        for (const char* sub : {"", "/matrix", "/steps"})
            mkdir((job + sub).c_str(), 0700);
        return job;
    }
    // Gives false when the job cannot be opened or read, before the report is touched. The report
    // is not cleared here, so a test converting twice resets it itself.
    bool convert(const std::vector<LayerSpec>& rows, const std::vector<std::string>& steps, const std::string& chosen = "",
                 bool panel = false)
    {
        archive_test::writeFile(jobDir() + "/matrix/matrix", matrixOf(rows, steps));
        job = std::make_unique<OdbJob>(odb_test::optionsIn(root.path()));
        if (!job->Init(jobDir(), false) || !job->Read())
            return false;
        return Odb_ConvertJob(w, *job, chosen, panel, &report);
    }
    Layer* layer(const char* name) { return Layer_FindByName(Layer_CurrentList(w), name); }
    // Walks the design's own list: items that went to a net or to the panel are not counted.
    int itemsOn(const Layer* l, uint8_t kind)
    {
        int n = 0;
        for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
            n += i->layer == l && (i->kind & kItemKindMask) == kind;
        return n;
    }
    std::vector<NetNode*> nodesOn(const Layer* l)
    {
        std::vector<NetNode*> out;
        for (auto* n = static_cast<NetNode*>(Dsn_Of(w)->freeNodes->head); n; n = n->next) {
            if (n->layer == l)
                out.push_back(n);
        }
        return out;
    }
    std::string logText()
    {
        std::string text;
        for (const std::string& line : job->Log().Lines())
            text += line + "\n";
        return text;
    }

    // Declared before the job, so the folders outlive it: members are destroyed in reverse order.
    ScratchFolder source, root;
    Workspace* w = nullptr;
    std::unique_ptr<OdbJob> job;
    OdbImportReport report;
};

inline const char* const kFeaturesHead = "UNITS=INCH\n$0 r10\n$1 rect20x10\n";

} // namespace odb_import_test

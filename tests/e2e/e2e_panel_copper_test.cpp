// The panel's copper area played by a macro in the headless workstation: KiCad's top copper of a
// demo board (written by KiCad's own module) is read, its CAM copper area taken, then a panel of
// two images is laid out and "panelcopper@" measured in the panel editor. The board's column of the
// panel report is the CAM figure, the total is that figure times the images plus the panel's own
// copper, and copperarea! returns the total (a bad argument's failure is a case of the batch exit
// tests). Skipped without KiCad's demos or its module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_process.h"
#include "support/test_paths.h"

namespace e2e_panel_copper {

// The copper report as saved: each row's numbers by the row's name (its first 20 columns), the
// totals as "Totals".
std::map<std::string, std::vector<double>> reportRows(const std::string& text)
{
    std::map<std::string, std::vector<double>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 22)
            continue;
        std::string name = line.substr(0, 20);
        name.erase(name.find_last_not_of(' ') + 1);
        if (name == "Totals:") // the CAM report's spelling
            name = "Totals";
        if (name.find(':') == std::string::npos && name != "Totals")
            continue;
        std::istringstream cells(line.substr(20));
        std::vector<double> values;
        for (double v; cells >> v;)
            values.push_back(v);
        rows[name] = values;
    }
    return rows;
}

class PanelCopperSession : public ProgramSessionTest {
protected:
    // KiCad's top copper of the demo board, or "" when KiCad cannot write it here.
    std::string kicadTopCopper()
    {
        const char* demo = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(demo, ec) || !std::filesystem::is_regular_file("/usr/bin/python3", ec))
            return "";
        const std::string out = dir_.file("kicad"), job = Test_SourcePath("/tools/kicad-job.py");
        const char* argv[] = {"/usr/bin/python3", job.c_str(), demo, out.c_str(), nullptr};
        if (Os_RunProgram(argv, dir_.path().c_str(), dir_.file("kicad.txt").c_str()) != 0)
            return "";
        for (const auto& entry : std::filesystem::directory_iterator(out, ec))
            if (entry.path().filename().string().find("-top_layer.") != std::string::npos)
                return entry.path().string();
        return "";
    }
    // The import, then a panel of 2 x 1 images with 10 mm borders (millimetres throughout).
    std::string boardAndPanel(const std::string& board)
    {
        return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + board +
               "\"\nsetunit@ 1\nset_panel_dimensions@ 400,250\nset_panel_border_spacing@ 10,10,10,10\n"
               "set_minimum_image_spacing@ 5,5\nset_panel_compute_copies@ 0\nset_panel_image_copies@ 2,1\n"
               "do_panel_autocalc@\n";
    }
};

// 1 mil pixels (0.0254 mm) in scan boxes of 25.4 mm, without drills.
TEST_F(PanelCopperSession, PanelCopperIsTheBoardTimesItsImagesAndCopperareaReturnsIt)
{
    const std::string board = kicadTopCopper();
    if (board.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    const std::string cam = dir_.file("cam.txt"), panel = dir_.file("panel.txt"), values = dir_.file("values.txt");
    const std::string macro = boardAndPanel(board) + "report_copper_save@ 0.0254,25.4,0,1.6,\"" + cam +
                              "\"\nOPEN \"" + values + "\" FOR OUTPUT AS #1\nPRINT #1, copperarea!\nutil_paneled@\n"
                              "report_panelcopper_save@ 0.0254,25.4,0,1.6,\"" + panel +
                              "\"\nPRINT #1, copperarea!\nCLOSE #1\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const auto camRows = reportRows(readFile(cam)), panelRows = reportRows(readFile(panel));
    ASSERT_EQ(camRows.count("Totals"), 1u) << readFile(cam);
    ASSERT_EQ(panelRows.count("Totals"), 1u) << readFile(panel);
    const std::vector<double>& c = camRows.at("Totals");
    const std::vector<double>& p = panelRows.at("Totals"); // board, panel, total (no barrel columns)
    ASSERT_EQ(c.size(), 1u) << readFile(cam);
    ASSERT_EQ(p.size(), 3u) << readFile(panel);
    EXPECT_GT(c[0], 100) << "square millimetres of the demo's top copper";
    EXPECT_DOUBLE_EQ(p[0], c[0]) << "the board's column is the CAM figure";
    EXPECT_NEAR(p[2], 2 * p[0] + p[1], 0.0002) << "two images and the panel's own copper";
    std::istringstream returned(readFile(values));
    double camArea = 0, panelArea = 0;
    ASSERT_TRUE(returned >> camArea >> panelArea) << readFile(values);
    EXPECT_NEAR(camArea, c[0], 0.0001) << "copperarea! after the CAM run";
    EXPECT_NEAR(panelArea, p[2], 0.0001) << "copperarea! after the panel run";
}

} // namespace e2e_panel_copper

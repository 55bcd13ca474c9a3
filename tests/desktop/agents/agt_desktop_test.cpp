// The agents' forms on the Qt desktop (an X server: Xvfb in the test runs): the job form shows with
// its caption, menu and pages, the configuration form takes its turn and gives it back, and Exit
// ends the agent. Pictures of each state go to $AGT_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "agents/agt_start.h"
#include "agents/agt_view.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "desktop/ui_qt.h"
#include "desktop/ui_qt_menu.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

UiWindow* openDialog(const char* name)
{
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d)) {
        if (!Ui_DialogEnded(d) && std::string(Ui_DialogName(d)) == name)
            return d;
    }
    return nullptr;
}

// The frame of a dialog as the screen shows it (title bar aside): menu bar and client area.
QImage grabFrame(UiWindow* dialog)
{
    QWidget* client = ui_qt::clientWidget(dialog);
    return client ? client->window()->grab().toImage() : QImage();
}

int colours(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    }
    return static_cast<int>(seen.size());
}

// A shown message box whose text holds `part`, or null.
QMessageBox* shownBox(const char* part)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->text().contains(QString::fromUtf8(part)))
            return box;
    }
    return nullptr;
}

// Steps run from a timer inside the forms' own loops; each waits for its dialog, or with `box`
// for a message box holding that text, which it then answers by its default button. An action
// that opens a box posts its message: a box's loop inside a step would never see the next tick.
struct Script {
    struct Step {
        const char* dialog;
        std::function<void(UiWindow*)> act;
        bool box = false;
    };
    std::vector<Step> steps;
    size_t next = 0;
    int ticks = 0;
    std::string failure;

    void tick(QTimer& timer)
    {
        if (next >= steps.size())
            return timer.stop();
        if (++ticks > 2000) {
            failure = std::string("never shown: ") + steps[next].dialog;
            timer.stop();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    box->reject(); // a box left open would hold the run for ever
            }
            if (UiWindow* any = Ui_NextDialogWindow(nullptr))
                Ui_EndDialog(any, 0);
            return;
        }
        if (steps[next].box) {
            QMessageBox* box = shownBox(steps[next].dialog);
            if (!box)
                return;
            steps[next++].act(nullptr);
            if (QPushButton* button = box->defaultButton())
                button->click();
            else
                box->accept();
            return;
        }
        UiWindow* dialog = openDialog(steps[next].dialog);
        UiMsg msg {};
        // Shown, and every paint and message handled: what a picture then holds is what it shows.
        if (!dialog || !Ui_IsWindowVisible(dialog) || Ui_PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove) != 0)
            return;
        steps[next++].act(dialog);
    }
};

void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("AGT_SHOT_DIR"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name));
}

// An agent started on its shipped settings in a folder of its own, with Qt installed for it.
class AgentOnDesktop : public testing::Test {
protected:
    void start(AgtKind kind)
    {
        const std::string folder = dir_.file("agents");
        Path_MakeDirectories(folder.c_str());
        const std::string ini = Agt_Profile(kind).iniFile;
        std::string shipped;
        ASSERT_TRUE(Os_ReadFile(Test_SourcePath("/resources/agents/" + ini).c_str(), shipped));
        ASSERT_TRUE(Os_WriteFileAtomic((folder + "/" + ini).c_str(), shipped.data(), shipped.size()));
        // Qt keeps the argument count and vector for its whole life.
        static char name[] = "test_agents_desktop";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        argc = 1;
        ASSERT_EQ(UiQt_Install(&argc, argv), 1);
        UiQt_InstallMenus();
        StartAgent(s_, kind, Test_BinPath("/"), folder, Agt_WindowUi());
        ASSERT_FALSE(s_.ended);
    }
    // Shows the forms until the agent ends, the script's steps running inside their loops.
    void run(Script& script)
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { script.tick(timer); });
        timer.start(10);
        Agt_RunView(s_);
        timer.stop();
        UiQt_Uninstall();
        EXPECT_EQ(script.failure, "");
        EXPECT_EQ(script.next, script.steps.size());
    }

    TempDir dir_;
    AgtSession s_;
};

TEST_F(AgentOnDesktop, JobFormShowsItsPagesAndTheConfigurationFormTakesTurns)
{
    start(AgtKind::Rulora);
    std::vector<QImage> pictures;
    std::string caption;
    Script script;
    script.steps = {
        {"RULORA_MAIN", [&](UiWindow* d) {
             caption = ui_qt::clientWidget(d)->window()->windowTitle().toStdString();
             pictures.push_back(grabFrame(d));
             keep(pictures.back(), "rulora_customer.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdFirstTab + 1, 0);
         }},
        {"RULORA_MAIN", [&](UiWindow* d) {
             pictures.push_back(grabFrame(d));
             keep(pictures.back(), "rulora_design.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdFirstTab + 2, 0);
         }},
        {"RULORA_MAIN", [&](UiWindow* d) {
             pictures.push_back(grabFrame(d));
             keep(pictures.back(), "rulora_checks.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdConfig, 0);
         }},
        {"RULORA_CONFIG", [&](UiWindow* d) {
             pictures.push_back(grabFrame(d));
             keep(pictures.back(), "rulora_config.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdConfigCancel, 0);
         }},
        {"RULORA_MAIN", [&](UiWindow* d) { Ui_SendMessage(d, kWmCommand, kAgtIdExit, 0); }},
    };
    run(script);
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 0);
    EXPECT_EQ(caption, "Rulora by Tolvane Technologies");
    EXPECT_EQ(s_.frontTab, 2);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_GT(pictures[0].height(), 540) << "the menu bar above the form's client area";
    for (const QImage& picture : pictures) {
        EXPECT_GE(picture.width(), 700);
        EXPECT_GT(colours(picture), 2) << "a form with nothing drawn";
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the page buttons change what the form shows";
}

// The DRC button of the checks page opens the DRC option form in the main form's place; its OK
// stores the form's controls as the job's values and writes them to the settings file.
TEST_F(AgentOnDesktop, DrcOptionFormTakesTheMainFormsTurnAndOkStoresItsValues)
{
    start(AgtKind::Rulora);
    s_.checks.texts["Trk2TrkClear"] = "6.5";
    s_.checks.checks["Trk2Trk"] = 1;
    s_.checks.options["ClearLay"] = 2;
    QImage picture;
    std::string caption;
    std::set<std::string> texts;
    Script script;
    script.steps = {
        {"RULORA_MAIN", [&](UiWindow* d) { Ui_SendMessage(d, kWmCommand, kAgtIdFirstTab + 2, 0); }},
        {"RULORA_MAIN", [&](UiWindow* d) { Ui_SendMessage(d, kWmCommand, kAgtIdFirstCheckButton + 7, 0); }},
        {"RULORA_CHECK_FORM", [&](UiWindow* d) {
             caption = ui_qt::clientWidget(d)->window()->windowTitle().toStdString();
             for (int id = 100; id < 400; ++id) {
                 char text[128] = "";
                 if (UiWindow* item = Ui_GetDlgItem(d, id); item && Ui_GetWindowText(item, text, sizeof text) > 0)
                     texts.insert(text);
             }
             picture = grabFrame(d);
             keep(picture, "rulora_drc_form.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdCheckFormOk, 0);
         }},
        {"RULORA_MAIN", [&](UiWindow* d) { Ui_SendMessage(d, kWmCommand, kAgtIdExit, 0); }},
    };
    run(script);
    EXPECT_EQ(caption, "DRC");
    for (const char* head : {"Clearances", "(mils)", "DEFAULT", "Dcode filter", "Annular Ring (mil)"})
        EXPECT_EQ(texts.count(head), 1u) << "the column heading " << head;
    EXPECT_GE(picture.height(), 500) << "33 controls in their rows";
    EXPECT_GT(colours(picture), 2) << "a form with nothing drawn";
    EXPECT_EQ(s_.jobValues["DRCTrk2Trk"], "6.5");
    EXPECT_EQ(s_.jobValues["DRCT2T"], "1");
    EXPECT_EQ(s_.jobValues["DRCClearLay"], "3");
    std::string settings;
    ASSERT_TRUE(Os_ReadFile((dir_.file("agents") + "/Rulora.ini").c_str(), settings));
    EXPECT_NE(settings.find("\r\nDRCTrk2Trk=6.5\r\n"), std::string::npos);
}

// Pricora's job form: its own caption and four pages, no checks page.
TEST_F(AgentOnDesktop, PricoraShowsItsOwnForm)
{
    start(AgtKind::Pricora);
    std::string caption;
    QImage picture;
    Script script;
    script.steps = {
        {"PRICORA_MAIN", [&](UiWindow* d) {
             caption = ui_qt::clientWidget(d)->window()->windowTitle().toStdString();
             Ui_SendMessage(d, kWmCommand, kAgtIdFirstTab + 3, 0); // Company Information
         }},
        {"PRICORA_MAIN", [&](UiWindow* d) {
             picture = grabFrame(d);
             keep(picture, "pricora_company.png");
             Ui_SendMessage(d, kWmCommand, kAgtIdExit, 0);
         }},
    };
    run(script);
    EXPECT_EQ(caption, "Pricora by Tolvane Technologies");
    EXPECT_EQ(s_.frontTab, 2); // the third of Pricora's four pages
    EXPECT_GT(colours(picture), 2);
}

} // namespace

namespace {

// The edit field beside a label of the job form (a field's label follows it in the dialog).
int fieldBeside(UiWindow* dialog, const char* label)
{
    char text[128];
    for (int id = 1000; id < 1400; ++id) {
        if (Ui_GetDlgItem(dialog, id) && Ui_GetDlgItemText(dialog, id, text, sizeof text) >= 0 &&
            std::string(text) == label)
            return id - 1;
    }
    return -1;
}

// The copper weight checked as its field is left, on the desktop: the box says why, the field
// holds 1.0 again, and the job counts as changed.
TEST_F(AgentOnDesktop, CopperWeightOutOfRangeIsReplacedWithAMessage)
{
    start(AgtKind::Rulora);
    int field = -1;
    std::string after;
    Script script;
    script.steps = {
        {"RULORA_MAIN", [&](UiWindow* d) {
             Ui_SendMessage(d, kWmCommand, kAgtIdFirstTab + 1, 0);
             field = fieldBeside(d, "Copper Weight:");
             Ui_SetDlgItemText(d, field, "4.5");
             Ui_PostMessage(d, kWmCommand, (static_cast<UiWParam>(kEnKillFocus) << 16) | static_cast<UiWParam>(field), 0);
         }},
        {"Copper Weight must be between 0.1 and 4.0 Ounces.", [](UiWindow*) {}, true},
        {"RULORA_MAIN", [&](UiWindow* d) {
             char text[64] = {};
             Ui_GetDlgItemText(d, field, text, sizeof text);
             after = text;
             Ui_PostMessage(d, kWmCommand, kAgtIdExit, 0); // its question must not run inside this step

         }},
        {"Changed data had not been saved.", [](UiWindow*) {}, true},
    };
    run(script);
    EXPECT_GT(field, 0);
    EXPECT_EQ(after, "1.0");
    EXPECT_EQ(s_.main.texts["CopperWeight"], "1.0");
    EXPECT_TRUE(s_.ended);
}

} // namespace

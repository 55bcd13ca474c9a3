// The headless driver of the agents.
#include "agents/agt_driver.h"

namespace {

// Answers message boxes and file dialogs from the queues of the AgtDriver passed as context,
// logging each question first. With no answer queued, a yes/no box gets Yes and other boxes get
// Ok.
AgtAnswer driverBox(void* context, const std::string& text, const char*, AgtButtons buttons)
{
    auto* d = static_cast<AgtDriver*>(context);
    d->shown.push_back(text);
    if (!d->answers.empty()) {
        AgtAnswer answer = d->answers.front();
        d->answers.pop_front();
        return answer;
    }
    return buttons == AgtButtons::YesNo ? AgtAnswer::Yes : AgtAnswer::Ok;
}

bool driverFile(void* context, bool, const char* filter, std::string* path)
{
    auto* d = static_cast<AgtDriver*>(context);
    ++d->fileDialogs;
    // Logged before the queued choice overwrites the path.
    d->presets.push_back(*path);
    d->filters.push_back(filter ? filter : "");
    if (d->files.empty())
        return false;
    *path = d->files.front();
    d->files.pop_front();
    return !path->empty();
}

} // namespace

AgtUi Agt_DriverUi(AgtDriver* driver)
{
    AgtUi ui;
    // The view keeps a bare pointer, so the driver must outlive it.
    ui.context = driver;
    ui.messageBox = driverBox;
    ui.chooseFile = driverFile;
    return ui;
}

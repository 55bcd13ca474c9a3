#pragma once
// A Qt GUI application for the life of a print job when the program runs without one (headless):
// fonts, painting and the PDF writer need it, and the offscreen platform needs no display. Qt
// allows one application at a time, and a later one again.
#include <memory>

class QGuiApplication;

class UiQtJobApplication {
public:
    UiQtJobApplication();
    ~UiQtJobApplication();
    UiQtJobApplication(const UiQtJobApplication&) = delete;
    UiQtJobApplication& operator=(const UiQtJobApplication&) = delete;
    // False when a Qt application without a GUI runs already: nothing can be painted then.
    bool ready() const;

private:
    // Qt takes the options it reads out of argv and keeps the rest for its application's life.
    char program_[7] = "trazel";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {program_, option_, platform_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

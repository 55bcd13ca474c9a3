// The print jobs' own Qt application for runs without one.
#include "desktop/internal/ui_qt_job_app.h"

#include <QGuiApplication>

UiQtJobApplication::UiQtJobApplication()
{
    if (!QCoreApplication::instance())
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

UiQtJobApplication::~UiQtJobApplication() = default;

bool UiQtJobApplication::ready() const { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

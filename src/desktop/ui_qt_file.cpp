// The desktop's own file chooser: Qt's, with the places beside the folder, the folder's details
// and the request's file types, run inside the window system's own loop like the message boxes.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSize>
#include <QStringList>

#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_file.h"

namespace ui_qt {

namespace {

// Room for the file names and the details beside them.
constexpr int kShownWidth = 760;
constexpr int kShownHeight = 480;

// The request's extensions as patterns, each in lower and in upper case: names on disk keep the
// case they were written with, and the program's own chooser matches either. Empty for every file.
QStringList patternsOf(const char* extensions)
{
    QStringList patterns;
    const QString list = QString::fromUtf8(extensions ? extensions : "");
    for (const QString& one : list.split(';', Qt::SkipEmptyParts)) {
        if (one == "*")
            return {};
        for (const QString& pattern : {"*." + one.toLower(), "*." + one.toUpper()})
            if (!patterns.contains(pattern))
                patterns << pattern;
    }
    return patterns;
}

// "Gerber (*.gbr *.GBR ...)" and "All files (*)": the description without the patterns it may
// carry in parentheses, followed by the patterns as Qt reads them.
QStringList filtersOf(const UiFileRequest& request)
{
    const QString all = QString::fromUtf8(request.everyFile ? request.everyFile : "*");
    const QStringList patterns = patternsOf(request.extensions);
    if (patterns.isEmpty())
        return {all};
    QString label = QString::fromUtf8(request.description ? request.description : "").trimmed();
    if (label.endsWith(')') && label.contains('('))
        label = label.left(label.lastIndexOf('(')).trimmed();
    if (label.isEmpty())
        label = patterns.join(' ');
    return {label + " (" + patterns.join(' ') + ")", all};
}

void setUp(QFileDialog& chooser, const UiFileRequest& request)
{
    const bool open = request.mode == kUiFileOpen || request.mode == kUiFileOpenSeveral;
    chooser.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    chooser.setFileMode(request.mode == kUiFileOpenSeveral ? QFileDialog::ExistingFiles
                        : open                             ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    // Qt's own, not a platform helper's: it runs in the program's loop and shows the same everywhere.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::DontConfirmOverwrite); // the program asks its own question
    chooser.setNameFilters(filtersOf(request));
    const QStringList patterns = patternsOf(request.extensions);
    if (!open && !patterns.isEmpty())
        chooser.setDefaultSuffix(patterns.front().mid(2));
    if (request.caption)
        chooser.setWindowTitle(QString::fromUtf8(request.caption));
    if (request.name && request.name[0])
        chooser.selectFile(QString::fromUtf8(request.name));
}

} // namespace

int Backend::ChooseFiles(UiWindow* owner, const UiFileRequest& request, const std::string& folder,
                         std::vector<std::string>* paths)
{
    QFileDialog chooser(parentOf(owner), QString(), QString::fromStdString(folder));
    setUp(chooser, request);
    chooser.resize(chooser.size().expandedTo(QSize(kShownWidth, kShownHeight)));
    if (!runAccepted(chooser))
        return 0;
    // Several files come in name order, as the folder lists them, whatever order they were picked in.
    QStringList files = chooser.selectedFiles();
    files.sort();
    for (const QString& file : files)
        paths->push_back(QDir::cleanPath(QFileInfo(file).absoluteFilePath()).toStdString());
    return paths->empty() ? 0 : 1;
}

} // namespace ui_qt

#include "platform/FileDialogs.h"

#include "platform/DesktopFolders.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace pennix {
namespace {

QString pathToQt(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string pathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The name filter Qt is given for one entry: the description, then the patterns in Qt's form in
// parentheses, which HideNameFilterDetails keeps from the user.
std::string QtNameFilter(const FileFilter& filter)
{
    std::string patterns;
    std::size_t start = 0;
    while (start <= filter.pattern.size()) {
        auto end = filter.pattern.find(';', start);
        if (end == std::string::npos) end = filter.pattern.size();
        std::string one = trimmed(filter.pattern.substr(start, end - start));
        // Qt's "*.*" needs a dot in the name; the user means every file.
        if (one == "*.*") one = "*";
        if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + one;
        start = end + 1;
    }
    if (patterns.empty()) patterns = "*";
    return filter.description + " (" + patterns + ")";
}

// The filters exactly as QFileDialog keeps them (it simplifies each), so the one it reports as
// selected can be found again by its position.
QStringList qtNameFilters(const std::vector<FileFilter>& filters)
{
    QStringList list;
    for (const auto& filter : filters) list << QString::fromStdString(QtNameFilter(filter)).simplified();
    return list;
}

// Options shared by the open and save dialogs. HideNameFilterDetails makes the combo box show each
// description alone, as given, while Qt still filters by the patterns in parentheses.
void setUpFileDialog(QFileDialog& dialog, const QStringList& nameFilters, int preselected)
{
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    if (nameFilters.isEmpty()) return;
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.at(preselected - 1));
}

// Qt reports the selected filter as the combo box shows it (the description alone, simplified),
// or in full in other versions; either way it is found again by its position in our list.
int selectedFilterIndex(const QFileDialog& dialog, const QStringList& nameFilters,
                        const std::vector<FileFilter>& filters)
{
    const QString selected = dialog.selectedNameFilter();
    auto at = nameFilters.indexOf(selected);
    for (std::size_t i = 0; at < 0 && i < filters.size(); ++i) {
        if (QString::fromStdString(filters[i].description).simplified() == selected) at = static_cast<qsizetype>(i);
    }
    return at < 0 ? 1 : static_cast<int>(at) + 1;
}

}  // namespace

int QtFileDialogs::FileSaveDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                                  const std::string& initialName, const std::vector<FileFilter>& filters,
                                  std::string& path)
{
    if (IsShowing()) return -1;
    ShowingScope showing(*this);

    const QStringList nameFilters = qtNameFilters(filters);
    QFileDialog dialog(owner, QString::fromStdString(title), pathToQt(initialFolder));
    setUpFileDialog(dialog, nameFilters, 1);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!initialName.empty()) dialog.selectFile(pathToQt(initialName));

    if (dialog.exec() != QDialog::Accepted) return -1;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return -1;
    path = pathFromQt(chosen.first());
    return nameFilters.isEmpty() ? 0 : selectedFilterIndex(dialog, nameFilters, filters);
}

int QtFileDialogs::FileOpenDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                                  const std::vector<FileFilter>& filters, int* filterIndex, std::string& path)
{
    if (IsShowing()) return -1;
    ShowingScope showing(*this);

    const QStringList nameFilters = qtNameFilters(filters);
    const int count = static_cast<int>(nameFilters.size());
    const int preselected = (filterIndex != nullptr && *filterIndex >= 1 && *filterIndex <= count) ? *filterIndex : 1;
    QFileDialog dialog(owner, QString::fromStdString(title), pathToQt(initialFolder));
    setUpFileDialog(dialog, nameFilters, preselected);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);

    if (dialog.exec() != QDialog::Accepted) return -1;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return -1;
    path = pathFromQt(chosen.first());
    if (filterIndex != nullptr && count > 0) *filterIndex = selectedFilterIndex(dialog, nameFilters, filters);
    return 0;
}

std::string QtFileDialogs::FolderBrowseDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                                              const std::string& initialFolder, NewFolders newFolders)
{
    if (IsShowing()) return {};
    ShowingScope showing(*this);

    // QFileDialog has no place for a prompt above its list, so it is embedded as a plain widget
    // under a label in a dialog of our own.
    QDialog frame(owner);
    auto* layout = new QVBoxLayout(&frame);
    auto* promptLabel = new QLabel(QString::fromStdString(prompt), &frame);
    promptLabel->setObjectName(QStringLiteral("prompt"));
    promptLabel->setWordWrap(true);
    promptLabel->setVisible(!prompt.empty());
    layout->addWidget(promptLabel);

    auto* browser = new QFileDialog(&frame);
    browser->setWindowFlags(Qt::Widget);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly;
    // A read-only model is Qt's way to take away New Folder (and rename and delete with it).
    if (newFolders == NewFolders::Forbid) options |= QFileDialog::ReadOnly;
    browser->setOptions(options);
    browser->setFileMode(QFileDialog::Directory);
    browser->setAcceptMode(QFileDialog::AcceptOpen);
    browser->setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    if (newFolders == NewFolders::Forbid) {
        if (auto* button = browser->findChild<QToolButton*>(QStringLiteral("newFolderButton"))) button->hide();
    }
    layout->addWidget(browser);
    QObject::connect(browser, &QDialog::finished, &frame, &QDialog::done);

    const QString initial = QDir::cleanPath(
        pathToQt(initialFolder.empty() ? currentShellFolders().documents : initialFolder));
    const QFileInfo initialInfo(initial);
    if (initialInfo.isDir() && !QDir(initial).isRoot()) {
        // Showing the parent with the folder selected lets Select confirm it at once.
        browser->setDirectory(initialInfo.absolutePath());
        browser->selectFile(initialInfo.fileName());
    } else if (!initial.isEmpty()) {
        browser->setDirectory(initial);
    }
    frame.setWindowTitle(caption.empty() ? browser->windowTitle() : QString::fromStdString(caption));
    frame.resize(640, 440);

    if (frame.exec() != QDialog::Accepted) return {};
    const QStringList chosen = browser->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
    std::string folder = pathFromQt(QDir::cleanPath(chosen.first()));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace pennix

// The real Qt file dialogs, answered by a script that waits for each modal window and presses
// its keys and buttons as a user would.
#include "platform/FileDialogs.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace pennix {
namespace {

namespace fs = std::filesystem;
using test::currentHome;
using test::writeFile;

// Steps run in order against the active modal window, each once its `ready` holds. A step's
// action may open a nested modal window (and so not return until it closes); the next step is
// therefore already armed before the action runs. After about ten seconds the script gives up
// and rejects the open windows, so a broken dialog fails the test instead of hanging it.
class ModalScript {
public:
    // ready is polled with the active modal window. act runs once, with the same window, after
    // ready first returns true.
    struct Step {
        std::function<bool(QWidget*)> ready;
        std::function<void(QWidget*)> act;
    };

    // Arming in the constructor starts the polling before the dialog call that the test makes
    // next.
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) { arm(); }
    bool finished() const { return next_ >= steps_.size(); }

private:
    // The timer is parented to context_, so it can't fire into a destroyed script.
    void arm() { QTimer::singleShot(10, &context_, [this] { tick(); }); }

    void tick()
    {
        if (finished()) return;
        // Re-armed before acting, so polling goes on while act sits in a nested modal loop.
        arm();
        // 1000 ticks of 10 ms is about ten seconds. ticks_ is never reset, so the limit covers the
        // whole script, not each step.
        if (++ticks_ > 1000) {
            ADD_FAILURE() << "step " << next_ << " of the dialog script never became ready";
            // Marking every step done makes the next tick return at once, which ends the polling.
            next_ = steps_.size();
            // Each pass rejects the modal window active at that moment. Up to five passes are
            // made, for nested windows.
            for (int i = 0; i < 5; ++i) {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
            }
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        // Waits while no modal window shows or the step's condition doesn't yet hold.
        if (modal == nullptr || !modal->isVisible() || !steps_[next_].ready(modal)) return;
        // next_ moves on before act, so a tick from inside a nested loop started by act already
        // tests the following step.
        const std::size_t current = next_++;
        steps_[current].act(modal);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int ticks_ = 0;
    QObject context_;  // cancels ticks still pending when the script goes away
};

// The folder browser may show a QFileDialog inside another modal window, so the children are
// searched too.
QFileDialog* fileDialogIn(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) return dialog;
    return modal->findChild<QFileDialog*>();
}

// Finds a child by object name. When there is none it records a non-fatal failure and returns
// null.
template <typename T>
T* part(QWidget* modal, const char* name)
{
    T* widget = modal->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) ADD_FAILURE() << "no " << name << " in the dialog";
    return widget;
}

// Sends the press and the release at once, through sendEvent. text carries the character for
// widgets that read it, such as "\r" for Return.
void pressKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// What the user reads in the file-type box.
QStringList shownFilters(QWidget* modal)
{
    QStringList items;
    if (auto* combo = part<QComboBox>(modal, "fileTypeCombo"))
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// The names the list shows (it fills in the background, so callers wait for what they expect).
QStringList listedNames(QWidget* modal)
{
    QStringList names;
    // rootIndex() is the folder the list shows. With no view or model yet the list is empty.
    auto* view = modal->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr || view->model() == nullptr) return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

// Types a name into the file-name box and presses Enter.
void enterName(QWidget* modal, const QString& name)
{
    auto* edit = part<QLineEdit>(modal, "fileNameEdit");
    // With no name box the failure is already recorded by part, and no key is sent.
    if (edit == nullptr) return;
    edit->setText(name);
    pressKey(edit, Qt::Key_Return, QStringLiteral("\r"));
}

void pressEscape(QWidget* modal)
{
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Falls back to the dialog itself when it has no name box.
    pressKey(edit != nullptr ? static_cast<QWidget*>(edit) : modal, Qt::Key_Escape);
}

bool isFileDialog(QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; }
bool isMessageBox(QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; }

// Each entry is a label the user sees and the pattern that filters by it.
const std::vector<FileFilter> kPythonAndAll = {{"Python File (*.py)", "*.py"}, {"All Files (*.*)", "*.*"}};

// ---- save ----

TEST(FileSaveDialog, ShowsTitleAndFiltersAndReturnsTypedNameWithChosenFilter)
{
    // Deep enough that the path is well over the old 256-character limit.
    std::string folder = currentHome().documents;
    while (folder.size() < 300) folder += "/a-rather-long-folder-name";
    // create_directories makes every level of the long path.
    fs::create_directories(folder);

    QtFileDialogs dialogs;
    ModalScript script({{isFileDialog,
                         [&](QWidget* modal) {
                             EXPECT_EQ(modal->windowTitle(), "Save File As");
                             EXPECT_EQ(shownFilters(modal), (QStringList{"Python File (*.py)", "All Files (*.*)"}));
                             EXPECT_EQ(part<QComboBox>(modal, "fileTypeCombo")->currentIndex(), 0);
                             EXPECT_EQ(part<QLineEdit>(modal, "fileNameEdit")->text(), "Untitled1");
                             // IsShowing holds only while the dialog is open. It is checked false
                             // again after it returns.
                             EXPECT_TRUE(dialogs.IsShowing());
                             // Down moves the type box from the first entry to "All Files".
                             pressKey(part<QComboBox>(modal, "fileTypeCombo"), Qt::Key_Down);
                             enterName(modal, QStringLiteral("script"));
                         }}});
    std::string path;
    // The result is the chosen filter's number counted from 1: 2 for "All Files". Compare 1 in the
    // next test, where the filter is left on the first entry.
    EXPECT_EQ(dialogs.FileSaveDialog(nullptr, "Save File As", folder, "Untitled1", kPythonAndAll, path), 2);
    EXPECT_EQ(path, folder + "/script");  // no extension added
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(dialogs.IsShowing());
}

TEST(FileSaveDialog, AsksBeforeReplacingAnExistingFile)
{
    const std::string folder = currentHome().documents;
    writeFile(folder + "/old.py", "print('keep')");

    QtFileDialogs dialogs;
    // Kept so that the third step can prove the same save window came back.
    QWidget* firstDialog = nullptr;
    ModalScript script({
        {isFileDialog, [&](QWidget* modal) { firstDialog = modal; enterName(modal, "old.py"); }},
        {isMessageBox,
         [&](QWidget* modal) {
             auto* box = qobject_cast<QMessageBox*>(modal);
             EXPECT_TRUE(box->text().contains("old.py")) << box->text().toStdString();
             box->button(QMessageBox::No)->click();
         }},
        // Answering No keeps the save dialog open for another name.
        {isFileDialog,
         [&](QWidget* modal) {
             EXPECT_EQ(modal, firstDialog);
             enterName(modal, "old.py");
         }},
        {isMessageBox, [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click(); }},
    });
    std::string path;
    // The filter was left on the first entry, so the result is 1.
    EXPECT_EQ(dialogs.FileSaveDialog(nullptr, "Save File As", folder, "", kPythonAndAll, path), 1);
    EXPECT_EQ(path, folder + "/old.py");
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(test::readFile(folder + "/old.py"), "print('keep')");  // choosing is not writing
}

TEST(FileSaveDialog, CancelLeavesThePathAlone)
{
    QtFileDialogs dialogs;
    // pressEscape fits the act signature, so it is passed as it is.
    ModalScript script({{isFileDialog, pressEscape}});
    std::string path = "unchanged";
    EXPECT_EQ(dialogs.FileSaveDialog(nullptr, "Save Clipboards As", currentHome().documents, "clips.txt",
                                     kPythonAndAll, path),
              -1);
    EXPECT_EQ(path, "unchanged");
    EXPECT_TRUE(script.finished());
}

// ---- open ----

TEST(FileOpenDialog, FilterIndexInAndOutAndEveryFileForStarDotStar)
{
    const std::string folder = currentHome().documents;
    writeFile(folder + "/a.py", "");
    writeFile(folder + "/b.txt", "");
    writeFile(folder + "/noext", "");
    const std::vector<FileFilter> filters = {{"Python File (*.py)", "*.py"},
                                             {"Text and Python (*.txt, *.py)", "*.txt; *.py"},
                                             {"All Files (*.*)", "*.*"}};
    // Builds a ready test that holds once the sorted listing equals expected. Filtering happens in
    // the background, so a step can't just read the listing once.
    const auto lists = [](QStringList expected) {
        return [expected](QWidget* modal) {
            if (!isFileDialog(modal)) return false;
            QStringList names = listedNames(modal);
            names.sort();
            return names == expected;
        };
    };

    QtFileDialogs dialogs;
    ModalScript script({
        // Preselected from the index passed in; "*.*" shows the name without a dot too.
        {lists({"a.py", "b.txt", "noext"}),
         [&](QWidget* modal) {
             EXPECT_EQ(modal->windowTitle(), "Open File");
             EXPECT_EQ(shownFilters(modal),
                       (QStringList{"Python File (*.py)", "Text and Python (*.txt, *.py)", "All Files (*.*)"}));
             EXPECT_EQ(part<QComboBox>(modal, "fileTypeCombo")->currentIndex(), 2);
             // Up moves from entry 2 to entry 1, the two-pattern filter. The listing then drops
             // noext, which is the next step's ready condition.
             pressKey(part<QComboBox>(modal, "fileTypeCombo"), Qt::Key_Up);
         }},
        // Two patterns in one entry both apply.
        {lists({"a.py", "b.txt"}), [](QWidget* modal) { enterName(modal, "b.txt"); }},
    });
    // Counted from 1, so 3 preselects the third entry, "All Files".
    int filterIndex = 3;
    std::string path;
    // A successful open returns 0 and passes the filter back through the pointer.
    EXPECT_EQ(dialogs.FileOpenDialog(nullptr, "Open File", folder, filters, &filterIndex, path), 0);
    EXPECT_EQ(path, folder + "/b.txt");
    // Entry 1 counted from 0 is written back as 2.
    EXPECT_EQ(filterIndex, 2);
    EXPECT_TRUE(script.finished());
}

TEST(FileOpenDialog, WithoutAnIndexTheFirstFilterIsPreselected)
{
    const std::string folder = currentHome().documents;
    writeFile(folder + "/a.py", "");
    writeFile(folder + "/noext", "");

    QtFileDialogs dialogs;
    // Ready only once *.py has filtered noext out.
    ModalScript script({{[](QWidget* modal) { return isFileDialog(modal) && listedNames(modal) == QStringList{"a.py"}; },
                         [](QWidget* modal) {
                             EXPECT_EQ(part<QComboBox>(modal, "fileTypeCombo")->currentIndex(), 0);
                             enterName(modal, "a.py");
                         }}});
    std::string path;
    // With a null index the first filter is preselected and nothing is written back.
    EXPECT_EQ(dialogs.FileOpenDialog(nullptr, "Open AutoComplete File", folder, kPythonAndAll, nullptr, path), 0);
    EXPECT_EQ(path, folder + "/a.py");
    EXPECT_TRUE(script.finished());
}

TEST(FileOpenDialog, CancelAndNoSecondDialogWhileOneIsOpen)
{
    QtFileDialogs dialogs;
    // These calls are made from inside the first dialog's modal loop, while it is still open.
    ModalScript script({{isFileDialog, [&](QWidget* modal) {
                             EXPECT_TRUE(dialogs.IsShowing());
                             // Refused at once, without a window of its own.
                             std::string other = "other";
                             EXPECT_EQ(dialogs.FileSaveDialog(nullptr, "Save File As", "", "", kPythonAndAll, other), -1);
                             EXPECT_EQ(dialogs.FileOpenDialog(nullptr, "Open File", "", kPythonAndAll, nullptr, other), -1);
                             // A refused folder browse returns an empty path.
                             EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "", "", "", NewFolders::Allow), "");
                             EXPECT_EQ(other, "other");
                             EXPECT_EQ(QApplication::activeModalWidget(), modal);
                             pressEscape(modal);
                         }}});
    int filterIndex = 2;
    std::string path = "unchanged";
    EXPECT_EQ(dialogs.FileOpenDialog(nullptr, "Open File", currentHome().documents, kPythonAndAll, &filterIndex, path),
              -1);
    EXPECT_EQ(path, "unchanged");
    // A cancelled open writes back neither the path nor the index.
    EXPECT_EQ(filterIndex, 2);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(dialogs.IsShowing());
}

// ---- folder browser ----

QPushButton* visibleButton(QWidget* modal, const QString& text)
{
    // Only visible buttons count, so a hidden button with the same text is skipped.
    for (auto* button : modal->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

bool listSelection(QWidget* modal, const QString& name)
{
    auto* view = modal->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr || view->selectionModel() == nullptr) return false;
    const auto selected = view->selectionModel()->selectedRows();
    // True only when exactly one row is selected and it has that name.
    return selected.size() == 1 && selected.first().data().toString() == name;
}

TEST(FolderBrowseDialog, StartsAtDocumentsSelectedWithPromptAndSelectButton)
{
    fs::create_directory(currentHome().home + "/Music");
    QtFileDialogs dialogs;
    // Waits until the preselection has landed on Documents, not just until the window opens.
    ModalScript script({{[](QWidget* modal) { return fileDialogIn(modal) != nullptr && listSelection(modal, "Documents"); },
                         [](QWidget* modal) {
                             EXPECT_EQ(modal->windowTitle(), "Projects Folder");
                             bool promptShown = false;
                             for (auto* label : modal->findChildren<QLabel*>())
                                 promptShown |= label->isVisible() && label->text() == "Choose the folder for your projects";
                             EXPECT_TRUE(promptShown);
                             EXPECT_EQ(part<QLineEdit>(modal, "fileNameEdit")->text(), "Documents");
                             QPushButton* select = visibleButton(modal, "Select");
                             ASSERT_NE(select, nullptr);
                             EXPECT_TRUE(select->isEnabled());
                             select->click();
                         }}});
    // An empty start folder makes Documents the preselected folder and the one returned.
    EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "Projects Folder", "Choose the folder for your projects", "",
                                         NewFolders::Forbid),
              currentHome().documents);
    EXPECT_TRUE(script.finished());
}

TEST(FolderBrowseDialog, GivenFolderIsSelectedAndEnterReturnsIt)
{
    const std::string chosen = currentHome().root + "/work/My Projects";
    fs::create_directories(chosen);
    QtFileDialogs dialogs;
    ModalScript script({{[](QWidget* modal) { return fileDialogIn(modal) != nullptr && listSelection(modal, "My Projects"); },
                         [](QWidget* modal) { pressKey(part<QLineEdit>(modal, "fileNameEdit"), Qt::Key_Return, "\r"); }}});
    // The start folder has a trailing slash, a space in its name and a parent that isn't
    // Documents. The result comes back without the slash.
    EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "", "", chosen + "/", NewFolders::Allow), chosen);
    EXPECT_TRUE(script.finished());
}

TEST(FolderBrowseDialog, NewFolderOnlyWhenAllowed)
{
    QtFileDialogs dialogs;
    // One QtFileDialogs object serves both dialogs in turn.
    for (const NewFolders newFolders : {NewFolders::Forbid, NewFolders::Allow}) {
        const bool allowed = newFolders == NewFolders::Allow;
        SCOPED_TRACE(allowed ? "allowed" : "forbidden");
        ModalScript script({{[](QWidget* modal) { return fileDialogIn(modal) != nullptr; },
                             [&](QWidget* modal) {
                                 auto* button = part<QToolButton>(modal, "newFolderButton");
                                 // A missing button has already been recorded as a failure by
                                 // part.
                                 if (button != nullptr) {
                                     EXPECT_EQ(button->isVisible() && button->isEnabled(), allowed);
                                 }
                                 pressEscape(modal);
                             }}});
        // Escape cancels, which returns an empty path.
        EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "Projects Folder", "", currentHome().documents, newFolders), "");
        EXPECT_TRUE(script.finished());
    }
}

// ---- the scripted stand-in that callers' tests use ----

TEST(ScriptedFileDialogs, AnswersInOrderThenCancels)
{
    // Answers are taken from the queues in order. A call whose queue is empty behaves as
    // cancelled.
    test::ScriptedFileDialogs dialogs;
    dialogs.fileAnswers.push_back({"/p/a.py", 2});
    dialogs.folderAnswers.push_back("/p");
    std::string path = "unchanged";
    int index = 1;
    EXPECT_EQ(dialogs.FileOpenDialog(nullptr, "Open File", "/p", kPythonAndAll, &index, path), 0);
    EXPECT_EQ(path, "/p/a.py");
    EXPECT_EQ(index, 2);
    // The only file answer was used by the open, so the save is cancelled and the path keeps the
    // open's value.
    EXPECT_EQ(dialogs.FileSaveDialog(nullptr, "Save File As", "/p", "x", kPythonAndAll, path), -1);
    EXPECT_EQ(path, "/p/a.py");
    EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "", "", "", NewFolders::Forbid), "/p");
    EXPECT_EQ(dialogs.FolderBrowseDialog(nullptr, "", "", "", NewFolders::Forbid), "");
    // Every call is recorded, the cancelled ones included.
    ASSERT_EQ(dialogs.calls.size(), 4u);
    EXPECT_EQ(dialogs.calls[0].filterIndexIn, 1);
    EXPECT_EQ(dialogs.calls[1].initialName, "x");
}

}  // namespace
}  // namespace pennix

#pragma once
// The open, save and folder dialogs, behind an interface so that callers' tests can answer them
// without a modal loop. No dialog shows a message of its own; each reports by its result.

#include <string>
#include <vector>

class QWidget;

namespace pennix {

// One entry of a dialog's file-type list: the description the user sees, exactly as given, and
// the patterns it stands for, separated by ';' ("*.py;*.pyw"). "*.*" matches every file, names
// without a dot included.
struct FileFilter {
    std::string description;  // "Python File (*.py)"
    std::string pattern;      // "*.py"
};

enum class NewFolders { Forbid, Allow };

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Save dialog with the title, initial folder and initial name as given, the first filter
    // preselected, a question before an existing file is replaced, and no default extension (a
    // name typed without one is returned as typed). Returns the 1-based index of the filter
    // selected when the user confirmed (0 when `filters` is empty) and sets `path`; -1 on cancel,
    // or at once while another dialog is showing, with `path` untouched.
    virtual int FileSaveDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                               const std::string& initialName, const std::vector<FileFilter>& filters,
                               std::string& path) = 0;

    // Open dialog for one existing file. `filterIndex` (1-based) selects the filter shown first and
    // receives the one selected at confirmation; nullptr, or an index outside 1..filters.size(),
    // preselects the first. Returns 0 and sets `path`; -1 on cancel, or at once while another
    // dialog is showing, with `path` and `*filterIndex` untouched.
    virtual int FileOpenDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                               const std::vector<FileFilter>& filters, int* filterIndex, std::string& path) = 0;

    // Folder browser: `caption` is the window title when not empty, `prompt` is shown above the
    // folder list, the accept button reads "Select", and `initialFolder` (the user's Documents when
    // empty) is shown selected. With NewFolders::Forbid the dialog offers no way to make a folder.
    // Returns the chosen folder without a trailing '/'; "" on cancel, or at once while another
    // dialog is showing.
    virtual std::string FolderBrowseDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                                           const std::string& initialFolder, NewFolders newFolders) = 0;

    // True while one of the dialogs is open; timer work that would change documents waits meanwhile.
    bool IsShowing() const { return showing_; }

protected:
    // Marks a dialog as open for its lifetime.
    class ShowingScope {
    public:
        explicit ShowingScope(FileDialogs& owner) : owner_(owner) { owner_.showing_ = true; }
        ~ShowingScope() { owner_.showing_ = false; }
        ShowingScope(const ShowingScope&) = delete;
        ShowingScope& operator=(const ShowingScope&) = delete;

    private:
        FileDialogs& owner_;
    };

private:
    bool showing_ = false;
};

// The real dialogs: Qt's own (non-native) QFileDialog, run modally with exec().
class QtFileDialogs final : public FileDialogs {
public:
    int FileSaveDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                       const std::string& initialName, const std::vector<FileFilter>& filters,
                       std::string& path) override;
    int FileOpenDialog(QWidget* owner, const std::string& title, const std::string& initialFolder,
                       const std::vector<FileFilter>& filters, int* filterIndex, std::string& path) override;
    std::string FolderBrowseDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                                   const std::string& initialFolder, NewFolders newFolders) override;
};

}  // namespace pennix

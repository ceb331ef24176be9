#pragma once
// A stand-in for the file dialogs in callers' tests: answers come from queues the test fills, and
// every call is recorded so the test can check what would have been asked. Never in the product.

#include "platform/FileDialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace pennix::test {

class ScriptedFileDialogs final : public FileDialogs {
public:
    // One answer to an open or save dialog; `cancel` answers as the user's Cancel would.
    struct FileAnswer {
        std::string path;
        int filterIndex = 1;  // 1-based, as chosen by the "user"
        bool cancel = false;
    };
    struct Call {
        enum class Kind { Save, Open, Folder } kind;
        std::string title;  // the caption for the folder browser
        std::string initialFolder;
        std::string initialName;  // save: the initial name; folder browser: the prompt
        std::vector<FileFilter> filters;
        int filterIndexIn = 0;  // open: the index passed in, 0 when the caller passed nullptr
        NewFolders newFolders = NewFolders::Forbid;
    };

    // An empty queue answers Cancel.
    std::deque<FileAnswer> fileAnswers;
    std::deque<std::string> folderAnswers;
    std::vector<Call> calls;

    int FileSaveDialog(QWidget*, const std::string& title, const std::string& initialFolder,
                       const std::string& initialName, const std::vector<FileFilter>& filters,
                       std::string& path) override
    {
        calls.push_back({Call::Kind::Save, title, initialFolder, initialName, filters, 0, NewFolders::Forbid});
        const FileAnswer answer = nextFileAnswer();
        if (answer.cancel) return -1;
        path = answer.path;
        return answer.filterIndex;
    }

    int FileOpenDialog(QWidget*, const std::string& title, const std::string& initialFolder,
                       const std::vector<FileFilter>& filters, int* filterIndex, std::string& path) override
    {
        calls.push_back({Call::Kind::Open, title, initialFolder, {}, filters, filterIndex ? *filterIndex : 0,
                         NewFolders::Forbid});
        const FileAnswer answer = nextFileAnswer();
        if (answer.cancel) return -1;
        path = answer.path;
        if (filterIndex != nullptr) *filterIndex = answer.filterIndex;
        return 0;
    }

    std::string FolderBrowseDialog(QWidget*, const std::string& caption, const std::string& prompt,
                                   const std::string& initialFolder, NewFolders newFolders) override
    {
        calls.push_back({Call::Kind::Folder, caption, initialFolder, prompt, {}, 0, newFolders});
        if (folderAnswers.empty()) return {};
        std::string folder = folderAnswers.front();
        folderAnswers.pop_front();
        return folder;
    }

private:
    FileAnswer nextFileAnswer()
    {
        if (fileAnswers.empty()) return {{}, 1, true};
        FileAnswer answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace pennix::test

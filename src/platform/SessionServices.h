#pragma once
// This machine's answers to the session's desktop ports: the file prompts through a FileDialogs
// (the real Qt dialogs, or a test's), and the system clipboard and sound.

#include "app/Session.h"
#include "platform/FileDialogs.h"

#include <memory>

class QWidget;

namespace pennix {

class DialogFilePrompts final : public FilePrompts {
public:
    // The dialogs open over `owner`.
    DialogFilePrompts(QWidget* owner, std::unique_ptr<FileDialogs> dialogs);

    std::optional<std::string> AskOpenPath(const std::string& title, const std::string& folder,
                                           const std::vector<EditorFileFilter>& filters, int& filterIndex) override;
    std::optional<std::string> AskSavePath(const std::string& title, const std::string& folder, const std::string& name,
                                           const std::vector<EditorFileFilter>& filters) override;
    bool IsShowing() const override { return dialogs_->IsShowing(); }

    void setDialogs(std::unique_ptr<FileDialogs> dialogs) { dialogs_ = std::move(dialogs); }
    FileDialogs& dialogs() { return *dialogs_; }

private:
    QWidget* owner_;
    std::unique_ptr<FileDialogs> dialogs_;
};

class SystemDesktop final : public DesktopServices {
public:
    int ClipboardSetText(const std::string& text, std::string* reason) override;
    int ClipboardGetText(std::string& text) override;
    void SystemAsterisk() override;
};

}  // namespace pennix

/*
 * Adapts the editor's prompt and desktop interfaces to the platform: DialogFilePrompts copies
 * editor filters into dialog filters and turns dialog results into optional paths, while
 * SystemDesktop passes clipboard and sound calls through, converting line ends off Windows.
 */
#include "platform/SessionServices.h"

#include "platform/Clipboard.h"
#include "platform/SystemSound.h"

namespace pennix {
namespace {

std::vector<FileFilter> ToDialogFilters(const std::vector<EditorFileFilter>& filters)
{
    std::vector<FileFilter> out;
    for (const auto& f : filters) out.push_back({f.description, f.pattern});
    return out;
}

}  // namespace

DialogFilePrompts::DialogFilePrompts(QWidget* owner, std::unique_ptr<FileDialogs> dialogs)
    : owner_(owner), dialogs_(std::move(dialogs))
{
}

std::optional<std::string> DialogFilePrompts::AskOpenPath(const std::string& title, const std::string& folder,
                                                          const std::vector<EditorFileFilter>& filters,
                                                          int& filterIndex)
{
    std::string path;
    // The open dialog returns 0 on success, so any other result is a cancel; filterIndex receives
    // the filter the user picked.
    if (dialogs_->FileOpenDialog(owner_, title, folder, ToDialogFilters(filters), &filterIndex, path) != 0) return {};
    return path;
}

std::optional<std::string> DialogFilePrompts::AskSavePath(const std::string& title, const std::string& folder,
                                                          const std::string& name,
                                                          const std::vector<EditorFileFilter>& filters)
{
    std::string path;
    // A confirmed save returns a filter index of 0 or more, so only a negative result is a cancel;
    // the chosen index is not passed on.
    if (dialogs_->FileSaveDialog(owner_, title, folder, name, ToDialogFilters(filters), path) < 0) return {};
    return path;
}

int SystemDesktop::ClipboardSetText(const std::string& text, std::string* reason)
{
    // The desktop keeps this platform's line ends: the editor's CR LF on Windows, LF elsewhere.
#ifdef _WIN32
    return SystemClipboard().SetText(text, reason);
#else
    std::string platformText;
    platformText.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes LF and a lone CR becomes LF: "a\r\nb\rc" turns into "a\nb\nc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        platformText.push_back(text[i] == '\r' ? '\n' : text[i]);
    }
    return SystemClipboard().SetText(platformText, reason);
#endif
}

int SystemDesktop::ClipboardGetText(std::string& text)
{
    return SystemClipboard().GetText(text);
}

void SystemDesktop::SystemAsterisk()
{
    PlaySystemAsterisk();
}

}  // namespace pennix

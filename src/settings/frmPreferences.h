#pragma once
// The "Preferences" window: categories of settings in titled frames, paged by the category list.
// Check boxes and lists change the settings record at once and are written two seconds after the
// last change; text boxes are written at once; the period and key-code boxes are checked two
// seconds after the last keystroke. Every close (OK, the frame's close button, the main window's
// shutdown) runs a pending check and then writes what waits. Decisions live in modPreferences.

#include "platform/ChildProcess.h"
#include "settings/modPreferences.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;
class FileDialogs;

class frmPreferences final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 726;
    static constexpr int kFrameCount = 13;
    static constexpr int kSaveDelayMs = 2000;
    static constexpr int kCheckDelayMs = 2000;
    static constexpr int kHelpTopic = 8;

    // `host`, `dialogs` and `settings` must outlive the window; `makeChild` asks the interpreter
    // its version in the background (none asked when empty).
    frmPreferences(Settings& settings, PreferencesHost& host, FileDialogs& dialogs, ChildProcessFactory makeChild,
                   QWidget* parent = nullptr);
    ~frmPreferences() override;

    // Fills the window from the settings while hidden, then shows it 480 x 726, owned by `owner`,
    // at the owner's place plus (left, top) when either is above 0 (top 10 with `atScreenTop`).
    void pShow(QWidget* owner, int left, int top, bool atScreenTop = false);
    // Stores [General] PythonPath, shows it, writes [General] at once and refreshes the status.
    void pSetPath(const std::string& path);
    // Shows [General] PythonPath as stored now (someone else stored it) and refreshes its status.
    void pRefreshInterpreterPath();
    // The auto-complete file chosen elsewhere: shown, stored and written as if typed.
    void pSetAutoCompleteFile(const std::string& path);
    // The auto-complete module's status text and colour (0xRRGGBB).
    void pSetAutoCompleteStatus(const std::string& text, std::uint32_t colour);

    // ---- for tests and the host ----
    modPreferences& state() { return state_; }
    QCheckBox* checkBox(int index) const { return checks_.at(static_cast<std::size_t>(index)); }
    QComboBox* list(int index) const { return lists_.at(static_cast<std::size_t>(index)); }
    QLineEdit* textBox(int index) const { return texts_.at(static_cast<std::size_t>(index)); }
    QLineEdit* statusBox(int index) const { return statuses_.at(static_cast<std::size_t>(index)); }
    QListWidget* categoryList() const { return categories_; }
    ctlButtonGroup* bottomButtons() const { return bottom_; }
    // A frame's button row ("Find Paths", "Open File", "Select Folder", "Set Sound Type", help).
    ctlButtonGroup* frameButtons(int frame) const { return frameButtons_.at(static_cast<std::size_t>(frame)); }
    QWidget* frameWidget(int frame) const { return frames_.at(static_cast<std::size_t>(frame)); }
    ctlFormSmallStyle* frame() const { return frame_; }
    int highlightedFrame() const { return highlighted_; }
    int shownPage() const { return page_; }
    int pageOf(int frame) const { return pages_.at(static_cast<std::size_t>(frame)); }
    QTimer& saveTimer() { return tmrSaveValue_; }
    QTimer& checkTimer() { return tmrCheckValue_; }
    const PrefsVersionQuery& versionQuery() const { return version_; }
    // Shows the page holding `frame` and highlights it (what choosing it in the list does).
    void pShowCategory(int frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrames();
    void LayOutPages();
    void Fill();
    void RefreshStatuses();
    void ShowStatus(int index, const PrefsStatus& status);
    void ShowInterpreterStatus();
    void StartVersionQuery();
    void CheckChanged(int index, bool on);
    void ListChanged(int index, int row);
    void TextEdited(int index, const QString& text);
    void InterpreterPathCommitted();
    void SaveTimerFired();
    void CheckTimerFired();
    void Highlight(int frame);
    void BottomButton(int index);
    void FrameButton(int frame, int index);
    void SelectFolder();
    void SetTextByCode(int index, const std::string& text);

    Settings& settings_;
    PreferencesHost& host_;
    FileDialogs& dialogs_;
    modPreferences state_;
    PrefsVersionQuery version_;
    bool filling_ = false;
    int highlighted_ = -1;
    int page_ = 0;

    ctlFormSmallStyle* frame_ = nullptr;
    QListWidget* categories_ = nullptr;
    std::array<QWidget*, kFrameCount> frames_{};
    std::array<ctlButtonGroup*, kFrameCount> frameButtons_{};
    std::vector<int> pages_;
    std::array<QCheckBox*, 16> checks_{};
    std::array<QComboBox*, 10> lists_{};
    std::array<QLineEdit*, 8> texts_{};
    std::array<QLineEdit*, 4> statuses_{};
    ctlButtonGroup* bottom_ = nullptr;

    QTimer tmrSaveValue_;
    QTimer tmrCheckValue_;
    QTimer tmrVersion_;
};

}  // namespace pennix

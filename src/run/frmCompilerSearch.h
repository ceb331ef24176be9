#pragma once
// "Compiler / Interpreter Search": lists this machine's Python interpreters, by an in-process scan
// of PATH and the usual folders or by "which -a python3 python", lets the user click one, shows its
// details, and on "OK" stores it through the session (modInterpreterSearch::pSetPath).
//
// Commands run as children polled by a timer, never waited for: the window stays live while one
// runs, "Find Paths" is ignored until it ends, and Cancel, OK, closing or the time limit end its
// whole process group at once. Nothing is kept between openings: pShow starts afresh, and the first
// listing comes by itself half a second later.

#include "platform/ChildProcess.h"
#include "run/modInterpreterSearch.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;

class frmCompilerSearch final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 349;
    static constexpr int kFirstSearchMs = 500;
    static constexpr int kPollMs = 15;
    static constexpr int kCommandLimitMs = 10000;
    static constexpr int kVersionLimitMs = 2000;
    static constexpr int kLinesMax = 10;
    static constexpr const char* kNotFound = "Not Found";

    // `search` must outlive the window; `makeChild` starts the commands.
    frmCompilerSearch(modInterpreterSearch& search, ChildProcessFactory makeChild, QWidget* parent = nullptr);
    // Ends any command still running.
    ~frmCompilerSearch() override;

    // Starts afresh (method 0, no chosen path, empty list), shows the window at the owner's top-left
    // corner plus (left, top) when either is positive, and arms the first search.
    void pShow(QWidget* owner, int left, int top);
    // Runs the search with the chosen method; ignored while a command runs.
    void pFindPaths();

    // Where method 0 looks; the process's PATH and HOME unless set.
    void setScanPlaces(const ScanPlaces& places) { places_ = places; placesSet_ = true; }
    void setCommandLimitMs(int ms) { commandLimitMs_ = ms; }

    int searchMethod() const { return method_; }
    const std::string& chosenPath() const { return chosenPath_; }
    bool commandRunning() const { return command_ != nullptr; }
    bool versionRunning() const { return version_ != nullptr; }
    int commandPid() const { return commandPid_; }
    QLineEdit* pathBox() const { return pathBox_; }
    QComboBox* methodList() const { return methodList_; }
    QListWidget* list() const { return list_; }
    QLineEdit* statusBox() const { return status_; }
    ctlButtonGroup* findButton() const { return findButton_; }
    ctlButtonGroup* okCancel() const { return okCancel_; }

    // Timer handlers; public so a test can drive them.
    void tmrTask_Timer();
    void tmrPoll_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartWhich();
    void FinishWhich(bool complete);
    void LineClicked(QListWidgetItem* item);
    void StartVersion(const std::string& path);
    void FinishVersion();
    void ShowStatus(const std::string& text, bool found);
    void Fill(const std::vector<std::string>& lines);
    void EndChildren();
    void Ok();
    void UpdatePolling();

    modInterpreterSearch& search_;
    ChildProcessFactory makeChild_;
    ScanPlaces places_;
    bool placesSet_ = false;
    int commandLimitMs_ = kCommandLimitMs;

    ctlFormSmallStyle* frame_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    QComboBox* methodList_ = nullptr;
    ctlButtonGroup* findButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* status_ = nullptr;
    ctlButtonGroup* okCancel_ = nullptr;
    QTimer tmrTask_;
    QTimer tmrPoll_;

    int method_ = 0;
    std::string chosenPath_;
    bool filling_ = false;
    bool firstSearchDone_ = false;

    std::unique_ptr<ChildProcess> command_;
    int commandPid_ = 0;
    QElapsedTimer commandClock_;
    CommandOutputLines commandOut_;

    std::unique_ptr<ChildProcess> version_;
    QElapsedTimer versionClock_;
    std::string versionOut_;
    std::string versionPath_;
};

}  // namespace pennix

#pragma once
// The "Outline" window: the classes and functions of the active document, a click on a row moves
// the editor to that row's line. The list is rebuilt when the window opens, when another document
// becomes active and on "Refresh", never while the user types. Its place and size follow
// [Outline] PosX, PosY, Width, Height: read at pShow, stored once a second while they change, and
// the section written three ticks after the last change.

#include "ui/modWindowPlace.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace pennix {

class clsEditorBox;
class ctlButtonGroup;
class ctlFormStyle;
struct Settings;

class frmEditorOutline final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 200;
    static constexpr int kMaxWidth = 800;
    static constexpr int kMinHeight = 200;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kPropsMs = 1000;
    static constexpr int kHelpType = 7;

    // What the window needs from its host: the active document (null when there is none), the
    // jump to a 1-based line of it, and the writing of settings sections (SectionFlag bits).
    struct Hooks {
        std::function<clsEditorBox*()> activeDocument;
        std::function<void(std::int32_t line)> jumpToLine;
        std::function<void(std::uint32_t flags)> writeSettings;
        // The help window on a topic at (left, top) from the outline's top-left corner.
        std::function<void(int helpType, int left, int top)> showHelp;
    };

    frmEditorOutline(Settings& settings, Hooks hooks, QWidget* parent = nullptr);
    ~frmEditorOutline() override;

    // Shows the window owned by `owner` at its stored place (sizes within the limits, the corner
    // on the primary screen), topmost exactly when the owner is, and builds the list.
    void pShow(QWidget* owner);
    // Rebuilds the list from the active document; the header shows `docName`.
    void pUpdate(const std::string& docName);
    // Empties the header and the list.
    void pClear();
    // Applies [Outline] Fontsize (7..14) and ColorOpt again.
    void pPropsUpdate();
    // Hides the window (also the frame's close button); a hidden window is not rebuilt.
    void Unload();

    // The colour options offered for the list: 0..pGetColorMax(), each with its name; any other
    // option gives "White".
    static int pGetColorMax() { return 6; }
    static std::string pGetColor(int option, std::uint32_t& rgb);

    bool shown() const { return shown_; }
    QLineEdit* header() const { return header_; }
    QListWidget* list() const { return list_; }
    ctlButtonGroup* refreshRow() const { return refresh_; }
    ctlFormStyle* frame() const { return frame_; }
    // The 1000 ms place-and-size tick; public so tests can drive exact ticks.
    void tmrPropsUpdate_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild();
    void RowClicked(QListWidgetItem* item);
    // The frame's help button: the outline's help topic.
    void ShowHelp();

    Settings& settings_;
    Hooks hooks_;
    ctlFormStyle* frame_ = nullptr;
    QLineEdit* header_ = nullptr;
    QListWidget* list_ = nullptr;
    ctlButtonGroup* refresh_ = nullptr;
    QTimer props_;
    WindowPlaceTracker place_;  // [Outline] PosX, PosY, Width, Height
    bool shown_ = false;
};

}  // namespace pennix

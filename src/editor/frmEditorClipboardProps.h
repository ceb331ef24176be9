#pragma once
// "Clipboard Properties": the font size of the clipboard panes and, for each clipboard, whether a
// copy appends or replaces and its text colour. Every choice goes into [Clipboards] at once and
// is announced (the Clipboards window applies it and has the section written). Small frame, kept on
// top; "OK" closes it.

#include "editor/modEditorClipboards.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QRadioButton;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;

class frmEditorClipboardProps final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 318;

    frmEditorClipboardProps(modEditorClipboards& clipboards, QWidget* parent = nullptr);
    ~frmEditorClipboardProps() override;

    // Called after every change the user makes.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // Fills the controls from the settings and shows the window beside `owner`'s top-left corner.
    void pShow(QWidget* owner);

    QComboBox* fontSizeList() const { return fontSize_; }
    // Clipboard index 0..2.
    QComboBox* colorList(int index) const { return colors_[static_cast<std::size_t>(index)]; }
    QRadioButton* appendOption(int index) const { return appends_[static_cast<std::size_t>(index)]; }
    QRadioButton* replaceOption(int index) const { return replaces_[static_cast<std::size_t>(index)]; }
    ctlButtonGroup* okButton() const { return ok_; }
    ctlFormSmallStyle* frame() const { return frame_; }

private:
    void Fill();
    void Changed();

    modEditorClipboards& clipboards_;
    std::function<void()> changed_;
    ctlFormSmallStyle* frame_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    std::array<QComboBox*, kClipboardCount> colors_{};
    std::array<QRadioButton*, kClipboardCount> appends_{};
    std::array<QRadioButton*, kClipboardCount> replaces_{};
    ctlButtonGroup* ok_ = nullptr;
    bool filling_ = false;
};

}  // namespace pennix

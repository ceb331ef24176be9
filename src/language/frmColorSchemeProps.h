#pragma once
// The "Custom Color Scheme" window: edits the three custom colour schemes held by modColorSchemes,
// previewing them on the open documents (through the schemes' ColorsChanged callback) while it is
// open. "Save changes" asks its writer to write the slot's settings section; "Close" (or the
// frame's close button) puts back unsaved edits and applies the current scheme again.

#include "language/frmColorPicker.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;
class modColorSchemes;

class frmColorSchemeProps final : public QWidget, public ColorPickerOwner {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 520;
    static constexpr int kRowsTop = 132;
    static constexpr int kRowPitch = 24;
    static constexpr int kSwatchLeft = 104;
    static constexpr int kCodeLeft = 152;
    static constexpr int kSetLeft = 228;
    static constexpr int kHelpType = 13;

    // Receives SectionFlag bits to write to the settings file.
    using SectionWriter = std::function<void(std::uint32_t flags)>;

    explicit frmColorSchemeProps(modColorSchemes& schemes, QWidget* parent = nullptr);
    ~frmColorSchemeProps() override;

    void setSectionWriter(SectionWriter writer) { writer_ = std::move(writer); }

    // Begins editing (slot 1 selected and previewed) and shows the window at (left, top) from the
    // owner's top-left corner, or with `beside` at the owner's right edge, kept on the screen.
    enum class Place { Offset, Beside };
    void pShow(QWidget* owner, int left, int top, Place place = Place::Offset);
    // A colour "#RRGGBB" from the picker for the highlighted row; anything else is ignored.
    void pSetColor(const std::string& HexColor) override;

    int selectedSlot() const { return slot_; }
    int highlightedRow() const { return highlighted_; }
    QLineEdit* codeText(int role) const { return codes_[static_cast<std::size_t>(role)]; }
    QLineEdit* nameText() const { return name_; }
    QLineEdit* statusText() const { return status_; }
    QRadioButton* slotButton(int slot) const { return slotButtons_[static_cast<std::size_t>(slot - 1)]; }
    ctlButtonGroup* buttonRow() const { return buttons_; }
    ctlFormSmallStyle* frame() const { return frame_; }
    frmColorPicker* picker() const { return picker_; }
    // Window rectangles of a row's swatch and "Set" button.
    static QRect swatchRect(int role);
    QWidget* setButton(int role) const;

signals:
    // The frame's help button: the help window with this help type.
    void HelpRequested(int helpType);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectSlot(int slot);
    void ShowSlot();
    void ShowStatus();
    void CodeEdited(int role, const QString& text);
    void OpenPicker(int role);
    void ButtonPressed(int index);
    void CloseEditor();

    modColorSchemes& schemes_;
    SectionWriter writer_;
    int slot_ = 1;
    int highlighted_ = -1;
    bool open_ = false;
    ctlFormSmallStyle* frame_ = nullptr;
    std::array<QRadioButton*, 3> slotButtons_{};
    QLineEdit* name_ = nullptr;
    std::array<QLineEdit*, 13> codes_{};
    std::array<ctlButtonGroup*, 13> setButtons_{};
    QLineEdit* status_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    QPointer<frmColorPicker> picker_;
};

}  // namespace pennix

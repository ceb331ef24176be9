#pragma once
// The "Color Picker" window: a spectrum, a palette of colour blocks, a swatch, the "Hex Color:"
// code and "Hue"/"Sat"/"Lum" scroll bars, kept in line with each other. While it was opened with a
// colour of 0 or more, every change of colour is sent to its owner's pSetColor as "#RRGGBB".

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;

// Windows that open the picker implement this to receive its colours.
class ColorPickerOwner {
public:
    virtual ~ColorPickerOwner() = default;
    virtual void pSetColor(const std::string& HexColor) = 0;
};

class frmColorPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 300;
    // Picture places in the window, for clicks.
    static constexpr int kSpectrumLeft = 8, kSpectrumTop = 28, kSpectrumWidth = 240, kSpectrumHeight = 100;
    static constexpr int kBlocksLeft = 8, kBlocksTop = 134, kBlockCols = 16, kBlockRows = 4, kBlockSize = 15;

    explicit frmColorPicker(QWidget* parent = nullptr);

    // Opens at OwnerForm's right edge, level with its top, moved left and up to stay 10 pixels
    // inside the desktop (PosX and PosY have no effect). Color < 0 starts at white and sends
    // nothing; 0..0xFFFFFF is shown and later changes are sent to the owner (when it is a
    // ColorPickerOwner).
    void pShow(QWidget* OwnerForm, int PosX, int PosY, bool AlignToRight, std::int32_t Color);
    void pClose();

    std::uint32_t color() const { return colour_; }
    QLineEdit* hexText() const { return hex_; }
    QScrollBar* hueBar() const { return bars_[0]; }
    QScrollBar* satBar() const { return bars_[1]; }
    QScrollBar* lumBar() const { return bars_[2]; }
    QString valueText(int bar) const;
    ctlButtonGroup* buttonRow() const { return buttons_; }
    ctlFormSmallStyle* frame() const { return frame_; }
    // The colour the blocks' picture shows at a window point (for tests); -1 outside it.
    std::int32_t blockColorAt(QPoint point) const;
    std::int32_t spectrumColorAt(QPoint point) const;

    // "Copy color code": the code text to the clipboard. Returns 1, or -1 when the clipboard failed.
    int CopyColorCode();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { Other, HexText, Bars };
    void SetColour(std::uint32_t colour, Source source);
    void HexEdited(const QString& text);
    void BarMoved();
    void ButtonPressed(int index);

    QPointer<QWidget> owner_;
    bool sending_ = false;
    bool updating_ = false;
    std::uint32_t colour_ = 0xFFFFFF;
    std::uint32_t lastBlock_ = 0xFFFFFF;
    QImage spectrum_;
    QImage blocks_;
    ctlFormSmallStyle* frame_ = nullptr;
    QLineEdit* hex_ = nullptr;
    QScrollBar* bars_[3] = {};
    QLineEdit* values_[3] = {};
    ctlButtonGroup* buttons_ = nullptr;
};

}  // namespace pennix

// "G-Code Properties": the viewer's sound choice ([G Code] SoundMode, written at once), the
// Terminal's clear-on-run option for this run of the program, and two extents boxes whose text is
// read and dropped. Kept on top; "OK" and the close box hide it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pennix {

class ctlFormSmallStyle;
struct Settings;

class frmGCodeToolpathProps final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 198;
    static constexpr int kExtentsMax = 10;

    using SectionWriter = std::function<void(std::uint32_t flags)>;

    frmGCodeToolpathProps(Settings& settings, SectionWriter writer, QWidget* parent = nullptr);

    // Shows it 50 pixels below `owner`'s top, its left edge 100 pixels right of where its right
    // edge would line up with the owner's.
    void pShow(QWidget* owner);

    QComboBox* soundList() const { return sound_; }
    QCheckBox* clearOnRun() const { return clearOnRun_; }
    QLineEdit* extentsX() const { return extentsX_; }
    QLineEdit* extentsY() const { return extentsY_; }
    QPushButton* okButton() const { return ok_; }
    ctlFormSmallStyle* frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Settings& settings_;
    SectionWriter writer_;
    ctlFormSmallStyle* frame_ = nullptr;
    QComboBox* sound_ = nullptr;
    QCheckBox* clearOnRun_ = nullptr;
    QLineEdit* extentsX_ = nullptr;
    QLineEdit* extentsY_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool filling_ = false;
};

}  // namespace pennix

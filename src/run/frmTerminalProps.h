#pragma once
// "Terminal Properties": docking, clearing on run and the process-stopping options of [Terminal].
// Every change is stored at once and the section is handed to the writer; filling the controls
// when the window shows counts as no change.

#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pennix {

struct Settings;
class ctlFormSmallStyle;

class frmTerminalProps final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 220;
    static constexpr int kNameMax = 50;

    using SectionWriter = std::function<void(std::uint32_t flags)>;
    enum class Align { FromLeft, ToRight };

    explicit frmTerminalProps(Settings& settings, QWidget* parent = nullptr);

    void setSectionWriter(SectionWriter writer) { writer_ = std::move(writer); }
    // Fills the controls and shows the window at (PosX, PosY) from the owner's top-left corner, or
    // with ToRight from the owner's right edge minus this window's width.
    void pShow(QWidget* OwnerForm, int PosX, int PosY, Align align);

    QComboBox* dockingList() const { return docking_; }
    QCheckBox* clearOnRunBox() const { return clearOnRun_; }
    QCheckBox* useNameBox() const { return useName_; }
    QLineEdit* nameText() const { return name_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill();
    void Store();

    Settings& settings_;
    SectionWriter writer_;
    ctlFormSmallStyle* frame_ = nullptr;
    QComboBox* docking_ = nullptr;
    QCheckBox* clearOnRun_ = nullptr;
    QCheckBox* useName_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool filling_ = false;
};

}  // namespace pennix

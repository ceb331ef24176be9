/*
 * Builds a small stay-on-top settings window over the shared Settings. The sound list writes [G
 * Code] SoundMode and calls the section writer at once. The clear-on-run box changes only the
 * in-memory Terminal setting, and editing either extents box calls the writer without storing the
 * text. pShow loads the sound list under the filling_ guard, so loading writes nothing, then
 * places the window beside its owner and shows it. OK and the close box only hide the window.
 */
#include "gcode/frmGCodeToolpathProps.h"

#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlFormSmallStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pennix {

frmGCodeToolpathProps::frmGCodeToolpathProps(Settings& settings, SectionWriter writer, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), writer_(std::move(writer))
{
    setObjectName("frmGCodeToolpathProps");
    resize(kWidth, kHeight);
    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("G-Code Properties");
    frame_->setuConstruct(true);
    frame_->setuStayOnTop(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();

    auto* soundLabel = new QLabel("Sound:", this);
    soundLabel->setGeometry(12, 34, 60, 20);
    sound_ = new QComboBox(this);
    sound_->setObjectName("cboSound");
    sound_->addItems({"No Sound", "Sound On Moves"});
    sound_->setGeometry(80, 32, 155, 22);

    clearOnRun_ = new QCheckBox("Clear All on Run", this);
    clearOnRun_->setObjectName("chkClearAllOnRun");
    clearOnRun_->setGeometry(12, 62, 200, 22);

    auto* xLabel = new QLabel("Extents X:", this);
    xLabel->setGeometry(12, 94, 70, 20);
    extentsX_ = new QLineEdit(this);
    extentsX_->setObjectName("txtExtentsX");
    // Each extents box takes at most 10 characters.
    extentsX_->setMaxLength(kExtentsMax);
    extentsX_->setGeometry(90, 94, 90, 20);
    auto* yLabel = new QLabel("Extents Y:", this);
    yLabel->setGeometry(12, 120, 70, 20);
    extentsY_ = new QLineEdit(this);
    extentsY_->setObjectName("txtExtentsY");
    extentsY_->setMaxLength(kExtentsMax);
    extentsY_->setGeometry(90, 120, 90, 20);

    ok_ = new QPushButton("OK", this);
    ok_->setGeometry(kWidth - 70, kHeight - 32, 60, 24);
    connect(ok_, &QPushButton::clicked, this, &QWidget::hide);

    connect(sound_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // filling_ skips the write while pShow sets the list; index -1 means there is no
        // selection.
        if (filling_ || index < 0) return;
        settings_.GCode.SoundMode = index;
        if (writer_) writer_(kSecGCode);
    });
    // For this run of the program only: the Terminal's own window stores the option.
    connect(clearOnRun_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.Terminal.ClearOnRun = on;
    });
    // The extents keep no value; typing writes the section as it stands.
    const auto extentsTyped = [this] {
        if (writer_) writer_(kSecGCode);
    };
    connect(extentsX_, &QLineEdit::textEdited, this, extentsTyped);
    connect(extentsY_, &QLineEdit::textEdited, this, extentsTyped);
}

void frmGCodeToolpathProps::pShow(QWidget* owner)
{
    filling_ = true;
    // A stored value outside 0..1 shows as the nearest item and is not written back, since
    // filling_ is set.
    sound_->setCurrentIndex(std::clamp(settings_.GCode.SoundMode, 0, 1));
    filling_ = false;
    if (owner) {
        const QRect o = owner->geometry();
        // Example: an owner at x 100 that is 800 wide puts this 250-wide window's left edge at 100
        // + 800 - 250 + 100 = 750.
        move(o.x() + o.width() - width() + 100, o.y() + 50);
    }
    show();
    raise();
    // The frame is refreshed after the window is shown and has its place.
    frame_->pRefresh();
}

void frmGCodeToolpathProps::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole client area is painted with the palette's window brush; the frame and the controls
    // draw over it.
    p.fillRect(rect(), palette().window());
}

}  // namespace pennix

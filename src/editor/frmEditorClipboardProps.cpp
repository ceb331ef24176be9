/*
 * Builds a fixed-size window whose controls edit the clipboard settings in place. Each handler
 * writes its choice straight into modEditorClipboards and then calls Changed, which forwards to
 * the callback set with setChanged. Fill copies the current settings into the controls with
 * filling_ raised, so the same handlers ignore those programmatic changes. pShow always runs Fill
 * before showing, so the controls follow settings changed elsewhere while the window was hidden.
 * OK only hides the window, which keeps it and its connections for the next pShow.
 */
#include "editor/frmEditorClipboardProps.h"

#include "platform/Fonts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace pennix {

namespace {

// The size list holds 7 to 14, eight entries, and entry i stands for size kMinFont + i. Index 3 is
// size 10, both in the size handler and in Fill.
constexpr int kMinFont = 7;
constexpr int kMaxFont = 14;
constexpr int kOfferedColors = 6;  // "Violet" is reachable only through the settings file
// Group n starts at kGroupTop + n * kGroupPitch, so the first three groups start at 56, 132 and
// 208.
constexpr int kGroupTop = 56;
constexpr int kGroupPitch = 76;

}  // namespace

frmEditorClipboardProps::frmEditorClipboardProps(modEditorClipboards& clipboards, QWidget* parent)
    : QWidget(parent, Qt::Window), clipboards_(clipboards)
{
    setObjectName("frmEditorClipboardProps");
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setFont(MakeFont("Arial", 12));

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Clipboard Properties");
    frame_->setuShowHelp(false);
    frame_->setuHideWhenClosed(true);
    frame_->setuStayOnTop(true);

    auto* sizeLabel = new QLabel("Font size:", this);
    sizeLabel->setGeometry(10, 28, 70, 20);
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName("clipboardFontSize");
    for (int size = kMinFont; size <= kMaxFont; ++size) fontSize_->addItem(QString::number(size));
    fontSize_->setGeometry(85, 27, 60, 22);
    connect(fontSize_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A negative index comes with an empty selection. filling_ keeps Fill's own
        // setCurrentIndex from writing back.
        if (filling_ || index < 0) return;
        clipboards_.settings().Fontsize = kMinFont + index;
        Changed();
    });

    for (int i = 0; i < kClipboardCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int top = kGroupTop + i * kGroupPitch;
        auto* title = new QLabel(QString("Clipboard %1").arg(i + 1), this);
        title->setFont(MakeFont("Arial", 12, 700));
        title->setGeometry(10, top, 120, 18);

        auto* group = new QButtonGroup(this);
        appends_[at] = new QRadioButton("Copy appends text", this);
        appends_[at]->setObjectName(QString("optClpbrd%1Copy0").arg(i + 1));
        appends_[at]->setGeometry(20, top + 20, 150, 20);
        replaces_[at] = new QRadioButton("Copy replaces text", this);
        replaces_[at]->setObjectName(QString("optClpbrd%1Copy1").arg(i + 1));
        replaces_[at]->setGeometry(20, top + 42, 150, 20);
        group->addButton(appends_[at]);
        group->addButton(replaces_[at]);
        connect(appends_[at], &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching within the exclusive group emits toggled(false) for the other button too.
            // Only the button turned on writes, so a switch is stored and announced once.
            // Clipboards are numbered from 1 for modEditorClipboards.
            if (filling_ || !on) return;
            clipboards_.pSetAppendMode(i + 1, true);
            Changed();
        });
        connect(replaces_[at], &QRadioButton::toggled, this, [this, i](bool on) {
            if (filling_ || !on) return;
            clipboards_.pSetAppendMode(i + 1, false);
            Changed();
        });

        auto* colorLabel = new QLabel("Font color:", this);
        colorLabel->setGeometry(180, top + 20, 80, 18);
        colors_[at] = new QComboBox(this);
        colors_[at]->setObjectName(QString("clipboardColor%1").arg(i + 1));
        for (int option = 0; option < kOfferedColors; ++option) {
            // pGetColor gives the option's name and fills rgb, which is not needed here. List
            // position equals the colour option, which lets the handler pass its index on
            // unchanged.
            std::uint32_t rgb = 0;
            colors_[at]->addItem(QString::fromStdString(modEditorClipboards::pGetColor(option, rgb)));
        }
        colors_[at]->setGeometry(180, top + 40, 100, 22);
        connect(colors_[at], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (filling_ || index < 0) return;
            clipboards_.pSetColorOpt(i + 1, index);
            Changed();
        });
    }

    ok_ = new ctlButtonGroup(this);
    ok_->setObjectName("clipboardPropsOk");
    ButtonGroupSetup ok;
    ok.Count = 1;
    ok.Caption[0] = "OK";
    ok.Width[0] = 60;
    ok.HeightClass = 1;
    ok_->pSetBtnGrpProps(ok);
    ok_->pSetPos(kWidth - 70, kHeight - 28);
    connect(ok_, &ctlButtonGroup::BtnClick, this, [this](int) { hide(); });
}

frmEditorClipboardProps::~frmEditorClipboardProps() = default;

void frmEditorClipboardProps::pShow(QWidget* owner)
{
    Fill();
    if (owner != nullptr) move(owner->frameGeometry().topLeft() + QPoint(40, 40));
    show();
    raise();
    activateWindow();
}

void frmEditorClipboardProps::Fill()
{
    filling_ = true;
    const ClipboardsSettings& s = clipboards_.settings();
    // A stored size outside 7..14 is clamped for display only: 20 shows as 14, and the setting
    // keeps 20 until the user picks a size.
    fontSize_->setCurrentIndex(std::clamp(s.Fontsize, kMinFont, kMaxFont) - kMinFont);
    for (int i = 0; i < kClipboardCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        (clipboards_.pAppendMode(i + 1) ? appends_[at] : replaces_[at])->setChecked(true);
        const int option = clipboards_.pColorOpt(i + 1);
        // An option the list does not offer (Violet, or out of range) selects nothing.
        colors_[at]->setCurrentIndex(option >= 0 && option < kOfferedColors ? option : -1);
    }
    filling_ = false;
}

void frmEditorClipboardProps::Changed()
{
    // Without a callback, the choice is still stored in the settings but not announced.
    if (changed_) changed_();
}

}  // namespace pennix

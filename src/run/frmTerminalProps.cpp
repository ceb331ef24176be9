/*
 * Builds the Terminal Properties window and keeps its controls tied to settings_.Terminal. pShow
 * calls Fill, which copies the settings into the controls while filling_ is set, so the change
 * signals this raises make Store return at once. After that, each user change runs Store. Store
 * copies all four controls back and hands kSecTerminal to the writer when one is set. OK only
 * hides the window: everything has already been stored.
 */
#include "run/frmTerminalProps.h"

#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlFormSmallStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pennix {

frmTerminalProps::frmTerminalProps(Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings)
{
    resize(kWidth, kHeight);
    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Terminal Properties");
    frame_->setuConstruct(true);
    frame_->setuStayOnTop(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();

    auto* general = new QGroupBox("General", this);
    general->setGeometry(10, 30, kWidth - 20, 80);
    auto* dockLabel = new QLabel("Docking:", general);
    dockLabel->setGeometry(10, 22, 60, 20);
    docking_ = new QComboBox(general);
    docking_->addItems({"No Docking", "To Right of Editor", "Under Editor"});
    docking_->setGeometry(75, 20, 150, 22);
    clearOnRun_ = new QCheckBox("Clear All on Run", general);
    clearOnRun_->setGeometry(10, 50, 200, 22);

    auto* stopping = new QGroupBox("Process Stopping", this);
    stopping->setGeometry(10, 115, kWidth - 20, 70);
    useName_ = new QCheckBox("Use Process Name", stopping);
    useName_->setGeometry(10, 18, 200, 22);
    auto* nameLabel = new QLabel("Process Name:", stopping);
    nameLabel->setGeometry(10, 42, 90, 20);
    name_ = new QLineEdit(stopping);
    name_->setMaxLength(kNameMax);
    name_->setGeometry(100, 42, 125, 20);

    ok_ = new QPushButton("OK", this);
    ok_->setGeometry(kWidth - 70, kHeight - 32, 60, 24);
    // OK stores nothing itself, because each control was stored as it changed; closing or hiding
    // the window never undoes a change.
    connect(ok_, &QPushButton::clicked, this, &QWidget::hide);

    // These connections are made only after the controls are built and filled with items, so
    // adding the combo's items does not run Store during construction.
    connect(docking_, &QComboBox::currentIndexChanged, this, &frmTerminalProps::Store);
    connect(clearOnRun_, &QCheckBox::toggled, this, &frmTerminalProps::Store);
    connect(useName_, &QCheckBox::toggled, this, &frmTerminalProps::Store);
    // textEdited, unlike textChanged, is not emitted by setText, so Fill's setText could not reach
    // Store even without filling_.
    connect(name_, &QLineEdit::textEdited, this, &frmTerminalProps::Store);
}

void frmTerminalProps::Fill()
{
    filling_ = true;
    const TerminalSettings& t = settings_.Terminal;
    // A stored Docking outside 0..2 shows as the nearest item (for example 5 shows "Under
    // Editor"); that index is written back only once the user changes a control.
    docking_->setCurrentIndex(std::clamp(t.Docking, 0, 2));
    clearOnRun_->setChecked(t.ClearOnRun);
    useName_->setChecked(t.StopUsingName);
    // A longer stored name is cut to kNameMax, the same 50-character limit setMaxLength puts on
    // typing.
    name_->setText(QString::fromStdString(t.StopProcName).left(kNameMax));
    filling_ = false;
}

void frmTerminalProps::Store()
{
    if (filling_) return;
    TerminalSettings& t = settings_.Terminal;
    t.Docking = docking_->currentIndex();
    t.ClearOnRun = clearOnRun_->isChecked();
    t.StopUsingName = useName_->isChecked();
    // The name is stored trimmed, while the line edit keeps any spaces typed around it.
    t.StopProcName = name_->text().trimmed().toStdString();
    if (writer_) writer_(kSecTerminal);
}

void frmTerminalProps::pShow(QWidget* OwnerForm, int PosX, int PosY, Align align)
{
    Fill();
    QPoint at(PosX, PosY);
    if (OwnerForm) {
        const QPoint corner = OwnerForm->geometry().topLeft();
        // With ToRight the window's right edge lines up with the owner's, then shifts by PosX. For
        // example, an owner at x 200 that is 800 wide, with PosX -100, places this 260-wide window
        // at 200 + 800 - 260 - 100 = 640.
        at = align == Align::ToRight ? QPoint(corner.x() + OwnerForm->width() - width() + PosX, corner.y() + PosY)
                                     : corner + QPoint(PosX, PosY);
    }
    move(at);
    show();
    raise();
    frame_->pRefresh();
}

void frmTerminalProps::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}

}  // namespace pennix

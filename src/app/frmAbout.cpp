/*
 * Builds a small, fixed-size, non-modal About dialog with a bold title, two lines of text, a
 * "Don't show again" box and an OK button, and centres it over its owner when shown. Each toggle
 * of the box goes straight to the callback given at construction, so the owner decides what to
 * store. OK only closes the dialog, which hides it without destroying it, so later pShow calls
 * bring back the same instance.
 */
#include "app/frmAbout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennix {

frmAbout::frmAbout(QWidget* owner, bool dontShowAgain, std::function<void(bool)> fastChanged)
    : QDialog(owner), fastChanged_(std::move(fastChanged))
{
    setObjectName("frmAbout");
    setWindowTitle("About Pennix");
    setModal(false);
    // Own border and background, so the splash stands out from the main window even where no
    // window manager draws a frame.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("#frmAbout { background: #FFFFFF; border: 2px solid #3050A0; }");

    auto* title = new QLabel("Pennix", this);
    QFont big = title->font();
    // The title is twice the label's default point size, so a 9 pt default becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto* text = new QLabel("A friendly place to write your first programs.\n"
                            "Type a Python program and press F5 to run it.",
                            this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);

    dontShow_ = new QCheckBox("Don't show again", this);
    dontShow_->setChecked(dontShowAgain);
    connect(dontShow_, &QCheckBox::toggled, this, [this](bool on) {
        // The callback may be empty; toggles are then ignored.
        if (fastChanged_) fastChanged_(on);
    });

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dontShow_);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(360, 200);
}

void frmAbout::pShow()
{
    // With no owner the dialog keeps its current position.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        // Centres on the owner's outer frame: for a 360x200 dialog over a frame centred at
        // (500,400), the top-left moves to (320,300).
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

}  // namespace pennix

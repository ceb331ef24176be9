/*
 * Builds the help window from a frame, a row of topic buttons, a sub-topic list and a read-only
 * text box, and positions them from HelpWindowLayoutFor for the current height and for which parts
 * are shown. pShow places the window, shows the topic that HelpTopicBuild makes, then selects a
 * sub-topic by name. ShowTopic rebuilds the caption, text and list every time it runs; a button in
 * the row calls it again, and a list item calls ScrollToSubTopic. Closing through the frame sets
 * helpType_ back to -1 and keeps the widgets.
 */
#include "ui/frmHelp.h"
#include "ui/ctlScreenPlace.h"

#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace pennix {

namespace {

// Pixels: the margin on each side of the list and text box, the list's height and the button row's
// top.
constexpr int kSide = 3;
constexpr int kListHeight = 50;
constexpr int kButtonRowTop = 21;
constexpr int kTextFontHeight = 13;
const QColor kBack(0xF0, 0xF0, 0xF0);

// Ctrl+C copies the selection to the desktop's clipboard through the platform layer.
class HelpText final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            // selectedText ends paragraphs with U+2029, which is turned into newlines before the
            // text reaches the clipboard; an empty selection leaves the clipboard alone, but the
            // key is still consumed.
            const QString selected = textCursor().selectedText().replace(QChar(0x2029), QStringLiteral("\n"));
            if (!selected.isEmpty()) SystemClipboard().SetText(selected.toStdString());
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

}  // namespace

frmHelp::frmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmHelp");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    resize(kHelpWindowWidth, kHelpWindowHeight);

    frame_ = new ctlFormStyle(this);
    frame_->setuHelpButton(false);
    frame_->setuMenuButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuResizable(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();
    // The smallest and largest widths are the same, so only the height can be dragged.
    frame_->pUpdateSizeLimits(kHelpWindowWidth, kHelpWindowWidth, kHelpWindowMinHeight, kHelpWindowMaxHeight);
    // The frame hides the window when it closes, so Closed only has to forget the topic.
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmHelp::Closed);

    buttons_ = new ctlButtonGroup(this);
    buttons_->setObjectName("helpTopicButtons");
    buttons_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    // One button per entry of kHelpTopicButtons, with its caption and width, all separated by the
    // same zero gap.
    setup.Count = static_cast<int>(std::size(kHelpTopicButtons));
    for (int i = 0; i < setup.Count; ++i) {
        setup.Caption[static_cast<std::size_t>(i)] = kHelpTopicButtons[i].caption;
        setup.Width[static_cast<std::size_t>(i)] = kHelpTopicButtons[i].width;
    }
    setup.SameGap = true;
    setup.Gap[0] = 0;
    setup.HeightClass = 1;
    buttons_->pSetBtnGrpProps(setup);
    buttons_->pSetPos(kSide, kButtonRowTop);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        // An index outside the table is ignored.
        if (index >= 0 && index < static_cast<int>(std::size(kHelpTopicButtons))) {
            // The row belongs to the general topic: it stays while the others are read.
            ShowTopic(kHelpTopicButtons[index].helpType);
            buttons_->show();
            LayOut();
        }
    });

    list_ = new QListWidget(this);
    list_->setObjectName("helpSubTopics");
    // Items flow left to right and wrap into rows; the grid size that LayOut sets gives the three
    // columns.
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setFont(MakeFont("Arial", 13));
    connect(list_, &QListWidget::itemClicked, this, &frmHelp::SubTopicClicked);

    text_ = new HelpText(this);
    text_->setObjectName("helpText");
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(MakeFont("Courier New", kTextFontHeight));
}

frmHelp::~frmHelp() = default;

void frmHelp::pShow(QWidget* owner, int left, int top, Position mode, int helpType, const std::string& subTopic)
{
    QPoint at(left, top);
    // With FromOwner the values are offsets from the owner's outer top-left corner; with no owner
    // they are used as a screen point.
    if (mode == Position::FromOwner && owner != nullptr) at += owner->frameGeometry().topLeft();
    // At least 100 by 100 pixels of the window stay on the primary screen's available area when
    // the corner is on no screen.
    at = OntoAScreen(at, 100, 100, ScreenArea::Available);
    // A hidden window's height is clamped into range before it shows; a visible one keeps the
    // height the user gave it.
    if (!isVisible()) resize(kHelpWindowWidth, std::clamp(height(), kHelpWindowMinHeight, kHelpWindowMaxHeight));
    frame_->pUpdatePosSize(at.x(), at.y(), kHelpWindowWidth, height(), ctlFormStyle::Apply::Now);

    // The button row is shown only for topic 0.
    buttons_->setVisible(helpType == 0);
    ShowTopic(helpType);
    show();
    raise();
    activateWindow();
    LayOut();
    // The name is looked up after the layout, so the box has its final height when it scrolls;
    // when no sub-topic matches, the text stays at the start where ShowTopic put it.
    const int found = HelpFindSubTopic(topic_.index, subTopic);
    if (found >= 0) ScrollToSubTopic(found);
}

void frmHelp::ShowTopic(int helpType)
{
    helpType_ = helpType;
    topic_ = HelpTopicBuild(helpType);
    frame_->setuCaption(QString::fromStdString(HelpWindowCaption(helpType, topic_.title)));
    // Each byte of the topic text becomes one character.
    QString text = QString::fromLatin1(topic_.text.data(), static_cast<qsizetype>(topic_.text.size()));
    // The topic ends in empty lines so that its last heading can reach the top line; in this font a
    // box as high as the window may grow shows more lines than the topic brings, so add the rest.
    const int boxLines = kHelpWindowMaxHeight / std::max(1, QFontMetrics(text_->font()).lineSpacing()) + 1;
    // Adds boxLines less 15 newlines, never a negative count; with boxLines 48 that is 33. Topics
    // with no sub-topics get none.
    if (!topic_.index.empty()) text += QString(std::max(0, boxLines - 15), QLatin1Char('\n'));
    text_->setPlainText(text);
    text_->moveCursor(QTextCursor::Start);
    // Both the cursor and the scroll bar are reset so each new topic opens at its first line.
    text_->verticalScrollBar()->setValue(0);
    list_->clear();
    // Each name gets a trailing space.
    for (const HelpSubTopic& s : topic_.index) list_->addItem(QString::fromStdString(s.name + " "));
    list_->setVisible(!topic_.index.empty());
    LayOut();
}

void frmHelp::ScrollToSubTopic(int index)
{
    // An out-of-range index changes nothing.
    if (index < 0 || index >= static_cast<int>(topic_.index.size())) return;
    list_->setCurrentRow(index);
    const int line = topic_.index[static_cast<std::size_t>(index)].line;
    // The text is plain with wrapping off, so block numbers are 0-based line numbers.
    const QTextBlock block = text_->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    text_->setTextCursor(cursor);
    // Without wrapping the scroll bar counts lines, so the heading becomes the top line.
    text_->verticalScrollBar()->setValue(line);
    text_->setFocus();
}

void frmHelp::SubTopicClicked(QListWidgetItem* item)
{
    ScrollToSubTopic(list_->row(item));
}

int frmHelp::firstVisibleLine() const
{
    return text_->verticalScrollBar()->value();
}

void frmHelp::LayOut()
{
    // isVisibleTo asks whether the row would show with the window, so the answer is right before
    // the window itself is shown.
    const bool row = buttons_->isVisibleTo(this);
    const bool subTopics = !topic_.index.empty();
    const HelpWindowLayout l = HelpWindowLayoutFor(height(), row, subTopics);
    const int w = std::max(0, width() - 2 * kSide);
    list_->setGeometry(kSide, l.listTop, w, kListHeight);
    // Three columns across the width less 20, never below 1; a 500-pixel width gives cells 160
    // wide.
    list_->setGridSize(QSize(std::max(1, (w - 20) / 3), 16));
    text_->setGeometry(kSide, l.textTop, w, l.textHeight);
}

void frmHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void frmHelp::Closed()
{
    helpType_ = -1;
}

}  // namespace pennix

#pragma once
// The help window: one built-in help topic (see modHelp.h) in a read-only text box, with the row
// of topic buttons for the general topic and a three-column list of the topic's sub-topics that
// scrolls the text to a heading. Its width is fixed; its height follows the frame's resizing.
// Closing hides it and forgets the topic.

#include "ui/modHelp.h"

#include <QWidget>
#include <string>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace pennix {

class ctlButtonGroup;
class ctlFormStyle;

class frmHelp final : public QWidget {
    Q_OBJECT
public:
    enum class Position { Screen = 0, FromOwner = 1 };

    explicit frmHelp(QWidget* parent = nullptr);
    ~frmHelp() override;

    // Shows the topic of `helpType` at (left, top): offsets from `owner`'s top-left corner with
    // Position::FromOwner, else a screen point (kept on a screen). A `subTopic` found in the topic
    // (any letter case) is selected and its heading put on the first visible line; any other name
    // leaves the text at its start.
    void pShow(QWidget* owner, int left, int top, Position mode, int helpType, const std::string& subTopic);

    // -1 while closed.
    int helpType() const { return helpType_; }
    const HelpTopic& topic() const { return topic_; }
    QPlainTextEdit* textBox() const { return text_; }
    QListWidget* subTopicList() const { return list_; }
    ctlButtonGroup* topicButtons() const { return buttons_; }
    ctlFormStyle* frame() const { return frame_; }
    // The 0-based line shown at the top of the text box.
    int firstVisibleLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTopic(int helpType);
    void ScrollToSubTopic(int index);
    void SubTopicClicked(QListWidgetItem* item);
    void LayOut();
    void Closed();

    ctlFormStyle* frame_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    QListWidget* list_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    HelpTopic topic_;
    int helpType_ = -1;
};

}  // namespace pennix

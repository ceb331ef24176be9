#pragma once
// The "Auto Complete" information window: the highlighted function line as a header and its
// information text below, both read-only, white on dark grey, in the small frame. It is owned by the
// list window, which places it at its own right edge and moves it along; closing it alone leaves the
// list open (the next highlighted line opens it again).

#include <QWidget>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace pennix {

class ctlFormSmallStyle;

class frmAutoCompleteFuncInfo final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    explicit frmAutoCompleteFuncInfo(QWidget* owner);

    // Shows the window with its top-left corner at the global point `at`, `height` pixels high.
    void pShow(QPoint at, int height);
    // The texts are library bytes: shown as UTF-8 when they are valid UTF-8, else as Latin-1.
    void pUpdateText(const std::string& headerText, const std::string& infoText);
    void pSetStayOnTop(bool on);
    QString headerText() const;
    QString infoText() const;

private:
    ctlFormSmallStyle* frame_ = nullptr;
    QLineEdit* header_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
};

// Library text for the screen: UTF-8 when valid, else Latin-1.
QString AutoCompleteDisplayText(const std::string& bytes);
// White text on dark grey, the look of both windows and their parts.
void AutoCompleteDarkColours(QWidget* widget);

}  // namespace pennix

/*
 * Puts Clipboard on top of Qt's QClipboard, through the single function-local instance that
 * SystemClipboard returns. Each call first asks Board for the clipboard, which exists only when
 * the application object is a QGuiApplication. Otherwise both calls return -1 and fill in reason.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pennix {
namespace {

class QtClipboard final : public Clipboard {
public:
    int SetText(const std::string& text, std::string* reason) override
    {
        QClipboard* board = Board(reason);
        if (board == nullptr) return -1;
        board->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return 1;
    }

    int GetText(std::string& text, std::string* reason) override
    {
        text.clear();
        QClipboard* board = Board(reason);
        if (board == nullptr) return -1;
        // toStdString gives UTF-8, so the returned count is in bytes, not characters.
        text = board->text().toStdString();
        return static_cast<int>(text.size());
    }

private:
    static QClipboard* Board(std::string* reason)
    {
        QClipboard* board = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                          : nullptr;
        if (board == nullptr && reason != nullptr) *reason = "No clipboard: the program has no desktop session";
        return board;
    }
};

}  // namespace

Clipboard& SystemClipboard()
{
    static QtClipboard instance;
    return instance;
}

}  // namespace pennix

/*
 * Paints a read-only view of a clsEditorBox: its text split into lines at each carriage return, a
 * one-pixel caret on the caret's line, and a status bar of positioned items along the bottom.
 * setDocument resets the scroll to the top and calls pRefresh, which moves firstLine_ only as far
 * as needed to bring the caret's line within the rows LinesInView counts, then schedules a
 * repaint. paintEvent reads the text and caret from the document on every paint, so the surface
 * keeps only the pointer, the status items and the first visible line.
 */
#include "editor/ctlDocumentSurface.h"

#include "editor/clsEditorBox.h"
#include "platform/Fonts.h"

#include <QPainter>
#include <algorithm>

namespace pennix {

namespace {

constexpr int kMarginLeft = 6;
constexpr int kMarginTop = 4;
constexpr int kFontHeight = 14;
const QColor kBackground(32, 32, 32);
const QColor kText(230, 230, 230);
const QColor kCaret(255, 255, 255);
const QColor kStatusFill(32, 32, 96);
const QColor kStatusText(240, 240, 240);

}  // namespace

ctlDocumentSurface::ctlDocumentSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName("ctlDocumentSurface");
    // paintEvent fills the whole rectangle with kBackground before drawing, so Qt need not erase
    // the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys belong to the main window, which routes them to the document.
    setFocusPolicy(Qt::NoFocus);
    setFont(MakeFont("Consolas", kFontHeight));
}

void ctlDocumentSurface::setDocument(const clsEditorBox* document)
{
    document_ = document;
    firstLine_ = 0;
    pRefresh();
}

void ctlDocumentSurface::setStatus(std::vector<StatusItem> items)
{
    status_ = std::move(items);
    update();
}

int ctlDocumentSurface::lineHeight() const
{
    return QFontMetrics(font()).lineSpacing();
}

int ctlDocumentSurface::LinesInView() const
{
    // Rows that fit above the status bar, e.g. a height of 300 with lineSpacing 17 gives (300 - 16
    // - 4) / 17 = 16; both max(1, ...) guards keep the count and the divisor at least one on tiny
    // widgets.
    return std::max(1, (height() - kStatusHeight - kMarginTop) / std::max(1, lineHeight()));
}

void ctlDocumentSurface::pRefresh()
{
    if (document_) {
        const int caretLine = document_->pGetCaretLine();
        const int inView = LinesInView();
        // Scroll up to a caret above the view, or down so the caret sits on the last row: caret
        // 40, first 10 and 16 rows give first 40 - 16 + 1 = 25.
        if (caretLine < firstLine_) firstLine_ = caretLine;
        if (caretLine >= firstLine_ + inView) firstLine_ = caretLine - inView + 1;
        // A negative caret line would otherwise make the first line negative.
        firstLine_ = std::max(0, firstLine_);
    }
    update();
}

void ctlDocumentSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setFont(font());
    const QFontMetrics metrics(font());
    const int step = metrics.lineSpacing();
    const int textBottom = height() - kStatusHeight;

    if (document_) {
        const std::string text = document_->pGetText();
        const int caretLine = document_->pGetCaretLine();
        const int caretColumn = document_->pGetCaretColumn();
        int line = 0;
        std::size_t start = 0;
        p.setPen(kText);
        // The <= admits a final empty line when the text is empty or ends in a carriage return, so
        // a caret there still gets drawn.
        while (start <= text.size()) {
            std::size_t end = text.find('\r', start);
            if (end == std::string::npos) end = text.size();
            if (line >= firstLine_) {
                const int top = kMarginTop + (line - firstLine_) * step;
                // Stops at the first row that would reach into the status bar; later lines are
                // never painted.
                if (top + step > textBottom) break;
                // Each byte becomes one character, so the caret column counts bytes of the line.
                const QString shown = QString::fromLatin1(text.data() + start, static_cast<int>(end - start));
                p.drawText(kMarginLeft, top + metrics.ascent(), shown);
                if (line == caretLine) {
                    // The caret's x is the width of the text before it; left() returns the whole
                    // line when the column is past its end, so the caret then sits at the line's
                    // end.
                    const int x = kMarginLeft + metrics.horizontalAdvance(shown.left(caretColumn));
                    p.fillRect(x, top, 1, step, kCaret);
                }
            }
            ++line;
            // Without this break, start would move past the end of the text after the last line.
            if (end == text.size()) break;
            start = end + 1;
        }
    }

    // Status bar.
    const QRect bar(0, textBottom, width(), kStatusHeight);
    p.fillRect(bar, kStatusFill);
    p.setPen(kStatusText);
    p.setFont(MakeFont("Arial Narrow", 12));
    for (const StatusItem& item : status_)
        p.drawText(QRect(bar.left() + item.x, bar.top(), bar.width(), bar.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(item.text));
}

}  // namespace pennix

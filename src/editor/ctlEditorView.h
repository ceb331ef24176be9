#pragma once
// The drawn editor surface: column ruler, line-number gutter, the active document's text in its
// class colours with selection, current-line band, line-length markers and error underline, a
// blinking 1-pixel caret, the status bar and two drawn scroll bars. One custom-painted widget, no
// Qt text or scroll-bar widgets. It covers the main window's client area; rows above the ruler
// (y < 40) are left unpainted for the frame and tab strip above it.
//
// Keys reach the document through the main window. The surface listens to the document it shows
// (EditorViewListener): each change repaints the lines it touched, the caret's rows and the status
// bar, and the whole surface only when the layout or the scroll place moved. It handles the mouse
// itself: on its scroll bars, the wheel, and on the text, where its hit test turns pixels into
// lines and columns for the document (a press within 250 ms of a double click is the third click
// and selects the line).

#include "editor/modEditorKeys.h"
#include "editor/modEditorView.h"
#include "language/modColorSchemes.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace pennix {

class clsEditorBox;
struct EditorStatusTexts;
struct Settings;

struct ViewStatusItem {
    int x = 0;  // pixels from the bar's left
    std::string text;
};

enum class ScrollAxis { Vertical, Horizontal };

enum class TextMouseKind { Down, Move, Up, DoubleClick };

class ctlEditorView final : public QWidget, private EditorViewListener {
    Q_OBJECT
public:
    explicit ctlEditorView(QWidget* parent = nullptr);
    ~ctlEditorView() override;

    // The document to show; null shows an empty text area. The view does not own it: it becomes
    // the document's listener (the one before is let go) and keeps its scroll place in it. A
    // document that goes away while shown leaves the view empty.
    void setDocument(clsEditorBox* document);
    const clsEditorBox* document() const { return document_; }

    // Where the status bar's texts come from: called with the zoom label whenever the caret, the
    // text or the zoom changed. Without one the bar shows what setStatus last gave.
    using StatusSource = std::function<EditorStatusTexts(const std::string& zoomLabel)>;
    void setStatusSource(StatusSource source);
    // Asks the status source again (after a change the view cannot see, such as the run mode).
    void refreshStatus();
    // Repaints the bar only when a text differs.
    void setStatus(std::vector<ViewStatusItem> items);
    // The five texts at their fixed places.
    void setStatus(const EditorStatusTexts& texts);
    const std::vector<ViewStatusItem>& status() const { return status_; }
    // The mode whose picture the status bar shows after the mode text (0 Python, 1 Circuit Python,
    // 2 G-code, 3 text; anything else shows none).
    void setStatusMode(int mode);
    int statusMode() const { return statusMode_; }
    // Pixels at the view's right edge that the host covers with its own controls over the status
    // bar. The bar's texts and the mode's picture end a few pixels before them: a text that would
    // run under them is shortened with an ellipsis (or left out when nothing of it fits) and a
    // picture that would is left out. 0 (the start) lets them run to the bar's end.
    void setStatusReserve(int pixels);
    int statusReserve() const { return statusReserve_; }

    // [Editor] LineHighlighing, LineLenLimitShown, LineLenLimit and ScrollStyle (0 Bubble,
    // 1 Flat; anything else Bubble).
    void setSettings(const Settings& settings);
    void setColors(const EditorColors& colors);
    const EditorColors& colors() const { return colors_; }

    // The document's changes reach the view by themselves; this lays out again (a full repaint
    // only when the layout changed) and asks the status source again.
    void pRefresh();

    // Zoom one step in or out (clamped at either end: nothing changes there), or back to 100 %.
    // Each lays out again and repaints. Return 1 when the step changed, else 0.
    int pZoomIn();
    int pZoomOut();
    int pZoomReset();
    int zoomStep() const { return zoomStep_; }
    std::string zoomLabel() const { return ZoomLabel(zoomStep_); }
    int fontHeight() const { return ZoomFontHeight(zoomStep_); }

    // Scrolls to a first visible line or column (rounded, clamped), moves the bar and repaints.
    void pScrollTo(double value, ScrollAxis axis);

    // The error mark of the shown document (see modEditorView.h; the mark belongs to the document).
    // pHighlightLine returns the zero-based line marked, -1 without a document.
    std::int32_t pHighlightLine(std::int32_t lineNumber, ErrorFlag flag);
    ErrorLinePos pGetErrorLinePos() const;
    void pErrorClear();
    std::int32_t errorLine() const;

    // The 250 ms hover tick: clears the hover pictures of a bar the pointer has left, and stops
    // the timer once no bar is hovered.
    void pViewScrollsTick();
    bool hoverTimerActive() const { return hoverTimer_.isActive(); }

    const ViewLayout& layout() const { return layout_; }
    const ViewPlace& place() const { return place_; }
    const ScrollBarRecord& vbar() const { return vbar_; }
    const ScrollBarRecord& hbar() const { return hbar_; }
    bool caretShown() const { return caretOn_ && isActiveWindow(); }
    // True for 250 ms after a left double click on the text: a left press then is the third click.
    bool tripleClickArmed() const { return tripleClickTimer_.isActive(); }

    // The rows a zero-based line occupies on the surface, gutter and text (with the pixels of the
    // caret and error underline that reach past it); empty when the line is out of view.
    QRect lineRect(std::int32_t line) const;

    // Paints the surface as paintEvent shows it, with or without the caret (for images). With an
    // `area`, only what lies in it is drawn (a paint event's region); empty means everything.
    enum class CaretDrawing { Hidden, Shown };
    void paintSurface(QPainter& p, CaretDrawing caret, const QRegion& area = QRegion());

signals:
    // The scroll place or the zoom changed (the status bar's texts may follow).
    void viewChanged();
    // The mouse on the text area (anywhere but the scroll bars), in surface pixels, told before the
    // view hands it to the document.
    // Presses and double clicks come for the left and right buttons; moves only while the left
    // button is held; a release for the press that came here. `shiftMask` as in modEditorKeys.h.
    void TextMouse(pennix::TextMouseKind kind, int button, int shiftMask, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- EditorViewListener ----
    void TextChanged(std::int32_t firstLine, std::int32_t lastLine, LineShift shift) override;
    void CaretMoved(const CaretChange& change) override;
    void ErrorMarkChanged() override;
    void Detached() override;
    std::pair<int, int> TextPixel(std::int32_t line, std::int32_t column) const override;

    // How a caret move the view did not ask for scrolls: to keep the caret in sight, or not at all
    // (the mouse placed it where the user pointed, or the view placed it itself).
    enum class Follow { Caret, InPlace };
    void TextMouseEvent(TextMouseKind kind, int button, int shiftMask, QPoint pos);
    // What the surface showed after the last change, so a new one repaints only what differs.
    struct Shown {
        std::int32_t caretLine = 0;
        TextSpan selection;
        std::int32_t errorLine = -1;
    };
    Shown ShownNow() const;
    void UpdateLines(std::int32_t first, std::int32_t last);
    void UpdateCaret();

    enum class BarKeep { Value, Offset };
    void LayOut(BarKeep keep);
    void UpdateBars(BarKeep keep);
    void StorePlace();
    void LoadPlace();
    void ApplyBarValue(ScrollAxis axis);
    void RestartCaretBlink();
    ScrollBarRecord* BarAt(const QPoint& pos, int* along);

    void DrawRuler(QPainter& p);
    void DrawBackground(QPainter& p);
    void DrawText(QPainter& p);
    void DrawGutter(QPainter& p);
    void DrawStatus(QPainter& p);
    void DrawBar(QPainter& p, const ScrollBarRecord& bar, const ViewRect& rect);
    void DrawCaret(QPainter& p);

    clsEditorBox* document_ = nullptr;
    std::vector<ViewStatusItem> status_;
    int statusMode_ = 0;
    int statusReserve_ = 0;
    StatusSource statusSource_;
    EditorColors colors_ = BuiltInScheme(0);
    bool lineHighlight_ = true;
    int lineLenLimitShown_ = 80;
    int lineLenLimit_ = 100;
    int scrollStyle_ = 1;

    int zoomStep_ = 0;
    // The last surface size laid out for; a surface under 50 pixels high does not change it.
    int formWidth_ = 0;
    int formHeight_ = kSurfaceMinHeight;
    ViewLayout layout_;
    ViewPlace place_;
    ScrollBarRecord vbar_;
    ScrollBarRecord hbar_;
    ScrollBarRecord* captured_ = nullptr;  // the bar a press started on
    int wheelRemainder_ = 0;
    QPoint lastMouse_{-1, -1};  // where the pointer was last seen over the surface
    bool textPress_ = false;    // the button now down was pressed on the text area

    // The extents the layout was made for (a key that changed them scrolls by its own rule).
    ContentExtents extents_;
    Shown shown_;
    QRegion paintArea_;  // what the paint under way draws
    Follow follow_ = Follow::Caret;
    // Text changes gathered until the caret call that ends the document's telling.
    std::int32_t dirtyFirst_ = -1;
    std::int32_t dirtyLast_ = -1;
    LineShift dirtyShift_ = LineShift::None;

    QTimer hoverTimer_;
    QTimer tripleClickTimer_;
    QTimer caretTimer_;
    bool caretOn_ = true;
};

}  // namespace pennix

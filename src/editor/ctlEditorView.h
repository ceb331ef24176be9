#pragma once
// The drawn editor surface: column ruler, line-number gutter, the active document's text in its
// class colours with selection, current-line band, line-length markers and error underline, a
// blinking 1-pixel caret, the status bar and two drawn scroll bars. One custom-painted widget, no
// Qt text or scroll-bar widgets. It covers the main window's client area; rows above the ruler
// (y < 40) are left unpainted for the frame and tab strip above it.
//
// Keys reach the document through the main window; this surface handles the mouse on its scroll
// bars and the wheel, hands the mouse on the text to its owner (TextMouse), and scrolls, zooms
// and marks error lines when told.

#include "editor/modEditorKeys.h"
#include "editor/modEditorView.h"
#include "language/modColorSchemes.h"

#include <QTimer>
#include <QWidget>
#include <string>
#include <unordered_map>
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

class ctlEditorView final : public QWidget {
    Q_OBJECT
public:
    explicit ctlEditorView(QWidget* parent = nullptr);

    // The document to show; null shows an empty text area. The view does not own it. With a
    // mutable document the view keeps its scroll place in it and pHighlightLine can move its
    // caret; with a const one the place stays in the view.
    void setDocument(const clsEditorBox* document);
    void setDocument(clsEditorBox* document);
    const clsEditorBox* document() const { return document_; }

    void setStatus(std::vector<ViewStatusItem> items);
    // The five texts at their fixed places.
    void setStatus(const EditorStatusTexts& texts);
    const std::vector<ViewStatusItem>& status() const { return status_; }

    // [Editor] LineHighlighing, LineLenLimitShown, LineLenLimit and ScrollStyle (0 Bubble,
    // 1 Flat; anything else Bubble).
    void setSettings(const Settings& settings);
    void setColors(const EditorColors& colors);
    const EditorColors& colors() const { return colors_; }

    // After an edit or a caret move: lays out again when the horizontal bar comes or goes, keeps
    // the caret in view when the caret or the text changed (after a key by ScrollAfterKey, so a
    // key never leaves it out of sight), refreshes the bars and repaints.
    void pRefresh();
    // The same after the mouse placed the caret: the view stays where it is, since the caret is
    // where the user pointed.
    void pRefreshInPlace();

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

    // Error line of the active document (see modEditorView.h). pHighlightLine needs a mutable
    // document and returns the zero-based line marked, -1 without one.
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

    // Paints the whole surface as paintEvent shows it, with or without the caret (for images).
    enum class CaretDrawing { Hidden, Shown };
    void paintSurface(QPainter& p, CaretDrawing caret);

signals:
    // The scroll place or the zoom changed (the status bar's texts may follow).
    void viewChanged();
    // The mouse on the text area (anywhere but the scroll bars), in surface pixels. Presses and
    // double clicks come for the left and right buttons; moves only while the left button is
    // held; a release for the press that came here. `shiftMask` as in modEditorKeys.h.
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

    const clsEditorBox* document_ = nullptr;
    clsEditorBox* mutableDocument_ = nullptr;
    std::vector<ViewStatusItem> status_;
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
    std::unordered_map<const clsEditorBox*, ErrorLineState> errors_;
    int wheelRemainder_ = 0;
    QPoint lastMouse_{-1, -1};  // where the pointer was last seen over the surface
    bool textPress_ = false;    // the button now down was pressed on the text area

    // What the last refresh saw, so that only a change moves the view to the caret.
    std::int32_t seenCaretPtr_ = -1;
    std::int32_t seenEditCnt_ = -1;
    std::uint32_t seenKeySerial_ = 0;
    ContentExtents seenExtents_;

    QTimer hoverTimer_;
    QTimer caretTimer_;
    bool caretOn_ = true;
};

}  // namespace pennix

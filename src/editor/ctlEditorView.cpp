/*
 * Draws and drives an editor widget over a clsEditorBox: a column ruler, syntax-coloured text with
 * selection, a line-number gutter, a status bar and two custom scroll bars. The view makes itself
 * the document's view listener; TextChanged only widens a pending dirty range, and CaretMoved then
 * re-lays out, scrolls and repaints just the rows, caret, selection, error mark and thumbs that
 * changed before clearing that range. The scroll position place_ is written back to the document
 * by StorePlace after each change and read by LoadPlace, so each document keeps its own scroll.
 * LayOut measures fonts at the current zoom and feeds LayOutView; the bar records then follow
 * place_, or after a zoom or resize place_ follows the bar thumbs. Mouse input goes to a captured
 * scroll bar, to the hovered bar, or, as text coordinates, to the document.
 */
#include "editor/ctlEditorView.h"

#include "editor/clsEditorBox.h"
#include "editor/modEditor.h"
#include "platform/Fonts.h"
#include "settings/SettingsRecord.h"
#include "ui/ctlMenuIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace pennix {

namespace {

// Longest run drawn by one drawText call; DrawText starts a new run at this length even when the
// colour stays the same.
constexpr int kRunMax = 200;
// How often pViewScrollsTick checks whether the pointer has left a hovered bar.
constexpr int kHoverTickMs = 250;
const QColor kRulerFill(208, 208, 208);
const QColor kRulerLabelDim(96, 96, 96);
const QColor kErrorRed(255, 0, 0);

// A left press within this time after a double click counts as a triple click.
constexpr int kTripleClickMs = 250;

// ViewRgb packs red, green and blue as 0xRRGGBB, e.g. 0x204060 gives (0x20, 0x40, 0x60).
QColor Rgb(ViewRgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A difference in any compared size or region means the whole widget must be repainted rather than
// single rows.
bool SameLayout(const ViewLayout& a, const ViewLayout& b)
{
    auto same = [](const ViewRect& x, const ViewRect& y) {
        return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
    };
    return a.charWidth == b.charWidth && a.lineHeight == b.lineHeight && a.gutterWidth == b.gutterWidth &&
           same(a.text, b.text) && same(a.gutter, b.gutter) && same(a.status, b.status) && same(a.vbar, b.vbar) &&
           same(a.hbar, b.hbar) && a.hbarShown == b.hbarShown && a.linesInView == b.linesInView &&
           a.columnsInView == b.columnsInView;
}

bool SamePlace(const ViewPlace& a, const ViewPlace& b)
{
    return a.firstVisibleLine == b.firstVisibleLine && a.firstVisibleColumn == b.firstVisibleColumn;
}

// A thumb with the same offset and length needs no repaint of its bar.
bool SameThumb(const ScrollBarRecord& a, const ScrollBarRecord& b)
{
    return a.thumbOffset == b.thumbOffset && a.thumbLength == b.thumbLength;
}

}  // namespace

ctlEditorView::ctlEditorView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ctlEditorView");
    // Keys belong to the main window, which routes them to the document.
    setFocusPolicy(Qt::NoFocus);
    // Move events arrive without a button held, which the bars' hover states and lastMouse_ need.
    setMouseTracking(true);
    hoverTimer_.setInterval(kHoverTickMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ctlEditorView::pViewScrollsTick);
    // Each tick flips the caret and repaints only its one-pixel strip.
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        UpdateCaret();
    });
    // Small steps: one line vertically, two columns horizontally.
    vbar_.smallStep = 1;
    hbar_.smallStep = 2;
    // Single-shot, so the triple-click window closes once it runs out.
    tripleClickTimer_.setSingleShot(true);
    tripleClickTimer_.setInterval(kTripleClickMs);

    RestartCaretBlink();
    LayOut(BarKeep::Value);
}

// Shows the caret at once so it never vanishes right after a move; each tick toggles it, so
// ticking at half the flash time makes one on-and-off cycle last the whole flash time, e.g. 1000
// ms gives a toggle every 500 ms.
void ctlEditorView::RestartCaretBlink()
{
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 or less means a caret that does not blink.
    if (flash > 0) caretTimer_.start(flash / 2);
    else caretTimer_.stop();
}

ctlEditorView::~ctlEditorView()
{
    // Let go quietly: nothing is shown any more, so Detached has nothing to do.
    clsEditorBox* doc = std::exchange(document_, nullptr);
    // The listener is cleared only if it is still this view, so a view that took the document over
    // keeps it.
    if (doc != nullptr && doc->pGetViewListener() == this) doc->pSetViewListener(nullptr);
}

void ctlEditorView::setDocument(clsEditorBox* document)
{
    // Setting the same document again keeps the current scroll instead of reloading it.
    if (document == document_) return;
    // Saves the outgoing document's scroll before the pointer changes.
    StorePlace();
    clsEditorBox* old = std::exchange(document_, document);
    // The new document takes this view before the old one releases it, so if Detached runs during
    // the release, document_ already listens to this view and Detached returns early.
    if (document_ != nullptr) document_->pSetViewListener(this);
    if (old != nullptr && old->pGetViewListener() == this) old->pSetViewListener(nullptr);
    // Restores the new document's own scroll, or the default place when it is null.
    LoadPlace();
}

void ctlEditorView::Detached()
{
    // Letting the previous document go while already listening to the next one (or none): nothing
    // to do.
    if (document_ == nullptr || document_->pGetViewListener() == this) return;
    // The document went or another view took it: show nothing rather than a stale pointer.
    document_ = nullptr;
    // With no document, LoadPlace lays out an empty view at the default place and repaints all of
    // it.
    LoadPlace();
}

void ctlEditorView::LoadPlace()
{
    place_ = document_ ? document_->pGetViewPlace() : ViewPlace{};
    // Any pending dirty range is dropped because the update below repaints everything.
    dirtyFirst_ = dirtyLast_ = -1;
    dirtyShift_ = LineShift::None;
    LayOut(BarKeep::Value);
    // The baseline that CaretMoved and ErrorMarkChanged compare against to find what to repaint.
    shown_ = ShownNow();
    refreshStatus();
    update();
}

void ctlEditorView::StorePlace()
{
    if (document_) document_->pSetViewPlace(place_);
}

void ctlEditorView::setStatusSource(StatusSource source)
{
    statusSource_ = std::move(source);
    refreshStatus();
}

void ctlEditorView::refreshStatus()
{
    // The status source gets the current zoom label; without a source the status is left as it is.
    if (statusSource_) setStatus(statusSource_(zoomLabel()));
}

void ctlEditorView::setStatus(std::vector<ViewStatusItem> items)
{
    // Items are compared pairwise in order by x and text; an identical list skips the repaint.
    const bool same = items.size() == status_.size() &&
                      std::equal(items.begin(), items.end(), status_.begin(), [](const auto& a, const auto& b) {
                          return a.x == b.x && a.text == b.text;
                      });
    if (same) return;
    status_ = std::move(items);
    // Only the status bar's rectangle is repainted.
    update(layout_.status.x, layout_.status.y, layout_.status.width, layout_.status.height);
}

void ctlEditorView::setStatus(const EditorStatusTexts& texts)
{
    setStatus({{kStatusPositionX, texts.position},
               {kStatusZoomX, texts.zoom},
               {kStatusFileX, texts.file},
               {kStatusLineEndsX, texts.lineEnds},
               {kStatusModeX, texts.mode}});
}

void ctlEditorView::setSettings(const Settings& settings)
{
    lineHighlight_ = settings.Editor.LineHighlighing;
    lineLenLimitShown_ = settings.Editor.LineLenLimitShown;
    lineLenLimit_ = settings.Editor.LineLenLimit;
    // A setting of 1 becomes bar style 2, which DrawBar paints flat; every other value becomes
    // style 1 with rounded, antialiased thumbs.
    scrollStyle_ = settings.Editor.ScrollStyle == 1 ? 2 : 1;
    vbar_.style = hbar_.style = scrollStyle_;
    update();
}

void ctlEditorView::setColors(const EditorColors& colors)
{
    colors_ = colors;
    update();
}

// ---- layout and scrolling ----

void ctlEditorView::LayOut(BarKeep keep)
{
    // Text and gutter font heights follow the zoom step, and the gutter's width is a row of
    // GutterDigits(lineCount) zeros measured in the gutter font.
    const int fh = ZoomFontHeight(zoomStep_);
    const QFontMetrics text(MakeFont("Consolas", fh));
    const int gfh = GutterFontHeight(fh);
    const QFontMetrics gutter(MakeFont("Arial Narrow", gfh));
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
    // A hidden widget gets its resize event only when shown, so the size is read here.
    if (height() >= kSurfaceMinHeight) {
        // Below the minimum height the last good size is kept, so a hidden or collapsed widget
        // still lays out at a usable size.
        formWidth_ = width();
        formHeight_ = height();
    }
    LayoutInput in;
    in.surfaceWidth = formWidth_;
    in.surfaceHeight = formHeight_;
    // Every column position is a whole multiple of the width of '0' in the monospace font.
    in.charWidth = text.horizontalAdvance(QLatin1Char('0'));
    in.lineHeight = text.height();
    in.gutterTextWidth = gutter.horizontalAdvance(QString(GutterDigits(extents.lineCount), QLatin1Char('0')));
    in.gutterPad = GutterPad(gfh);
    in.longestLine = extents.longestLine;
    layout_ = LayOutView(in);
    extents_ = extents;
    // The place is clamped to the new layout and stored at once, so the document only receives
    // places that fit the current view.
    place_ = ClampPlace(place_, layout_, extents);
    StorePlace();
    UpdateBars(keep);
}

void ctlEditorView::UpdateBars(BarKeep keep)
{
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
    // Value keeps the thumbs at the current place; Offset keeps each thumb's pixel offset and
    // moves the place to the value it now stands for.
    const auto how = keep == BarKeep::Offset ? ScrollBarRecord::KeepThumb::Offset : ScrollBarRecord::KeepThumb::Value;
    vbar_.SetSize(layout_.vbar.width, layout_.vbar.height);
    // Each bar's content length is two units more than the content in its axis.
    vbar_.SetContent(place_.firstVisibleLine, extents.lineCount + 2.0, layout_.linesInView, how);
    hbar_.SetSize(layout_.hbar.width, layout_.hbar.height);
    hbar_.SetContent(place_.firstVisibleColumn, extents.longestLine + 2.0, layout_.columnsInView, how);
    if (keep == BarKeep::Offset) {
        // The thumb kept its place; the view follows the value it now stands for.
        place_.firstVisibleLine = vbar_.ScrollValue();
        // Without a horizontal bar its value is not read back; the column is only clamped.
        if (layout_.hbarShown) place_.firstVisibleColumn = hbar_.ScrollValue();
        place_ = ClampPlace(place_, layout_, extents);
        StorePlace();
    }
}

void ctlEditorView::pRefresh()
{
    const ViewLayout before = layout_;
    const ViewPlace placeBefore = place_;
    LayOut(BarKeep::Value);
    // Repaints only if the layout or place changed; refreshStatus is always called, and setStatus
    // skips identical items itself.
    if (!SameLayout(before, layout_) || !SamePlace(placeBefore, place_)) update();
    refreshStatus();
}

// ---- the document's changes ----

void ctlEditorView::TextChanged(std::int32_t firstLine, std::int32_t lastLine, LineShift shift)
{
    // Ranges merge until CaretMoved: (5, 7) and then (2, 4) give (2, 7); nothing is repainted
    // here.
    if (dirtyFirst_ < 0) {
        dirtyFirst_ = firstLine;
        dirtyLast_ = lastLine;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, firstLine);
        dirtyLast_ = std::max(dirtyLast_, lastLine);
    }
    // Keeps the greater LineShift by the enum's order.
    dirtyShift_ = std::max(dirtyShift_, shift);
}

void ctlEditorView::CaretMoved(const CaretChange& change)
{
    if (!document_) return;
    // Snapshots of layout, place, bars and extents, compared below to choose between a full
    // repaint and partial updates.
    const ViewLayout layoutBefore = layout_;
    const ViewPlace placeBefore = place_;
    const ScrollBarRecord vbarBefore = vbar_;
    const ScrollBarRecord hbarBefore = hbar_;
    const ContentExtents extentsBefore = extents_;
    // A dirty range means TextChanged ran since the last CaretMoved.
    const bool textChanged = dirtyFirst_ >= 0;
    // A new text starts at the place the document reset, not where its caret went.
    const bool replaced = dirtyShift_ == LineShift::Replaced;
    if (replaced) place_ = document_->pGetViewPlace();
    // An edit may bring or take the horizontal bar, or a digit of the gutter.
    if (textChanged) LayOut(BarKeep::Value);
    const ContentExtents& extents = extents_;
    const std::int32_t line = document_->pGetCaretLine();
    const std::int32_t column = document_->pGetCaretColumn();
    // After a key, ScrollAfterKey decides the scroll from the last key and whether the extents
    // changed.
    if (change.keyed) {
        const bool extentsChanged =
            extents.lineCount != extentsBefore.lineCount || extents.longestLine != extentsBefore.longestLine;
        place_ = ScrollAfterKey(place_, layout_, extents, document_->pGetLastKey(), extentsChanged, line, column);
    } else if (change.moved && follow_ == Follow::Caret && !replaced) {
        place_ = KeepCaretVisible(place_, layout_, extents, line, column);
    }
    StorePlace();
    UpdateBars(BarKeep::Value);
    if (change.moved || change.keyed) RestartCaretBlink();

    const Shown before = shown_;
    shown_ = ShownNow();
    // A new layout or place means every row moved, so the whole widget is repainted.
    if (!SameLayout(layoutBefore, layout_) || !SamePlace(placeBefore, place_)) {
        update();
    } else {
        if (textChanged) {
            // Lines that moved: everything from the first change down, numbers in the gutter too.
            UpdateLines(dirtyFirst_, dirtyShift_ != LineShift::None ? place_.firstVisibleLine + layout_.linesInView
                                                                    : dirtyLast_);
        }
        // Both the old and new caret lines are repainted for the line highlight and gutter shade.
        if (before.caretLine != shown_.caretLine || change.moved || change.keyed) {
            UpdateLines(before.caretLine, before.caretLine);
            UpdateLines(shown_.caretLine, shown_.caretLine);
        }
        // Both the old and the new selection are repainted, covering spans that shrank as well as
        // spans that grew.
        if (change.selectionChanged) {
            for (const TextSpan& span : {before.selection, shown_.selection})
                if (!span.empty()) UpdateLines(span.startLine, span.endLine);
        }
        // The error underline sits on the next line's top edge, so each mark repaints its line and
        // the one below.
        if (before.errorLine != shown_.errorLine) {
            for (std::int32_t mark : {before.errorLine, shown_.errorLine})
                if (mark >= 0) UpdateLines(mark, mark + 1);
        }
        if (!SameThumb(vbarBefore, vbar_)) update(layout_.vbar.x, layout_.vbar.y, layout_.vbar.width, layout_.vbar.height);
        if (!SameThumb(hbarBefore, hbar_)) update(layout_.hbar.x, layout_.hbar.y, layout_.hbar.width, layout_.hbar.height);
    }
    // The pending range is cleared only after it has been used for repainting.
    dirtyFirst_ = dirtyLast_ = -1;
    dirtyShift_ = LineShift::None;
    refreshStatus();
}

// Updates only the error line in shown_, leaving the caret and selection baseline for the next
// CaretMoved.
void ctlEditorView::ErrorMarkChanged()
{
    if (!document_) return;
    const std::int32_t before = shown_.errorLine;
    shown_.errorLine = document_->pGetErrorLine();
    // The underline lies on the boundary below the line.
    for (std::int32_t mark : {before, shown_.errorLine})
        if (mark >= 0) UpdateLines(mark, mark + 1);
}

std::pair<int, int> ctlEditorView::TextPixel(std::int32_t line, std::int32_t column) const
{
    const PixelPoint at = CellPixel(layout_, line, column, place_);
    return {at.x, at.y};
}

ctlEditorView::Shown ctlEditorView::ShownNow() const
{
    Shown s;
    // Without a document the default Shown is returned.
    if (!document_) return s;
    s.caretLine = document_->pGetCaretLine();
    s.selection = document_->pGetSelectionSpan();
    s.errorLine = document_->pGetErrorLine();
    return s;
}

QRect ctlEditorView::lineRect(std::int32_t line) const
{
    const std::int32_t first = place_.firstVisibleLine;
    // Returns an empty rectangle outside the view; the row just past the last full one is accepted
    // because it may be partly visible.
    if (line < first || line > first + layout_.linesInView) return {};
    const int top = LineTopY(layout_, line, first);
    // The gutter's number sits a pixel lower and the caret may reach past the row: a few more.
    const QRect band(0, layout_.text.y, layout_.vbar.x, layout_.gutter.height);
    return QRect(0, top - 1, layout_.vbar.x, layout_.lineHeight + 4).intersected(band);
}

void ctlEditorView::UpdateLines(std::int32_t first, std::int32_t last)
{
    const std::int32_t top = place_.firstVisibleLine;
    const std::int32_t bottom = top + layout_.linesInView;
    first = std::max(first, top);
    last = std::min(last, bottom);
    if (first > last) return;
    // The union of the first and last rows covers every row between them.
    update(lineRect(first).united(lineRect(last)));
}

void ctlEditorView::UpdateCaret()
{
    if (!document_) return;
    const PixelPoint at = CaretPixel(layout_, document_->pGetCaretLine(), document_->pGetCaretColumn(), place_);
    // The same one-pixel strip DrawCaret fills, clipped to the text area.
    update(QRect(at.x, at.y, 1, ZoomFontHeight(zoomStep_) + 1)
               .intersected(QRect(layout_.text.x, layout_.text.y, layout_.text.width, layout_.text.height)));
}

int ctlEditorView::pZoomIn()
{
    // Returns 0 at the limit and 1 after a change; Offset keeps each thumb in place while the cell
    // size changes.
    if (zoomStep_ >= kZoomStepMax) return 0;
    ++zoomStep_;
    LayOut(BarKeep::Offset);
    update();
    refreshStatus();
    emit viewChanged();
    return 1;
}

int ctlEditorView::pZoomOut()
{
    if (zoomStep_ <= kZoomStepMin) return 0;
    --zoomStep_;
    LayOut(BarKeep::Offset);
    update();
    refreshStatus();
    emit viewChanged();
    return 1;
}

int ctlEditorView::pZoomReset()
{
    // Returns 0 when already at the default zoom.
    if (zoomStep_ == 0) return 0;
    zoomStep_ = 0;
    LayOut(BarKeep::Offset);
    update();
    refreshStatus();
    emit viewChanged();
    return 1;
}

void ctlEditorView::pScrollTo(double value, ScrollAxis axis)
{
    ScrollBarRecord& bar = axis == ScrollAxis::Vertical ? vbar_ : hbar_;
    // The bar takes the value first and the view reads it back, so the place and thumb agree after
    // any limits the bar applies.
    bar.SetValue(value);
    ApplyBarValue(axis);
}

void ctlEditorView::ApplyBarValue(ScrollAxis axis)
{
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
    // Only the axis given is read from its bar; the other keeps its value.
    if (axis == ScrollAxis::Vertical) place_.firstVisibleLine = vbar_.ScrollValue();
    else place_.firstVisibleColumn = hbar_.ScrollValue();
    place_ = ClampPlace(place_, layout_, extents);
    StorePlace();
    update();
    emit viewChanged();
}

void ctlEditorView::resizeEvent(QResizeEvent*)
{
    // Too small a surface to lay anything out in: keep the last layout.
    if (height() < kSurfaceMinHeight) return;
    LayOut(BarKeep::Offset);
    update();
}

// ---- error line ----

std::int32_t ctlEditorView::pHighlightLine(std::int32_t lineNumber, ErrorFlag flag)
{
    if (!document_) return -1;
    // The line is placed third from the top here, not by the caret's rules.
    const Follow follow = std::exchange(follow_, Follow::InPlace);
    // The free function receives place_ and the layout and returns a line; without a document -1
    // is returned.
    const std::int32_t line = pennix::pHighlightLine(*document_, place_, layout_, lineNumber, flag);
    follow_ = follow;
    StorePlace();
    UpdateBars(BarKeep::Value);
    RestartCaretBlink();
    update();
    emit viewChanged();
    return line;
}

ErrorLinePos ctlEditorView::pGetErrorLinePos() const
{
    return document_ ? pennix::pGetErrorLinePos(*document_, layout_, place_) : ErrorLinePos{};
}

void ctlEditorView::pErrorClear()
{
    if (document_) document_->pClearErrorMark();
}

std::int32_t ctlEditorView::errorLine() const { return document_ ? document_->pGetErrorLine() : -1; }

// ---- mouse ----

ScrollBarRecord* ctlEditorView::BarAt(const QPoint& pos, int* along)
{
    // The vertical bar is tested first, and the horizontal one only while it is shown; along is
    // the pointer's pixel offset from the bar's start and stays unset when nullptr is returned.
    if (layout_.vbar.contains(pos.x(), pos.y())) {
        *along = pos.y() - layout_.vbar.y;
        return &vbar_;
    }
    if (layout_.hbarShown && layout_.hbar.contains(pos.x(), pos.y())) {
        *along = pos.x() - layout_.hbar.x;
        return &hbar_;
    }
    return nullptr;
}

namespace {

int ButtonCode(Qt::MouseButton button)
{
    // Any other button gives 0, which the callers ignore.
    if (button == Qt::LeftButton) return kButtonLeft;
    if (button == Qt::RightButton) return kButtonRight;
    return 0;
}

int ShiftMaskOf(Qt::KeyboardModifiers mods)
{
    // Shift, Ctrl and Alt each add their own mask bit.
    return (mods.testFlag(Qt::ShiftModifier) ? kMaskShift : 0) | (mods.testFlag(Qt::ControlModifier) ? kMaskCtrl : 0) |
           (mods.testFlag(Qt::AltModifier) ? kMaskAlt : 0);
}

}  // namespace

void ctlEditorView::mousePressEvent(QMouseEvent* event)
{
    int along = 0;
    ScrollBarRecord* bar = BarAt(event->position().toPoint(), &along);
    // A press outside the bars goes to the text; textPress_ then routes the following moves and
    // releases to the text as well.
    if (!bar && !captured_) {
        const int button = ButtonCode(event->button());
        if (button == 0) return;
        textPress_ = true;
        TextMouseEvent(TextMouseKind::Down, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
    // Bars react only to the left button; captured_ keeps the bar until release, so a drag
    // continues even outside it.
    if (event->button() != Qt::LeftButton || !bar) return;
    captured_ = bar;
    const bool changed = bar->Press(along);
    if (changed) ApplyBarValue(bar == &vbar_ ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
    update();
}

void ctlEditorView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    lastMouse_ = pos;
    if (captured_) {
        // While captured, the offset is measured along the captured bar even when the pointer has
        // left it.
        const int along = captured_ == &vbar_ ? pos.y() - layout_.vbar.y : pos.x() - layout_.hbar.x;
        if (captured_->Move(along)) ApplyBarValue(captured_ == &vbar_ ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
        update();
        return;
    }
    // A text drag continues only while the left button stays down.
    if (textPress_ && event->buttons().testFlag(Qt::LeftButton)) {
        TextMouseEvent(TextMouseKind::Move, kButtonLeft, ShiftMaskOf(event->modifiers()), pos);
        return;
    }
    int along = 0;
    ScrollBarRecord* bar = BarAt(pos, &along);
    // A bar the pointer is no longer over drops its hover state.
    for (ScrollBarRecord* other : {&vbar_, &hbar_})
        if (other != bar && other->hovering && other->Leave()) update();
    if (!bar) return;
    const auto before = bar->partStates;
    // On hover only the change in part states matters; Move's return value is not used here.
    bar->Move(along);
    // The timer notices when the pointer leaves the widget, since leaveEvent only resets
    // lastMouse_.
    if (!hoverTimer_.isActive()) hoverTimer_.start();
    if (bar->partStates != before) update();
}

void ctlEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (textPress_) {
        const int button = ButtonCode(event->button());
        // Text routing ends only when no button remains held, e.g. releasing left while right is
        // down keeps it.
        if (event->buttons() == Qt::NoButton) textPress_ = false;
        if (button != 0)
            TextMouseEvent(TextMouseKind::Up, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
    // A release with no text press and no captured bar does nothing.
    if (!captured_) return;
    const QPoint pos = event->position().toPoint();
    const int along = captured_ == &vbar_ ? pos.y() - layout_.vbar.y : pos.x() - layout_.hbar.x;
    captured_->Release(along);
    captured_ = nullptr;
    update();
}

void ctlEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    int along = 0;
    ScrollBarRecord* bar = BarAt(event->position().toPoint(), &along);
    // Qt delivers a double click in place of the second press, so it is routed the same way as a
    // press.
    if (!bar && !captured_) {
        const int button = ButtonCode(event->button());
        if (button == 0) return;
        textPress_ = true;
        TextMouseEvent(TextMouseKind::DoubleClick, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (bar && bar->DoubleClick(along)) ApplyBarValue(bar == &vbar_ ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
}

void ctlEditorView::TextMouseEvent(TextMouseKind kind, int button, int shiftMask, QPoint pos)
{
    // The owner hears first (it closes its menu), as a click anywhere on the text would.
    emit TextMouse(kind, button, shiftMask, pos);
    if (document_) {
        clsEditorBox& doc = *document_;
        // Converts the pointer's pixel position into a line and column.
        const TextPoint at = HitTestText(layout_, place_, pos.x(), pos.y());
        // A press or click leaves the view where it is; a drag beyond the text scrolls it along.
        const bool outside = !layout_.text.contains(pos.x(), pos.y());
        const Follow follow = std::exchange(follow_, kind == TextMouseKind::Move && outside ? Follow::Caret : Follow::InPlace);
        switch (kind) {
        case TextMouseKind::Down:
            // A press soon after a double click is the third click: it selects the line.
            if (button == kButtonLeft && tripleClickTimer_.isActive()) {
                tripleClickTimer_.stop();
                doc.pMouseTripleClick();
            } else {
                doc.pMouseDown(button, shiftMask, at);
            }
            break;
        case TextMouseKind::Move: doc.pMouseMove(button, shiftMask, at); break;
        case TextMouseKind::Up: doc.pMouseUp(button, shiftMask, at); break;
        case TextMouseKind::DoubleClick:
            // The second press is passed on first, then for the left button the double click,
            // which also opens the triple-click window.
            doc.pMouseDown(button, shiftMask, at);
            if (button == kButtonLeft) {
                doc.pMouseDblClick(button, shiftMask, at);
                tripleClickTimer_.start();
            }
            break;
        }
        // Restores the previous mode, which the document's caret handling during the call has
        // already seen.
        follow_ = follow;
        // A drag outside the text leaves the blink alone; every other action restarts it and
        // repaints the caret.
        if (kind != TextMouseKind::Move || !outside) {
            RestartCaretBlink();
            UpdateCaret();
        }
    }
}

void ctlEditorView::leaveEvent(QEvent*)
{
    // A point outside both bars, so the next hover tick clears their hover states.
    lastMouse_ = QPoint(-1, -1);
}

void ctlEditorView::pViewScrollsTick()
{
    bool anyHovering = false;
    // A pressed bar stays hovered even when the pointer is outside it; the timer stops once
    // neither bar hovers.
    for (auto [bar, rect] : {std::pair{&hbar_, layout_.hbar}, std::pair{&vbar_, layout_.vbar}}) {
        if (!bar->hovering) continue;
        if (!bar->pressing && !rect.contains(lastMouse_.x(), lastMouse_.y())) {
            bar->Leave();
            update();
        } else {
            anyHovering = true;
        }
    }
    if (!anyHovering) hoverTimer_.stop();
}

void ctlEditorView::wheelEvent(QWheelEvent* event)
{
    // Touchpads send parts of a notch; they add up until a whole one is there.
    wheelRemainder_ += event->angleDelta().y();
    // 120 units make one notch: two touchpad events of 60 give one notch, and 200 gives one notch
    // with 80 carried; division truncates towards zero, so -200 gives -1 with -80 carried.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    event->accept();
    if (notches == 0) return;
    const double before = vbar_.value;
    // A forward wheel turn lowers the bar value and scrolls up by one line per notch.
    vbar_.SetValue(vbar_.value - notches);
    if (vbar_.value != before) ApplyBarValue(ScrollAxis::Vertical);
}

void ctlEditorView::changeEvent(QEvent* event)
{
    // On activation changes the caret restarts its blink and the whole widget is repainted.
    if (event->type() == QEvent::ActivationChange) {
        RestartCaretBlink();
        update();
    }
    QWidget::changeEvent(event);
}

// ---- painting ----

void ctlEditorView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintSurface(p, caretShown() ? CaretDrawing::Shown : CaretDrawing::Hidden, event->region());
}

void ctlEditorView::paintSurface(QPainter& p, CaretDrawing caret, const QRegion& area)
{
    // An empty area means the whole widget; the drawing helpers test paintArea_ to skip rows
    // outside it.
    paintArea_ = area.isEmpty() ? QRegion(rect()) : area;
    auto wanted = [this](const ViewRect& r) { return paintArea_.intersects(QRect(r.x, r.y, r.width, r.height)); };
    // The gutter colour covers everything from the ruler down, so any spot no later part paints
    // keeps it.
    p.fillRect(QRect(0, kRulerTop, width(), std::max(0, height() - kRulerTop)), Rgb(colors_.LineNumBack));
    // Order matters: text over background, gutter and bars over text, and the caret last on top.
    if (wanted(layout_.ruler)) DrawRuler(p);
    DrawBackground(p);
    DrawText(p);
    DrawGutter(p);
    if (wanted(layout_.status)) DrawStatus(p);
    if (wanted(layout_.vbar)) DrawBar(p, vbar_, layout_.vbar);
    if (layout_.hbarShown && wanted(layout_.hbar)) DrawBar(p, hbar_, layout_.hbar);
    if (caret == CaretDrawing::Shown) DrawCaret(p);
}

void ctlEditorView::DrawRuler(QPainter& p)
{
    p.fillRect(QRect(0, kRulerTop, width(), kRulerHeight), kRulerFill);
    const QFont label = MakeFont("Consolas", 10);
    p.setFont(label);
    const int cw = layout_.charWidth;
    // Labels every tenth column from 10 to 150; three-digit labels move two cells left and
    // two-digit ones a cell plus 3 pixels, roughly centring each on its tick; 10 to 80 are black
    // and the rest dimmed.
    for (int n = 1; n <= 15; ++n) {
        const int x = ColumnX(layout_, 10 * n, 0);
        const int labelX = x - (n >= 10 ? 2 * cw : cw + 3);
        p.setPen(n <= 8 ? QColor(Qt::black) : kRulerLabelDim);
        p.drawText(QRect(labelX, kRulerTop - 1, 4 * cw, 12), Qt::AlignLeft | Qt::AlignTop, QString::number(10 * n));
    }
    // Ticks after the labels: a wider font than the measured "0" must not hide them.
    for (int n = 1; n <= 15; ++n) p.fillRect(QRect(ColumnX(layout_, 10 * n, 0), kRulerTop, 1, 9), Qt::black);
}

void ctlEditorView::DrawBackground(QPainter& p)
{
    const ViewRect& t = layout_.text;
    // The background reaches 3 pixels below the text area.
    p.fillRect(QRect(t.x, t.y, t.width, t.height + 3), Rgb(colors_.Background));
    p.save();
    p.setClipRect(QRect(t.x, t.y, t.width, t.height));
    // The shown-limit band is one pixel wide and the limit band two; a setting of 0 or less draws
    // neither.
    if (lineLenLimitShown_ > 0) p.fillRect(QRect(ColumnX(layout_, lineLenLimitShown_, 0), t.y, 1, t.height), Rgb(colors_.Band));
    if (lineLenLimit_ > 0) p.fillRect(QRect(ColumnX(layout_, lineLenLimit_, 0), t.y, 2, t.height), Rgb(colors_.Band));
    p.restore();
}

void ctlEditorView::DrawText(QPainter& p)
{
    if (!document_) return;
    const ViewRect& t = layout_.text;
    const QRect area(t.x, t.y, t.width, t.height);
    p.save();
    p.setClipRect(area);
    const clsEditorBox& doc = *document_;
    const ContentExtents extents = doc.pGetContentExtents();
    const std::int32_t first = place_.firstVisibleLine;
    const int lh = layout_.lineHeight;
    const int cw = layout_.charWidth;

    if (lineHighlight_) {
        const int y = LineTopY(layout_, doc.pGetCaretLine(), first);
        p.fillRect(QRect(t.x, y, t.width, lh).intersected(area), Rgb(colors_.Band));
    }
    const std::int32_t errorLine = doc.pGetErrorLine();
    if (errorLine >= 0) {
        // The underline is drawn at the top of the next line's row, and only when that row lies in
        // the text area.
        const int y = LineTopY(layout_, errorLine + 1, first);
        if (y >= t.y && y < t.y + t.height) p.fillRect(QRect(t.x, y, t.width, 1), kErrorRed);
    }

    QFont font = MakeFont("Consolas", ZoomFontHeight(zoomStep_));
    // Glyphs advance by fractions of a pixel; runs are placed on whole character cells, so each
    // glyph is made to advance exactly one cell.
    font.setLetterSpacing(QFont::AbsoluteSpacing, cw - QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')));
    p.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    const TextSpan selection = doc.pGetSelectionSpan();
    const QColor selected = Rgb(colors_.Selected);
    const QColor selectedBack = Rgb(colors_.SelectedBack);
    const std::int32_t firstColumn = place_.firstVisibleColumn;
    // One more column than fits, so a partly visible last column is still drawn.
    const std::int32_t columns = layout_.columnsInView + 1;

    std::string chars;
    std::vector<unsigned char> classes;
    QString run;
    // Lines past the end of the document are not drawn.
    const std::int32_t lastLine = std::min(extents.lineCount, first + layout_.linesInView);
    for (std::int32_t line = first; line < lastLine; ++line) {
        const int y = LineTopY(layout_, line, first);
        if (!paintArea_.intersects(QRect(t.x, y, t.width, lh))) continue;
        // Only the columns in view are read; each comes with its token's colour class.
        const std::int32_t count = doc.pGetLineText(line, firstColumn, columns, chars, &classes);
        if (count <= 0) continue;
        // The first column drawn: the view's first column, or the line's end when the line is
        // shorter.
        const std::int32_t from = std::min(doc.pGetLineLength(line), firstColumn);
        // Selected columns of this line: [selFrom, selTo).
        std::int32_t selFrom = 0;
        std::int32_t selTo = 0;
        if (!selection.empty() && line >= selection.startLine && line <= selection.endLine) {
            selFrom = line == selection.startLine ? selection.startColumn : 0;
            // INT32_MAX marks a selection that runs on past this line's end.
            selTo = line == selection.endLine ? selection.endColumn : INT32_MAX;
        }
        auto isSelected = [&](std::size_t i) {
            // Computed in 64 bits so adding the index to the start column cannot overflow.
            const std::int64_t column = std::int64_t{from} + static_cast<std::int64_t>(i);
            return column >= selFrom && column < selTo;
        };
        int x = ColumnX(layout_, from, firstColumn);
        std::size_t runStart = 0;
        const auto n = static_cast<std::size_t>(count);
        // Running i up to n flushes the last run; the i == n test comes first, so classes[n] is
        // never read.
        for (std::size_t i = 0; i <= n; ++i) {
            const bool flush = i == n || i - runStart >= kRunMax || isSelected(i) != isSelected(runStart) ||
                               (!isSelected(i) && classes[i] != classes[runStart]);
            if (flush && i > runStart) {
                // The run's width is its length in cells, which the letter spacing set above keeps
                // exact.
                const int w = static_cast<int>(i - runStart) * cw;
                if (isSelected(runStart)) {
                    p.fillRect(QRect(x, y, w, lh), selectedBack);
                    p.setPen(selected);
                } else {
                    p.setPen(Rgb(EditorColorsForClass(colors_, classes[runStart])));
                }
                run = QString::fromLatin1(chars.data() + runStart, static_cast<qsizetype>(i - runStart));
                p.drawText(x, y + ascent, run);
                x += w;
                runStart = i;
            }
        }
    }
    p.restore();
}

void ctlEditorView::DrawGutter(QPainter& p)
{
    const ViewRect& g = layout_.gutter;
    
    p.fillRect(QRect(g.x, g.y, g.width, g.height), Rgb(colors_.LineNumBack));
    const std::int32_t first = place_.firstVisibleLine;
    const std::int32_t lineCount = document_ ? document_->pGetContentExtents().lineCount : 1;
    const std::int32_t caretLine = document_ ? document_->pGetCaretLine() : 0;
    const int lh = layout_.lineHeight;
    const QRect textRows(g.x, layout_.text.y, g.width, layout_.text.height);
    // The caret's row in the gutter is shaded, cut to the text rows.
    if (caretLine >= first && caretLine < first + layout_.linesInView)
        p.fillRect(QRect(g.x, LineTopY(layout_, caretLine, first), g.width, lh).intersected(textRows),
                   Rgb(colors_.LineNumBackShade20));
    p.save();
    p.setClipRect(QRect(g.x, g.y, g.width, g.height));
    p.setFont(MakeFont("Arial Narrow", GutterFontHeight(ZoomFontHeight(zoomStep_))));
    const int digits = GutterDigits(lineCount);
    const int right = 3 + layout_.gutterWidth - layout_.gutterPad;
    // Every row in view gets a number, including rows past the document's end, which use the
    // faintest colour.
    for (std::int32_t i = 0; i < layout_.linesInView; ++i) {
        const std::int32_t line = first + i;
        // Rows sit 3 pixels lower than the text rows, matching the extra room lineRect allows.
        if (!paintArea_.intersects(QRect(g.x, layout_.text.y + 3 + i * lh, g.width, lh))) continue;
        ViewRgb colour = colors_.LineNum;
        if (line == caretLine) colour = colors_.LineNumShade20;
        else if (line >= lineCount) colour = colors_.LineNumShade70;
        p.setPen(Rgb(colour));
        const int y = layout_.text.y + 3 + i * lh;
        p.drawText(QRect(g.x, y, right - g.x, lh), Qt::AlignRight | Qt::AlignTop,
                   QString::fromStdString(GutterNumber(line + 1, digits)));
    }
    p.restore();
}

void ctlEditorView::DrawStatus(QPainter& p)
{
    const ViewRect& s = layout_.status;
    const QRect bar(s.x, s.y, s.width, s.height);
    p.fillRect(bar, Rgb(colors_.StatusBack));
    p.setPen(Rgb(colors_.StatusText));
    p.setFont(MakeFont("Arial Narrow", 12));
    p.save();
    // Everything ends before the host's controls at the right end, if any, else at the bar's end.
    constexpr int kReserveGap = 4;
    // With a reserve r the end is s.x + s.width + 3 - r - 4, e.g. a bar at 0 of width 800 with r =
    // 100 ends at 699, never past the bar's own end.
    const int end = statusReserve_ > 0 ? std::min(bar.right() + 1, s.x + s.width + 3 - statusReserve_ - kReserveGap)
                                       : bar.right() + 1;
    p.setClipRect(QRect(bar.left(), bar.top(), std::max(0, end - bar.left()), bar.height()));
    const QFontMetrics metrics(p.font());
    for (const ViewStatusItem& item : status_) {
        const int left = bar.left() + item.x;
        // Items starting beyond the end are skipped, and an item elided down to a lone ellipsis is
        // not drawn.
        if (left >= end) continue;
        const QString text = metrics.elidedText(QString::fromStdString(item.text), Qt::ElideRight, end - left);
        if (text.isEmpty() || text == QStringLiteral("\u2026")) continue;
        p.drawText(QRect(left, bar.top(), end - left, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The mode's picture, one pixel below the bar's top; the Python pictures have a second drawing
    // that stays visible on a light bar.
    static const struct {
        const char* name;
        int x;
        bool lightVariant;
    } kModePictures[] = {{"mode_python", 415, true}, {"mode_circuit", 425, true}, {"mode_gcode", 417, false},
                         {"mode_text", 408, false}};
    // Modes 0 to 3 index the picture table; any other value draws no picture.
    if (statusMode_ >= 0 && statusMode_ < 4) {
        const auto& pic = kModePictures[statusMode_];
        const ViewRgb back = colors_.StatusBack;
        // Luma with weights 299, 587 and 114; a background of 0x202060 gives (32*299 + 32*587 +
        // 96*114) / 1000 = 39, a dark bar, so no light variant.
        const bool light = (((back >> 16) & 0xFF) * 299 + ((back >> 8) & 0xFF) * 587 + (back & 0xFF) * 114) / 1000 > 140;
        const std::string name = std::string(pic.name) + (light && pic.lightVariant ? "_light" : "");
        const QPixmap picture = MenuPicture(name, devicePixelRatioF());
        const int pictureRight = bar.left() + pic.x + static_cast<int>(std::ceil(picture.deviceIndependentSize().width()));
        // The picture is drawn only if it loaded and fits wholly before the end.
        if (!picture.isNull() && pictureRight <= end) p.drawPixmap(bar.left() + pic.x, bar.top() + 1, picture);
    }
    p.restore();
}

void ctlEditorView::setStatusReserve(int pixels)
{
    // A negative reserve counts as none; an unchanged value skips the repaint.
    pixels = std::max(0, pixels);
    if (pixels == statusReserve_) return;
    statusReserve_ = pixels;
    update(layout_.status.x, layout_.status.y, layout_.status.width, layout_.status.height);
}

void ctlEditorView::setStatusMode(int mode)
{
    // An unchanged mode skips the repaint of the status bar.
    if (mode == statusMode_) return;
    statusMode_ = mode;
    update(layout_.status.x, layout_.status.y, layout_.status.width, layout_.status.height);
}

void ctlEditorView::DrawBar(QPainter& p, const ScrollBarRecord& bar, const ViewRect& rect)
{
    // A bar of zero size, such as a hidden horizontal one, is not drawn.
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool vertical = bar.vertical();
    const bool flat = bar.style == 2;
    const ViewRgb back = colors_.Background;
    // Track, arrow and thumb colours are shifted from the text background by 12 to 120; state 0 to
    // 2 picks a stronger shade for each higher state.
    const QColor track = Rgb(ShiftTowardsMiddle(back, 12));
    const QColor shades[3] = {Rgb(ShiftTowardsMiddle(back, 60)), Rgb(ShiftTowardsMiddle(back, 90)),
                              Rgb(ShiftTowardsMiddle(back, 120))};
    auto partRect = [&](ScrollBarPart part) {
        const int start = bar.PartStart(part);
        const int len = bar.PartLength(part);
        return vertical ? QRect(rect.x, rect.y + start, rect.width, len) : QRect(rect.x + start, rect.y, len, rect.height);
    };
    auto state = [&](ScrollBarPart part) { return std::clamp(bar.partStates[static_cast<std::size_t>(part)], 0, 2); };

    p.save();
    p.setClipRect(QRect(rect.x, rect.y, rect.width, rect.height));
    p.setRenderHint(QPainter::Antialiasing, !flat);
    p.fillRect(QRect(rect.x, rect.y, rect.width, rect.height), track);
    for (ScrollBarPart part : {ScrollBarPart::TrackBefore, ScrollBarPart::TrackAfter})
        if (state(part) > 0) p.fillRect(partRect(part), Rgb(ShiftTowardsMiddle(back, 20 + 10 * state(part))));

    // Arrows: a triangle pointing away from the thumb.
    for (ScrollBarPart part : {ScrollBarPart::StartArrow, ScrollBarPart::EndArrow}) {
        const QRectF r = partRect(part);
        const QColor colour = shades[state(part)];
        if (state(part) > 0) p.fillRect(r, Rgb(ShiftTowardsMiddle(back, 25)));
        const QPointF c = r.center();
        const double a = 4.0;
        QPainterPath tri;
        const bool toStart = part == ScrollBarPart::StartArrow;
        if (vertical) {
            const double tip = toStart ? -a : a;
            tri.moveTo(c.x(), c.y() + tip);
            tri.lineTo(c.x() - a, c.y() - tip);
            tri.lineTo(c.x() + a, c.y() - tip);
        } else {
            const double tip = toStart ? -a : a;
            tri.moveTo(c.x() + tip, c.y());
            tri.lineTo(c.x() - tip, c.y() - a);
            tri.lineTo(c.x() - tip, c.y() + a);
        }
        tri.closeSubpath();
        p.fillPath(tri, colour);
    }

    // Thumb: two 8-pixel caps around a stretched middle; Bubble rounds the caps.
    const QRectF thumb = QRectF(partRect(ScrollBarPart::Thumb)).adjusted(vertical ? 3 : 0, vertical ? 0 : 3,
                                                                          vertical ? -3 : 0, vertical ? 0 : -3);
    const QColor thumbColour = shades[state(ScrollBarPart::Thumb)];
    if (flat) {
        p.fillRect(thumb, thumbColour);
    } else {
        QPainterPath path;
        path.addRoundedRect(thumb, kScrollThumbCap - 2, kScrollThumbCap - 2);
        p.fillPath(path, thumbColour);
    }
    p.restore();
}

void ctlEditorView::DrawCaret(QPainter& p)
{
    if (!document_) return;
    const PixelPoint at = CaretPixel(layout_, document_->pGetCaretLine(), document_->pGetCaretColumn(), place_);
    const ViewRect& t = layout_.text;
    const QRect caret(at.x, at.y, 1, ZoomFontHeight(zoomStep_) + 1);
    // The caret uses the normal text colour, clipped to the text area exactly as UpdateCaret's
    // strip.
    p.fillRect(caret.intersected(QRect(t.x, t.y, t.width, t.height)), Rgb(colors_.Normal));
}

}  // namespace pennix

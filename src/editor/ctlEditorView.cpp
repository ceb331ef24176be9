#include "editor/ctlEditorView.h"

#include "editor/clsEditorBox.h"
#include "editor/modEditor.h"
#include "platform/Fonts.h"
#include "settings/SettingsRecord.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>

namespace pennix {

namespace {

constexpr int kRunMax = 200;
constexpr int kHoverTickMs = 250;
const QColor kRulerFill(208, 208, 208);
const QColor kRulerLabelDim(96, 96, 96);
const QColor kErrorRed(255, 0, 0);

QColor Rgb(ViewRgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The colour array that the syntax colouring keeps beside the text, one code per buffer byte,
// when the document offers one; null draws everything in Normal.
template <typename Doc>
const unsigned char* ColorCodesOf(const Doc& doc)
{
    if constexpr (requires { doc.pGetColorBfr(); }) {
        const auto& codes = doc.pGetColorBfr();
        if constexpr (requires { codes.data(); codes.size(); }) {
            return codes.size() >= static_cast<std::size_t>(doc.pGetBfrSize()) ? codes.data() : nullptr;
        } else {
            return codes;
        }
    } else {
        return nullptr;
    }
}

}  // namespace

ctlEditorView::ctlEditorView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ctlEditorView");
    // Keys belong to the main window, which routes them to the document.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    hoverTimer_.setInterval(kHoverTickMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ctlEditorView::pViewScrollsTick);
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        update(layout_.text.x, layout_.text.y, layout_.text.width, layout_.text.height);
    });
    vbar_.smallStep = 1;
    hbar_.smallStep = 2;

    RestartCaretBlink();
    LayOut(BarKeep::Value);
}

void ctlEditorView::RestartCaretBlink()
{
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 or less means a caret that does not blink.
    if (flash > 0) caretTimer_.start(flash / 2);
    else caretTimer_.stop();
}

void ctlEditorView::setDocument(const clsEditorBox* document)
{
    StorePlace();
    document_ = document;
    mutableDocument_ = nullptr;
    LoadPlace();
}

void ctlEditorView::setDocument(clsEditorBox* document)
{
    StorePlace();
    document_ = document;
    mutableDocument_ = document;
    LoadPlace();
}

void ctlEditorView::LoadPlace()
{
    place_ = document_ ? document_->pGetViewPlace() : ViewPlace{};
    seenCaretPtr_ = document_ ? document_->pGetCaretPtr() : -1;
    seenEditCnt_ = document_ ? document_->pGetEditCnt() : -1;
    seenKeySerial_ = document_ ? document_->pGetLastKey().serial : 0;
    seenExtents_ = document_ ? document_->pGetContentExtents() : ContentExtents{};
    LayOut(BarKeep::Value);
    update();
}

void ctlEditorView::StorePlace()
{
    if (mutableDocument_) mutableDocument_->pSetViewPlace(place_);
}

void ctlEditorView::setStatus(std::vector<ViewStatusItem> items)
{
    status_ = std::move(items);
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
    const int fh = ZoomFontHeight(zoomStep_);
    const QFontMetrics text(MakeFont("Consolas", fh));
    const int gfh = GutterFontHeight(fh);
    const QFontMetrics gutter(MakeFont("Arial Narrow", gfh));
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
    // A hidden widget gets its resize event only when shown, so the size is read here.
    if (height() >= kSurfaceMinHeight) {
        formWidth_ = width();
        formHeight_ = height();
    }
    LayoutInput in;
    in.surfaceWidth = formWidth_;
    in.surfaceHeight = formHeight_;
    in.charWidth = text.horizontalAdvance(QLatin1Char('0'));
    in.lineHeight = text.height();
    in.gutterTextWidth = gutter.horizontalAdvance(QString(GutterDigits(extents.lineCount), QLatin1Char('0')));
    in.gutterPad = GutterPad(gfh);
    in.longestLine = extents.longestLine;
    layout_ = LayOutView(in);
    place_ = ClampPlace(place_, layout_, extents);
    StorePlace();
    UpdateBars(keep);
}

void ctlEditorView::UpdateBars(BarKeep keep)
{
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
    const auto how = keep == BarKeep::Offset ? ScrollBarRecord::KeepThumb::Offset : ScrollBarRecord::KeepThumb::Value;
    vbar_.SetSize(layout_.vbar.width, layout_.vbar.height);
    vbar_.SetContent(place_.firstVisibleLine, extents.lineCount + 2.0, layout_.linesInView, how);
    hbar_.SetSize(layout_.hbar.width, layout_.hbar.height);
    hbar_.SetContent(place_.firstVisibleColumn, extents.longestLine + 2.0, layout_.columnsInView, how);
    if (keep == BarKeep::Offset) {
        // The thumb kept its place; the view follows the value it now stands for.
        place_.firstVisibleLine = vbar_.ScrollValue();
        if (layout_.hbarShown) place_.firstVisibleColumn = hbar_.ScrollValue();
        place_ = ClampPlace(place_, layout_, extents);
        StorePlace();
    }
}

void ctlEditorView::pRefresh()
{
    if (document_) {
        const ContentExtents extents = document_->pGetContentExtents();
        // An edit may bring or take the horizontal bar, or a digit of the gutter.
        LayOut(BarKeep::Value);
        const std::int32_t caretPtr = document_->pGetCaretPtr();
        const std::int32_t editCnt = document_->pGetEditCnt();
        const KeyRecord& key = document_->pGetLastKey();
        const bool keyed = key.serial != seenKeySerial_;
        if (keyed || caretPtr != seenCaretPtr_ || editCnt != seenEditCnt_) {
            seenCaretPtr_ = caretPtr;
            seenEditCnt_ = editCnt;
            seenKeySerial_ = key.serial;
            const std::int32_t line = document_->pGetCaretLine();
            const std::int32_t column = document_->pGetCaretColumn();
            if (keyed) {
                const bool extentsChanged =
                    extents.lineCount != seenExtents_.lineCount || extents.longestLine != seenExtents_.longestLine;
                place_ = ScrollAfterKey(place_, layout_, extents, key, extentsChanged, line, column);
            } else {
                place_ = KeepCaretVisible(place_, layout_, extents, line, column);
            }
            StorePlace();
            UpdateBars(BarKeep::Value);
            RestartCaretBlink();
        }
        seenExtents_ = extents;
    }
    update();
}

void ctlEditorView::pRefreshInPlace()
{
    if (document_) {
        seenCaretPtr_ = document_->pGetCaretPtr();
        seenEditCnt_ = document_->pGetEditCnt();
        RestartCaretBlink();
    }
    pRefresh();
}

int ctlEditorView::pZoomIn()
{
    if (zoomStep_ >= kZoomStepMax) return 0;
    ++zoomStep_;
    LayOut(BarKeep::Offset);
    update();
    emit viewChanged();
    return 1;
}

int ctlEditorView::pZoomOut()
{
    if (zoomStep_ <= kZoomStepMin) return 0;
    --zoomStep_;
    LayOut(BarKeep::Offset);
    update();
    emit viewChanged();
    return 1;
}

int ctlEditorView::pZoomReset()
{
    if (zoomStep_ == 0) return 0;
    zoomStep_ = 0;
    LayOut(BarKeep::Offset);
    update();
    emit viewChanged();
    return 1;
}

void ctlEditorView::pScrollTo(double value, ScrollAxis axis)
{
    ScrollBarRecord& bar = axis == ScrollAxis::Vertical ? vbar_ : hbar_;
    bar.SetValue(value);
    ApplyBarValue(axis);
}

void ctlEditorView::ApplyBarValue(ScrollAxis axis)
{
    const ContentExtents extents = document_ ? document_->pGetContentExtents() : ContentExtents{};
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
    if (!mutableDocument_) return -1;
    const std::int32_t line =
        pennix::pHighlightLine(*mutableDocument_, place_, layout_, errors_[document_], lineNumber, flag);
    seenCaretPtr_ = mutableDocument_->pGetCaretPtr();
    seenEditCnt_ = mutableDocument_->pGetEditCnt();
    StorePlace();
    UpdateBars(BarKeep::Value);
    RestartCaretBlink();
    update();
    emit viewChanged();
    return line;
}

ErrorLinePos ctlEditorView::pGetErrorLinePos() const
{
    if (!document_) return {};
    const auto it = errors_.find(document_);
    return it == errors_.end() ? ErrorLinePos{} : pennix::pGetErrorLinePos(it->second, layout_, place_, *document_);
}

void ctlEditorView::pErrorClear()
{
    const auto it = errors_.find(document_);
    if (it != errors_.end()) pennix::pErrorClear(it->second);
    update();
}

std::int32_t ctlEditorView::errorLine() const
{
    const auto it = errors_.find(document_);
    if (it == errors_.end() || !document_) return -1;
    // An edit may have removed lines since the line was marked.
    return std::min(it->second.line, document_->pGetContentExtents().lineCount - 1);
}

// ---- mouse ----

ScrollBarRecord* ctlEditorView::BarAt(const QPoint& pos, int* along)
{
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
    if (button == Qt::LeftButton) return kButtonLeft;
    if (button == Qt::RightButton) return kButtonRight;
    return 0;
}

int ShiftMaskOf(Qt::KeyboardModifiers mods)
{
    return (mods.testFlag(Qt::ShiftModifier) ? kMaskShift : 0) | (mods.testFlag(Qt::ControlModifier) ? kMaskCtrl : 0) |
           (mods.testFlag(Qt::AltModifier) ? kMaskAlt : 0);
}

}  // namespace

void ctlEditorView::mousePressEvent(QMouseEvent* event)
{
    int along = 0;
    ScrollBarRecord* bar = BarAt(event->position().toPoint(), &along);
    if (!bar && !captured_) {
        const int button = ButtonCode(event->button());
        if (button == 0) return;
        textPress_ = true;
        emit TextMouse(TextMouseKind::Down, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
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
        const int along = captured_ == &vbar_ ? pos.y() - layout_.vbar.y : pos.x() - layout_.hbar.x;
        if (captured_->Move(along)) ApplyBarValue(captured_ == &vbar_ ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
        update();
        return;
    }
    if (textPress_ && event->buttons().testFlag(Qt::LeftButton)) {
        emit TextMouse(TextMouseKind::Move, kButtonLeft, ShiftMaskOf(event->modifiers()), pos);
        return;
    }
    int along = 0;
    ScrollBarRecord* bar = BarAt(pos, &along);
    for (ScrollBarRecord* other : {&vbar_, &hbar_})
        if (other != bar && other->hovering && other->Leave()) update();
    if (!bar) return;
    const auto before = bar->partStates;
    bar->Move(along);
    if (!hoverTimer_.isActive()) hoverTimer_.start();
    if (bar->partStates != before) update();
}

void ctlEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (textPress_) {
        const int button = ButtonCode(event->button());
        if (event->buttons() == Qt::NoButton) textPress_ = false;
        if (button != 0)
            emit TextMouse(TextMouseKind::Up, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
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
    if (!bar && !captured_) {
        const int button = ButtonCode(event->button());
        if (button == 0) return;
        textPress_ = true;
        emit TextMouse(TextMouseKind::DoubleClick, button, ShiftMaskOf(event->modifiers()), event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (bar && bar->DoubleClick(along)) ApplyBarValue(bar == &vbar_ ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
}

void ctlEditorView::leaveEvent(QEvent*)
{
    lastMouse_ = QPoint(-1, -1);
}

void ctlEditorView::pViewScrollsTick()
{
    bool anyHovering = false;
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
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    event->accept();
    if (notches == 0) return;
    const double before = vbar_.value;
    vbar_.SetValue(vbar_.value - notches);
    if (vbar_.value != before) ApplyBarValue(ScrollAxis::Vertical);
}

void ctlEditorView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        RestartCaretBlink();
        update();
    }
    QWidget::changeEvent(event);
}

// ---- painting ----

void ctlEditorView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintSurface(p, caretShown() ? CaretDrawing::Shown : CaretDrawing::Hidden);
}

void ctlEditorView::paintSurface(QPainter& p, CaretDrawing caret)
{
    p.fillRect(QRect(0, kRulerTop, width(), std::max(0, height() - kRulerTop)), Rgb(colors_.LineNumBack));
    DrawRuler(p);
    DrawBackground(p);
    DrawText(p);
    DrawGutter(p);
    DrawStatus(p);
    DrawBar(p, vbar_, layout_.vbar);
    if (layout_.hbarShown) DrawBar(p, hbar_, layout_.hbar);
    if (caret == CaretDrawing::Shown) DrawCaret(p);
}

void ctlEditorView::DrawRuler(QPainter& p)
{
    p.fillRect(QRect(0, kRulerTop, width(), kRulerHeight), kRulerFill);
    const QFont label = MakeFont("Consolas", 10);
    p.setFont(label);
    const int cw = layout_.charWidth;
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
    p.fillRect(QRect(t.x, t.y, t.width, t.height + 3), Rgb(colors_.Background));
    p.save();
    p.setClipRect(QRect(t.x, t.y, t.width, t.height));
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
    const auto err = errors_.find(document_);
    if (err != errors_.end() && err->second.line >= 0) {
        const std::int32_t line = std::min(err->second.line, extents.lineCount - 1);
        const int y = LineTopY(layout_, line + 1, first);
        if (y >= t.y && y < t.y + t.height) p.fillRect(QRect(t.x, y, t.width, 1), kErrorRed);
    }

    QFont font = MakeFont("Consolas", ZoomFontHeight(zoomStep_));
    // Glyphs advance by fractions of a pixel; runs are placed on whole character cells, so each
    // glyph is made to advance exactly one cell.
    font.setLetterSpacing(QFont::AbsoluteSpacing, cw - QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')));
    p.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    const unsigned char* bfr = doc.pGetTextBfr();
    const unsigned char* codes = ColorCodesOf(doc);
    const std::int32_t gap = doc.pGetGapPtr();
    const std::int32_t pstGap = doc.pGetPstGapPtr();
    const std::int32_t size = doc.pGetBfrSize();
    const std::int32_t slctStart = doc.pGetSlctStartPtr();
    const std::int32_t slctEnd = doc.pGetSlctEndPtr();
    const QColor selected = Rgb(colors_.Selected);
    const QColor selectedBack = Rgb(colors_.SelectedBack);
    const std::int32_t firstColumn = place_.firstVisibleColumn;
    const std::int32_t lastColumn = firstColumn + layout_.columnsInView + 1;

    struct Cell {
        char c;
        unsigned char code;
        bool selected;
    };
    std::vector<Cell> cells;
    const std::int32_t lastLine = std::min(extents.lineCount, first + layout_.linesInView);
    for (std::int32_t line = first; line < lastLine; ++line) {
        const std::int32_t length = doc.pGetLineLength(line);
        if (length <= 0) continue;
        // Only the columns in view are collected; the code of each token stands at its last
        // character, so codes are carried backwards from there.
        const std::int32_t from = std::min(length, firstColumn);
        const std::int32_t to = std::min(length, lastColumn);
        cells.clear();
        std::int32_t index = doc.pGetPosFromLineCol(line, 0);
        std::int32_t column = 0;
        unsigned char carry = 1;
        std::vector<unsigned char> lineCodes;
        lineCodes.reserve(static_cast<std::size_t>(length));
        for (; column < length && index < size; ++index) {
            if (index >= gap && index < pstGap) {
                index = pstGap - 1;
                continue;
            }
            const unsigned char c = bfr[index];
            if (c == 0) continue;
            if (column >= from && column < to)
                cells.push_back({static_cast<char>(c), 0, index >= slctStart && index < slctEnd});
            lineCodes.push_back(codes ? codes[index] : 1);
            ++column;
            // Past the view no character is drawn, but the codes of the rest of the token matter.
            if (column >= to && (!codes || lineCodes.back() != 0)) break;
        }
        for (std::size_t i = lineCodes.size(); i-- > 0;) {
            if (lineCodes[i] != 0) carry = lineCodes[i];
            if (i >= static_cast<std::size_t>(from) && i - from < cells.size()) cells[i - from].code = carry;
        }
        const int y = LineTopY(layout_, line, first);
        int x = ColumnX(layout_, from, firstColumn);
        std::size_t runStart = 0;
        QString run;
        for (std::size_t i = 0; i <= cells.size(); ++i) {
            const bool flush = i == cells.size() || i - runStart >= kRunMax ||
                               cells[i].selected != cells[runStart].selected ||
                               (!cells[i].selected && cells[i].code != cells[runStart].code);
            if (flush && i > runStart) {
                const Cell& head = cells[runStart];
                const int w = static_cast<int>(i - runStart) * cw;
                if (head.selected) {
                    p.fillRect(QRect(x, y, w, lh), selectedBack);
                    p.setPen(selected);
                } else {
                    p.setPen(Rgb(EditorColorsForClass(colors_, head.code)));
                }
                run.resize(0);
                for (std::size_t k = runStart; k < i; ++k) run.append(QLatin1Char(cells[k].c));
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
    if (caretLine >= first && caretLine < first + layout_.linesInView)
        p.fillRect(QRect(g.x, LineTopY(layout_, caretLine, first), g.width, lh).intersected(textRows),
                   Rgb(colors_.LineNumBackShade20));
    p.save();
    p.setClipRect(QRect(g.x, g.y, g.width, g.height));
    p.setFont(MakeFont("Arial Narrow", GutterFontHeight(ZoomFontHeight(zoomStep_))));
    const int digits = GutterDigits(lineCount);
    const int right = 3 + layout_.gutterWidth - layout_.gutterPad;
    for (std::int32_t i = 0; i < layout_.linesInView; ++i) {
        const std::int32_t line = first + i;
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
    p.fillRect(bar, Rgb(colors_.LineNumBack));
    p.setPen(Rgb(colors_.LineNum));
    p.setFont(MakeFont("Arial Narrow", 12));
    p.save();
    p.setClipRect(bar);
    for (const ViewStatusItem& item : status_)
        p.drawText(QRect(bar.left() + item.x, bar.top(), bar.width(), bar.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(item.text));
    p.restore();
}

void ctlEditorView::DrawBar(QPainter& p, const ScrollBarRecord& bar, const ViewRect& rect)
{
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool vertical = bar.vertical();
    const bool flat = bar.style == 2;
    const ViewRgb back = colors_.Background;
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
    p.fillRect(caret.intersected(QRect(t.x, t.y, t.width, t.height)), Rgb(colors_.Normal));
}

}  // namespace pennix

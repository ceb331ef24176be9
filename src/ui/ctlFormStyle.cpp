/*
 * Draws the frame of a resizable client window: a title bar carrying an icon, an optional menu
 * button, a grouped row of caption buttons, an optional stay-on-top pin and two captions, plus
 * left, bottom and right border strips and a grip, all placed as child panes of the client. Mouse
 * input from the bar and, through an event filter, from the client goes to rules_, and Perform
 * carries out each returned FrameAction: cursors, the frame timer, moves, applied rectangles and
 * the resize signals. A client sets properties, then calls pRefresh, which creates the panes, lays
 * out the button group and does the first full redraw. Once laidOut_ is set, the button and
 * caption setters relayout or redraw at once. Geometry changes flow back into rules_ through
 * SetCurrentRect, and where the platform name starts with "wayland" moves and resizes are handed
 * to the window system.
 */
#include "ui/ctlFormStyle.h"
#include "ui/modOwnedWindow.h"

#include "platform/Fonts.h"
#include "platform/WindowOpacity.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace pennix {

namespace {

// Opaque by default. The alpha argument is only used for the caption shadow, which is drawn at
// 170.
QColor ToColor(const FrameRgb& c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

// One font serves the layout's caption measurement, the shortening of the second caption and the
// painting, so the measured widths match what is drawn.
QFont CaptionFont() { return MakeFont("Arial", 13, 700, FontStyle::Italic); }

// Converts between Qt rectangles and the frame rules' plain structs, which hold left, top, width
// and height fields.
FrameRect ToFrameRect(const QRect& r) { return FrameRect{r.x(), r.y(), r.width(), r.height()}; }

QRect ToQRect(const FrameBox& b) { return QRect(b.left, b.top, b.width, b.height); }

// Default and any unlisted value fall through to the arrow cursor.
Qt::CursorShape ToShape(FrameCursor cursor)
{
    switch (cursor) {
    case FrameCursor::SizeHor:
        return Qt::SizeHorCursor;
    case FrameCursor::SizeVer:
        return Qt::SizeVerCursor;
    case FrameCursor::SizeFDiag:
        return Qt::SizeFDiagCursor;
    case FrameCursor::Default:
        break;
    }
    return Qt::ArrowCursor;
}

// The middle button and every other button map to Other, which the rules receive as is.
FrameMouseButton ToButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return FrameMouseButton::Left;
    if (button == Qt::RightButton) return FrameMouseButton::Right;
    return FrameMouseButton::Other;
}

// Where a compositor owns window placement, a client cannot move itself; ask the system instead.
bool SystemPlacesWindows() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Maps the rules' resize state to the edges passed to startSystemResize. Corner means the
// bottom-right corner. Any other state, moving included, gives no edges.
Qt::Edges EdgesFor(ResizeState state)
{
    switch (state) {
    case ResizeState::LeftEdge:
        return Qt::LeftEdge;
    case ResizeState::RightEdge:
        return Qt::RightEdge;
    case ResizeState::TopEdge:
        return Qt::TopEdge;
    case ResizeState::BottomEdge:
        return Qt::BottomEdge;
    case ResizeState::Corner:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

// A border strip or the grip: a child of the client that paints itself but lets every mouse event
// through to the client.
class FrameBorderPane final : public QWidget {
public:
    // Clicks pass through the pane, so presses on a border reach the client and therefore the
    // frame's event filter, which starts the resize. The object name carries the pane's index, for
    // example "pctFormBorder3" for pane 3.
    FrameBorderPane(QWidget* client, const ctlFormStyle* frame, ctlFormStyle::Pane pane)
        : QWidget(client), frame_(frame), pane_(pane)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("pctFormBorder%1").arg(static_cast<int>(pane)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // frame_ is guarded, so a pane that outlives its frame paints nothing and keeps whatever
        // was beneath it.
        if (frame_ == nullptr) return;
        QPainter painter(this);
        frame_->PaintPane(pane_, painter, size());
    }

private:
    QPointer<const ctlFormStyle> frame_;
    ctlFormStyle::Pane pane_;
};

// Glyphs sit on whole pixels so their lines stay crisp; only the close cross is smoothed.
void DrawGlyph(QPainter& p, CaptionButtonKind kind, const QRect& box, const QColor& color, bool restoreLook)
{
    // Glyphs are centred horizontally in the box, with their middle 9 pixels below its top. Each
    // glyph's own offsets are relative to that centre.
    const int cx = box.left() + box.width() / 2;
    const int cy = box.top() + 9;
    switch (kind) {
    case CaptionButtonKind::Help:
        p.setPen(color);
        p.setFont(MakeFont("Arial", 12, 700));
        p.drawText(QRect(cx - 8, cy - 8, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case CaptionButtonKind::Minimise:
        p.fillRect(cx - 5, cy + 3, 10, 2, color);
        break;
    case CaptionButtonKind::Maximise: {
        // Draws a window outline whose top edge is 2 pixels thick, like a title bar, and whose
        // other three edges are 1 pixel thick.
        auto frameBox = [&](int x, int y, int w, int h) {
            p.fillRect(x, y, w, 2, color);
            p.fillRect(x, y + h - 1, w, 1, color);
            p.fillRect(x, y, 1, h, color);
            p.fillRect(x + w - 1, y, 1, h, color);
        };
        // The restore look is chosen when the rules report the window as maximised. It shows a
        // smaller front window at (cx-5, cy-2), 8 by 7, with the back window's edges peeking out
        // above and to the right of it.
        if (restoreLook) {
            // The window behind: only its top and right edges show.
            p.fillRect(cx - 2, cy - 5, 8, 1, color);
            p.fillRect(cx + 5, cy - 5, 1, 7, color);
            frameBox(cx - 5, cy - 2, 8, 7);
        } else {
            frameBox(cx - 5, cy - 5, 10, 9);
        }
        break;
    }
    case CaptionButtonKind::Close: {
        // Saved and restored so that the antialiasing and the round-capped 2-pixel pen stay local
        // to the cross.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(cx, cy);
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
        p.restore();
        break;
    }
    }
}

}  // namespace

// The timer is only configured here and started later by Perform when the rules ask for it.
// RelayoutGroup runs first, so Layout has a group width even before pRefresh.
ctlFormStyle::ctlFormStyle(QWidget* client) : QWidget(client)
{
    // The bar never takes focus and tracks the mouse without a button held, so hover looks update
    // as the pointer moves across it.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    tmrFrame_.setInterval(kFrameTimerMs);
    connect(&tmrFrame_, &QTimer::timeout, this, &ctlFormStyle::tmrFrame_Timer);
    RelayoutGroup();
    if (client != nullptr) setClient(client);
}

ctlFormStyle::~ctlFormStyle()
{
    // Only the event filter is undone. Flags set on the client and panes parented to it stay as
    // they are.
    if (client_ != nullptr) client_->removeEventFilter(this);
}

void ctlFormStyle::setClient(QWidget* client)
{
    // Passing the current client again is a no-op. Passing null removes the filter from the old
    // client and leaves the frame without a client, while the frame itself stays parented to the
    // old client.
    if (client_ == client) return;
    if (client_ != nullptr) client_->removeEventFilter(this);
    client_ = client;
    if (client == nullptr) return;

    // The bar is a child of the client, so it moves with the window and paints over the client's
    // top edge.
    if (parentWidget() != client) setParent(client);
    const Qt::WindowFlags flags = FramedWindowFlags(*client);
    // Setting window flags hides a widget, so flags are only rewritten when they differ, and a
    // visible client is shown again at its old geometry.
    if (flags != client->windowFlags()) {
        const bool wasVisible = client->isVisible();
        const QRect geometry = client->geometry();
        client->setWindowFlags(flags);
        client->setGeometry(geometry);
        if (wasVisible) client->show();
    }
    // Mouse tracking lets the filter see moves with no button held, so the rules can switch to
    // resize cursors as the pointer nears a border.
    client->setMouseTracking(true);
    client->installEventFilter(this);
    // An empty caption leaves the client's existing window title in place.
    if (!caption_.isEmpty()) client->setWindowTitle(caption_);
    // Seeds the rules with the client's real geometry before the first press or tick.
    rules_.SetCurrentRect(ToFrameRect(client->geometry()));
    show();
}

// --- properties ----------------------------------------------------------------------------

void ctlFormStyle::setuCaption(const QString& text)
{
    // The first caption set before or after layout only asks for a repaint. Replacing an existing
    // caption on a laid-out frame also runs a Caption redraw, which replaces the children and
    // emits BackgroundDraw.
    const bool hadCaption = !caption_.isEmpty();
    caption_ = text;
    if (client_ != nullptr) client_->setWindowTitle(text);
    update();
    if (hadCaption && laidOut_) Redraw(RedrawKind::Caption);
}

void ctlFormStyle::setuCaption2(const QString& text)
{
    const bool hadCaption = !caption2_.isEmpty();
    caption2_ = text;
    update();
    if (hadCaption && laidOut_) Redraw(RedrawKind::Caption);
}

void ctlFormStyle::setuCaptionPosShift(int shift)
{
    // The shift feeds the title-bar layout on the next paint. TargetAt and the hover code also use
    // the recomputed layout.
    captionShift_ = shift;
    update();
}

void ctlFormStyle::setuCaption2PosShift(int shift)
{
    caption2Shift_ = shift;
    update();
}

void ctlFormStyle::setuMenuButton(bool on)
{
    // The menu button only changes the bar's layout and paint, not the caption button group, so a
    // repaint suffices.
    menuButton_ = on;
    update();
}

void ctlFormStyle::setuHelpButton(bool on)
{
    helpButton_ = on;
    // Help, minimise and maximise belong to the caption button group, whose width drives the
    // layout. Before pRefresh, the group is laid out there instead.
    if (laidOut_) RelayoutGroup();
}

void ctlFormStyle::setuMinimizeButton(bool on)
{
    minimizeButton_ = on;
    if (laidOut_) RelayoutGroup();
}

void ctlFormStyle::setuMaximizeButton(bool on)
{
    maximizeButton_ = on;
    if (laidOut_) RelayoutGroup();
}

void ctlFormStyle::setuStayOnTopButton(bool on)
{
    stayOnTopButton_ = on;
    update();
}

void ctlFormStyle::setuStayOnTop(bool on)
{
    stayOnTop_ = on;
    update();
    if (client_ == nullptr || client_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    // Changing a window's flags hides it; a visible client comes back where it was.
    const bool wasVisible = client_->isVisible();
    const QRect geometry = client_->geometry();
    client_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    client_->setGeometry(geometry);
    if (wasVisible) client_->show();
}

// These options are read by rules_ on the next press, move or double click; nothing is repainted.
void ctlFormStyle::setuResizable(bool on) { rules_.options.resizable = on; }

void ctlFormStyle::setuAllowTopResize(bool on) { rules_.options.allowTopResize = on; }

void ctlFormStyle::setuDisableLeftEdgeResize(bool on) { rules_.options.disableLeftEdgeResize = on; }

void ctlFormStyle::setuSkinColor(int color)
{
    skinColor_ = color;
    // The skin colour feeds FrameSkin when the bar and each pane paint, so all of them are
    // repainted.
    pRedraw();
}

void ctlFormStyle::setuTransparencySet(int percent)
{
    // Applies only to a current client; the percentage is not stored for a later client.
    if (client_ != nullptr) WindowOpacitySet(client_, percent);
}

// --- methods -------------------------------------------------------------------------------

void ctlFormStyle::pRefresh()
{
    // Panes are created once, on the first pRefresh with a client, as children of that client. The
    // grip is created only when useGrip_ is set, and an existing grip is hidden when useGrip_ is
    // off.
    if (client_ != nullptr) {
        for (int i = 0; i < 4; ++i) {
            const Pane pane = static_cast<Pane>(i);
            if (pane == Pane::Grip && !useGrip_) {
                if (panes_[3] != nullptr) panes_[3]->hide();
                continue;
            }
            if (panes_[static_cast<std::size_t>(i)] == nullptr)
                panes_[static_cast<std::size_t>(i)] = new FrameBorderPane(client_, this, pane);
            panes_[static_cast<std::size_t>(i)]->show();
        }
    }
    // Order matters: the group must be laid out before Redraw places the children. laidOut_ is set
    // last, so setters called during the first Redraw's signal handlers do not relayout a second
    // time.
    RelayoutGroup();
    Redraw(RedrawKind::Full);
    laidOut_ = true;
}

void ctlFormStyle::pUpdateSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    rules_.SetLimits(minWidth, maxWidth, minHeight, maxHeight);
}

void ctlFormStyle::pUpdatePosSize(int left, int top, int width, int height, Apply apply)
{
    // The rules return the rectangle they settled on. Apply::Now pushes it to the window without
    // emitting Resize, since raiseResize is false. Resize redraws wait until the frame has drawn
    // once (drawn_).
    const FrameRect rect = rules_.UpdatePosSize(left, top, width, height);
    if (apply == Apply::Now && client_ != nullptr) ApplyRect(rect, false);
    if (drawn_) Redraw(RedrawKind::Resize);
}

void ctlFormStyle::pUpdateSize(int width, int height)
{
    // Only the rules learn the new size here; the window is not moved or resized.
    rules_.UpdateSize(width, height);
    if (drawn_) Redraw(RedrawKind::Resize);
}

void ctlFormStyle::pUpdateObjectExtents(int left, int top, int right, int bottom)
{
    // The extents are only handed to the rules, which use them when working out the window's
    // limits.
    rules_.SetObjectExtents(left, top, right, bottom);
}

void ctlFormStyle::pRedraw()
{
    // Repaints the bar and every created pane without relaying anything out or emitting signals.
    update();
    for (const auto& pane : panes_)
        if (pane != nullptr) pane->update();
}

void ctlFormStyle::pFormSkinRedraw(bool active)
{
    // The active look selects the palette used by both the bar and the panes.
    activeLook_ = active;
    pRedraw();
}

// Each tick lets the rules advance a running move or resize. The resulting action is performed as
// if it came from the client surface, so a cursor the tick sets lands on the client.
void ctlFormStyle::tmrFrame_Timer() { Perform(rules_.Tick(), FrameSurface::Client); }

// --- layout and redraw ---------------------------------------------------------------------

void ctlFormStyle::RelayoutGroup()
{
    // The group decides which buttons it holds and how wide it is from these three flags. Layout
    // and captionButtonRect then read its width and buttons.
    group_.Layout(helpButton_, minimizeButton_, maximizeButton_);
    update();
}

TitleBarLayout ctlFormStyle::Layout() const
{
    // Recomputed on every call from the current width, flags and caption width. Painting, hit
    // tests and the public rect getters all share this one source.
    TitleBarInput in;
    in.width = width();
    in.groupWidth = group_.width();
    in.menuButton = menuButton_;
    in.stayOnTopButton = stayOnTopButton_;
    in.captionShift = captionShift_;
    in.captionTextWidth = QFontMetrics(CaptionFont()).horizontalAdvance(caption_);
    in.caption2Shift = caption2Shift_;
    return LayoutTitleBar(in);
}

void ctlFormStyle::PlaceChildren()
{
    // With w=300 and h=200, the bar spans the top 300 pixels, the bottom strip runs along the last
    // border-width rows, the side strips fill the height between the bar and the bottom border,
    // and the grip's top-left is at (279, 162).
    if (client_ == nullptr) return;
    const int w = client_->width();
    const int h = client_->height();
    setGeometry(0, 0, w, kFrameTitleHeight);
    // Raised, because the client's own children may otherwise cover the bar and the borders.
    raise();
    const int b = kFrameBorderWidth;
    // The rectangles are indexed by pane number, in the same order as panes_, with the grip at
    // index 3.
    const QRect places[4] = {
        QRect(0, kFrameTitleHeight, b, h - kFrameTitleHeight - b),
        QRect(0, h - b, w, b),
        QRect(w - b, kFrameTitleHeight, b, h - kFrameTitleHeight - b),
        QRect(w - 21, h - 38, kFrameGripSize, kFrameGripSize),
    };
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        if (panes_[i] == nullptr) continue;
        panes_[i]->setGeometry(places[i]);
        panes_[i]->raise();
        panes_[i]->update();
    }
    // The recorded size lets the resize paths skip a Resize redraw when the client's size has not
    // changed since the last placement.
    laidOutSize_ = client_->size();
}

void ctlFormStyle::Redraw(RedrawKind kind)
{
    // The look flag is set before the height check, so even a window too short to draw remembers
    // whether it is active. Below kFrameMinDrawHeight nothing is placed or emitted.
    if (client_ == nullptr) return;
    if (kind == RedrawKind::Full) activeLook_ = true;
    if (kind == RedrawKind::Inactive) activeLook_ = false;
    if (client_->height() < kFrameMinDrawHeight) return;
    PlaceChildren();
    update();
    // While the inactive look is set a resize only keeps the bar in step; it raises nothing.
    if (kind == RedrawKind::Resize && !activeLook_) return;
    // drawn_ turns on Resize redraws from pUpdatePosSize and pUpdateSize.
    drawn_ = true;
    const int w = client_->width();
    const int h = client_->height();
    emit BackgroundDraw(w, h);
    // The third argument tells handlers why the redraw happened: 1 full, 2 resize, 3 inactive. The
    // deactivation of a visible client sends 4 with a zero size. A Caption redraw emits only
    // BackgroundDraw.
    if (kind == RedrawKind::Full) emit ViewScrollsEvent(w, h, 1);
    if (kind == RedrawKind::Resize) emit ViewScrollsEvent(w, h, 2);
    if (kind == RedrawKind::Inactive) emit ViewScrollsEvent(w, h, 3);
}

// --- actions -------------------------------------------------------------------------------

void ctlFormStyle::ApplyRect(const FrameRect& rect, bool raiseResize)
{
    // A client whose maximum is below the requested size would be clamped, so its maximum is
    // raised to at least the requested width and height first. For example, a maximum of 400x300
    // and a rectangle of 500x250 become a maximum of 500x300.
    if (client_ == nullptr) return;
    // The window system may not shrink a widget's own maximum to the frame's: keep it above.
    if (client_->maximumWidth() < rect.width || client_->maximumHeight() < rect.height)
        client_->setMaximumSize(std::max(client_->maximumWidth(), rect.width),
                                std::max(client_->maximumHeight(), rect.height));
    // Width and height are kept at 1 or more, so a zero or negative rectangle still gives the
    // window a size.
    client_->setGeometry(rect.left, rect.top, std::max(rect.width, 1), std::max(rect.height, 1));
    // What the window really got is what counts from here on.
    rules_.SetCurrentRect(ToFrameRect(client_->geometry()));
    // The redraw uses the granted size, so it only runs when that differs from the size at the
    // last placement. Resize is emitted only for actions that come from the rules or the caption
    // buttons.
    if (laidOut_ && client_->size() != laidOutSize_) Redraw(RedrawKind::Resize);
    if (raiseResize) emit Resize(client_->width(), client_->height());
}

void ctlFormStyle::SetSurfaceCursor(FrameSurface surface, FrameCursor cursor)
{
    // The bar's cursor is simply replaced. The client's cursor is borrowed instead, so whatever
    // the client chose can be put back afterwards.
    if (surface == FrameSurface::TitleBar) {
        if (this->cursor().shape() != ToShape(cursor)) setCursor(ToShape(cursor));
        return;
    }
    if (client_ == nullptr) return;
    if (cursor == FrameCursor::Default) {
        // Restoring is only done once per borrow. A client that never set its own cursor has it
        // unset rather than replaced.
        if (!clientCursorSet_) return;
        // Give the client back whatever cursor it had chosen itself.
        if (savedClientCursor_) client_->setCursor(*savedClientCursor_);
        else client_->unsetCursor();
        clientCursorSet_ = false;
        return;
    }
    // The client's own cursor is saved only on the first borrow, and only if the client explicitly
    // set one (WA_SetCursor). Later changes during the same borrow keep the first saved cursor.
    if (!clientCursorSet_) {
        savedClientCursor_.reset();
        if (client_->testAttribute(Qt::WA_SetCursor)) savedClientCursor_ = client_->cursor();
        clientCursorSet_ = true;
    }
    if (client_->cursor().shape() != ToShape(cursor)) client_->setCursor(ToShape(cursor));
}

void ctlFormStyle::Perform(const FrameAction& act, FrameSurface surface)
{
    // Slots connected to ResizeStart, Resize or ResizeDone may delete the frame, so each emit that
    // is followed by more work checks self before carrying on.
    QPointer<ctlFormStyle> self(this);
    if (act.setCursor) {
        // A default cursor paired with a stopped timer marks the end of an operation, so both
        // surfaces are reset whatever surface the action came from.
        if (act.cursor == FrameCursor::Default && act.timer == FrameTimer::Stop) {
            SetSurfaceCursor(FrameSurface::Client, FrameCursor::Default);
            SetSurfaceCursor(FrameSurface::TitleBar, FrameCursor::Default);
        } else {
            SetSurfaceCursor(surface, act.cursor);
        }
    }
    if (act.timer == FrameTimer::Start) tmrFrame_.start();
    if (act.timer == FrameTimer::Stop) tmrFrame_.stop();
    if (act.resizeStart) {
        emit ResizeStart();
        if (!self) return;
        // The system resize is asked for when the drag started on the client's borders or, from
        // the title bar, only when top-edge resizing is allowed. The edges come from the state the
        // rules entered.
        const bool steps = surface == FrameSurface::Client || rules_.options.allowTopResize;
        if (steps && SystemPlacesWindows() && client_ != nullptr && client_->windowHandle() != nullptr)
            client_->windowHandle()->startSystemResize(EdgesFor(rules_.state()));
    }
    // The client is moved directly to the computed top-left without going through ApplyRect, so no
    // Resize signal follows.
    if (act.moveClient && client_ != nullptr) client_->move(act.moveLeft, act.moveTop);
    if (act.applyRect) {
        ApplyRect(act.rect, true);
        if (!self) return;
    }
    if (act.resizeDone && client_ != nullptr) {
        emit ResizeDone(client_->width(), client_->height());
        if (!self) return;
    }
    // Emitted last, after any geometry work is done.
    if (act.popUpMenuShow) emit PopUpMenuShow();
}

void ctlFormStyle::CaptionButtonAction(CaptionButtonKind kind)
{
    // Guards the Maximise and Close paths, whose signals or window calls may delete the frame.
    QPointer<ctlFormStyle> self(this);
    switch (kind) {
    case CaptionButtonKind::Help:
        emit HelpShow();
        return;
    case CaptionButtonKind::Minimise:
        // A press on the minimise glyph does nothing unless the minimise button is enabled. The
        // rules hear about minimising before the window is minimised.
        if (!minimizeButton_ || client_ == nullptr) return;
        rules_.Minimised();
        client_->showMinimized();
        return;
    case CaptionButtonKind::Maximise: {
        if (client_ == nullptr) return;
        // The client's screen is preferred, then the primary screen. With neither, the button does
        // nothing.
        QScreen* screen = client_->screen() != nullptr ? client_->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        // The rules are refreshed with the real geometry before toggling, so restoring returns to
        // where the window actually was.
        rules_.SetCurrentRect(ToFrameRect(client_->geometry()));
        ApplyRect(rules_.ToggleMaximise(ToFrameRect(screen->availableGeometry())), true);
        if (self) update();
        return;
    }
    case CaptionButtonKind::Close:
        emit CloseRequest();
        // CloseRequest is emitted first. The client is then only hidden or closed when the frame
        // survived the signal, a client remains and stayOpenOnClose_ is off.
        if (!self || client_ == nullptr || stayOpenOnClose_) return;
        rules_.Closed();
        if (hideWhenClosed_) client_->hide();
        else client_->close();
        return;
    }
}

void ctlFormStyle::ToggleStayOnTop()
{
    // StayOnTopClick carries the new state, emitted after the flag and the window have changed.
    const bool on = !stayOnTop_;
    setuStayOnTop(on);
    emit StayOnTopClick(on);
}

// --- events --------------------------------------------------------------------------------

void ctlFormStyle::SyncFromClient()
{
    // Keeps the rules' current rectangle equal to the window's real geometry, for example after
    // the window system moved it.
    if (client_ != nullptr) rules_.SetCurrentRect(ToFrameRect(client_->geometry()));
}

bool ctlFormStyle::ClientMouse(QEvent* event)
{
    // Only called for press, move and release events, so the cast to a mouse event holds. Global
    // coordinates are used because the rules work in screen space.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint g = mouse->globalPosition().toPoint();
    QPointer<ctlFormStyle> self(this);
    FrameAction act;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Any press on the client closes an open menu first. The rectangle is synced before the
        // rules decide whether the press is on a border.
        emit MenuHide();
        if (!self) return false;
        SyncFromClient();
        act = rules_.Press(FrameSurface::Client, ToButton(mouse->button()), g.x(), g.y());
        break;
    case QEvent::MouseMove:
        act = rules_.Move(FrameSurface::Client, g.x(), g.y(), mouse->buttons().testFlag(Qt::LeftButton));
        break;
    case QEvent::MouseButtonRelease:
        act = rules_.Release(FrameSurface::Client, ToButton(mouse->button()), g.x(), g.y());
        break;
    default:
        return false;
    }
    const bool consumed = act.consumed;
    Perform(act, FrameSurface::Client);
    // consumed is read before Perform, which may delete the frame. Returning it stops the client
    // seeing presses the rules used for a resize.
    return consumed;
}

bool ctlFormStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current client's events are handled. Events for other objects, or after the client
    // is gone, go to the base class.
    if (watched != client_ || client_ == nullptr) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return ClientMouse(event);
    case QEvent::MouseButtonDblClick: {
        // A double click on a border belongs to the resize, not to the client.
        const QPoint g = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // With resizing off no band counts. Double clicks on the left band are also left to the
        // client when left-edge resizing is disabled.
        const FrameBand band = rules_.options.resizable ? FrameBandAt(rules_.current(), g.x(), g.y()) : FrameBand::None;
        return band != FrameBand::None && !(band == FrameBand::Left && rules_.options.disableLeftEdgeResize);
    }
    case QEvent::Leave:
        // Leave, move and resize events are never consumed. They fall through to the base class
        // after updating the rules.
        rules_.Leave();
        break;
    case QEvent::Move:
        SyncFromClient();
        break;
    case QEvent::Resize:
        SyncFromClient();
        // A move only resyncs the rules. A size change also replaces the children, but only after
        // the first layout and only when the size really changed.
        if (laidOut_ && client_->size() != laidOutSize_) Redraw(RedrawKind::Resize);
        break;
    case QEvent::WindowActivate:
        // The count stops growing after 101. Once it passes 100, deactivations of hidden clients
        // no longer trigger inactive redraws.
        if (activationCount_ <= 100) ++activationCount_;
        break;
    case QEvent::WindowDeactivate:
        if (client_->isVisible()) {
            emit ViewScrollsEvent(0, 0, 4);
        } else if (activationCount_ <= 100) {
            Redraw(RedrawKind::Inactive);
        }
        if (activationCount_ <= 100) ++activationCount_;
        break;
    case QEvent::WindowStateChange:
        // Keeps the rules' idea of the window state in step with the window, and repaints because
        // the maximise glyph depends on that state.
        if (client_->isMinimized()) rules_.Minimised();
        else rules_.Unminimised();
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

ctlFormStyle::Target ctlFormStyle::TargetAt(const QPoint& local) const
{
    // Priority runs menu, then button group, then stay-on-top pin or its check mark, then the rest
    // of the bar. Disabled buttons are skipped.
    const TitleBarLayout lay = Layout();
    if (menuButton_ && lay.menu.contains(local.x(), local.y())) return Target::Menu;
    if (lay.group.contains(local.x(), local.y())) return Target::Group;
    if (stayOnTopButton_ &&
        (lay.stayOnTop.contains(local.x(), local.y()) || lay.check.contains(local.x(), local.y())))
        return Target::StayOnTop;
    return Target::Bar;
}

void ctlFormStyle::UpdateHover(const QPoint& local)
{
    const Target target = TargetAt(local);
    const bool menu = target == Target::Menu;
    const bool stay = target == Target::StayOnTop;
    // The group reports its hovered button before and after the move. The bar is only repainted
    // when one of the three hover states changed.
    const int oldHovered = group_.hovered();
    const TitleBarLayout lay = Layout();
    group_.Move(local.x() - lay.group.left, target == Target::Group, activeLook_);
    if (menu != menuHover_ || stay != stayHover_ || oldHovered != group_.hovered()) update();
    menuHover_ = menu;
    stayHover_ = stay;
}

void ctlFormStyle::mousePressEvent(QMouseEvent* event)
{
    QPointer<ctlFormStyle> self(this);
    const QPoint local = event->position().toPoint();
    const QPoint g = event->globalPosition().toPoint();
    const Target target = TargetAt(local);
    // A left press on the menu button shows the menu and skips MenuHide, so the menu it opens is
    // not closed at once.
    if (event->button() == Qt::LeftButton && target == Target::Menu) {
        pressTarget_ = Target::Menu;
        menuPressed_ = true;
        update();
        emit MenuShow();
        return;
    }
    emit MenuHide();
    if (!self) return;
    // Other buttons, such as a right press, go straight to the rules, which may ask for the pop-up
    // menu.
    if (event->button() != Qt::LeftButton) {
        Perform(rules_.Press(FrameSurface::TitleBar, ToButton(event->button()), g.x(), g.y()), FrameSurface::TitleBar);
        return;
    }
    pressTarget_ = target;
    if (target == Target::Group) {
        // Pressing a caption button switches to the active look. The button fires on release, not
        // here.
        activeLook_ = true;
        group_.Press(local.x() - Layout().group.left);
        update();
        return;
    }
    // The pin toggles on release, so a press only records the target.
    if (target == Target::StayOnTop) return;
    SyncFromClient();
    const FrameAction act = rules_.Press(FrameSurface::TitleBar, FrameMouseButton::Left, g.x(), g.y());
    // When the rules begin a move and the platform places windows, the move is handed to the
    // window system before the action is performed.
    if (rules_.state() == ResizeState::Moving && SystemPlacesWindows() && client_ != nullptr &&
        client_->windowHandle() != nullptr)
        client_->windowHandle()->startSystemMove();
    Perform(act, FrameSurface::TitleBar);
}

void ctlFormStyle::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint local = event->position().toPoint();
    const QPoint g = event->globalPosition().toPoint();
    const bool leftHeld = event->buttons().testFlag(Qt::LeftButton);
    // While a caption button is held, moves only update its pressed look. Leaving the group makes
    // it look released, as the inside flag is passed to the group.
    if (leftHeld && pressTarget_ == Target::Group) {
        const TitleBarLayout lay = Layout();
        group_.Move(local.x() - lay.group.left, lay.group.contains(local.x(), local.y()), activeLook_);
        update();
        return;
    }
    // A drag that began on the menu button or pin does nothing until release.
    if (leftHeld && (pressTarget_ == Target::Menu || pressTarget_ == Target::StayOnTop)) return;
    if (!leftHeld) UpdateHover(local);
    Perform(rules_.Move(FrameSurface::TitleBar, g.x(), g.y(), leftHeld), FrameSurface::TitleBar);
}

void ctlFormStyle::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<ctlFormStyle> self(this);
    const QPoint local = event->position().toPoint();
    const QPoint g = event->globalPosition().toPoint();
    const Target pressed = pressTarget_;
    // The target is cleared on every left release before any action runs, so a handler that
    // reopens input starts fresh.
    if (event->button() == Qt::LeftButton) pressTarget_ = Target::None;
    if (event->button() == Qt::LeftButton && pressed == Target::Group) {
        const TitleBarLayout lay = Layout();
        // The group returns a button kind only when the release finishes a press on that button;
        // otherwise nothing is done.
        const auto kind = group_.Release(local.x() - lay.group.left, lay.group.contains(local.x(), local.y()));
        update();
        if (kind) CaptionButtonAction(*kind);
        return;
    }
    if (event->button() == Qt::LeftButton && pressed == Target::Menu) {
        menuPressed_ = false;
        update();
        return;
    }
    if (event->button() == Qt::LeftButton && pressed == Target::StayOnTop) {
        // The pin only toggles when the release is still over the pin or its check mark.
        if (TargetAt(local) == Target::StayOnTop) ToggleStayOnTop();
        return;
    }
    Perform(rules_.Release(FrameSurface::TitleBar, ToButton(event->button()), g.x(), g.y()), FrameSurface::TitleBar);
    // Hover is refreshed only if the frame survived the release, since rules actions can emit
    // signals.
    if (self) UpdateHover(local);
}

void ctlFormStyle::leaveEvent(QEvent* event)
{
    // Clears every hover look when the pointer leaves the bar.
    group_.Leave();
    menuHover_ = false;
    stayHover_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ctlFormStyle::keyPressEvent(QKeyEvent* event)
{
    // Modifiers become bits: Shift 1, Control 2, Alt 4. Control and Shift together give 3.
    int shift = 0;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) shift |= 1;
    if (event->modifiers().testFlag(Qt::ControlModifier)) shift |= 2;
    if (event->modifiers().testFlag(Qt::AltModifier)) shift |= 4;
    emit KeyDown(event->key(), shift);
}

// --- places and painting -------------------------------------------------------------------

QRect ctlFormStyle::captionButtonRect(CaptionButtonKind kind) const
{
    const TitleBarLayout lay = Layout();
    // The rectangle spans the button's image columns and the full group height, in bar
    // coordinates. A kind not in the group gives an empty rectangle.
    for (int i = 0; i < group_.count(); ++i) {
        const CaptionButton& b = group_.button(i);
        if (b.kind == kind) return QRect(lay.group.left + b.imageLeft, 0, b.imageWidth, kCaptionGroupHeight);
    }
    return {};
}

// An empty rectangle is returned when the button is turned off.
QRect ctlFormStyle::menuButtonRect() const { return menuButton_ ? ToQRect(Layout().menu) : QRect(); }

QRect ctlFormStyle::stayOnTopButtonRect() const { return stayOnTopButton_ ? ToQRect(Layout().stayOnTop) : QRect(); }

QRect ctlFormStyle::checkMarkRect() const { return stayOnTopButton_ ? ToQRect(Layout().check) : QRect(); }

QString ctlFormStyle::caption2AsWritten() const
{
    const QFontMetrics metrics(CaptionFont());
    // Uses the same shortening and font as paintEvent, so the result matches the drawn second
    // caption, based on the bar's width.
    const std::string shortened = ShortenCaption2(caption2_.toStdString(), width(), [&metrics](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(s));
    });
    return QString::fromStdString(shortened);
}

QWidget* ctlFormStyle::borderPane(Pane pane) const
{
    const int i = static_cast<int>(pane);
    // Indexes outside 0 to 3 give null, as does a pane that has not been created.
    if (i < 0 || i > 3) return nullptr;
    return panes_[static_cast<std::size_t>(i)];
}

void ctlFormStyle::PaintPane(Pane pane, QPainter& p, const QSize& size) const
{
    // Each strip is a three-step bevel: dark, body, light from the outside in for the left strip,
    // mirrored for the right one.
    const FrameSkinPalette pal = FrameSkin(skinColor_, activeLook_ ? FrameLook::Active : FrameLook::Inactive);
    const QColor body = ToColor(pal.border);
    const QColor light = ToColor(pal.borderLight);
    const QColor dark = body.darker(135);
    const int w = size.width();
    const int h = size.height();
    switch (pane) {
    case Pane::Left:
        p.fillRect(0, 0, 1, h, dark);
        p.fillRect(1, 0, 1, h, body);
        p.fillRect(2, 0, std::max(w - 2, 0), h, light);
        break;
    case Pane::Right:
        p.fillRect(0, 0, 1, h, light);
        p.fillRect(1, 0, 1, h, body);
        p.fillRect(2, 0, std::max(w - 2, 0), h, dark);
        break;
    case Pane::Bottom:
        p.fillRect(0, 0, w, 1, light);
        p.fillRect(0, 1, w, 1, body);
        // The two outer columns are overdrawn dark, so the bottom strip's ends match the dark
        // outer edges of the side strips.
        p.fillRect(0, 2, w, std::max(h - 2, 0), dark);
        // The side borders' bevels continue into the bottom corners.
        p.fillRect(0, 0, 1, h, dark);
        p.fillRect(w - 1, 0, 1, h, dark);
        break;
    case Pane::Grip: {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Six dots in a triangle pointing at the corner, each with a light highlight.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col <= row; ++col) {
                const qreal x = w - 4.5 - col * 5.0;
                const qreal y = h - 4.5 - (row - col) * 5.0;
                p.setBrush(QColor(255, 255, 255, 150));
                p.drawEllipse(QPointF(x + 0.8, y + 0.8), 1.5, 1.5);
                p.setBrush(dark);
                p.drawEllipse(QPointF(x, y), 1.5, 1.5);
            }
        }
        break;
    }
    }
}

void ctlFormStyle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The bar uses the same palette choice as the panes, so they change look together.
    const FrameSkinPalette pal = FrameSkin(skinColor_, activeLook_ ? FrameLook::Active : FrameLook::Inactive);
    const TitleBarLayout lay = Layout();

    // Bar: a soft vertical gradient with a highlight along the top and a dark seam below.
    QLinearGradient bar(0, 0, 0, h);
    bar.setColorAt(0.0, ToColor(pal.barTop));
    bar.setColorAt(1.0, ToColor(pal.barBottom));
    // The whole bar is filled, as the widget is marked opaque and must cover every pixel it
    // paints.
    p.fillRect(rect(), bar);
    p.fillRect(0, 0, w, 1, ToColor(pal.barLine));
    p.fillRect(0, h - 1, w, 1, ToColor(pal.border).darker(135));
    // End caps: the borders' bevel runs up the bar's sides.
    const QColor edge = ToColor(pal.border).darker(135);
    p.fillRect(0, 0, 1, h, edge);
    p.fillRect(w - 1, 0, 1, h, edge);
    QLinearGradient capShade(0, 0, 5, 0);
    capShade.setColorAt(0.0, QColor(255, 255, 255, 40));
    capShade.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(1, 1, 4, h - 2, capShade);

    p.setRenderHint(QPainter::Antialiasing);

    // Window icon: the client's own, or our badge.
    const QRect icon = ToQRect(lay.icon);
    const QIcon clientIcon = client_ != nullptr ? client_->windowIcon() : QIcon();
    // The badge is drawn only when the client has no window icon.
    if (!clientIcon.isNull()) {
        clientIcon.paint(&p, icon);
    } else {
        QLinearGradient badge(icon.topLeft(), icon.bottomLeft());
        badge.setColorAt(0.0, QColor(255, 206, 84));
        badge.setColorAt(1.0, QColor(240, 140, 36));
        p.setPen(QPen(QColor(150, 80, 10), 1));
        p.setBrush(badge);
        p.drawRoundedRect(QRectF(icon).adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
        p.setPen(QColor(40, 50, 80));
        p.setFont(MakeFont("Arial", 12, 700));
        p.drawText(icon.adjusted(0, 0, 0, 1), Qt::AlignCenter, QStringLiteral("P"));
    }

    // Menu button: three bars and a small arrow.
    if (menuButton_) {
        const QRectF m = QRectF(ToQRect(lay.menu)).adjusted(0.5, 0.5, -0.5, -0.5);
        // Pressed beats hover for the fill. While pressed, the fill uses the palette's pressed
        // colour.
        const int fillAlpha = menuPressed_ ? 20 : (menuHover_ ? 70 : 34);
        p.setPen(QPen(QColor(255, 255, 255, menuHover_ ? 150 : 90), 1));
        p.setBrush(menuPressed_ ? ToColor(pal.pressed) : QColor(255, 255, 255, fillAlpha));
        p.drawRoundedRect(m, 4, 4);
        const QRect mi = ToQRect(lay.menu);
        for (int i = 0; i < 3; ++i) p.fillRect(mi.left() + 8, mi.top() + 4 + i * 4, 12, 2, ToColor(pal.glyph));
        QPainterPath arrow;
        arrow.moveTo(m.right() - 12, m.center().y() - 1.5);
        arrow.lineTo(m.right() - 5, m.center().y() - 1.5);
        arrow.lineTo(m.right() - 8.5, m.center().y() + 2.5);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ToColor(pal.glyph));
        p.drawPath(arrow);
    }

    // Caption button group, hanging from the top edge with rounded lower corners.
    const QRect g = ToQRect(lay.group);
    {
        QPainterPath shape;
        const qreal r = 5;
        // The top edge is pushed half a pixel up, so the group seems to hang from the top of the
        // bar with only its lower corners rounded.
        const QRectF gr = QRectF(g).adjusted(0.5, -0.5, -0.5, -0.5);
        shape.moveTo(gr.topLeft());
        shape.lineTo(gr.topRight());
        shape.lineTo(gr.right(), gr.bottom() - r);
        shape.quadTo(gr.right(), gr.bottom(), gr.right() - r, gr.bottom());
        shape.lineTo(gr.left() + r, gr.bottom());
        shape.quadTo(gr.left(), gr.bottom(), gr.left(), gr.bottom() - r);
        shape.closeSubpath();
        QLinearGradient fill(g.topLeft(), g.bottomLeft());
        fill.setColorAt(0.0, ToColor(pal.groupTop));
        fill.setColorAt(1.0, ToColor(pal.groupBottom));
        p.setPen(QPen(ToColor(pal.border).darker(150), 1));
        p.setBrush(fill);
        p.drawPath(shape);
        p.save();
        // Backgrounds and glyphs are clipped to the group's shape, so hover fills cannot leak past
        // its rounded corners.
        p.setClipPath(shape);
        for (int i = 0; i < group_.count(); ++i) {
            const CaptionButton& b = group_.button(i);
            // Each button owns its image and half of the joints around it.
            const bool last = i == group_.count() - 1;
            // Edge buttons reach 8 pixels beyond their image and inner ones 5. For example, a
            // first button with image at 10 and width 20 covers group x 2 to 35 when another
            // button follows.
            const int left = g.left() + b.imageLeft - (i == 0 ? 8 : 5);
            const int right = g.left() + b.imageLeft + b.imageWidth + (last ? 8 : 5);
            const QRectF area(left + 1, 1, right - left - 2, kCaptionGroupHeight - 2);
            QColor back(Qt::transparent);
            // The prominent button keeps a faint tint even at rest: closeHover at alpha 70 when
            // active and 40 when inactive.
            if (b.prominent) {
                if (b.look == CaptionButtonLook::Hovered) back = ToColor(pal.closeHover);
                else if (b.look == CaptionButtonLook::Pressed) back = ToColor(pal.closePressed);
                else back = QColor(pal.closeHover.r, pal.closeHover.g, pal.closeHover.b, activeLook_ ? 70 : 40);
            } else if (b.look == CaptionButtonLook::Hovered) {
                back = ToColor(pal.hover);
            } else if (b.look == CaptionButtonLook::Pressed) {
                back = ToColor(pal.pressed);
            }
            if (back.alpha() > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(back);
                p.drawRoundedRect(area, 3, 3);
            }
            if (!last) {
                // The separator sits 5.5 pixels past the image, on a half pixel so the 1-pixel
                // line lands on one column.
                const qreal sx = g.left() + b.imageLeft + b.imageWidth + 5.5;
                p.setPen(QPen(QColor(255, 255, 255, 34), 1));
                p.drawLine(QPointF(sx, 4), QPointF(sx, kCaptionGroupHeight - 4));
            }
            const QRect image(g.left() + b.imageLeft, 0, b.imageWidth, kCaptionGroupHeight - 1);
            const bool maximised = rules_.windowState() == FrameWindowState::Maximised;
            DrawGlyph(p, b.kind, image, ToColor(pal.glyph), maximised);
        }
        p.restore();
    }

    // Stay-on-top button (a pin) and its check mark.
    if (stayOnTopButton_) {
        const QRectF s = QRectF(ToQRect(lay.stayOnTop)).adjusted(0.5, 0.5, -0.5, -1.5);
        p.setPen(QPen(QColor(255, 255, 255, stayHover_ ? 150 : 80), 1));
        p.setBrush(QColor(255, 255, 255, stayHover_ ? 64 : 26));
        p.drawRoundedRect(s, 4, 4);
        // A push pin: head, collar and needle.
        const QRect si = ToQRect(lay.stayOnTop);
        const int cx = si.left() + si.width() / 2;
        const int cy = si.top() + 9;
        p.setPen(Qt::NoPen);
        p.setBrush(ToColor(pal.glyph));
        p.drawRoundedRect(QRectF(cx - 3, cy - 6, 7, 6), 1.5, 1.5);
        p.fillRect(cx - 4, cy - 1, 9, 2, ToColor(pal.glyph));
        p.fillRect(cx, cy + 1, 1, 5, ToColor(pal.glyph));
        const QRectF k = QRectF(ToQRect(lay.check)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ToColor(pal.glyph), 1));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(k, 2, 2);
        if (stayOnTop_) {
            p.setPen(QPen(QColor(120, 230, 120), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(k.left() + 2.5, k.center().y()), QPointF(k.left() + 5, k.bottom() - 2.5),
                                      QPointF(k.right() - 2, k.top() + 2.5)}));
        }
    }

    // Captions: white on the bar, a dark shadow below, clipped clear of the buttons on the right.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = CaptionFont();
    const QFontMetrics metrics(font);
    p.setFont(font);
    // Text is clipped to lay.textRight, keeping both captions clear of the controls on the right
    // even if a shift pushes them there.
    p.setClipRect(QRect(0, 0, std::max(lay.textRight, 0), h));
    auto writeText = [&](int left, const QString& text) {
        // A caption starting at or beyond the text limit is skipped. Otherwise it is elided to the
        // space left, and its shadow is drawn one pixel down and right beneath it.
        if (text.isEmpty() || left >= lay.textRight) return;
        const QString shown = metrics.elidedText(text, Qt::ElideRight, lay.textRight - left);
        const QRect box(left, 3, lay.textRight - left, h - 3);
        p.setPen(ToColor(pal.captionShadow, 170));
        p.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, shown);
        p.setPen(ToColor(pal.caption));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, shown);
    };
    writeText(lay.captionLeft, caption_);
    // The second caption is first shortened against the full bar width, then elided like the first
    // to its remaining space.
    const std::string caption2 = ShortenCaption2(caption2_.toStdString(), w, [&metrics](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(s));
    });
    writeText(lay.caption2Left, QString::fromStdString(caption2));
}

}  // namespace pennix

// The toolpath viewer's drawing area. The grid and the path are painted into a cached layer image,
// in slices of a few milliseconds on the interface thread so a million moves never freeze the
// window; a newer request supersedes the one being painted, and until the new layer is finished
// the last finished one is shown (shifted by the pan difference while a drag is going on). The
// marker is drawn over the layer at every paint, so a play step costs only the marker and a blit.
#pragma once

#include "gcode/modGCodeView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace pennix {

struct GCodeResult;

// Paints one layer (background, grid, path) of `result` for `view` into an image, slice by slice.
class GCodeLayerPainter {
public:
    // Starts over for `view` (the image takes the picture's size).
    void Begin(const GCodeResult& result, const GCodeViewState& view);
    // Paints until done or `budgetMs` have passed (negative: no limit). True when the layer is done.
    bool Step(const GCodeResult& result, int budgetMs);
    bool done() const noexcept { return done_; }
    const QImage& image() const noexcept { return image_; }
    const GCodeFit& fit() const noexcept { return fit_; }
    const GCodeViewState& view() const noexcept { return view_; }

private:
    void PaintGrid();
    void ThinLine(GCodePoint a, GCodePoint b, QRgb colour);
    void WideLine(QPainter& p, GCodePoint a, GCodePoint b);
    void Arc(QPainter& p, const GCodeArcPixels& arc, GCodePoint from, GCodePoint to, bool thin, QRgb colour);

    QImage image_;
    GCodeFit fit_;
    GCodeViewState view_;
    double penWidth_ = 1;
    std::size_t next_ = 0;
    double posX_ = 0, posY_ = 0, posZ_ = 0;  // the drawing position, program units
    bool done_ = true;
};

// Paints a whole picture at once (layer and marker), for tools, tests and benchmarks.
QImage GCodeRenderPicture(const GCodeResult& result, const GCodeViewState& view, std::int64_t currentMove);

class ctlGCodePicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliceMs = 6;

    explicit ctlGCodePicture(QWidget* parent = nullptr);

    // The moves to draw; must outlive the control (or be replaced). Follow it with pRequestLayer.
    void setResult(const GCodeResult* result) { result_ = result; }
    // Everything but the picture size, which is the control's own.
    void setView(const GCodeViewState& view);
    const GCodeViewState& view() const noexcept { return view_; }
    // The marker's move (clamped to the moves when drawn); repaints only the marker and the blit.
    void setCurrentMove(std::int64_t index);
    // Asks for a new layer; a layer being painted is abandoned.
    void pRequestLayer();
    // Paints the requested layer to its end at once.
    void pFinishLayer();
    bool layerReady() const noexcept { return shownCurrent_; }
    // The fit of the view as requested.
    GCodeFit fit() const;
    // The marker's pixel, and whether there is one.
    bool markerPixel(GCodePoint& at) const;
    // What the control shows now: the finished layer (shifted while a newer one is painted) and
    // the marker.
    QImage picture() const;
    // Layers finished so far.
    int layersDone() const noexcept { return layersDone_; }

signals:
    // A left-button drag in the picture: the displacement from the press, in pixels.
    void PanDrag(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Slice();
    void Compose(QPainter& p) const;

    const GCodeResult* result_ = nullptr;
    GCodeViewState view_;
    std::int64_t currentMove_ = 0;
    GCodeLayerPainter painter_;
    QImage shown_;               // the last finished layer
    GCodeViewState shownView_;   // what it was painted for
    bool shownCurrent_ = false;  // it is the layer last requested
    QTimer slicer_;
    int layersDone_ = 0;
    QPoint pressGlobal_;
    bool dragging_ = false;
};

}  // namespace pennix

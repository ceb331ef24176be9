#pragma once
// A plain view of the active document: its lines in a monospace font with a caret, and the status
// bar along the bottom. It only paints what the document holds; keys reach the document through
// the main window.

#include <QWidget>
#include <string>
#include <vector>

namespace pennix {

class clsEditorBox;

struct StatusItem {
    int x = 0;  // pixels from the bar's left
    std::string text;
};

class ctlDocumentSurface final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStatusHeight = 16;

    explicit ctlDocumentSurface(QWidget* parent = nullptr);

    // The document to show; null shows an empty surface. The surface does not own it.
    void setDocument(const clsEditorBox* document);
    void setStatus(std::vector<StatusItem> items);
    const std::vector<StatusItem>& status() const { return status_; }

    // Scrolls so the caret's line is in view, then repaints.
    void pRefresh();

    int lineHeight() const;
    int firstVisibleLine() const { return firstLine_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LinesInView() const;

    const clsEditorBox* document_ = nullptr;
    std::vector<StatusItem> status_;
    int firstLine_ = 0;
};

}  // namespace pennix

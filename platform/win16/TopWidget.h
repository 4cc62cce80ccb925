// The toolkit's widgets behind a top-level window: the frame (TopWidget), which carries the menu
// bar and the title bar's buttons, and the client area (ClientWidget), which shows the backing
// images of the window and its children and turns the toolkit's input into messages.
#pragma once

#include <QWidget>

#include "Internal.h"

class QMenuBar;

namespace w16 {

class ClientWidget : public QWidget {
public:
    explicit ClientWidget(HWND h, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Mouse(QMouseEvent* e, bool dbl, bool up = false);
    void Key(QKeyEvent* e, bool down);
    HWND h_;
};

class TopWidget : public QWidget {
public:
    TopWidget(HWND h, bool dialog, QWidget* parent);
    void SetMenuBar(QMenuBar* bar);
    ClientWidget* client;
    QMenuBar* menuBar = nullptr;
    bool ownStateChange = false;
    // What of the client area to repaint, gathered between two turns of the toolkit's loop: one
    // update of the toolkit for many drawing calls (MarkDirty, FlushDirty).
    QRect dirty;
    bool dirtyAll = false;
    bool dirtyListed = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    HWND h_;
};

}  // namespace w16

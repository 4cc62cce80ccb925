// The look of the programs: the toolkit's classic style, adjusted where the platform looked different.
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "Internal.h"

namespace w16 {

// The toolkit's classic style, with the menu bar's title highlighted while its menu is
// down or the bar holds the keyboard (menu mode), and plain under a mouse that only passes over.
namespace {

// A picture of the base style, read only when something draws it. Every menu bar asks for its
// overflow arrow when it is made, and reading that picture starts the toolkit's image plug-ins,
// which the game's bar, never too narrow for its titles, does not need on its way to the screen.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(p, r, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(style_, which_); }

private:
    QIcon& Icon()
    {
        if (icon_.isNull())
            icon_ = style_->standardIcon(which_);
        return icon_;
    }
    const QStyle* style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
};

class ClassicStyle : public QProxyStyle {
public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}
    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (element != CE_MenuBarItem || !item)
            return QProxyStyle::drawControl(element, opt, p, w);
        bool lit = (item->state & State_Selected) && ((item->state & State_Sunken) || (w && w->hasFocus()));
        QStyleOptionMenuItem plain = *item;
        plain.state &= ~(State_Selected | State_Sunken | State_HasFocus);
        if (lit) {
            plain.palette.setBrush(QPalette::Button, item->palette.highlight());
            plain.palette.setColor(QPalette::ButtonText, item->palette.highlightedText().color());
        }
        QProxyStyle::drawControl(element, &plain, p, w);
    }
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;  // plain buttons, as in the dialogs
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
    QIcon standardIcon(StandardPixmap which, const QStyleOption* opt, const QWidget* w) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, opt, w);
    }
};
}  // namespace

QStyle* CreateClassicStyle()
{
    QStyle* base = QStyleFactory::create("Windows");
    return base ? new ClassicStyle(base) : nullptr;
}

}  // namespace w16

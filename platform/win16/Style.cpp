// The look of the programs: the toolkit's classic style, adjusted where the platform looked different.
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "Internal.h"

namespace w16 {

// The toolkit's classic style, with the menu bar's title highlighted while its menu is
// down or the bar holds the keyboard (menu mode), and plain under a mouse that only passes over.
namespace {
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
};
}  // namespace

QStyle* CreateClassicStyle()
{
    QStyle* base = QStyleFactory::create("Windows");
    return base ? new ClassicStyle(base) : nullptr;
}

}  // namespace w16

#include "gui/kit/FocusFrames.h"

#include "gui/kit/AppStyle.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHintReturnMask>
#include <QStyleOption>

namespace {

constexpr int kPen = 2;
constexpr int kMargin = kPen + 1; // a pixel of the background between frame and control

class FocusFrameStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return kMargin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The frame covers only its ring, so the control shows and takes clicks inside it.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        // Drawn over the control in its window (or the scroll area it is in), not in the
        // control's own parent: a button box or a group as tight as its buttons cut
        // the frame down to the strip between two of them.
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask && option) {
            if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returned))
                mask->region = QRegion(option->rect) - option->rect.adjusted(kPen, kPen, -kPen, -kPen);
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_FocusFrame) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setPen(QPen(appstyle::focusColour(option->palette), kPen));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(kPen / 2.0, kPen / 2.0, -kPen / 2.0, -kPen / 2.0));
        painter->restore();
    }
};

// One frame per window follows the focus within it; menus mark their own item.
void follow(QWidget *focused)
{
    if (!focused || focused->isWindow() || focused->window()->windowType() == Qt::Popup)
        return;
    QWidget *window = focused->window();
    auto *frame = window->findChild<QFocusFrame *>();
    if (!frame)
        frame = new QFocusFrame(window);
    frame->setWidget(focused);
}

} // namespace

namespace focusframes {

void install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || app->property("focusFrames").toBool())
        return;
    app->setProperty("focusFrames", true);
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget *, QWidget *now) { follow(now); });
}

} // namespace focusframes

/*
 * Styles a flat push button as a link and hands its address to LinkOpener on each click.
 */
#include "Dovrel/Widgets/LinkButton.h"

#include "Dovrel/Links/LinkOpener.h"

using namespace Qt::Literals::StringLiterals;

namespace Dovrel {

LinkButton::LinkButton(const QString &title, const QUrl &url, QWidget *parent)
    : QPushButton(title, parent)
    , address(url)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Otherwise a dialog could make the link its default button and press it on Return.
    setAutoDefault(false);
    setStyleSheet(u"QPushButton { border: none; padding: 0; text-align: left; color: palette(link); }"_s);
    connect(this, &QPushButton::clicked, this, [this] { LinkOpener::open(address); });
}

} // namespace Dovrel

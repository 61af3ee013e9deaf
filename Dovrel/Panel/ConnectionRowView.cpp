/*
 * Shows one saved connection as a wide select button with an optional link beside it, and paints a
 * fill behind both while the pointer is over the row. A click on the button runs the callback from
 * the constructor; the row changes no state of its own, so a new active connection shows only in a
 * newly built row. The enter and leave handlers set the hovering flag that paintEvent reads.
 */
#include "Dovrel/Panel/ConnectionRowView.h"

#include "Dovrel/Widgets/ElidedLabel.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Widgets/PlainButton.h"
#include "Dovrel/Widgets/ViewStyle.h"

#include "DovrelCore/Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace Dovrel {

namespace {

// The active row differs in its object name as well as its marker, so it can be found by name
// among the others.
PlainButton *selectButton(const DovrelCore::ConnectionRow &row)
{
    auto *button = new PlainButton;
    button->setObjectName(row.isActive ? u"connection-row-active"_s : u"connection-row"_s);
    button->setText(row.label);
    button->setAccessibleName(row.label);
    button->row()->setSpacing(6);
    button->row()->addWidget(row.isActive
            ? ViewStyle::symbol(u"largecircle.fill.circle"_s, ViewStyle::captionFont(), ViewStyle::accentColour())
            : ViewStyle::symbol(u"circle"_s, ViewStyle::captionFont(), ViewStyle::secondaryColour()));
    auto *label = new ElidedLabel(row.label);
    label->setFont(ViewStyle::calloutFont());
    button->row()->addWidget(label, 1);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return button;
}

// Dereferences the row's URL unchecked, so the caller must have made sure that there is one.
LinkButton *timetableLink(const DovrelCore::ConnectionRow &row, const QString &language)
{
    auto *link = new LinkButton(ViewStyle::symbolGlyph(u"arrow.up.forward.square"_s), *row.sbbURL);
    link->setObjectName(u"open-timetable"_s);
    link->setProperty("systemImage", u"arrow.up.forward.square"_s);
    link->setFont(ViewStyle::captionFont());
    link->setStyleSheet(u"QPushButton { border: none; padding: 0; }"_s);
    ViewStyle::setTextColour(link, ViewStyle::secondaryColour());
    link->setToolTip(DovrelCore::Strings::openTimetable(language));
    link->setAccessibleName(DovrelCore::Strings::openTimetable(language));
    // Tells the rows' links apart: each says which connection it opens.
    link->setAccessibleDescription(row.label);
    return link;
}

} // namespace

ConnectionRowView::ConnectionRowView(const DovrelCore::ConnectionRow &row, const QString &language,
    std::function<void()> activate, QWidget *parent)
    : QWidget(parent)
    , shownRow(row)
{
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 4, 14, 4);
    layout->setSpacing(6);

    PlainButton *button = selectButton(row);
    // The callback is moved into the connection and lives as long as it does. It is called without
    // a check, so it must not be empty.
    connect(button, &QAbstractButton::clicked, this, [activate = std::move(activate)] { activate(); });
    layout->addWidget(button, 1, Qt::AlignVCenter);
    if (row.sbbURL)
        layout->addWidget(timetableLink(row, language), 0, Qt::AlignVCenter);
}

void ConnectionRowView::paintEvent(QPaintEvent *)
{
    // Without hover nothing is painted, and the panel's own background shows through.
    if (!hovering)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ViewStyle::hoverFill());
}

void ConnectionRowView::enterEvent(QEnterEvent *event)
{
    hovering = true;
    // The flag alone changes nothing on screen; update() schedules the repaint that reads it.
    update();
    QWidget::enterEvent(event);
}

void ConnectionRowView::leaveEvent(QEvent *event)
{
    hovering = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace Dovrel

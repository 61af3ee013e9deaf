/*
 * Lays out a symbol and a title in the row of a PlainButton and runs the given action on each
 * click. The action is called unchecked, so it must not be empty.
 */
#include "Dovrel/Panel/MenuButton.h"

#include "Dovrel/Widgets/ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Dovrel {

MenuButton::MenuButton(const QString &title, const QString &systemImage, std::function<void()> action,
    QWidget *parent)
    : PlainButton(parent)
    , symbolLabel(ViewStyle::symbol(systemImage, ViewStyle::captionFont(), ViewStyle::primaryColour()))
{
    // The visible title is a separate label, but title() reads the button's text, so both are set.
    setText(title);
    setHoverHighlight(true);
    // Symbols differ in width; a fixed one lines up the titles of stacked buttons.
    symbolLabel->setFixedWidth(14);
    row()->setContentsMargins(14, 4, 14, 4);
    row()->setSpacing(8);
    row()->addWidget(symbolLabel);
    row()->addWidget(ViewStyle::text(title, ViewStyle::calloutFont(), ViewStyle::primaryColour()));
    row()->addStretch();
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QString MenuButton::systemImage() const
{
    // Read back from the label's property, so the result is empty if the label has none.
    return symbolLabel->property("systemImage").toString();
}

} // namespace Dovrel

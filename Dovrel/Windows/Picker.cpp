/*
 * Gives each Picker its own accessibility interface through a factory registered with Qt. The
 * interface reports the chosen entry as the value, the popup's list as its one child, and actions
 * that open or close the popup.
 */
#include "Dovrel/Windows/Picker.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace Dovrel {

namespace {

class AccessiblePicker : public QAccessibleWidget {
public:
    explicit AccessiblePicker(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? picker()->currentText() : QAccessibleWidget::text(kind);
    }

    // The list of entries, as the standard combo box shows it.
    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == picker()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList {showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Actions other than these two go to the base class, which also supplies their names
        // above.
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (picker()->view()->isVisible())
            picker()->hidePopup();
        else
            picker()->showPopup();
    }

private:
    // The cast holds because the factory creates this interface for Picker objects alone.
    QComboBox *picker() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *accessiblePicker(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Picker::staticMetaObject.className()))
        return new AccessiblePicker(static_cast<Picker *>(object));
    // Null tells Qt that this factory does not handle the class, so it goes on looking.
    return nullptr;
}

} // namespace

Picker::Picker(QWidget *parent)
    : QComboBox(parent)
{
    // A function's static is initialised once, so the factory is installed with the first picker
    // and not again for later ones.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessiblePicker);
        return true;
    }();
}

} // namespace Dovrel

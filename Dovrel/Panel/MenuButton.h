#pragma once

#include "Dovrel/Widgets/PlainButton.h"

#include <functional>

class QLabel;

namespace Dovrel {

// One action of the panel: a symbol, a title and the hover fill across the panel's width.
class MenuButton : public PlainButton {
    Q_OBJECT
public:
    MenuButton(const QString &title, const QString &systemImage, std::function<void()> action,
        QWidget *parent = nullptr);

    QString title() const { return text(); }
    QString systemImage() const;

private:
    QLabel *symbolLabel;
};

} // namespace Dovrel

#pragma once

#include <QComboBox>

namespace Dovrel {

// A choice among a few values. Screen readers know it by its label (the accessible name, else
// the label whose buddy it is) and hear the chosen entry as its value; a plain combo box on
// Linux gives its chosen entry as its name, so the label is never said.
class Picker : public QComboBox {
    Q_OBJECT
public:
    explicit Picker(QWidget *parent = nullptr);
};

} // namespace Dovrel

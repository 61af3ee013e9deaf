#pragma once

#include <QLabel>

namespace Dovrel {

// A one-line label that takes the width it is given and cuts its text at the end with "…".
// text() keeps the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Dovrel

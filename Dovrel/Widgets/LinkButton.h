#pragma once

#include <QPushButton>
#include <QUrl>

namespace Dovrel {

// A link drawn as text: clicking it opens its address in the browser.
class LinkButton : public QPushButton {
    Q_OBJECT
public:
    LinkButton(const QString &title, const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return address; }

private:
    QUrl address;
};

} // namespace Dovrel

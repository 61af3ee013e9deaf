#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace Dovrel {

// The application's windows, known by identifier (their objectName). A window is made when it is
// opened and destroyed when it is closed, so each opening starts afresh; it is centred on the
// screen the first time and comes back where it was left after that. It opens at its content's size.
class WindowScenes : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    explicit WindowScenes(QObject *parent = nullptr);
    ~WindowScenes() override;

    void add(const QString &identifier, const QString &title, Factory make);

    // Shows the window, bringing an open one to the front; none for an unknown identifier.
    QWidget *open(const QString &identifier);
    void close(const QString &identifier);
    QWidget *window(const QString &identifier) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Scene {
        QString title;
        Factory make;
        QPointer<QWidget> window;
        std::optional<QPoint> position;
    };

    QWidget *create(const QString &identifier, Scene &scene);

    QHash<QString, Scene> m_scenes;
};

} // namespace Dovrel

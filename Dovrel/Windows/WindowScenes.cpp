/*
 * Keeps a table of window recipes and builds a window from its recipe when it is opened. The table
 * outlives the windows: a QPointer in each entry turns null when its window is destroyed, which
 * makes the next opening build a new one. An event filter on each window stores its position in
 * the entry as it closes, and the next build reads it back.
 */
#include "Dovrel/Windows/WindowScenes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace Dovrel {

WindowScenes::WindowScenes(QObject *parent)
    : QObject(parent)
{
}

WindowScenes::~WindowScenes()
{
    // Entries whose window is already gone hold null, and deleting null does nothing.
    for (const Scene &scene : std::as_const(m_scenes))
        delete scene.window.data();
}

void WindowScenes::add(const QString &identifier, const QString &title, Factory make)
{
    m_scenes.insert(identifier, Scene{title, std::move(make), nullptr, std::nullopt});
}

QWidget *WindowScenes::open(const QString &identifier)
{
    const auto found = m_scenes.find(identifier);
    if (found == m_scenes.end())
        return nullptr;

    QWidget *window = found->window ? found->window.data() : create(identifier, *found);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowScenes::close(const QString &identifier)
{
    if (QWidget *window = this->window(identifier))
        window->close();
}

QWidget *WindowScenes::window(const QString &identifier) const
{
    const auto found = m_scenes.constFind(identifier);
    return found == m_scenes.cend() ? nullptr : found->window.data();
}

QWidget *WindowScenes::create(const QString &identifier, Scene &scene)
{
    QWidget *window = scene.make();
    // Makes the widget a top-level window even if the factory gave it a parent.
    window->setParent(nullptr, Qt::Window);
    window->setObjectName(identifier);
    window->setWindowTitle(scene.title);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    scene.window = window;

    window->adjustSize();
    if (scene.position) {
        window->move(*scene.position);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

bool WindowScenes::eventFilter(QObject *watched, QEvent *event)
{
    // The close event arrives before WA_DeleteOnClose destroys the window, so its position can
    // still be read. Both pos() and move() include the frame, so the window does not creep between
    // openings.
    if (event->type() == QEvent::Close) {
        for (Scene &scene : m_scenes) {
            if (scene.window == watched)
                scene.position = scene.window->pos();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Dovrel

#pragma once

#include "Dovrel/Windows/WindowAction.h"

#include "DovrelCore/ConnectionRow.h"

#include <QWidget>

class QVBoxLayout;

namespace Dovrel {

class AppModel;

// The panel under the menu-bar item: the notice, the trip card, the saved connections and the
// actions. It holds no data: it is rebuilt from the model whenever the menu, the settings or the
// connections change.
class MenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 330;

    MenuView(AppModel &model, WindowAction openWindow, QWidget *parent = nullptr);

    // The row click: pins the row's connection, then refreshes. A row whose connection is gone
    // does nothing.
    void activate(const DovrelCore::ConnectionRow &row);
    // Opens the window and brings it to the front.
    void open(const QString &identifier);

private:
    void rebuild();
    QWidget *content();
    QWidget *connectionRows();
    QWidget *actionsSection();
    void openSettings();

    AppModel &model;
    WindowAction openWindow;
    QVBoxLayout *rootLayout;
    QWidget *shown = nullptr;
};

} // namespace Dovrel

/*
 * Declares a window widget that pairs two text fields, one for the origin and one for the
 * destination, each with an optional station. One member names the field being edited, and a
 * separate one holds the focused field. Saving runs in a static coroutine that gets guarded
 * pointers and its own copies of both stations.
 */
#pragma once

#include "Dovrel/Windows/WindowAction.h"

#include "DovrelCore/Station.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Dovrel {

class AppModel;

// The window that finds an origin and a destination by name and saves them as a connection.
class AddConnectionView : public QWidget {
    Q_OBJECT
public:
    static inline const QString identifier = QStringLiteral("add-connection");
    static inline const QString title = QStringLiteral("Add connection");
    static constexpr int windowWidth = 460;

    AddConnectionView(AppModel &model, WindowAction dismissWindow, QWidget *parent = nullptr);

    // Puts the clicked result into the field being edited.
    void pick(const DovrelCore::Station &station);
    void save();
    void cancel();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Field { origin, destination };

    QLineEdit *field(Field which) const;
    // Hands out a reference to the optional itself, so a caller can set or clear either station
    // through one function.
    std::optional<DovrelCore::Station> &picked(Field which);
    void reset();
    void textChanged(Field which, const QString &text);
    void showName(Field which, const QString &name);
    void focusChanged(std::optional<Field> which);
    void moveFocus(Field which);
    void setError(const std::optional<QString> &text);
    void dismiss();
    void updateTexts();
    void updateState();
    QWidget *results();
    QWidget *resultList();
    QWidget *statusBox(QWidget *content);
    // Being static, it has no hidden pointer to the view. A QPointer turns null when its object is
    // destroyed, so the coroutine can test both after each suspension.
    static QCoro::Task<void> runSave(QPointer<AddConnectionView> view, QPointer<AppModel> model,
        DovrelCore::Station origin, DovrelCore::Station destination);

    // Held by reference, so the model must outlive this window.
    AppModel &model;
    WindowAction dismissWindow;
    std::optional<DovrelCore::Station> origin;
    std::optional<DovrelCore::Station> destination;
    std::optional<QString> error;
    Field editing = Field::origin;
    // Empty is a state of its own here, whereas the editing field names one of the two at any
    // time.
    std::optional<Field> focus;

    QLabel *fromLabel;
    QLabel *toLabel;
    QLineEdit *originField;
    QLineEdit *destinationField;
    QLabel *originIcon;
    QLabel *destinationIcon;
    QVBoxLayout *resultsLayout;
    QWidget *shownResults = nullptr;
    QLabel *errorLine;
    QPushButton *cancelButton;
    QPushButton *saveButton;
};

} // namespace Dovrel

#pragma once

#include "DovrelCore/ConnectionCard.h"

#include <QWidget>

namespace Dovrel {

// The recommended trip in the panel: one grid row per call, the notes, the staleness hint and the
// link to the operator's page.
class ConnectionCardView : public QWidget {
    Q_OBJECT
public:
    ConnectionCardView(const DovrelCore::ConnectionCard &card, bool isStale, const QString &language,
        QWidget *parent = nullptr);

    // "Track 7", with " !" when the track changed; empty without a track.
    static QString trackText(const DovrelCore::CardRow &row, const QString &language);

private:
    void addRows(const QList<DovrelCore::CardRow> &rows, const QString &language);
    void addNote(const DovrelCore::CardNote &note);
};

} // namespace Dovrel

#pragma once

#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace DovrelCore {

// A timetable source that answers from saved OJP responses: "{scenario}/{request}.xml"
// or "{scenario}-{request}.xml" inside a fixtures folder. Files are read on every request.
class FixtureProvider final : public TransportProvider {
public:
    // Neither candidate file of a fixture exists.
    class FixtureError : public std::exception {
    public:
        enum class Kind { notFound };

        static FixtureError notFound(QString name, QList<QString> searched);

        Kind kind() const { return errorKind; }
        // "{scenario}/{request}".
        const QString &name() const { return fixtureName; }
        // The paths looked at, in order.
        const QList<QString> &searched() const { return searchedPaths; }

        QString description() const;
        const char *what() const noexcept override;

        bool operator==(const FixtureError &other) const;

    private:
        FixtureError(Kind kind, QString name, QList<QString> searched);

        Kind errorKind;
        QString fixtureName;
        QList<QString> searchedPaths;
        QByteArray whatText;
    };

    // A fixture file exists but could not be read (a folder in its place, no permission).
    class FileError : public std::exception {
    public:
        FileError(QString path, QString reason);

        const QString &path() const { return filePath; }
        QString description() const;
        const char *what() const noexcept override;

    private:
        QString filePath;
        QString reason;
        QByteArray whatText;
    };

    using TransportProvider::trips;

    FixtureProvider(QString directory, QString scenario, std::optional<TransportError> failure = std::nullopt);

    const QString &directory() const { return fixturesDirectory; }
    const QString &scenario() const { return scenarioName; }
    const std::optional<TransportError> &failure() const { return failureToThrow; }

    // Stops of the "locations" fixture whose name or display name contains the trimmed
    // text, ignoring case, in file order; nothing is read for fewer than two characters.
    QCoro::Task<QList<Station>> stations(QString matching) override;
    // The first `limit` trips of the "trips" fixture; the stops and the instant are not used.
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    // defaultDirectory(programFolder) for this program's folder.
    static QString defaultDirectory();
    // DOVREL_FIXTURES when set; else the folder "fixtures" beside the program, where the build
    // tree links its fixtures; else the fixtures installed with the program. The last one is
    // not checked for existence.
    static QString defaultDirectory(const QString &programFolder);

private:
    QByteArray readFixture(const QString &request) const;

    QString fixturesDirectory;
    QString scenarioName;
    std::optional<TransportError> failureToThrow;
};

} // namespace DovrelCore

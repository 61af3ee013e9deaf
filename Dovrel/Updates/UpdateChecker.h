#pragma once

#include "DovrelCore/InfoDictionary.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkReply;

namespace Dovrel {

struct UpdateAvailable {
    QString version;
    QString currentVersion;
    QUrl releaseNotesURL;
    bool operator==(const UpdateAvailable &) const = default;
};

struct UpToDate {
    QString currentVersion;
    bool operator==(const UpToDate &) const = default;
};

struct UpdateCheckFailed {
    QString reason;
    bool operator==(const UpdateCheckFailed &) const = default;
};

// What a check has to tell the user.
using UpdateNotice = std::variant<UpdateAvailable, UpToDate, UpdateCheckFailed>;

// When automatic checks run.
struct UpdateSchedule {
    // The first automatic check waits a little so that it does not compete with start-up.
    std::chrono::milliseconds firstCheckDelay = std::chrono::minutes(1);
    std::chrono::milliseconds interval = std::chrono::hours(24);
};

// Checks the signed update feed (see UpdateFeed.h) named by the Info dictionary's UpdateFeedURL
// against the key UpdatePublicKey, and tells the user of a newer version. It only reads the feed:
// it never downloads or runs anything. A scheduled check speaks up only for a newer version; a
// check the user asked for also reports that the version in use is the newest, or why the check
// failed. The feed must come over https; plain http is accepted only from this machine.
class UpdateChecker final : public QObject {
    Q_OBJECT

public:
    using Presenter = std::function<void(const UpdateNotice &)>;

    static constexpr qint64 maximumFeedSize = 64 * 1024;
    static constexpr qint64 maximumSignatureSize = 1024;
    static constexpr int transferTimeoutMilliseconds = 20'000;

    explicit UpdateChecker(const DovrelCore::InfoDictionary &info, UpdateSchedule schedule = {}, QObject *parent = nullptr);
    ~UpdateChecker() override;

    bool automaticallyChecksForUpdates() const;
    // Switching on schedules checks; switching on again while on keeps the schedule.
    void setAutomaticallyChecksForUpdates(bool enabled);

    // The user's own check.
    void checkForUpdates();

    // Replaces the dialog that shows notices.
    void setPresenter(Presenter presenter);
    // The standard presenter: a message box that does not block, with a link to the release notes.
    static void showInDialog(const UpdateNotice &notice);

signals:
    // After every check, whether or not it had anything to show.
    void checkFinished();

private:
    void startCheck(bool userInitiated);
    QNetworkReply *fetch(const QUrl &url, qint64 limit);
    std::optional<QByteArray> readBody(QNetworkReply *reply, const QString &what);
    void feedArrived(QNetworkReply *reply);
    void signatureArrived(QNetworkReply *reply, const QByteArray &feed);
    void conclude(const QByteArray &feed, const QByteArray &signature);
    void finish(const UpdateNotice &notice);

    QString feedAddress;
    QString publicKeyText;
    UpdateSchedule schedule;
    Presenter presenter = &UpdateChecker::showInDialog;
    QNetworkAccessManager network;
    QTimer timer;
    QByteArray publicKey;
    bool automatic = false;
    bool checking = false;
    bool userWaiting = false;
    bool responseTooLarge = false;
};

} // namespace Dovrel

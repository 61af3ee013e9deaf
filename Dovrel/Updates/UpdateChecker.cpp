/*
 * Runs one update check at a time as a chain of network replies: startCheck() loads the feed,
 * feedArrived() loads its signature, and conclude() verifies the feed before it parses it and
 * compares versions. Whatever the outcome, a check ends in finish(), which clears the flags, may
 * call the presenter and emits checkFinished(). A step that returned without finish() would leave
 * checking set and block later checks.
 */
#include "Dovrel/Updates/UpdateChecker.h"

#include "Dovrel/Updates/UpdateFeed.h"
#include "Dovrel/Updates/UpdateSignature.h"

#include "DovrelCore/Dovrel.h"
#include "DovrelCore/SecureEndpoint.h"

#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Dovrel {

using namespace Qt::Literals::StringLiterals;

namespace {

bool isAcceptableFeedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return DovrelCore::SecureEndpoint::isAllowed(url);
}

// Only the path is extended and a query stays in place: /feed.json?a=1 becomes /feed.json.sig?a=1.
QUrl signatureAddress(const QUrl &feed)
{
    auto signature = feed;
    signature.setPath(feed.path() + u".sig"_s);
    return signature;
}

const QString &currentVersion()
{
    return DovrelCore::Dovrel::version;
}

} // namespace

// The address and key are only stored here and judged when a check starts, so a bad setting shows
// up as a failed check.
UpdateChecker::UpdateChecker(const DovrelCore::InfoDictionary &info, UpdateSchedule schedule, QObject *parent)
    : QObject(parent)
    , feedAddress(info.value(u"UpdateFeedURL"_s).value_or(QString()))
    , publicKeyText(info.value(u"UpdatePublicKey"_s).value_or(QString()))
    , schedule(schedule)
{
    connect(&timer, &QTimer::timeout, this, [this] {
        // The timer starts with the short first delay and changes to the regular interval when it
        // first fires: by default after one minute, then every 24 hours. The parameter hides the
        // member of the same name, hence this->.
        timer.setInterval(this->schedule.interval);
        startCheck(false);
    });
}

// The replies are children of the network manager. Disconnecting them drops both the progress and
// the finished handlers.
UpdateChecker::~UpdateChecker()
{
    // Replies still running go with the network manager below; none of them may call back into
    // a checker that is half gone.
    for (auto *reply : network.findChildren<QNetworkReply *>())
        reply->disconnect(this);
}

bool UpdateChecker::automaticallyChecksForUpdates() const
{
    return automatic;
}

void UpdateChecker::setAutomaticallyChecksForUpdates(bool enabled)
{
    // Starting a running timer would begin the first delay anew, so an unchanged setting must not
    // reach it.
    if (enabled == automatic)
        return;
    automatic = enabled;
    if (enabled)
        timer.start(schedule.firstCheckDelay);
    else
        timer.stop();
}

void UpdateChecker::checkForUpdates()
{
    startCheck(true);
}

void UpdateChecker::setPresenter(Presenter newPresenter)
{
    presenter = std::move(newPresenter);
}

void UpdateChecker::startCheck(bool userInitiated)
{
    // Recorded before the early return, so a user who asks during a scheduled check gets the
    // result of that check instead of starting a second one.
    userWaiting = userWaiting || userInitiated;
    if (checking)
        return;
    checking = true;

    const QUrl feedURL(feedAddress, QUrl::StrictMode);
    if (!isAcceptableFeedAddress(feedURL)) {
        finish(UpdateCheckFailed{u"No secure update address is configured."_s});
        return;
    }
    const auto key = UpdateSignature::publicKey(publicKeyText);
    if (!key) {
        finish(UpdateCheckFailed{u"The configured update key is not valid."_s});
        return;
    }
    publicKey = *key;
    auto *reply = fetch(feedURL, maximumFeedSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { feedArrived(reply); });
}

QNetworkReply *UpdateChecker::fetch(const QUrl &url, qint64 limit)
{
    QNetworkRequest request(url);
    // Left alone, the network layer names the user's languages; the check tells nothing of the user.
    request.setRawHeader("Accept-Language", "*");
    request.setTransferTimeout(transferTimeoutMilliseconds);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // One flag serves all requests because they follow one another; it must be cleared here, or an
    // earlier oversized reply would spoil this one.
    responseTooLarge = false;
    auto *reply = network.get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, limit](qint64 received, qint64 total) {
        // The announced total stops a large reply early, but it is -1 when unknown, so the bytes
        // received are checked as well. abort() makes the reply finish, which leads on to
        // readBody().
        if (received > limit || total > limit) {
            responseTooLarge = true;
            reply->abort();
        }
    });
    return reply;
}

// An empty result means that finish() has already been called, so callers just return and must not
// report again.
std::optional<QByteArray> UpdateChecker::readBody(QNetworkReply *reply, const QString &what)
{
    reply->deleteLater();
    // Tested before the network error, since an aborted reply also carries an error and would be
    // reported as a failed load.
    if (responseTooLarge) {
        finish(UpdateCheckFailed{u"The %1 is larger than allowed."_s.arg(what)});
        return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(UpdateCheckFailed{u"The %1 could not be loaded: %2"_s.arg(what, reply->errorString())});
        return std::nullopt;
    }
    return reply->readAll();
}

void UpdateChecker::feedArrived(QNetworkReply *reply)
{
    const auto feed = readBody(reply, u"update information"_s);
    if (!feed)
        return;
    // The signature is sought beside the address the feed finally came from, after any redirects.
    // The reply can still be read here because deleteLater() waits for the event loop.
    auto *signatureReply = fetch(signatureAddress(reply->url()), maximumSignatureSize);
    connect(signatureReply, &QNetworkReply::finished, this,
            [this, signatureReply, feed = *feed] { signatureArrived(signatureReply, feed); });
}

void UpdateChecker::signatureArrived(QNetworkReply *reply, const QByteArray &feed)
{
    if (const auto signature = readBody(reply, u"signature of the update information"_s))
        conclude(feed, *signature);
}

void UpdateChecker::conclude(const QByteArray &feed, const QByteArray &signature)
{
    // The signature covers the exact bytes received, so they are verified before anything in them
    // is parsed or used.
    if (!UpdateSignature::verify(feed, signature, publicKey)) {
        finish(UpdateCheckFailed{u"The update information is not correctly signed."_s});
        return;
    }
    const auto announced = UpdateFeed::parse(feed);
    if (!announced) {
        finish(UpdateCheckFailed{u"The update information is not readable."_s});
        return;
    }
    // An equal or older announcement counts as up to date: 1.2.0 announced to a user of 1.2 offers
    // nothing.
    if (compareVersions(announced->version, currentVersion()) == std::strong_ordering::greater)
        finish(UpdateAvailable{announced->version, currentVersion(), announced->releaseNotesURL});
    else
        finish(UpToDate{currentVersion()});
}

void UpdateChecker::finish(const UpdateNotice &notice)
{
    // Decided before userWaiting is cleared. The flags are reset before the presenter runs, so a
    // presenter that starts another check is not turned away.
    const bool shown = userWaiting || std::holds_alternative<UpdateAvailable>(notice);
    checking = false;
    userWaiting = false;
    if (shown && presenter)
        presenter(notice);
    emit checkFinished();
}

void UpdateChecker::showInDialog(const UpdateNotice &notice)
{
    auto *box = new QMessageBox;
    // The box has no parent and deletes itself when closed, so no one needs to keep the pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(DovrelCore::Dovrel::name);
    box->setObjectName(u"updateNotice"_s);
    if (const auto *available = std::get_if<UpdateAvailable>(&notice)) {
        box->setIcon(QMessageBox::Information);
        box->setTextFormat(Qt::RichText);
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // Encoded as an address first and then escaped for the attribute, so an ampersand in the
        // query or a quote cannot break the link's markup.
        const auto link = available->releaseNotesURL.toString(QUrl::FullyEncoded).toHtmlEscaped();
        box->setText(u"%1 %2 is available; you have %3.<br><a href=\"%4\">Release notes and download</a>"_s.arg(
            DovrelCore::Dovrel::name, available->version.toHtmlEscaped(), available->currentVersion.toHtmlEscaped(), link));
    } else if (const auto *upToDate = std::get_if<UpToDate>(&notice)) {
        box->setIcon(QMessageBox::Information);
        box->setTextFormat(Qt::PlainText);
        box->setText(u"%1 %2 is the newest version."_s.arg(DovrelCore::Dovrel::name, upToDate->currentVersion));
    } else {
        box->setIcon(QMessageBox::Warning);
        // Plain text, because the reason may include text from the network layer that must not be
        // read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setText(u"Could not check for updates. %1"_s.arg(std::get<UpdateCheckFailed>(notice).reason));
    }
    box->setModal(false);
    box->show();
}

} // namespace Dovrel

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <compare>
#include <optional>

namespace Dovrel {

// What the update feed announces. The feed is a UTF-8 JSON object such as
//   {"version": "1.4.0", "releaseNotesURL": "https://example.org/dovrel/1.4.0"}
// served at the configured feed address. The file at that address with ".sig" added to its path holds the
// detached Ed25519 signature of the feed's exact bytes, base64-encoded. Other members are ignored.
struct UpdateFeed {
    QString version;
    QUrl releaseNotesURL;

    // None unless the version is a dotted number and the release notes live at an https address.
    static std::optional<UpdateFeed> parse(const QByteArray &json);

    bool operator==(const UpdateFeed &) const = default;
};

// Compares dotted numeric versions component by component, missing components counting as 0
// ("1.10" after "1.9", "1.0" equal to "1"); none when either is not such a version or has a
// component above 2147483647.
std::optional<std::strong_ordering> compareVersions(const QString &left, const QString &right);

} // namespace Dovrel

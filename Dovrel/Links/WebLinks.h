#pragma once

#include "DovrelCore/InfoDictionary.h"

#include <QString>
#include <QUrl>

namespace Dovrel {

// The maker's web site and the open-data platform's home page, from the Info dictionary keys
// "MakerSiteURL" and "OpenDataURL"; a missing or non-https value gives the built-in address.
struct WebLinks {
    static inline const QString makerSiteKey = QStringLiteral("MakerSiteURL");
    static inline const QString openDataKey = QStringLiteral("OpenDataURL");

    QUrl makerSite;
    QUrl openDataHome;

    QUrl privacy() const;
    QUrl terms() const;
    // "Open Journey Planner, " and the platform's domain.
    QString openDataTitle() const;

    static WebLinks fromInfo(const DovrelCore::InfoDictionary &info);
    // Read once from the standard Info files.
    static const WebLinks &standard();

    bool operator==(const WebLinks &) const = default;
};

} // namespace Dovrel

/*
 * Builds the web addresses the program shows from two configurable base addresses, each checked on
 * its own and replaced by a built-in one when unfit.
 */
#include "Dovrel/Links/WebLinks.h"

using namespace Qt::Literals::StringLiterals;

namespace Dovrel {

namespace {

QUrl httpsAddress(const DovrelCore::InfoDictionary &info, const QString &key, const QString &fallback)
{
    // A missing key becomes an empty address, which fails the test below just as an http address
    // or one without a host does.
    const QUrl url(info.value(key).value_or(QString()).trimmed(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty())
        return url;
    return QUrl(fallback);
}

} // namespace

QUrl WebLinks::privacy() const
{
    // The leading slash replaces the whole path: a maker site ending in /de/ gives /privacy/, not
    // /de/privacy/.
    return makerSite.resolved(QUrl(u"/privacy/"_s));
}

QUrl WebLinks::terms() const
{
    return makerSite.resolved(QUrl(u"/terms/"_s));
}

QString WebLinks::openDataTitle() const
{
    return u"Open Journey Planner, "_s + openDataHome.host();
}

WebLinks WebLinks::fromInfo(const DovrelCore::InfoDictionary &info)
{
    return {httpsAddress(info, makerSiteKey, u"https://www.ashvarne.ch/"_s),
        httpsAddress(info, openDataKey, u"https://opentransportdata.swiss/"_s)};
}

const WebLinks &WebLinks::standard()
{
    static const WebLinks links = fromInfo(DovrelCore::InfoDictionary());
    return links;
}

} // namespace Dovrel

/*
 * Forwards to the shared client; send() finishes as soon as the signal is queued and says nothing
 * about delivery.
 */
#include "DovrelAnalytics/AnalyticsSink.h"

#include "DovrelAnalytics/AnalyticsClient.h"

namespace DovrelAnalytics {

AnalyticsSink::AnalyticsSink(const QString &appID, bool isTestMode)
{
    AnalyticsClient::shared().start({appID, isTestMode});
}

QCoro::Task<void> AnalyticsSink::send(DovrelCore::Signal signal)
{
    AnalyticsClient::shared().signal(signal.name(), signal.payload());
    co_return;
}

} // namespace DovrelAnalytics

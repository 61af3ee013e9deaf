/*
 * Holds one of four kinds of disruption in a variant and renders it as text on request. The named
 * factories build the matching struct, which the non-explicit constructors turn into a
 * DisruptionReason. Because the parts are stored rather than a finished sentence, the same reason
 * can be rendered in different languages.
 */
#include "DovrelCore/DisruptionReason.h"

#include "DovrelCore/Strings.h"

namespace DovrelCore {

DisruptionReason::DisruptionReason(Cancelled reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(Unplanned reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(PlatformChange reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(Advisory reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason DisruptionReason::cancelled(const QString &line)
{
    return Cancelled{line};
}

DisruptionReason DisruptionReason::unplanned(const QString &line)
{
    return Unplanned{line};
}

DisruptionReason DisruptionReason::platformChange(const QString &stop, const QString &from, const QString &to)
{
    return PlatformChange{stop, from, to};
}

DisruptionReason DisruptionReason::advisory(const QString &text)
{
    return Advisory{text};
}

const DisruptionReason::Value &DisruptionReason::value() const
{
    return reasonValue;
}

QString DisruptionReason::text(const QString &language) const
{
    // std::visit needs an overload for each alternative, so a kind added to Value without one here
    // does not compile.
    struct Render {
        const QString &language;
        QString operator()(const Cancelled &reason) const { return Strings::lineCancelled(reason.line, language); }
        QString operator()(const Unplanned &reason) const { return Strings::lineUnplanned(reason.line, language); }
        QString operator()(const PlatformChange &reason) const
        {
            return Strings::platformChange(reason.stop, reason.from, reason.to, language);
        }
        // Advisory text is returned as it was given, whatever the language.
        QString operator()(const Advisory &reason) const { return reason.text; }
    };
    return std::visit(Render{language}, reasonValue);
}

QString DisruptionReason::text() const
{
    return text(QStringLiteral("en"));
}

bool DisruptionReason::isSevere() const
{
    // Defined by exclusion: a new kind added to Value would count as severe unless it is named
    // here.
    return !std::holds_alternative<PlatformChange>(reasonValue);
}

} // namespace DovrelCore

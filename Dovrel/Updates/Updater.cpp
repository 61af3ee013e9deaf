/*
 * Builds one update checker from an Info dictionary and lends it out by reference, valid as long
 * as the updater lives. Building does not ask isConfigured, so that question is the caller's.
 */
#include "Dovrel/Updates/Updater.h"

namespace Dovrel {

using namespace Qt::Literals::StringLiterals;

Updater::Updater()
    : Updater(DovrelCore::InfoDictionary())
{
}

Updater::Updater(const DovrelCore::InfoDictionary &info)
    : updateController(std::make_unique<UpdateChecker>(info))
{
}

bool Updater::isConfigured()
{
    return isConfigured(DovrelCore::InfoDictionary());
}

bool Updater::isConfigured(const DovrelCore::InfoDictionary &info)
{
    const auto key = info.value(u"UpdatePublicKey"_s);
    return key && !key->isEmpty() && !key->startsWith(u"$("_s);
}

UpdateChecker &Updater::controller() const
{
    return *updateController;
}

} // namespace Dovrel

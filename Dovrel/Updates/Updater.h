#pragma once

#include "Dovrel/Updates/UpdateChecker.h"

#include "DovrelCore/InfoDictionary.h"

#include <memory>

namespace Dovrel {

// The update wrapper: it holds the update checker for its whole life.
class Updater {
public:
    // Over the standard Info dictionary.
    Updater();
    explicit Updater(const DovrelCore::InfoDictionary &info);

    // Whether the Info dictionary holds an update key at all: not when UpdatePublicKey is missing,
    // not text, empty, or a build setting that was never filled in ("$(...)"). Read afresh each call.
    static bool isConfigured();
    static bool isConfigured(const DovrelCore::InfoDictionary &info);

    UpdateChecker &controller() const;

private:
    std::unique_ptr<UpdateChecker> updateController;
};

} // namespace Dovrel

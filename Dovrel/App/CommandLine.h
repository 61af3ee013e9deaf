#pragma once

#include <QStringList>

#include <optional>

// The program's command line: --help, --version and the test-mode argument "-DovrelUITestMode".
namespace Dovrel::CommandLine {

constexpr int usageError = 2;

// Answers --help and --version (printing and ending the process with status 0) and rejects
// unknown options and arguments with a message on standard error and usageError. None when the
// program should run.
std::optional<int> handle(const QStringList &arguments);

} // namespace Dovrel::CommandLine

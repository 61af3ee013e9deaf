#pragma once

#include <QString>

// Where the desktop keeps a user's files, by the XDG base directory rules: the folders this
// program uses.
namespace XDGBaseDirectory {

// $XDG_CONFIG_HOME, or ~/.config when that variable is unset, empty or relative: a relative
// value is invalid and must be ignored.
QString configHome();

} // namespace XDGBaseDirectory

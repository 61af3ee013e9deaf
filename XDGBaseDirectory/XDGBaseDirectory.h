#pragma once

#include <QString>

// The folders of the XDG Base Directory Specification that this program uses.
namespace XDGBaseDirectory {

// $XDG_CONFIG_HOME, or ~/.config when that variable is unset, empty or relative: a relative
// value is invalid and must be ignored.
QString configHome();

} // namespace XDGBaseDirectory

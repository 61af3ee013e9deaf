// Runs the whole path and the bare expat pass over the largest real response once each after a
// warm-up, in functions of their own, so that callgrind can count the instructions of exactly one
// call (valgrind --tool=callgrind --toggle-collect='*measuredWholePath*'). Exits with 77 when the
// shared OJP samples are not present.

#include "ExpatFloor.h"
#include "WholePath.h"

#include <cstdio>

namespace {

[[gnu::noinline]] QString measuredWholePath(const QByteArray &response)
{
    return WholePath::menuText(response);
}

[[gnu::noinline]] void measuredExpatPass(const QByteArray &response)
{
    bareExpatPass(response);
}

} // namespace

int main()
{
    const QByteArray response = WholePath::largestSample();
    if (response.isEmpty()) {
        std::fputs("path-instructions: the shared OJP samples are not present\n", stderr);
        return 77;
    }
    // The first pass pays for what is set up once per process: time zones, date readers, tables.
    const QString warm = WholePath::menuText(response);
    bareExpatPass(response);
    const QString measured = measuredWholePath(response);
    measuredExpatPass(response);
    return measured == warm ? 0 : 1;
}

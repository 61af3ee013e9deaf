#pragma once

#include <QUrl>

#include <functional>

namespace Dovrel {

// Opens web addresses in the user's browser. Tests put a handler of their own in its place.
class LinkOpener {
public:
    using Handler = std::function<void(const QUrl &url)>;

    // The desktop's location settings (see LocationSettingsPage); opening it starts the desktop's
    // settings program on that page where there is one, and no other address starts a program.
    static QUrl locationSettingsURL();

    static void open(const QUrl &url);
    // An empty handler puts the browser back.
    static void setHandler(Handler handler);

private:
    static Handler &handler();
};

} // namespace Dovrel

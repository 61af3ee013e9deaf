#pragma once

#include "DovrelCore/MenuBarTitle.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace Dovrel {

// The label of the tray item, made afresh from the menu's title on every evaluation.
struct MenuBarLabel {
    DovrelCore::MenuBarTitle title;

    struct Symbol {
        QString name;
        bool operator==(const Symbol &) const = default;
    };
    // Shown as text with monospaced digits.
    struct Text {
        QString text;
        bool operator==(const Text &) const = default;
    };
    // A mask image: its opaque parts take the colour of the surrounding text.
    struct Image {
        QImage image;
        bool operator==(const Image &) const = default;
    };

    struct Rendering {
        std::variant<Symbol, Text, Image> content;
        QString accessibilityLabel;
        bool operator==(const Rendering &) const = default;
    };

    // The title text followed by the track tile, laid out in points (device-independent pixels).
    struct BadgeContent {
        QString text;
        QFont font;
        QRectF textRect;
        QString track;
        QFont trackFont;
        QRectF badgeRect;
        QSizeF size;
    };

    Rendering rendering() const;

    static BadgeContent badgeContent(const QString &text, const QString &track, const QFont &font);
    // Drawn at the screen's device pixel ratio, or 2 without a screen.
    static std::optional<QImage> renderBadgedTitle(const QString &text, const QString &track);
    static std::optional<QImage> renderBadgedTitle(const QString &text, const QString &track, qreal scale);
    // The track tile alone, as a mask image.
    static std::optional<QImage> renderBadge(const QString &track, qreal scale);

    static QFont titleFont();
    static QFont trackFont();
    static qreal screenScale();
};

} // namespace Dovrel
